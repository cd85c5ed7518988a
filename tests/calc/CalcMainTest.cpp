#include "GoldenProject.h"

#include "calc/CalcCacheLoader.h"
#include "calc/CalcMain.h"
#include "calc/MasterValues.h"
#include "calc/SetsuKaiHenkan.h"
#include "common/Progress.h"
#include "support/ReadRow.h"
#include "support/ScriptedDialogs.h"

#include <functional>
#include <optional>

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
        rows = p.cn.scalar(u"SELECT COUNT(*) FROM \"計算\""_s).value().toLongLong();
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
    EXPECT_EQ(run.p.cn.scalar(u"SELECT \"個所倍数\" FROM \"計算\" WHERE \"キー\" = 1"_s).value().toInt(), 32767);
    EXPECT_EQ(run.rows, 25);
}

// Without the check a run can meet typed counts that no count field holds: as a product of counts
// they are stored as 32767 and told with the row's ＳＥＱ, and the run goes on to its end; a count
// written with an exponent is no number, as any other text.
TEST(CalcMain, countsPastTheirRangeAreCappedToldAndTheRunGoesOn)
{
    struct Case
    {
        const char16_t *name, *table, *column, *value, *where;
        const char16_t *stored; // the column of 計算 that holds 32767 on the lines built on the count
        const char16_t *first;  // the first message; each line tells its count and then 個所倍数
        int rows;
    } const cases[] = {
        {u"places", u"拾い（Ｃ９）", u"個所", u"40000", u"\"ＳＥＱ\" = '    2'", u"個所",
         u"C9 SEQNO:    2 で個所数がｵｰﾊﾞｰﾌﾛｰしました。", 25},
        {u"multiplier", u"拾い（Ｃ９）", u"倍数", u"123456", u"\"ＳＥＱ\" = '    2'", u"倍数",
         u"C9 SEQNO:    2 で倍数がｵｰﾊﾞｰﾌﾛｰしました。", 25},
        {u"the sheet's multiplier", u"拾い（Ｃ１）", u"倍数", u"50000", u"\"キー\" = 1", u"Ｃ１倍数",
         u"C9 SEQNO:    2 で倍数がｵｰﾊﾞｰﾌﾛｰしました。", 25},
        // No number: 個所 0, and the line of no quantity is left out.
        {u"places with an exponent", u"拾い（Ｃ９）", u"個所", u"9e9", u"\"ＳＥＱ\" = '    2'", nullptr, nullptr, 24},
    };
    const QString both = u" で個所倍数がｵｰﾊﾞｰﾌﾛｰしました。"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        ProjectRun run;
        ASSERT_TRUE(run.p.ok);
        test::buildGoldenProject(run.p);
        run.set(QString::fromUtf16(c.table), QString::fromUtf16(c.column), QString::fromUtf16(c.value),
                QString::fromUtf16(c.where));
        run.go();
        EXPECT_TRUE(run.result.ok) << run.result.error.toStdString();
        EXPECT_EQ(run.rows, c.rows);
        const int capped =
            run.p.cn
                .scalar(u"SELECT COUNT(*) FROM \"計算\" WHERE abs(\"個所\") = 32767 OR abs(\"倍数\") = 32767 OR "
                        u"abs(\"Ｃ１倍数\") = 32767"_s).value()
                .toInt();
        if (!c.stored) {
            EXPECT_EQ(capped, 0);
            EXPECT_EQ(run.dialogs.texts, QStringList());
            continue;
        }
        EXPECT_GT(capped, 0);
        EXPECT_EQ(run.p.cn
                      .scalar(u"SELECT COUNT(*) FROM \"計算\" WHERE "_s +
                              db::quoteIdentifier(QString::fromUtf16(c.stored)) + u" = 32767"_s).value()
                      .toInt(),
                  capped);
        ASSERT_FALSE(run.dialogs.texts.isEmpty());
        const QString first = QString::fromUtf16(c.first);
        EXPECT_EQ(run.dialogs.texts[0], first);
        const QString own = first.mid(first.indexOf(u" で"_s));
        for (const QString &text : run.dialogs.texts) {
            EXPECT_TRUE(text.endsWith(own) || text.endsWith(both)) << text.toStdString();
        }
    }
}

TEST(CalcMain, overflowBoxesCanBeStoppedAndTheRestAreListedAtTheEnd)
{
    using Answer = common::Dialogs::Answer;
    struct Outcome
    {
        QList<test::ScriptedDialogs::Message> boxes;
        QString rows;
    };
    // Every member row with 個所 and 倍数 999: one overflow per calculated row.
    auto runWith = [](const QList<Answer> &answers) {
        ProjectRun run;
        EXPECT_TRUE(run.p.ok);
        test::buildGoldenProject(run.p);
        run.set(u"拾い（Ｃ９）"_s, u"個所"_s, u"999"_s, u"1"_s);
        run.set(u"拾い（Ｃ９）"_s, u"倍数"_s, u"999"_s, u"1"_s);
        test::ScriptedDialogs dialogs;
        for (Answer a : answers) {
            dialogs.script({a});
        }
        common::setProgress(&run.progress);
        EXPECT_TRUE(calc::CalcMain(run.p.cn).ok);
        common::setProgress(nullptr);
        return Outcome{
            dialogs.messages(),
            run.p.cn
                .scalar(u"SELECT group_concat(\"個所\" || '/' || \"倍数\" || '/' || \"個所倍数\", ',') "
                        u"FROM (SELECT * FROM \"計算\" ORDER BY \"キー\")"_s).value()
                .toString()};
    };

    const Outcome all = runWith({});
    const int n = int(all.boxes.size());
    ASSERT_GT(n, 25) << "enough overflows for a list longer than it shows";
    QStringList texts;
    for (const auto &box : all.boxes) {
        EXPECT_EQ(box.buttons, common::Dialogs::Buttons::OkStopShowing);
        texts << box.text;
    }
    EXPECT_TRUE(texts.first().startsWith(u"C9 SEQNO:"_s)) << texts.first().toStdString();

    const struct
    {
        const char *what;
        int shown; // boxes answered, the last of them with 以降を表示しない
        QString listed;
    } cases[] = {
        {"stopped at the first box", 1,
         u"表示しなかったｵｰﾊﾞｰﾌﾛｰ: %1 件\n"_s.arg(n - 1) + texts.mid(1, 20).join(u'\n') +
             u"\nほか %1 件"_s.arg(n - 21)},
        {"stopped at the third box", 3,
         u"表示しなかったｵｰﾊﾞｰﾌﾛｰ: %1 件\n"_s.arg(n - 3) + texts.mid(3, 20).join(u'\n') +
             u"\nほか %1 件"_s.arg(n - 23)},
        {"stopped with one left", n - 1, u"表示しなかったｵｰﾊﾞｰﾌﾛｰ: 1 件\n"_s + texts.last()},
        {"stopped at the last box", n, QString()},
    };
    for (const auto &c : cases) {
        const Outcome o = runWith(QList<Answer>(c.shown - 1, Answer::Ok) << Answer::StopShowing);
        QStringList shown;
        for (const auto &box : o.boxes) {
            shown << box.text;
        }
        EXPECT_EQ(shown.mid(0, c.shown), texts.mid(0, c.shown)) << c.what;
        EXPECT_EQ(shown.mid(c.shown), c.listed.isEmpty() ? QStringList{} : QStringList{c.listed}) << c.what;
        EXPECT_EQ(o.rows, all.rows) << c.what << ": every row calculated alike";
    }
    EXPECT_TRUE(all.rows.startsWith(u"999/999/32767,"_s)) << all.rows.toStdString();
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
                          u"FROM \"節階変換\" ORDER BY \"階コード\")"_s).value()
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
    EXPECT_TRUE(st.forEachRow([&] {
        QStringList cells;
        for (int c = 0; c < st.columnCount(); ++c) {
            cells << st.value(c).toString();
        }
        lines << cells.join(u'|');
    })) << qPrintable(st.errorText());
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
    EXPECT_TRUE(u.forEachRow([&] {
        QStringList cells;
        for (int c = 0; c < u.columnCount(); ++c) {
            cells << u.value(c).toString();
        }
        unmatch << cells.join(u'|');
    })) << qPrintable(u.errorText());
    EXPECT_EQ(unmatch, (QStringList{u"1|3|WQ|6|0|0|0|隅肉"_s, u"0|0|L|75|75|9|0|山形鋼"_s,
                                    u"2|0|L|75|75|9|0|山形鋼"_s, u"0|0|ZZ|0|0|0|0|                    "_s}));
    // The unknown kind is still written: one piece of class 0.
    EXPECT_EQ(run.p.cn
                  .scalar(u"SELECT \"大分類コード\" || '|' || \"数量\" || '|' || \"単位コード\" "
                          u"FROM \"計算\" WHERE \"Ｃ９ＳＥＱＮＯ\" = 18"_s).value()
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

TEST(CalcReads, aReadThatFailsFailsTheReadingInsteadOfReadingAsNoRow)
{
    test::TestProject p;
    ASSERT_TRUE(p.ok);
    test::buildGoldenProject(p);
    calc::CalcCache cache;
    std::optional<calc::BadMasterValue> bad;
    // Every statement of these reads something the run depends on.
    struct Reading
    {
        const char *name;
        std::function<bool()> read;
    } const readings[] = {
        {"the calculation's masters and settings", [&] { return calc::loadCalcCache(p.cn, cache); }},
        {"the look for values that are no number", [&] { return calc::findBadMasterValue(p.cn, bad); }},
    };
    for (const Reading &r : readings) {
        SCOPED_TRACE(r.name);
        db::faults::failStatement(0);
        ASSERT_TRUE(r.read());
        const qint64 statements = db::faults::statementsRun();
        for (qint64 k = 1; k <= statements; ++k) {
            SCOPED_TRACE(k);
            db::faults::failStatement(k);
            EXPECT_FALSE(r.read());
            db::faults::failStatement(0);
        }
    }
    // A decomposition rule without one of its columns is no rule that decomposes nothing.
    ASSERT_TRUE(p.cn.exec(u"ALTER TABLE \"分解ＢＨ\" RENAME COLUMN \"分解フラグ\" TO \"旧\""_s));
    QString error;
    EXPECT_FALSE(calc::loadCalcCache(p.cn, cache, &error));
    EXPECT_TRUE(error.contains(u"分解フラグ"_s)) << error.toStdString();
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
                // The first step takes the read lock, whether or not it finds a row.
                switch (held.fetch()) {
                case db::Fetch::Row:
                case db::Fetch::End:
                    break;
                case db::Fetch::Failed:
                    ADD_FAILURE() << "the holding read failed";
                    break;
                }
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
    EXPECT_EQ(p.cn.scalar(u"SELECT COUNT(*) FROM \"計算\""_s).value().toLongLong(), 0);
}

TEST(CalcMain, masterValuesThatAreNoNumberOrDoNotFitStopTheRunNamingTableRowAndColumn)
{
    struct Case
    {
        const char16_t *table, *column;
        QVariant value;
        const char16_t *where, *message;
    } const cases[] = {
        {u"物件材種マスター", u"ロス率", u"x"_s, u"\"材種コード\" = 'BH'",
         u"物件材種マスター 2 行目（分類コード:1 材種コード:BH）のロス率「x」は数値ではありません。"},
        {u"物件材料マスター", u"単位重量", 1e300, u"\"サイズＡ\" = 400",
         u"物件材料マスター 1 行目（材種コード:H サイズＡ:400 サイズＢ:200 サイズＣ:8 "
         u"サイズＤ:13）の単位重量「1e+300」"
         u"は大きすぎて計算に使えません。"},
        {u"物件溶接マスター", u"換算率", u"0.2x"_s, u"\"溶接サイズ\" = 6",
         u"物件溶接マスター 1 行目（継手コード:3 材種コード:WQ "
         u"溶接サイズ:6）の換算率「0.2x」は数値ではありません。"},
        {u"計算情報", u"首下丸めＴＳ", qlonglong(10000000000), u"\"キー\" = 1",
         u"計算情報 1 行目（キー:1）の首下丸めＴＳ「10000000000」は大きすぎて計算に使えません。"},
        {u"物件材種マスター", u"単位コード", u"m"_s, u"\"材種コード\" = 'H'",
         u"物件材種マスター 1 行目（分類コード:1 材種コード:H）の単位コード「m」は数値ではありません。"},
        {u"物件材種マスター", u"単位コード", u"1e0"_s, u"\"材種コード\" = 'H'",
         u"物件材種マスター 1 行目（分類コード:1 材種コード:H）の単位コード「1e0」は数値ではありません。"},
    };
    for (const Case &c : cases) {
        const QString table = QString::fromUtf16(c.table);
        SCOPED_TRACE((table + u'.' + QString::fromUtf16(c.column)).toStdString());
        ProjectRun run;
        ASSERT_TRUE(run.p.ok);
        test::buildGoldenProject(run.p);
        run.set(table, QString::fromUtf16(c.column), c.value, QString::fromUtf16(c.where));
        run.go();
        EXPECT_FALSE(run.result.ok);
        EXPECT_FALSE(run.result.failed) << "bad input, not a failure of the file";
        EXPECT_EQ(run.progress.CancelFlag, 1);
        ASSERT_EQ(run.dialogs.texts.size(), 1);
        EXPECT_EQ(run.dialogs.texts[0], QString::fromUtf16(c.message) + u"\n計算を中止します。"_s);
        EXPECT_EQ(run.rows, 0);
    }
}

TEST(CalcMain, largeUnitWeightsAreCalculatedExactlyOrStopTheRunWhenTheirProductDoesNotFit)
{
    // 1e9 fits the fixed-point type and so do its products here: they come out exact. 9e14 fits
    // as well, but not its weight over 3.5 m, twice, on a sheet taken twice.
    {
        ProjectRun run;
        ASSERT_TRUE(run.p.ok);
        test::buildGoldenProject(run.p);
        run.set(u"物件材料マスター"_s, u"単位重量"_s, 1e9, u"\"サイズＡ\" = 400"_s);
        run.go();
        ASSERT_TRUE(run.result.ok) << run.result.error.toStdString();
        db::Statement st = run.p.cn.prepare(
            u"SELECT \"単重換算率\", \"数量\", \"重量溶接長\" FROM \"計算\" WHERE \"Ｃ９ＳＥＱＮＯ\" = 2"_s);
        ASSERT_TRUE(qmz3::test::readRow(st));
        EXPECT_EQ(st.value(0).toDouble(), 1e9);
        EXPECT_EQ(st.value(2).toDouble(), st.value(1).toDouble() * 1e9);
        EXPECT_GT(st.value(2).toDouble(), 0.0);
    }
    {
        ProjectRun run;
        ASSERT_TRUE(run.p.ok);
        test::buildGoldenProject(run.p);
        run.set(u"物件材料マスター"_s, u"単位重量"_s, 9e14, u"\"サイズＡ\" = 400"_s);
        run.go();
        EXPECT_FALSE(run.result.ok);
        EXPECT_EQ(run.progress.CancelFlag, 1);
        ASSERT_EQ(run.dialogs.texts.size(), 1);
        EXPECT_EQ(run.dialogs.texts[0],
                  u"拾い（Ｃ９） SEQNO:    2 の計算結果が大きすぎて計算できません。"
                  u"単位重量・単位面積・寸法・個所・倍数を確かめてください。\n計算を中止します。"_s);
        EXPECT_EQ(run.p.cn.scalar(u"SELECT COUNT(*) FROM \"計算\" WHERE \"Ｃ９ＳＥＱＮＯ\" = 2"_s).value().toInt(), 0)
            << "no row of wrong figures is written";
        EXPECT_EQ(run.p.cn.scalar(u"SELECT COUNT(*) FROM \"計算\" WHERE \"重量溶接長\" < 0"_s).value().toInt(), 0);
    }
}

TEST(CalcRun, aFullDiskFailsTheRunWithItsReason)
{
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { logged << text; });
    ProjectRun run;
    ASSERT_TRUE(run.p.ok);
    test::buildGoldenProject(run.p);
    // Enough rows to need new pages, in a file without free pages that may not grow by one.
    for (int line = 100; line < 400; ++line) {
        run.p.insert(u"拾い（Ｃ９）"_s, {{u"リンクキー", 1},
                                         {u"明細キー", line},
                                         {u"ＳＥＱ", QString::number(line).rightJustified(5)},
                                         {u"材種コード", u"H"_s},
                                         {u"省略記号", u"H400 "_s},
                                         {u"寸法Ｌ", u"  1000"_s},
                                         {u"個所", u"  1"_s}});
    }
    ASSERT_TRUE(run.p.cn.exec(u"VACUUM"_s));
    const int pages = run.p.cn.scalar(u"PRAGMA page_count"_s).value().toInt();
    ASSERT_TRUE(run.p.cn.exec(u"PRAGMA max_page_count = %1"_s.arg(pages)));
    run.go();
    qInstallMessageHandler(previous);
    EXPECT_FALSE(run.result.ok);
    EXPECT_TRUE(run.result.failed);
    EXPECT_EQ(run.result.error, u"計算結果を書き込めませんでした。\nディスクの空き容量が足りません。"_s);
    EXPECT_EQ(run.rows, 0);
    for (const QString &line : std::as_const(logged)) {
        EXPECT_FALSE(line.contains(u"cannot rollback"_s)) << line.toStdString();
    }
}
