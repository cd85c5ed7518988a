#include "GoldenProject.h"

#include "calc/CalcRun.h"
#include "calc/SetsuKaiHenkan.h"
#include "common/Progress.h"

#include <functional>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

// Presses 中止 while the window lets events run for the n-th time.
class CancellingProgress : public common::SilentProgress
{
public:
    int cancelAt = 0;
    int calls = 0;
    void processEvents() override
    {
        if (++calls == cancelAt) {
            CancelFlag = 1;
        }
    }
};

struct ProjectRun
{
    test::TestProject p;
    test::RecordingDialogs dialogs;
    CancellingProgress progress;
    calc::CalcResult result;
    qint64 rows = 0;

    void go()
    {
        common::setDialogs(&dialogs);
        common::setProgress(&progress);
        result = calc::CalcMain(p.cn);
        common::setDialogs(nullptr);
        common::setProgress(nullptr);
        rows = p.cn.scalar(u"SELECT COUNT(*) FROM \"計算\""_s).toLongLong();
    }
    void set(const QString &table, const QString &column, const QVariant &value, const QString &where)
    {
        ASSERT_TRUE(p.cn.exec(u"UPDATE "_s + db::quoteIdentifier(table) + u" SET "_s +
                                  db::quoteIdentifier(column) + u" = ? WHERE "_s + where,
                              {value}));
    }
};

} // namespace

TEST(CalcRun, inputTheCheckWouldRefuseStopsWithAMessage)
{
    struct Case
    {
        const char16_t *name, *table, *column, *value, *where, *message;
    } cases[] = {
        {u"list that does not exist", u"拾い（Ｃ９）", u"参照リスト記号", u"NOPE            ",
         u"\"ＳＥＱ\" = '    8'", u"拾い（Ｃ９） SEQNO:    8 の参照リスト「NOPE」は登録リストにありません。"},
        {u"floor not in the criteria", u"拾い（Ｃ１）", u"階（２）", u"R2", u"\"キー\" = 2",
         u"拾い（Ｃ１） SEQNO:    9 の階「R2」は節・階基準にありません。"},
        {u"section that is not a number", u"節階基準", u"節", u"X1", u"\"キー\" = 3",
         u"節・階基準の階「2」の節「X1」は節の番号ではありません。"},
    };
    for (const Case &c : cases) {
        ProjectRun run;
        ASSERT_TRUE(run.p.ok);
        test::buildGoldenProject(run.p);
        run.set(QString::fromUtf16(c.table), QString::fromUtf16(c.column), QString::fromUtf16(c.value),
                QString::fromUtf16(c.where));
        run.go();
        const QString name = QString::fromUtf16(c.name);
        EXPECT_FALSE(run.result.ok) << name.toStdString();
        EXPECT_EQ(run.progress.CancelFlag, 1) << name.toStdString();
        ASSERT_EQ(run.dialogs.texts.size(), 1) << name.toStdString();
        EXPECT_TRUE(run.dialogs.texts[0].startsWith(QString::fromUtf16(c.message)))
            << run.dialogs.texts[0].toStdString();
        EXPECT_EQ(run.result.error, run.dialogs.texts[0]) << name.toStdString();
    }
}

TEST(CalcRun, cancelKeepsThePassesDone)
{
    ProjectRun run;
    ASSERT_TRUE(run.p.ok);
    test::buildGoldenProject(run.p);
    run.progress.cancelAt = 2; // during the first floor of the girder sheet
    run.go();
    EXPECT_TRUE(run.result.ok);
    EXPECT_TRUE(run.result.cancelled);
    EXPECT_EQ(run.rows, 16); // the column sheet (8) and one floor of girders (8)
    EXPECT_EQ(run.progress.value, 0);
}

TEST(CalcRun, countOverflowIsShownAndTheRunGoesOn)
{
    ProjectRun run;
    ASSERT_TRUE(run.p.ok);
    test::buildGoldenProject(run.p);
    run.set(u"拾い（Ｃ９）"_s, u"個所"_s, u"999"_s, u"\"ＳＥＱ\" = '    2'"_s);
    run.set(u"拾い（Ｃ９）"_s, u"倍数"_s, u"999"_s, u"\"ＳＥＱ\" = '    2'"_s);
    run.go();
    EXPECT_TRUE(run.result.ok);
    EXPECT_EQ(run.dialogs.texts, QStringList{u"C9 SEQNO:    2 で個所倍数がｵｰﾊﾞｰﾌﾛｰしました。"_s});
    EXPECT_EQ(run.p.cn.scalar(u"SELECT \"個所倍数\" FROM \"計算\" WHERE \"キー\" = 1"_s).toInt(), 32767);
    EXPECT_EQ(run.rows, 26);
}

TEST(CalcRun, emptyProjectWritesNothingButRebuildsTheFloors)
{
    ProjectRun run;
    ASSERT_TRUE(run.p.ok);
    for (int i = 1; i <= 3; ++i) {
        run.p.insert(u"節階基準"_s, {{u"キー", i},
                                     {u"階", QString::number(i).rightJustified(2)},
                                     {u"節", i == 2 ? u" 4"_s : u"  "_s}});
    }
    run.go();
    EXPECT_TRUE(run.result.ok);
    EXPECT_EQ(run.rows, 0);
    // Floors below the first section belong to none; a blank 節 carries the one below.
    EXPECT_EQ(run.p.cn
                  .scalar(u"SELECT group_concat(\"節コード\", ',') FROM (SELECT \"節コード\" "
                          u"FROM \"節階変換\" ORDER BY \"階コード\")"_s)
                  .toString(),
              u"0,4,4"_s);
}
