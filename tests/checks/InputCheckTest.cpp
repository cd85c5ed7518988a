/*
 * Runs the whole input check against a small project database and compares the rows written to the
 * error list. The fixture points paths at a temporary root, installs a silent progress, copies the
 * empty master database and loads SoundProject. Each test then edits that data with SQL, calls
 * run() to empty the check tables and run ChkMain, and reads the error list back in insertion
 * order. Further tests cover the kept answers of ProjectLookup, cancelling through the progress
 * object, injected statement failures and a missing error catalogue. Some also run CalcMain on the
 * checked data to show that the calculation accepts what the check passed.
 */
#include "support/QtPrinters.h"

#include "calc/CalcMain.h"
#include "checks/ChkNumText.h"
#include "checks/InputCheck.h"
#include "checks/ProjectLookup.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "sheets/SheetCells.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetStore.h"
#include "support/TempRoot.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::checks;

namespace {

// A small sound project: two parts (by floor range, by section), floors 1, 2, R with sections
// 1 and 2, one take-off sheet per part, one reference list, the shape kinds and a few sizes.
const char *const SoundProject = R"SQL(
INSERT INTO "物件概要２部位" VALUES (1, '柱', 2, 1), (2, '大梁', 1, 1), (3, '小梁', 3, 0);
INSERT INTO "物件概要２加工" VALUES (1, '工場', 1);
INSERT INTO "物件概要３塗装" VALUES (1, '錆止め', 1);
INSERT INTO "物件概要３耐火" VALUES (1, '吹付', 1);
INSERT INTO "物件概要２材質" VALUES ('A', 'SS400', 1), ('B', 'SN490', 0);
INSERT INTO "節階基準" ("キー", "階", "節", "ＳＥＱ") VALUES
  (1, ' 1', ' 1', '    1'), (2, ' 2', '  ', '    2'), (3, 'R ', ' 2', '    3');
INSERT INTO "物件材種マスター" ("分類コード", "材種コード", "材種名称", "単位コード") VALUES
  (1, 'BH', 'ビルトＨ', '1'), (1, 'BT', 'ビルトＴ', '1'), (1, 'TH', 'ＴＨ', '1'), (1, 'BB', 'ＢＢ', '1'),
  (1, 'BX', 'ＢＸ', '1'), (1, 'BY', 'ＢＹ', '1'), (1, 'PL', '鋼板', '2'), (2, 'TS', 'ＴＳ', '0'),
  (2, 'HT', 'ＨＴ', '0'), (2, 'BN', 'ＢＮ', '0'), (2, 'AB', 'ＡＢ', '0'), (2, 'AL', 'ＡＬ', '0'),
  (2, 'AR', 'ＡＲ', '0'), (1, 'H', 'Ｈ形鋼', '1');
INSERT INTO "物件材料マスター" ("材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ", "単位重量") VALUES
  ('H', 200, 100, 5.5, 8, 21.3);
INSERT INTO "計算情報" ("キー", "隅肉サイズ機能") VALUES (1, 0);
INSERT INTO "自動単重ＨＴ" VALUES (20, 60, 300, 25), (20, 75, 340, 30);
INSERT INTO "拾い（Ｃ１）" ("キー", "出力順キー", "部位", "節", "階（１）", "階（２）", "記号", "ＳＥＱ") VALUES
  (1, 1, ' 1', '  ', ' 1', ' 2', 'C1', '    1'),
  (2, 2, ' 2', ' 1', '  ', '  ', 'G1', '    5');
INSERT INTO "拾い（Ｃ９）" ("リンクキー", "明細キー", "材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ",
  "寸法Ｌ", "個所", "ＳＥＱ") VALUES
  (1, 1, 'H', ' 2000', ' 1000', '  55', '  80', '  3000', '  2', '    2'),
  (1, 2, 'HT', '  200', '  500', '    ', '    ', '      ', '  8', '    3'),
  (1, 3, 'BH', ' 4000', ' 2000', '  90', ' 120', '  5000', '  1', '    4');
INSERT INTO "拾い（Ｃ９）" ("リンクキー", "明細キー", "参照リスト記号", "個所", "倍数", "ＳＥＱ") VALUES
  (2, 1, 'LIST1', '  1', '  2', '    6');
INSERT INTO "登録リスト（Ｄ１）" VALUES (1, 1, 'LIST1           ', ' ', '    1');
INSERT INTO "登録リスト（Ｄ９）" ("リンクキー", "明細キー", "材種コード", "サイズＡ", "寸法Ｗ", "寸法Ｌ", "個所", "ＳＥＱ")
  VALUES (1, 1, 'PL', '  120', '   200', '   300', '  1', '    2');
)SQL";

// Progress that presses 中止 when a phase with the given title shows its first row.
class CancellingProgress : public common::SilentProgress
{
public:
    // The phase title is compared against label6 each time a row is shown.
    explicit CancellingProgress(QString phase) : m_phase(std::move(phase)) {}
    void M_Dsp(const QString &title2, std::int32_t cnt) override
    {
        // The base call comes first, so label6 holds the phase now showing before it is compared.
        SilentProgress::M_Dsp(title2, cnt);
        if (label6 == m_phase) {
            // This sets the same flag that run() clears on the fixture's own progress. The cancel
            // test expects ChkMain to then report Cancelled.
            CancelFlag = 1;
        }
    }

private:
    QString m_phase;
};

class InputCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // The root is moved to the temporary tree, so the master files and the error catalogue
        // opened by the check come from there.
        common::paths().setRoot(m_root.root());
        // The progress is held globally. TearDown sets it back to nullptr because m_progress is
        // destroyed with the fixture.
        common::setProgress(&m_progress);
        const QString file = m_root.path(QStringLiteral("QMZ3/ST/TEMP/試験.SD3"));
        // Every test works on its own copy of the empty database, so edits never reach the master
        // or another test.
        ASSERT_TRUE(QFile::copy(m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), file));
        ASSERT_TRUE(m_project.open(file));
        ASSERT_TRUE(m_project.execScript(QString::fromUtf8(SoundProject)))
            << m_project.lastError().toStdString();
    }
    void TearDown() override
    {
        common::setProgress(nullptr);
        common::paths().reset();
    }

    void sql(const char *statements)
    {
        ASSERT_TRUE(m_project.execScript(QString::fromUtf8(statements)))
            << m_project.lastError().toStdString();
    }

    CheckResult run()
    {
        // Clears the check tables first, so a second run in the same test lists only its own
        // findings.
        EXPECT_TRUE(emptyCheckTables(m_project));
        // Resets the cancel flag, so a flag left set earlier cannot stop this run.
        m_progress.CancelFlag = 0;
        return InputCheck(m_project).ChkMain();
    }

    // The error list as "区分/ＳＥＱ/エラーＮＯ" lines in the order written, ＳＥＱ trimmed.
    QStringList errorList()
    {
        QStringList rows;
        db::Statement s =
            m_project.prepare(QStringLiteral("SELECT \"区分\", \"ＳＥＱ\", \"エラーＮＯ\", \"チェック\" FROM "
                                             "\"エラーリスト\" ORDER BY rowid"));
        EXPECT_TRUE(s.forEachRow([&] {
            // Every error row is expected to leave チェック as a single blank.
            EXPECT_EQ(s.value(3).toString(), QStringLiteral(" "));
            // Rows are read back in rowid order, which is the order they were written.
            rows << s.value(0).toString() + u'/' + s.value(1).toString().trimmed() + u'/' +
                        s.value(2).toString();
        })) << qPrintable(s.errorText());
        return rows;
    }

    // Members are destroyed in reverse order: the connection closes first and the temporary root
    // goes last.
    test::TempRoot m_root;
    common::SilentProgress m_progress;
    db::Connection m_project;
};

} // namespace

TEST_F(InputCheckTest, SoundProjectHasNoFindings)
{
    const CheckResult result = run();
    EXPECT_EQ(result.verdict, CheckVerdict::Clean) << result.error.toStdString();
    // A clean result gives -1 as its legacy value.
    EXPECT_EQ(result.legacyValue(), -1);
    EXPECT_EQ(errorList(), QStringList());

    // The calculation then runs on what the check let through.
    const calc::CalcResult calculated = calc::CalcMain(m_project);
    // The calculation uses the same connection, so it reads the data the check left behind.
    EXPECT_TRUE(calculated.ok) << calculated.error.toStdString();
    EXPECT_GT(calculated.keisanRows, 0);
}

// Rows typed into the take-off sheet reach the table as the sheet stores them (the kind padded,
// "H "; a floor that is no number as typed, "R"), while the masters hold the codes as entered.
TEST_F(InputCheckTest, CodesTypedIntoTheSheetMatchTheMasters)
{
    // Grid cells by column: 3 grade, 4 kind, 5..12 sizes (whole part, tenth), 15 L, 16 count,
    // 21 SRC floor, 35 abbreviation, 42 ＳＥＱ.
    sheets::SheetDocument doc;
    doc.setRowCount(3);
    const sheets::SheetLists lists;
    // Each cell is set and then put through SS_CellChange as if typed, so the sheet's own
    // normalising applies. encodeDetailRow turns the row into values in detailColumns() order.
    const auto typed = [&](int row, std::initializer_list<std::pair<int, const char *>> cells) {
        for (const auto &[column, text] : cells) {
            doc.setCell(row, column, QString::fromUtf8(text));
            sheets::SS_CellChange(doc, lists, column, row);
        }
        return sheets::encodeDetailRow(doc.row(row), true);
    };
    const QList<QVariantList> rows = {
        typed(1, {{4, "H"},
                  {5, "200"},
                  {7, "100"},
                  {9, "5"},
                  {10, "5"},
                  {11, "8"},
                  {15, "3000"},
                  {16, "2"},
                  {42, "2"}}),
        typed(2, {{3, "a"}, {4, "h"}, {15, "3000"}, {16, "1"}, {21, "R"}, {35, "h1"}, {42, "3"}}),
        typed(3, {{4, "HT"}, {5, "20"}, {7, "50"}, {16, "8"}, {42, "4"}}),
    };
    // The third encoded value is the kind, stored padded to two characters.
    ASSERT_EQ(rows[0][2], QVariant(QStringLiteral("H ")));
    // Removes the old detail rows of sheet 1 and gives H the abbreviation H1, so that the typed
    // "h1" on row 2 has something to match.
    sql(R"SQL(DELETE FROM "拾い（Ｃ９）" WHERE "リンクキー" = 1;
              UPDATE "物件材料マスター" SET "省略記号" = 'H1' WHERE "材種コード" = 'H';)SQL");
    // One placeholder is for 明細キー and one is for each detail column. The link key is the literal
    // 1. With N columns, N + 1 values are bound.
    QString insert = QStringLiteral("INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\"");
    for (const QString &column : sheets::detailColumns()) {
        insert += QStringLiteral(", ") + db::quoteIdentifier(column);
    }
    insert += QStringLiteral(") VALUES (1, ?") +
              QStringLiteral(", ?").repeated(sheets::detailColumns().size()) + u')';
    for (int i = 0; i < rows.size(); ++i) {
        // The detail key i + 1 goes first, followed by the encoded row, in the same order as the
        // column list.
        ASSERT_TRUE(m_project.exec(insert, QVariantList{i + 1} + rows[i]))
            << m_project.lastError().toStdString();
    }

    const struct
    {
        const char *name;
        const char *kind;
    } masters[] = {{"as typed", "H"}, {"padded", "H "}, {"lower case", "h"}};
    for (const auto &master : masters) {
        SCOPED_TRACE(master.name);
        // The match trims and ignores case, so it finds the row whatever spelling the previous
        // pass stored.
        ASSERT_TRUE(m_project.exec(QStringLiteral("UPDATE \"物件材種マスター\" SET \"材種コード\" = ? WHERE "
                                                  "trim(\"材種コード\") = 'H' COLLATE NOCASE"),
                                   {QString::fromUtf8(master.kind)}));
        // The size master gets the same spelling, so the kind and size masters always agree within
        // a pass.
        ASSERT_TRUE(m_project.exec(QStringLiteral("UPDATE \"物件材料マスター\" SET \"材種コード\" = ? WHERE "
                                                  "trim(\"材種コード\") = 'H' COLLATE NOCASE"),
                                   {QString::fromUtf8(master.kind)}));
        // All three spellings of the master must check clean against the same typed rows.
        const CheckResult result = run();
        EXPECT_EQ(result.verdict, CheckVerdict::Clean) << result.error.toStdString();
        EXPECT_EQ(errorList(), QStringList());
    }
    // The calculation reads the same rows.
    const calc::CalcResult calculated = calc::CalcMain(m_project);
    EXPECT_TRUE(calculated.ok) << calculated.error.toStdString();
}

TEST_F(InputCheckTest, OneFaultPerCategory)
{
    // Plants one fault for each check category. The last statement gives BH the grades B then A,
    // where B is the grade marked 0 in 物件概要２材質.
    sql(R"SQL(
INSERT INTO "節階基準" ("キー", "階", "節", "ＳＥＱ") VALUES (4, 'X1', '  ', '    4');
DELETE FROM "物件材種マスター" WHERE "材種コード" = 'AR';
UPDATE "拾い（Ｃ１）" SET "記号" = '    ' WHERE "キー" = 2;
UPDATE "拾い（Ｃ９）" SET "符号" = '+' WHERE "ＳＥＱ" = '    2';
INSERT INTO "登録リスト（Ｄ１）" VALUES (2, 2, 'LIST1           ', ' ', '    3');
UPDATE "登録リスト（Ｄ９）" SET "個所" = '007';
INSERT INTO "分解ＢＨ" ("キー", "分解フラグ", "溶接フラグ", "材質名称１", "材質名称２") VALUES (1, 0, 0, 'B', 'A');
)SQL");
    const CheckResult result = run();
    EXPECT_EQ(result.verdict, CheckVerdict::Errors);
    // A result with errors gives 0 as its legacy value.
    EXPECT_EQ(result.legacyValue(), 0);
    // The expected list is in write order, which is the order the checks run in: duplicate lists
    // first, then floors, masters, sheet headers, sheet rows, reference lists and decomposition.
    const QStringList expected = {
        QStringLiteral("D1/1/D19999"), QStringLiteral("D1/3/D19999"), QStringLiteral("A5/4/A50010"),
        QStringLiteral("A7//A75130"),  QStringLiteral("C1/5/C10041"), QStringLiteral("C9/2/C90070"),
        QStringLiteral("D1/3/D15010"), QStringLiteral("D9/2/D90100"), QStringLiteral("K1//K10010"),
    };
    EXPECT_EQ(errorList(), expected);
    // The findings count in the result must equal the rows actually written.
    EXPECT_EQ(result.findings, expected.size());

    // Every code written has its catalogue row.
    db::Connection catalog;
    ASSERT_TRUE(catalog.open(m_root.path(QStringLiteral("QMZ3/MST/鉄骨エラーファイル.SD3")),
                             db::Connection::Mode::ReadOnly));
    for (const QString &row : expected) {
        // section(u'/', 2) takes the third field, so "C1/5/C10041" gives "C10041".
        const QString code = row.section(u'/', 2);
        // Each planted code must be at level "E" in the catalogue.
        EXPECT_EQ(catalog.scalar(QStringLiteral("SELECT \"レベル\" FROM \"エラーＦ\" WHERE \"エラーNO\" = ?"),
                                 {code}).value(),
                  QVariant(QStringLiteral("E")))
            << code.toStdString();
    }
    // After the fixes the same project passes.
    sql(R"SQL(
DELETE FROM "節階基準" WHERE "階" = 'X1';
INSERT INTO "物件材種マスター" ("分類コード", "材種コード", "材種名称", "単位コード") VALUES (2, 'AR', 'ＡＲ', '0');
UPDATE "拾い（Ｃ１）" SET "記号" = 'G1' WHERE "キー" = 2;
UPDATE "拾い（Ｃ９）" SET "符号" = ' ' WHERE "ＳＥＱ" = '    2';
DELETE FROM "登録リスト（Ｄ１）" WHERE "キー" = 2;
UPDATE "登録リスト（Ｄ９）" SET "個所" = '  7';
UPDATE "分解ＢＨ" SET "材質名称１" = 'A';
)SQL");
    // Undoing the seven faults must leave no findings.
    EXPECT_EQ(run().verdict, CheckVerdict::Clean);
    EXPECT_EQ(errorList(), QStringList());
}

// The lookup keeps each answer for the run: a question that differs from an earlier one in any
// key (a size, the case of a code, the joint) must still get its own answer, in whatever order
// the rows ask.
TEST_F(InputCheckTest, KeptAnswersDependOnEveryKey)
{
    // Adds a second H size that differs only in D (9) with abbreviation H2. It also adds a WK weld
    // kind with 超音波算出 1, one weld row, one fillet row and an AB anchor of diameter 20.
    sql(R"SQL(
UPDATE "物件材料マスター" SET "省略記号" = 'H1' WHERE "材種コード" = 'H';
INSERT INTO "物件材料マスター" ("材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ", "単位重量", "省略記号")
  VALUES ('H', 200, 100, 5.5, 9, 22.0, 'H2');
INSERT INTO "物件材種マスター" ("分類コード", "材種コード", "材種名称", "単位コード", "超音波算出") VALUES
  (3, 'WK', '突合せ', '1', 1);
INSERT INTO "物件溶接マスター" VALUES (1, 'WK', 9, 0.5);
INSERT INTO "隅肉サイズ" VALUES (1, 12, 7, 8, 9);
INSERT INTO "自動単重ＡＢ" ("キー", "径") VALUES (1, 20);
)SQL");
    using common::Currency;
    // The text is assumed to parse; the dereference takes the value directly.
    const auto cur = [](const char *text) { return *numericValue(QString::fromLatin1(text)); };
    const auto sizesText = [](const auto &sizes) {
        QStringList t;
        for (const Currency &c : sizes) {
            t << c.toString();
        }
        return t.join(u' ');
    };
    struct Question
    {
        const char *asks;
        std::function<QString(MasterLookup &)> answer;
        const char *expected;
    };
    // Answers "bunrui tani chouonpa", so H gives "1 1 0"; "none" means no master row.
    const auto kind = [](const char *code) {
        return [code](MasterLookup &l) {
            const auto z = l.zaisyu(QString::fromLatin1(code));
            return z ? QStringLiteral("%1 %2 %3").arg(z->bunruiCode).arg(z->taniCode).arg(z->chouonpa)
                     : QStringLiteral("none");
        };
    };
    // Always asks for 200 × 100 × 5.5 and varies only D, so 8 and 9 exist while 10 does not.
    const auto size = [&](const char *code, const char *d) {
        return [=](MasterLookup &l) {
            return QString::number(
                l.zairyoExists(QString::fromLatin1(code), cur("200"), cur("100"), cur("5.5"), cur(d)));
        };
    };
    const auto abbreviation = [&](const char *code, const char *symbol) {
        return [=](MasterLookup &l) {
            const auto sizes = l.ryakuSizes(QString::fromLatin1(code), QString::fromLatin1(symbol));
            return sizes ? sizesText(*sizes) : QStringLiteral("none");
        };
    };
    const auto weld = [&](int joint, const char *weldSize) {
        return [=](MasterLookup &l) {
            return QString::number(l.yosetuExists(joint, QStringLiteral("WK"), cur(weldSize)));
        };
    };
    const auto fillet = [&](const char *thickness) {
        return [=](MasterLookup &l) {
            const auto legs = l.sumiSizes(cur(thickness));
            return legs ? sizesText(*legs) : QStringLiteral("none");
        };
    };
    const auto anchor = [&](const char *shape, const char *diameter) {
        return [=](MasterLookup &l) {
            return QString::number(l.anchorExists(QString::fromLatin1(shape), cur(diameter)));
        };
    };
    const auto list = [](const char *symbol) {
        return [=](MasterLookup &l) { return QString::number(l.d1Key(QString::fromLatin1(symbol))); };
    };
    // c1Bui returns the part of the sheet with that key as stored, e.g. " 1" for key 1. A missing
    // key returns an empty string.
    const auto part = [](qint64 key) { return [=](MasterLookup &l) { return l.c1Bui(key); }; };
    const Question questions[] = {
        {"kind as stored", kind("H"), "1 1 0"},
        {"kind padded", kind("H "), "1 1 0"},
        {"kind in lower case", kind("h"), "1 1 0"},
        {"tested weld kind", kind("WK"), "3 1 1"},
        {"unknown kind", kind("XX"), "none"},
        {"size in the master", size("H", "8"), "1"},
        {"size with another flange", size("H", "9"), "1"},
        {"size missing", size("H", "10"), "0"},
        {"same size, unknown kind", size("C", "8"), "0"},
        {"abbreviation", abbreviation("H", "H1"), "200 100 5.5 8"},
        {"other abbreviation", abbreviation("H", "H2"), "200 100 5.5 9"},
        {"abbreviation in lower case", abbreviation("H", "h2"), "200 100 5.5 9"},
        {"abbreviation of another kind", abbreviation("BH", "H1"), "none"},
        {"weld in the master", weld(1, "9"), "1"},
        {"weld of another joint", weld(2, "9"), "0"},
        {"weld of another size", weld(1, "6"), "0"},
        {"fillet legs", fillet("12"), "7 8 9"},
        {"no fillet row", fillet("16"), "none"},
        {"anchor bolt", anchor("AB", "20"), "1"},
        {"anchor of another diameter", anchor("AB", "24"), "0"},
        {"anchor of another shape", anchor("AL", "20"), "0"},
        {"list padded in the header", list("LIST1"), "1"},
        {"list in lower case", list("list1"), "1"},
        {"unknown list", list("LIST2"), "0"},
        {"sheet by column", part(1), " 1"},
        {"sheet by section", part(2), " 2"},
        {"no sheet", part(9), ""},
    };
    // One lookup object serves both passes, so its kept answers carry from one question to the
    // next.
    ProjectLookup kept(m_project);
    for (int pass = 0; pass < 2; ++pass) {
        const int n = int(std::size(questions));
        for (int i = 0; i < n; ++i) {
            // Pass 0 asks in order and pass 1 in reverse: with 27 questions, pass 1 starts at
            // index 26. Each answer is therefore asked after a different set of earlier questions.
            const Question &q = questions[pass == 0 ? i : n - 1 - i];
            EXPECT_EQ(q.answer(kept), QString::fromLatin1(q.expected)) << q.asks << ", pass " << pass;
        }
    }
}

// Numbers reach the file from card imports, other programs and old files; one written with an
// exponent is text in a numeric field like any other, never nine billion pieces.
TEST_F(InputCheckTest, NumbersWithAnExponentAreFindings)
{
    struct Case
    {
        const char *table;
        const char *field;
        const char *seq;
        const char *text;
        const char *finding;
    } const cases[] = {
        {"拾い（Ｃ９）", "個所", "    2", "9e9", "C9/2/C90100"},
        {"拾い（Ｃ９）", "個所", "    2", "1e5", "C9/2/C90100"},
        {"拾い（Ｃ９）", "個所", "    2", "4e4", "C9/2/C90100"},
        {"拾い（Ｃ９）", "倍数", "    6", "1e5", "C9/6/C90110"},
        {"拾い（Ｃ９）", "倍数", "    6", "1e3", "C9/6/C90110"},
        {"拾い（Ｃ９）", "倍数", "    6", "1d3", "C9/6/C90110"},
        {"拾い（Ｃ９）", "寸法Ｌ", "    2", "   1e5", "C9/2/C90090"},
        {"登録リスト（Ｄ９）", "個所", "    2", "1e2", "D9/2/D90100"},
        {"拾い（Ｃ１）", "倍数", "    1", "1E2", "C1/1/C10070"},
    };
    // Each case saves the field, writes the exponent text, expects exactly one finding, then
    // restores the field so the next case starts from the sound project.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.text);
        const QString set = QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"ＳＥＱ\" = ?")
                                .arg(db::quoteIdentifier(QString::fromUtf8(c.table)),
                                     db::quoteIdentifier(QString::fromUtf8(c.field)));
        // The stored value is read before the update, so the restore puts back exactly what was
        // there.
        const QVariant kept = m_project.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE \"ＳＥＱ\" = ?")
                                                   .arg(db::quoteIdentifier(QString::fromUtf8(c.field)),
                                                        db::quoteIdentifier(QString::fromUtf8(c.table))),
                                               {QString::fromLatin1(c.seq)}).value();
        ASSERT_TRUE(m_project.exec(set, {QString::fromLatin1(c.text), QString::fromLatin1(c.seq)}));
        const CheckResult result = run();
        EXPECT_EQ(result.verdict, CheckVerdict::Errors);
        EXPECT_EQ(errorList(), QStringList{QString::fromLatin1(c.finding)});
        ASSERT_TRUE(m_project.exec(set, {kept, QString::fromLatin1(c.seq)}));
    }
}

TEST_F(InputCheckTest, WarningsLetTheCalculationRun)
{
    // A size A of 2500 raises only C95565. The verdict stays Clean, so the calculation would still
    // be let through.
    sql(R"SQL(UPDATE "拾い（Ｃ９）" SET "サイズＡ" = ' 2500' WHERE "ＳＥＱ" = '    2';)SQL");
    const CheckResult result = run();
    EXPECT_EQ(result.verdict, CheckVerdict::Clean);
    EXPECT_EQ(errorList(), QStringList{QStringLiteral("C9/2/C95565")});
}

TEST_F(InputCheckTest, CodeMissingFromTheCatalogueDoesNotStop)
{
    QFile catalogFile(m_root.path(QStringLiteral("QMZ3/MST/鉄骨エラーファイル.SD3")));
    {
        db::Connection catalog;
        ASSERT_TRUE(catalog.open(catalogFile.fileName()));
        ASSERT_TRUE(catalog.exec(QStringLiteral("DELETE FROM \"エラーＦ\" WHERE \"エラーNO\" = 'C10041'")));
    }
    // A NULL symbol on sheet 1 must still list C10041 even though the catalogue no longer holds
    // that code.
    sql(R"SQL(UPDATE "拾い（Ｃ１）" SET "記号" = NULL WHERE "キー" = 1;)SQL");
    const CheckResult result = run();
    EXPECT_EQ(result.verdict, CheckVerdict::Clean);
    EXPECT_EQ(errorList(), QStringList{QStringLiteral("C1/1/C10041")});
}

TEST_F(InputCheckTest, EmptyFloorCriteriaSkipTheSheets)
{
    // With no floor criteria, the null symbols on the sheets raise nothing. Only the duplicate
    // lists and A55010 with a blank ＳＥＱ are listed.
    sql(R"SQL(
DELETE FROM "節階基準";
INSERT INTO "登録リスト（Ｄ１）" VALUES (2, 2, 'LIST1           ', ' ', '    3');
UPDATE "拾い（Ｃ１）" SET "記号" = NULL;
)SQL");
    const CheckResult result = run();
    EXPECT_EQ(result.verdict, CheckVerdict::Errors);
    EXPECT_EQ(errorList(), (QStringList{QStringLiteral("D1/1/D19999"), QStringLiteral("D1/3/D19999"),
                                        QStringLiteral("A5//A55010")}));
}

TEST_F(InputCheckTest, CancelIsToldApartFromAClean)
{
    // One fault is found before the Ｃ９ phase and one after it in the reference lists, so the
    // cancel point lies between them.
    sql(R"SQL(UPDATE "拾い（Ｃ１）" SET "記号" = NULL WHERE "キー" = 1;
              UPDATE "登録リスト（Ｄ９）" SET "個所" = '007';)SQL");
    CancellingProgress cancelling(QStringLiteral("Ｃ９チェック"));
    // Replaces the fixture's progress. TearDown still resets the global to nullptr afterwards.
    common::setProgress(&cancelling);
    ASSERT_TRUE(emptyCheckTables(m_project));
    // ChkMain is called directly because run() would clear the flag on the fixture's progress
    // rather than on this one.
    const CheckResult result = InputCheck(m_project).ChkMain();
    EXPECT_EQ(result.verdict, CheckVerdict::Cancelled);
    // Cancelled gives the same legacy value as a clean run, so only the verdict tells them apart.
    EXPECT_EQ(result.legacyValue(), -1);
    EXPECT_EQ(cancelling.CancelFlag, 1);
    // What was found before the cancel stays listed; the reference lists were never reached.
    EXPECT_EQ(errorList(), QStringList{QStringLiteral("C1/1/C10041")});
}

// A read that fails stops the check with its reason: a master row or a column that could not be
// read never passes for one that is missing, nor for one that was found.
TEST_F(InputCheckTest, EveryReadThatFailsFailsTheCheck)
{
    // A BX decomposed into sections by its pattern, so that the rule's columns are read too.
    sql(R"SQL(
INSERT INTO "分解ＢＸ" ("キー", "分解フラグ", "溶接フラグ", "鋼材分解パターン", "分解形鋼材種①", "分解形鋼材種②")
  VALUES (1, 1, 0, 1, 'H', 'T');
INSERT INTO "拾い（Ｃ９）" ("リンクキー", "明細キー", "材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ",
  "寸法Ｌ", "個所", "ＳＥＱ") VALUES (1, 4, 'BX', ' 4000', ' 2000', '  90', ' 120', '  5000', '  1', '    7');
)SQL");
    ASSERT_TRUE(emptyCheckTables(m_project));
    // The first run goes through with failStatement(0), after which statementsRun() gives the
    // number of statements executed. That count bounds the loop below.
    db::faults::failStatement(0);
    const CheckResult clean = InputCheck(m_project).ChkMain();
    const qint64 statements = db::faults::statementsRun();
    ASSERT_NE(clean.verdict, CheckVerdict::Failed) << clean.error.toStdString();
    const QStringList cleanList = errorList();
    for (qint64 k = 1; k <= statements; ++k) {
        ASSERT_TRUE(emptyCheckTables(m_project));
        db::faults::failStatement(k);
        // Each statement from 1 up to that count is made to fail in turn. The run must then either
        // report Failed with a reason, or match the clean run exactly.
        const CheckResult result = InputCheck(m_project).ChkMain();
        // Failure injection is turned off before errorList() runs, so its own SELECT is not the
        // statement that fails.
        db::faults::failStatement(0);
        if (result.verdict == CheckVerdict::Failed) {
            EXPECT_FALSE(result.error.isEmpty()) << "statement " << k;
        } else {
            EXPECT_EQ(result.verdict, clean.verdict) << "statement " << k;
            EXPECT_EQ(errorList(), cleanList) << "statement " << k;
        }
    }
}

TEST_F(InputCheckTest, MissingCatalogueFails)
{
    // Removing the catalogue file must fail the run with a reason and give legacy value 0, the
    // same as a run with errors.
    ASSERT_TRUE(QFile::remove(m_root.path(QStringLiteral("QMZ3/MST/鉄骨エラーファイル.SD3"))));
    const CheckResult result = run();
    EXPECT_EQ(result.verdict, CheckVerdict::Failed);
    EXPECT_FALSE(result.error.isEmpty());
    EXPECT_EQ(result.legacyValue(), 0);
}
