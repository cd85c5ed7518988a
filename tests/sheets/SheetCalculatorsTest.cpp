/*
 * Tests the sheet calculators. Most build a grid with a member in row 1 (kind in column 4, size
 * integer cells at 5, 7, 9 and 11 with tenths after each, length in 15) and run a calculator on a
 * lower row. They check the padded text written or the refusal. MasterAddTest runs Mst_BuzaiAdd
 * against the project's kind, material and weld masters, including one failed statement at a time.
 * Further tests cover the gusset source search, inserting or overwriting gusset result rows, and
 * Buzai_SetRow filling a row from the reference window.
 */
#include "sheets/SheetCalculators.h"
#include "support/ProjectFixture.h"
#include "sheets/SheetLists.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;
using namespace Qt::StringLiterals;

namespace {

// Row 1 holds a member of that kind and sizes (integer cells only); the calculators run in row 2.
SheetDocument memberAbove(const QString &kind, const QStringList &sizes, const QString &length = {})
{
    // Sizes go to columns 5, 7, 9 and 11, so the tenth columns stay blank. The length is written
    // even when empty, leaving column 15 blank.
    SheetDocument doc;
    doc.setRowCount(30);
    doc.setCell(1, 4, kind);
    for (int i = 0; i < sizes.size(); ++i) {
        doc.setCell(1, 5 + 2 * i, sizes[i]);
    }
    doc.setCell(1, 15, length);
    return doc;
}

// Only column 15 is filled, as a six-wide right-aligned number. A square box, a non-box kind,
// another column and a non-numeric size all write nothing.
TEST(SheetCalculators, FlatBarOfABoxMember)
{
    struct Case
    {
        const char *what;
        const char *kind;
        QStringList sizes;
        int column;
        const char *result; // nullptr: nothing written
    } cases[] = {
        {"BX 300 × 200: 70.71 to 70", "BX", {u"300"_s, u"200"_s}, 15, "    70"},
        {"BY 300 × 200: 206.16 to 210", "BY", {u"300"_s, u"200"_s}, 15, "   210"},
        {"A = B", "BX", {u"200"_s, u"200"_s}, 15, nullptr},
        {"not a box", "H ", {u"300"_s, u"200"_s}, 15, nullptr},
        {"not in 寸法Ｌ", "BX", {u"300"_s, u"200"_s}, 14, nullptr},
        {"size B not numeric", "BX", {u"300"_s, u"x"_s}, 15, nullptr},
    };
    for (const Case &c : cases) {
        SheetDocument doc = memberAbove(QString::fromLatin1(c.kind), c.sizes);
        // The return value is true exactly when a result was written.
        EXPECT_EQ(Keisan_FB(doc, 2, c.column), c.result != nullptr) << c.what;
        EXPECT_EQ(doc.cell(2, 15), c.result ? QString::fromLatin1(c.result) : QString()) << c.what;
    }
    SheetDocument filled = memberAbove(QStringLiteral("BX"), {u"300"_s, u"200"_s});
    filled.setCell(2, 15, QStringLiteral("5"));
    EXPECT_FALSE(Keisan_FB(filled, 2, 15)) << "a filled cell is kept";
    // A cell that already holds text is not overwritten. Row 1 is refused since the member must
    // come from the row above.
    EXPECT_FALSE(Keisan_FB(filled, 1, 15)) << "row 1 has no row above";
}

TEST(SheetCalculators, StiffenerOfAnHSection)
{
    // The expected 96 and 374 equal (200 − 8) / 2 and 400 − 2 × 13. With mmUnit 0 they become 100
    // and 370.
    const QStringList h = {u"400"_s, u"200"_s, u"8"_s, u"13"_s};
    struct Case
    {
        const char *what;
        int mmUnit;
        const char *w, *l;
    } cases[] = {
        {"to the millimetre", 1, "    96", "   374"},
        {"to tens of millimetres", 0, "   100", "   370"},
    };
    // Width goes into the target column 14 and length into column 15.
    for (const Case &c : cases) {
        SheetDocument doc = memberAbove(QStringLiteral("H "), h);
        ASSERT_TRUE(Keisan_Stiffener(doc, 2, 14, c.mmUnit)) << c.what;
        EXPECT_EQ(doc.cell(2, 14), QString::fromLatin1(c.w)) << c.what;
        EXPECT_EQ(doc.cell(2, 15), QString::fromLatin1(c.l)) << c.what;
    }
    // A zero flange size is refused, and so is a box kind with valid H sizes.
    SheetDocument zero = memberAbove(QStringLiteral("BH"), {u"400"_s, u"200"_s, u"8"_s, u"0"_s});
    EXPECT_FALSE(Keisan_Stiffener(zero, 2, 15, 1)) << "a zero size";
    SheetDocument box = memberAbove(QStringLiteral("BX"), h);
    EXPECT_FALSE(Keisan_Stiffener(box, 2, 15, 1)) << "not an H-section";
}

class StudTest : public test::ProjectFixture
{
};

TEST_F(StudTest, StudCountFromTheLengthAboveAndTheProjectSettings)
{
    // The table is reset so readStudSettings sees exactly one row: placement 0, fraction 0, pitch
    // 200.
    exec(u"DELETE FROM \"画面オプション\""_s);
    exec(u"INSERT INTO \"画面オプション\" (\"キー\", \"スタッド配置\", \"スタッド端数\", \"スタッドピッチ\") "
         u"VALUES (1, 0, 0, 200)"_s);
    const StudSettings settings = readStudSettings(m_project);
    ASSERT_TRUE(settings.present);
    struct Case
    {
        const char *what;
        const char *length;
        const char *result;
    } cases[] = {
        {"6010 / 200 = 30.05 is cut to 30.0 before rounding up", "  6010", " 60"},
        {"6100 / 200 = 30.5 rounds up to 31", "  6100", " 62"},
        {"no length above", "", ""},
    };
    // Results are three-wide. With these settings 6100 gives 31 and the cell shows 62, twice that.
    // A blank length writes nothing.
    for (const Case &c : cases) {
        SheetDocument doc = memberAbove(QStringLiteral("C "), {}, QString::fromLatin1(c.length));
        // true exactly when a result text is expected.
        EXPECT_EQ(Keisan_Stud(doc, 2, 16, settings), *c.result != 0) << c.what;
        EXPECT_EQ(doc.cell(2, 16), QString::fromLatin1(c.result)) << c.what;
    }
    SheetDocument filled = memberAbove(QStringLiteral("C "), {}, QStringLiteral("6010"));
    filled.setCell(2, 16, QStringLiteral("  1"));
    EXPECT_FALSE(Keisan_Stud(filled, 2, 16, settings)) << "a filled 個所";

    // With both of these settings set to 1, 6100 gives 30 rather than 62.
    StudSettings oneSideDown{true, 1, 1, 200};
    SheetDocument doc = memberAbove(QStringLiteral("C "), {}, QStringLiteral("6100"));
    ASSERT_TRUE(Keisan_Stud(doc, 2, 16, oneSideDown));
    EXPECT_EQ(doc.cell(2, 16), QStringLiteral(" 30"));
    // The cell is cleared first, since a filled cell alone would already refuse. This way the zero
    // pitch is what refuses.
    StudSettings noPitch{true, 0, 0, 0};
    doc.setCell(2, 16, QString());
    EXPECT_FALSE(Keisan_Stud(doc, 2, 16, noPitch));
}

TEST(SheetCalculators, GussetFindsTheNearestHSectionAbove)
{
    // The search goes up from row 4 past the PL and L rows to the H in row 1. Its kind comes back
    // trimmed, and size A combines 400 with tenth 5 as 400.5.
    SheetDocument doc = memberAbove(QStringLiteral("H "), {u"400"_s, u"200"_s, u"8"_s, u"13"_s});
    doc.setCell(1, 6, QStringLiteral("5"));
    doc.setCell(2, 4, QStringLiteral("PL"));
    doc.setCell(3, 4, QStringLiteral("L "));
    GussetSource source;
    ASSERT_TRUE(Keisan_Gusset(doc, 4, 15, &source));
    EXPECT_EQ(source.zaisyu, QStringLiteral("H"));
    EXPECT_DOUBLE_EQ(source.size[0], 400.5);
    EXPECT_DOUBLE_EQ(source.size[3], 13);

    // An empty grid still succeeds with a blank kind and zero sizes. Only row 1, with nothing
    // above it, fails.
    SheetDocument none;
    none.setRowCount(30);
    ASSERT_TRUE(Keisan_Gusset(none, 3, 14, &source));
    EXPECT_EQ(source.zaisyu, QString());
    EXPECT_DOUBLE_EQ(source.size[0], 0);
    EXPECT_FALSE(Keisan_Gusset(none, 1, 14, &source));
}

TEST(SheetCalculators, GussetResultsInsertedOrOverwritten)
{
    // Three result rows come from these inputs. The second has kind WQ and the third width 90.
    const QVector<ResultRow> results = gussetResultRows({u"150"_s, u"300"_s, QString(), QString(), u"1200"_s},
                                                        {u"90"_s, u"150"_s, QString()});
    ASSERT_EQ(results.size(), 3);
    EXPECT_EQ(results[1].zaisyu, QStringLiteral("WQ"));
    EXPECT_EQ(results[2].w, QStringLiteral("90"));

    // Column 2 numbers the rows so shifts can be traced, and column 16 shows whether untouched
    // columns survive.
    auto grid = [] {
        SheetDocument doc;
        doc.setRowCount(30);
        for (int r = 1; r <= 30; ++r) {
            doc.setCell(r, 2, QString::number(r));
            doc.setCell(r, 16, QStringLiteral("  2"));
        }
        return doc;
    };
    SheetDocument inserted = grid();
    // Inserting at row 5 adds three blank-keyed rows. Old row 5 moves to row 8 and row 30 to row
    // 33.
    ASSERT_TRUE(Gusset_SetRows(inserted, 5, results, true));
    EXPECT_EQ(inserted.rowCount(), 33);
    EXPECT_EQ(inserted.cell(5, 4), QStringLiteral("PL"));
    EXPECT_EQ(inserted.cell(5, 2), QString());
    EXPECT_EQ(inserted.cell(8, 2), QStringLiteral("5")) << "every row below is kept";
    EXPECT_EQ(inserted.cell(33, 2), QStringLiteral("30"));

    // Overwriting writes only the result columns. The third result, which would land below row 30,
    // is dropped.
    SheetDocument overwritten = grid();
    ASSERT_TRUE(Gusset_SetRows(overwritten, 29, results, false));
    EXPECT_EQ(overwritten.rowCount(), 30) << "a result below the last row is skipped";
    EXPECT_EQ(overwritten.cell(29, 15), QStringLiteral("300"));
    EXPECT_EQ(overwritten.cell(29, 2), QStringLiteral("29")) << "other columns are kept";
    EXPECT_EQ(overwritten.cell(30, 4), QStringLiteral("WQ"));
    EXPECT_EQ(overwritten.cell(30, 16), QStringLiteral("  2"));

    // Inserting near the end of a short grid adds 100 rows before the three results, giving 133.
    SheetDocument shortGrid = grid();
    ASSERT_TRUE(Gusset_SetRows(shortGrid, 29, results, true));
    EXPECT_EQ(shortGrid.rowCount(), 133) << "a short grid first gets 100 rows";
}

class MasterAddTest : public test::ProjectFixture
{
protected:
    // The table name is quoted with quoteIdentifier before being joined into the statement.
    int count(const QString &table)
    {
        return m_project.connection().scalar(u"SELECT COUNT(*) FROM "_s + db::quoteIdentifier(table)).value().toInt();
    }
    // Joint goes in column 3 and kind in column 4. Sizes use the integer columns only.
    SheetDocument row(const QString &joint, const QString &kind, const QStringList &sizes)
    {
        SheetDocument doc;
        doc.setRowCount(25);
        doc.setCell(1, 3, joint);
        doc.setCell(1, 4, kind);
        for (int i = 0; i < sizes.size(); ++i) {
            doc.setCell(1, 5 + 2 * i, sizes[i]);
        }
        return doc;
    }
};

TEST_F(MasterAddTest, AddsKindMaterialAndWeldRowsOnce)
{
    exec(u"DELETE FROM \"物件材種マスター\""_s);
    exec(u"DELETE FROM \"物件材料マスター\""_s);
    exec(u"DELETE FROM \"物件溶接マスター\""_s);
    exec(u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"材種名称\", \"単位コード\") "
         u"VALUES (1, 'H', 'H形鋼', '1'), (3, 'WQ', '隅肉', '1')"_s);
    // The kind recordset is requeried so Mst_BuzaiAdd sees the two seeded kinds.
    ASSERT_TRUE(m_project.rs(Slot::Zaisyu).requery());
    int asked = 0;
    // Counts how often a new kind is asked about. Returning 0 cancels the add.
    auto cancel = [&] {
        ++asked;
        return 0;
    };

    // With every size blank nothing is added and nothing is asked.
    SheetDocument blankSizes = row(QString(), QStringLiteral("PL"), {});
    EXPECT_FALSE(Mst_BuzaiAdd(m_project, blankSizes, 1, cancel));
    EXPECT_EQ(asked, 0) << "sizes all blank: nothing is asked";

    SheetDocument h = row(QString(), QStringLiteral("H "), {u"400"_s, u"200"_s, u"8"_s, u"13"_s});
    h.setCell(1, 6, QStringLiteral("5"));
    // The H row with tenth 5 is stored as 400.5. A second identical add returns false and leaves
    // one material row.
    EXPECT_TRUE(Mst_BuzaiAdd(m_project, h, 1, cancel));
    EXPECT_FALSE(Mst_BuzaiAdd(m_project, h, 1, cancel)) << "already in the master";
    EXPECT_EQ(count(u"物件材料マスター"_s), 1);
    EXPECT_DOUBLE_EQ(
        m_project.connection().scalar(u"SELECT \"サイズＡ\" FROM \"物件材料マスター\""_s).value().toDouble(), 400.5);

    // ZZ is an unknown kind, so the callback is asked. After cancelling, the kinds stay at two.
    SheetDocument newKind = row(QString(), QStringLiteral("ZZ"), {u"10"_s});
    EXPECT_FALSE(Mst_BuzaiAdd(m_project, newKind, 1, cancel));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(count(u"物件材種マスター"_s), 2) << "cancelled: nothing added";
    // Answering 2 adds kind ZZ with unit code 0 as well as its size, giving two materials.
    EXPECT_TRUE(Mst_BuzaiAdd(m_project, newKind, 1, [] { return 2; }));
    EXPECT_EQ(m_project.connection()
                  .scalar(u"SELECT \"単位コード\" FROM \"物件材種マスター\" WHERE \"材種コード\" = 'ZZ'"_s).value()
                  .toString(),
              QStringLiteral("0"))
        << "a bolt kind counts pieces";
    EXPECT_EQ(count(u"物件材料マスター"_s), 2);

    // The joint text "3:Ｔ継手" stores joint code 3 in the weld master.
    SheetDocument weld = row(QStringLiteral("3:Ｔ継手"), QStringLiteral("WQ"), {u"6"_s});
    EXPECT_TRUE(Mst_BuzaiAdd(m_project, weld, 1, cancel));
    EXPECT_EQ(m_project.connection().scalar(u"SELECT \"継手コード\" FROM \"物件溶接マスター\""_s).value().toInt(), 3);
    // The kind recordset's index is checked to be PrimaryKey after the adds.
    EXPECT_EQ(m_project.rs(Slot::Zaisyu).index(), QStringLiteral("PrimaryKey"));
}

// A new kind with its size touches the kinds and the materials: whichever statement fails, the add
// says so, and the size is never added without its kind.
TEST_F(MasterAddTest, AFailedWriteIsToldNotTakenForNothingToAdd)
{
    // One clean add counts the statements it runs and proves success. Its rows are then deleted so
    // each faulty run starts without ZZ.
    SheetDocument newKind = row(QString(), QStringLiteral("ZZ"), {u"10"_s});
    const qint64 kinds = count(u"物件材種マスター"_s), sizes = count(u"物件材料マスター"_s);
    db::faults::failStatement(0);
    QString error;
    ASSERT_TRUE(Mst_BuzaiAdd(m_project, newKind, 1, [] { return 2; }, &error)) << qPrintable(error);
    const qint64 statements = db::faults::statementsRun();
    exec(u"DELETE FROM \"物件材種マスター\" WHERE \"材種コード\" = 'ZZ'"_s);
    exec(u"DELETE FROM \"物件材料マスター\" WHERE \"材種コード\" = 'ZZ'"_s);
    // Both recordsets are requeried each time so they do not still hold ZZ from an earlier run.
    for (qint64 k = 1; k <= statements; ++k) {
        ASSERT_TRUE(m_project.rs(Slot::Zaisyu).requery());
        ASSERT_TRUE(m_project.rs(Slot::Zairyou).requery());
        error.clear();
        db::faults::failStatement(k);
        const bool added = Mst_BuzaiAdd(m_project, newKind, 1, [] { return 2; }, &error);
        db::faults::failStatement(0);
        EXPECT_FALSE(added) << "statement " << k;
        EXPECT_FALSE(error.isEmpty()) << "statement " << k << " failed unnoticed";
        // Materials added never exceed kinds added, so a size is never left without its kind.
        EXPECT_LE(count(u"物件材料マスター"_s) - sizes, count(u"物件材種マスター"_s) - kinds) << "statement " << k;
        exec(u"DELETE FROM \"物件材種マスター\" WHERE \"材種コード\" = 'ZZ'"_s);
        exec(u"DELETE FROM \"物件材料マスター\" WHERE \"材種コード\" = 'ZZ'"_s);
    }
}

TEST(SheetCalculators, MemberFromTheReferenceWindow)
{
    SheetLists lists;
    // Column 3 offers a blank item, a grade and a joint item. The code "3" is matched to "3:Ｔ継手"
    // and passed back through the reference.
    lists.columnItems[3] = {QString(10, u' '), QStringLiteral("A:SS400"), QStringLiteral("3:Ｔ継手")};
    SheetDocument doc;
    doc.setRowCount(25);
    QString code = QStringLiteral("3");
    ASSERT_TRUE(Buzai_SetRow(doc, lists, 2, 5, code, QStringLiteral("WQ"), {u"6"_s, u""_s, u""_s, u""_s},
                             {u""_s, u""_s, u""_s, u""_s}, 2));
    EXPECT_EQ(code, QStringLiteral("3:Ｔ継手"));
    EXPECT_EQ(doc.cell(2, 3), code);
    EXPECT_EQ(doc.cell(2, 5), QStringLiteral("6"));
    // Code B matches no item, so for kind H the existing grade A:SS400 in column 3 is left as it
    // is. Size D lands in column 11.
    QString steel = QStringLiteral("B");
    doc.setCell(3, 3, QStringLiteral("A:SS400"));
    ASSERT_TRUE(Buzai_SetRow(doc, lists, 3, 4, steel, QStringLiteral("H "),
                             {u"400"_s, u"200"_s, u"8"_s, u"13"_s}, {u""_s, u""_s, u""_s, u""_s}, 0));
    EXPECT_EQ(doc.cell(3, 3), QStringLiteral("A:SS400")) << "steel leaves the grade";
    EXPECT_EQ(doc.cell(3, 11), QStringLiteral("13"));
    // A blank kind in column 13 writes nothing and returns false.
    EXPECT_FALSE(Buzai_SetRow(doc, lists, 3, 13, steel, QString(), {}, {}, 0));
}

} // namespace
