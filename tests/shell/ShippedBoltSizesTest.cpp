// Anchor-bolt and stud sizes of the shipped member master, as a new project takes them: the input
// check accepts them, and weighing anchors from the member master (their flag set) gives the same
// weights as weighing them from the anchor tables.

#include "calc/CalcMain.h"
#include "checks/InputCheck.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "project/ProjectState.h"
#include "shell/CalcRun.h"
#include "shell/CreateBukkenData.h"
#include "shell/ShellState.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

class ShippedBoltSizes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        common::setProgress(&m_progress);
        ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s));
        ASSERT_TRUE(m_cn.open(project::projectState().WorkFile));
    }
    void TearDown() override
    {
        m_cn.close();
        common::setProgress(nullptr);
        shell::resetShellState();
    }

    // Member-kind findings (55xx) of the input check, as "ＳＥＱ/エラーＮＯ".
    QStringList memberFindings()
    {
        EXPECT_TRUE(checks::emptyCheckTables(m_cn));
        m_progress.CancelFlag = 0;
        const checks::CheckResult result = checks::InputCheck(m_cn).ChkMain();
        EXPECT_NE(result.verdict, checks::CheckVerdict::Failed) << qPrintable(result.error);
        QStringList out;
        db::Statement s = m_cn.prepare(
            u"SELECT \"ＳＥＱ\", \"エラーＮＯ\" FROM \"エラーリスト\" WHERE \"エラーＮＯ\" LIKE '__55%' ORDER BY rowid"_s);
        EXPECT_TRUE(s.forEachRow([&] { out << s.text(0).trimmed() + u'/' + s.text(1); }))
            << qPrintable(s.errorText());
        return out;
    }

    // "材種 サイズＡxサイズＢ=単重換算率" of the calculated rows.
    QStringList weights()
    {
        QString error;
        EXPECT_TRUE(shell::ClearCalcResults(m_cn, 1, error)) << qPrintable(error);
        const calc::CalcResult result = calc::CalcMain(m_cn);
        EXPECT_TRUE(result.ok) << qPrintable(result.error);
        QStringList out;
        db::Statement s = m_cn.prepare(u"SELECT \"材種コード\", \"サイズＡ\", \"サイズＢ\", \"単重換算率\" FROM "
                                       "\"計算\" ORDER BY \"キー\""_s);
        EXPECT_TRUE(s.forEachRow([&] {
            out << u"%1 %2x%3=%4"_s.arg(s.text(0).trimmed()).arg(s.real(1)).arg(s.real(2)).arg(s.real(3));
        })) << qPrintable(s.errorText());
        return out;
    }

    test::TempRoot m_root;
    common::SilentProgress m_progress;
    db::Connection m_cn;
};

TEST_F(ShippedBoltSizes, AnchorAndStudSizesPassTheCheckAndWeighAlikeEitherWay)
{
    // One floor of one tier, so that the check goes on to the sheets.
    ASSERT_TRUE(m_cn.exec(u"INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\", \"ＳＥＱ\") VALUES (1, ' 1', ' 1', '    1')"_s))
        << qPrintable(m_cn.lastError());
    ASSERT_TRUE(m_cn.exec(u"INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"部位\", \"節\", \"記号\", "
                          "\"倍数\", \"ＳＥＱ\") VALUES (1, 1, ' 1', ' 1', 'C1        ', '  1', '    1')"_s))
        << qPrintable(m_cn.lastError());
    // Sizes as the sheet stores them: four whole digits and the tenth.
    const char16_t *rows[][3] = {
        {u"AB", u"  240", u" 6000"},
        {u"AL", u"  200", u" 8000"},
        {u"AR", u"  300", u"10000"},
        {u"ST", u"  190", u" 1000"},
    };
    int key = 0;
    for (const auto &row : rows) {
        ++key;
        ASSERT_TRUE(m_cn.exec(u"INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"ＳＥＱ\", \"材種コード\", "
                              "\"サイズＡ\", \"サイズＢ\", \"個所\") VALUES (1, ?, ?, ?, ?, ?, '  1')"_s,
                              {key, QString::number(key + 1).rightJustified(5), QString::fromUtf16(row[0]),
                               QString::fromUtf16(row[1]), QString::fromUtf16(row[2])}))
            << qPrintable(m_cn.lastError());
    }

    // Weighed from the anchor tables, as a new project is set.
    EXPECT_EQ(m_cn.scalar(u"SELECT \"ＡＢフラグ\" + \"ＡＬフラグ\" + \"ＡＲフラグ\" FROM \"自動単重設定\""_s).value().toInt(), 0);
    EXPECT_EQ(memberFindings(), QStringList());
    const QStringList byTables = weights();
    // (600 + 383.0) × 3.554 / 1000 + 0.207 + 0.032 for the M24 anchor of the AB table.
    EXPECT_EQ(byTables, (QStringList{u"AB 24x600=3.733"_s, u"AL 20x800=2.601"_s, u"AR 30x1000=7.327"_s,
                                     u"ST 19x100=0.263"_s}))
        << qPrintable(byTables.join(u' '));

    // Weighed from the member master: every size is found there, with the same weight.
    ASSERT_TRUE(
        m_cn.exec(u"UPDATE \"自動単重設定\" SET \"ＡＢフラグ\" = 1, \"ＡＬフラグ\" = 1, \"ＡＲフラグ\" = 1"_s));
    EXPECT_EQ(memberFindings(), QStringList());
    EXPECT_EQ(weights(), byTables);

    // A length the master does not list is still weighed by the tables, and only refused when
    // the master is asked for it.
    ASSERT_TRUE(m_cn.exec(u"UPDATE \"拾い（Ｃ９）\" SET \"サイズＢ\" = ' 6500' WHERE \"明細キー\" = 1"_s));
    EXPECT_EQ(memberFindings(), QStringList{u"2/C95560"_s});
    ASSERT_TRUE(m_cn.exec(u"UPDATE \"自動単重設定\" SET \"ＡＢフラグ\" = 0"_s));
    EXPECT_EQ(memberFindings(), QStringList());
}

} // namespace
