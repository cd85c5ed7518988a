#include "GoldenProject.h"

#include "calc/CalcMain.h"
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

TEST(CalcMain, inputTheCheckWouldRefuseStopsWithAMessage)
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

TEST(CalcMain, cancelKeepsThePassesDone)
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

TEST(CalcMain, countOverflowIsShownAndTheRunGoesOn)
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
    EXPECT_EQ(run.rows, 25);
}

TEST(CalcMain, emptyProjectWritesNothingButRebuildsTheFloors)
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

TEST(CalcMain, builtUpMemberKeptWholeGetsItsAutomaticWeld)
{
    ProjectRun run;
    ASSERT_TRUE(run.p.ok);
    test::buildGoldenProject(run.p);
    run.set(u"分解ＢＨ"_s, u"分解フラグ"_s, 0, u"1"_s);
    run.go();
    ASSERT_TRUE(run.result.ok);
    EXPECT_EQ(run.rows, 23); // the girder's three plate lines become two, on both floors

    // BH 600×200×12×22: (200·22·7.85·2 + 556·12·7.85) / 1000 = 121.4552 kg/m, 5 m; its weld
    // 4 × 5 m of leg 7 (the fillet size for 12 mm).
    db::Statement st = run.p.cn.prepare(
        u"SELECT \"材種コード\", \"大分類コード\", \"材質継手コード\", \"メモ\", \"サイズＡ\", \"個所\", "
        u"\"数量\", \"単重換算率\", \"重量溶接長\", \"分解前材種\", \"工現指示\" FROM \"計算\" "
        u"WHERE \"Ｃ９ＳＥＱＮＯ\" = 10 AND \"階コード\" = 3 ORDER BY \"キー\""_s);
    QStringList lines;
    while (st.next()) {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c) {
            cells << st.value(c).toString();
        }
        lines << cells.join(u'|');
    }
    EXPECT_EQ(lines, (QStringList{u"BH|1|C|G1              |600|1|5|121.455|607.28|  |0"_s,
                                  u"WQ|3|3|                |7|4|20|0.3|6|  |1"_s}));
}

TEST(CalcMain, withoutTheCheckGapsInTheMastersAreListedOnce)
{
    ProjectRun run;
    ASSERT_TRUE(run.p.ok);
    test::buildGoldenProject(run.p);
    // What the check would refuse: a kind unknown to the master, a weld size without its rate;
    // and a painted size that has neither weight nor area.
    run.p.insert(u"拾い（Ｃ９）"_s, {{u"リンクキー", 3},
                                     {u"明細キー", 3},
                                     {u"ＳＥＱ", u"   18"_s},
                                     {u"材種コード", u"ZZ"_s},
                                     {u"寸法Ｌ", u"  1000"_s}});
    ASSERT_TRUE(run.p.cn.exec(u"DELETE FROM \"物件溶接マスター\" WHERE \"溶接サイズ\" = 6"_s));
    run.set(u"拾い（Ｃ９）"_s, u"塗装指示"_s, u"1"_s, u"\"ＳＥＱ\" = '   13'"_s);
    run.go();
    ASSERT_TRUE(run.result.ok);
    EXPECT_EQ(run.result.unmatchRows, 4);
    QStringList unmatch;
    db::Statement u = run.p.cn.prepare(u"SELECT * FROM \"アンマッチ\" ORDER BY rowid"_s);
    while (u.next()) {
        QStringList cells;
        for (int c = 0; c < u.columnCount(); ++c) {
            cells << u.value(c).toString();
        }
        unmatch << cells.join(u'|');
    }
    EXPECT_EQ(unmatch, (QStringList{u"1|3|WQ|6|0|0|0|隅肉"_s, u"0|0|L|75|75|9|0|山形鋼"_s,
                                    u"2|0|L|75|75|9|0|山形鋼"_s, u"0|0|ZZ|0|0|0|0|                    "_s}));
    // The unknown kind is still written: one piece of class 0.
    EXPECT_EQ(run.p.cn
                  .scalar(u"SELECT \"大分類コード\" || '|' || \"数量\" || '|' || \"単位コード\" "
                          u"FROM \"計算\" WHERE \"Ｃ９ＳＥＱＮＯ\" = 18"_s)
                  .toString(),
              u"0|1.0|0"_s);
}

TEST(CalcRun, aMissingColumnFailsTheRunInsteadOfCalculatingFewerRows)
{
    struct Case
    {
        const char16_t *table, *column;
    } const cases[] = {
        {u"拾い（Ｃ９）", u"個所"},
        {u"拾い（Ｃ９）", u"倍数"},
        {u"拾い（Ｃ１）", u"倍数"},
        {u"登録リスト（Ｄ９）", u"個所"},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromUtf16(c.table);
        const QString column = QString::fromUtf16(c.column);
        SCOPED_TRACE((table + u'.' + column).toStdString());
        ProjectRun run;
        ASSERT_TRUE(run.p.ok);
        test::buildGoldenProject(run.p);
        // Renamed rather than dropped, so that the views over the table follow: the column the
        // program reads is gone all the same.
        ASSERT_TRUE(run.p.cn.exec(u"ALTER TABLE "_s + db::quoteIdentifier(table) + u" RENAME COLUMN "_s +
                                  db::quoteIdentifier(column) + u" TO \"旧\""_s))
            << run.p.cn.lastError().toStdString();
        run.go();
        EXPECT_FALSE(run.result.ok);
        EXPECT_TRUE(run.result.failed);
        EXPECT_EQ(run.result.error,
                  u"計算に使う物件データを読み込めませんでした。\nファイルの表または項目が足りません。"_s);
        EXPECT_TRUE(run.dialogs.texts.isEmpty()) << "the caller shows the failure";
        EXPECT_EQ(run.progress.CancelFlag, 0) << "a failure, not a cancel";
        EXPECT_EQ(run.rows, 0) << "no part of the run stays";
    }
}

TEST(CalcRun, aCommitThatFailsFailsTheRunAndLeavesNoRows)
{
    // Another connection starts reading the file once the run is under way and holds its lock
    // to the end: the run's COMMIT cannot take the file.
    struct ReadingProgress : CancellingProgress
    {
        QString file;
        db::Connection reader;
        db::Statement held;
        void processEvents() override
        {
            if (!reader.isOpen()) {
                ASSERT_TRUE(reader.open(file, db::Connection::Mode::ReadOnly));
                ASSERT_TRUE(reader.exec(u"BEGIN"_s));
                held = reader.prepare(u"SELECT * FROM \"計算\""_s);
                (void)held.next();
            }
        }
    };
    test::TestProject p;
    ASSERT_TRUE(p.ok);
    test::buildGoldenProject(p);
    test::RecordingDialogs dialogs;
    ReadingProgress progress;
    progress.file = p.cn.path();
    common::setDialogs(&dialogs);
    common::setProgress(&progress);
    const calc::CalcResult result = calc::CalcMain(p.cn);
    common::setDialogs(nullptr);
    common::setProgress(nullptr);
    progress.held = db::Statement();
    progress.reader.close();

    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.failed);
    EXPECT_EQ(result.error, u"計算結果を書き込めませんでした。\nファイルが他のプログラムで使用中です。"_s);
    EXPECT_TRUE(dialogs.texts.isEmpty());
    EXPECT_EQ(p.cn.scalar(u"SELECT COUNT(*) FROM \"計算\""_s).toLongLong(), 0);
}
