/*
 * Checks the floor list kept in the 節階基準 table: the codes generated from basement, general and
 * penthouse counts, the rebuild that keeps the heights of codes that survive, and the SetsuKaiGrid
 * editor that saves, loads, copies, pastes, inserts and clears rows. The FloorList tests run on
 * the OverviewFixture project, so each starts from the rows that fixture writes; the FloorGrid
 * tests need no database. Grid cells are addressed as (row, column), with rows up to 99 and column
 * 3 holding SEQ. A Selection lists first column, first row, last column, last row, and whether
 * whole rows are meant.
 */
#include "OverviewFixture.h"

#include "overview/SetsuKaiGrid.h"
#include "overview/SetsuKaiKijun.h"
#include "sheets/GridClip.h"

using namespace qmz3;
using namespace Qt::StringLiterals;
using overview::SetsuKaiGrid;

namespace {

class FloorList : public test::OverviewFixture
{
};

// Codes are two characters wide. Basements count down from B<b> to B1, general floors are
// right-aligned numbers (" 1" … "12"), and penthouses run P1..P<p> with PR last. All-zero counts
// give the single code "R ". The counts give b + g + p + 1 codes, so the largest counts 9, 80 and
// 5 give 9 + 80 + 5 + 1 = 95.
TEST(FloorCodes, GeneratedFromTheCounts)
{
    const struct
    {
        const char *name;
        int b, g, p;
        QStringList codes;
    } cases[] = {
        {"basement general and penthouse",
         2,
         4,
         1,
         {u"B2"_s, u"B1"_s, u" 1"_s, u" 2"_s, u" 3"_s, u" 4"_s, u"P1"_s, u"PR"_s}},
        {"no floors at all gives the roof", 0, 0, 0, {u"R "_s}},
        {"two-digit general floors",
         1,
         12,
         2,
         {u"B1"_s, u" 1"_s, u" 2"_s, u" 3"_s, u" 4"_s, u" 5"_s, u" 6"_s, u" 7"_s, u" 8"_s, u" 9"_s, u"10"_s,
          u"11"_s, u"12"_s, u"P1"_s, u"P2"_s, u"PR"_s}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(overview::floorCodes(c.b, c.g, c.p), c.codes) << c.name;
    }
    EXPECT_EQ(overview::floorCodes(9, 80, 5).size(), 95);
}

// The table starts with two rows for " 1", one for P1 and one for M1, which is not among the
// generated codes.
TEST_F(FloorList, RebuildWritesKeysNodesAndSeqAndKeepsSurvivingHeights)
{
    exec(u"INSERT INTO \"節階基準\" VALUES (1, ' 1', ' 3', '  350', '  700', '    1')"_s);
    exec(u"INSERT INTO \"節階基準\" VALUES (2, 'P1', ' 3', '  111', '  222', '    2')"_s);
    exec(u"INSERT INTO \"節階基準\" VALUES (3, ' 1', ' 3', '  400', '  800', '    3')"_s); // same code: last
                                                                                           // wins
    exec(u"INSERT INTO \"節階基準\" VALUES (4, 'M1', ' 3', '  999', '  999', '    4')"_s); // dropped

    // Counts 2, 4, 1 give eight codes. Each gets its position as キー and ＳＥＱ (right-aligned five
    // wide) and ' 1' as 節.
    ASSERT_TRUE(overview::RebuildSetsuKaiKijun(m_project, 2, 4, 1));
    EXPECT_EQ(floorRows(),
              (QStringList{u"1|B2| 1|    1"_s, u"2|B1| 1|    2"_s, u"3| 1| 1|    3"_s, u"4| 2| 1|    4"_s,
                           u"5| 3| 1|    5"_s, u"6| 4| 1|    6"_s, u"7|P1| 1|    7"_s, u"8|PR| 1|    8"_s}));
    // " 1" takes the heights of key 3, the later of its two rows, not 350/700 from key 1.
    EXPECT_EQ(
        scalar(u"SELECT \"階高\" || '/' || \"節高\" FROM \"節階基準\" WHERE \"階\" = ' 1'"_s).toString(),
        u"  400/  800"_s);
    EXPECT_EQ(
        scalar(u"SELECT \"階高\" || '/' || \"節高\" FROM \"節階基準\" WHERE \"階\" = 'P1'"_s).toString(),
        u"  111/  222"_s);
    // B2 had no earlier row, so its 階高 is five spaces rather than a number.
    EXPECT_EQ(scalar(u"SELECT \"階高\" FROM \"節階基準\" WHERE \"階\" = 'B2'"_s).toString(), u"     "_s);
}

// Only rows with a floor or a node are stored, keyed by their grid row, so row 3 (empty) and row 6
// (SEQ only) leave no row. SEQ is renumbered 1..4 over rows 1, 2, 4 and 5 in order. A
// one-character node is right-aligned ("1" → " 1"), and an empty floor or node is stored as two
// spaces.
TEST_F(FloorList, SaveKeepsRowNumbersAsKeysAndNumbersTheFloors)
{
    SetsuKaiGrid grid;
    grid.setCell(1, 1, u"B1"_s);
    grid.setCell(1, 2, u"1"_s);
    grid.setCell(2, 1, SetsuKaiGrid::completeFR(u"r"_s)); // completed on Enter
    grid.setCell(4, 1, u"R"_s);                           // left by a click: saved right-aligned
    grid.setCell(5, 2, u"3"_s);                           // a node without a floor
    grid.setCell(6, 3, u"   99"_s);                       // SEQ alone is not data to store
    ASSERT_TRUE(grid.save(m_project));
    EXPECT_EQ(floorRows(),
              (QStringList{u"1|B1| 1|    1"_s, u"2|R |  |    2"_s, u"4| R|  |    3"_s, u"5|  | 3|    4"_s}));

    // Load packs the stored rows one after another, so key 4 appears on grid row 3 and the fourth
    // SEQ on row 4. The grid still reports its full MaxRows length.
    SetsuKaiGrid shown;
    ASSERT_TRUE(shown.load(m_project));
    EXPECT_EQ(shown.rowCount(), SetsuKaiGrid::MaxRows);
    EXPECT_EQ(shown.cell(1, 2), u"1"_s); // node shown trimmed
    EXPECT_EQ(shown.cell(3, 1), u" R"_s);
    EXPECT_EQ(shown.cell(4, 3), u"    4"_s);
}

// The trigger aborts only the insert of key 3, so the save fails partway. A table equal to the
// rebuild's rows shows that nothing of the failed save remained.
TEST_F(FloorList, AFailedSaveLeavesTheTableAsItWas)
{
    ASSERT_TRUE(overview::RebuildSetsuKaiKijun(m_project, 0, 2, 0));
    const QStringList before = floorRows();
    exec(u"CREATE TRIGGER refuse BEFORE INSERT ON \"節階基準\" WHEN NEW.\"キー\" = 3 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s);
    SetsuKaiGrid grid;
    for (int r = 1; r <= 4; ++r) {
        grid.setCell(r, 1, QString::number(r));
    }
    EXPECT_FALSE(grid.save(m_project));
    EXPECT_EQ(floorRows(), before);
}

// An occupied row 99 would be pushed past the end, so insertBlankRows refuses and keeps every
// cell.
TEST(FloorGrid, InsertingIntoAFullGridIsRefusedAndLosesNothing)
{
    SetsuKaiGrid grid;
    grid.setCell(98, 1, u"P1"_s);
    grid.setCell(99, 1, u"PR"_s);
    EXPECT_FALSE(grid.insertBlankRows(10, 2));
    EXPECT_EQ(grid.cell(99, 1), u"PR"_s);

    grid.setCell(99, 1, QString());
    ASSERT_TRUE(grid.insertBlankRows(10, 1)); // row 98 moves to 99, nothing falls out
    EXPECT_EQ(grid.cell(99, 1), u"P1"_s);
    EXPECT_EQ(grid.rowCount(), SetsuKaiGrid::MaxRows);

    sheets::GridClip clip;
    // Columns 1..3 of row 1 as a whole row. Inserting that one copied row at row 5 needs row 99
    // free, and P1 holds it.
    SetsuKaiGrid::Selection rows{1, 1, 3, 1, true};
    grid.copy(rows, clip);
    EXPECT_FALSE(grid.insertCopied(5, clip)); // would push P1 beyond row 99
    EXPECT_EQ(grid.cell(99, 1), u"P1"_s);
}

// A row clip carries a kind. paste and insertCopied refuse row clips whose kind is not the one
// this grid's copy writes ("Setukai"), here "C9".
TEST(FloorGrid, RowsCopiedElsewhereAreNotPastedAsRows)
{
    SetsuKaiGrid grid;
    grid.setCell(1, 1, u" 1"_s);
    grid.setCell(1, 2, u"1"_s);
    sheets::GridClip clip;
    clip.gClipRows = true;
    clip.gClipKind = u"C9"_s;
    clip.gClipRowCount = 1;
    clip.cells = {{u"X"_s, u"X"_s, u"X"_s}};
    const SetsuKaiGrid::Selection rows{1, 2, 3, 2, true};
    EXPECT_FALSE(grid.paste(rows, 2, clip));
    EXPECT_FALSE(grid.insertCopied(2, clip));

    grid.copy({1, 1, 3, 1, true}, clip);
    EXPECT_EQ(clip.gClipKind, u"Setukai"_s);
    // The copy goes in above row 1, so the original moves to row 2 and both rows hold " 1".
    ASSERT_TRUE(grid.insertCopied(1, clip));
    EXPECT_EQ(grid.cell(1, 1), u" 1"_s);
    EXPECT_EQ(grid.cell(2, 1), u" 1"_s);
    // A cell block is not pasted into whole rows.
    grid.copy({1, 1, 1, 1, false}, clip);
    EXPECT_FALSE(grid.paste(rows, 2, clip));

    // Rows pasted at the grid's end stop there; the table never gets a row 100.
    grid.copy({1, 1, 3, 2, true}, clip);
    // Two copied rows pasted from row 99: the first lands there, and the second has no row left
    // and is dropped.
    ASSERT_TRUE(grid.paste({1, 99, 3, 99, true}, 99, clip));
    EXPECT_EQ(grid.rowCount(), SetsuKaiGrid::MaxRows);
    EXPECT_EQ(grid.cell(99, 1), u" 1"_s);
}

TEST(FloorGrid, ShortClipRowsLeaveTheCellsBeyondTheirEnd)
{
    // Rows 1..3 hold "x" in both input columns before the paste.
    struct Case
    {
        const char *what;
        SetsuKaiGrid::Selection target;
        bool rowClip;
        QStringList expected; // rows 1..3, both columns
    } cases[] = {
        {"cells from a single cell", {1, 1, 1, 1, false}, false, {u"R x"_s, u"M 5"_s, u"x x"_s}},
        {"cells repeated over a larger block", {1, 1, 2, 3, false}, false, {u"R x"_s, u"M 5"_s, u"R x"_s}},
        {"whole rows", {1, 1, 3, 2, true}, true, {u"R x"_s, u"M 5"_s, u"x x"_s}},
    };
    for (const Case &c : cases) {
        SetsuKaiGrid grid;
        for (int r = 1; r <= 3; ++r) {
            grid.setCell(r, 1, u"x"_s);
            grid.setCell(r, 2, u"x"_s);
        }
        sheets::GridClip clip;
        clip.gClipRows = c.rowClip;
        clip.gClipKind = c.rowClip ? u"Setukai"_s : QString();
        clip.gClipRowCount = c.rowClip ? 2 : 0;
        // The clip's first row has one cell and its second two. A cell past a clip row's end keeps
        // its "x". A single cell or two whole rows take the clip's two rows, while a three-row
        // cell block repeats the clip, so row 3 gets "R" again.
        clip.cells = {{u"R"_s}, {u"M"_s, u"5"_s}};
        ASSERT_TRUE(grid.paste(c.target, c.target.row1, clip)) << c.what;
        for (int r = 1; r <= 3; ++r) {
            EXPECT_EQ(grid.cell(r, 1) + u' ' + grid.cell(r, 2), c.expected[r - 1]) << c.what << ", row " << r;
        }
    }
}

// Clearing column 3 alone, columns 2..3, or the whole row empties the input columns only; the SEQ
// cell keeps "x" throughout.
TEST(FloorGrid, ClearNeverTouchesTheSeqColumn)
{
    SetsuKaiGrid grid;
    for (int c = 1; c <= 3; ++c) {
        grid.setCell(1, c, u"x"_s);
    }
    grid.clear({3, 1, 3, 1, false});
    EXPECT_EQ(grid.cell(1, 3), u"x"_s);
    grid.clear({2, 1, 3, 1, false});
    EXPECT_EQ(grid.cell(1, 2), QString());
    EXPECT_EQ(grid.cell(1, 3), u"x"_s);
    grid.clear({1, 1, 3, 1, true});
    EXPECT_EQ(grid.cell(1, 1), QString());
    EXPECT_EQ(grid.cell(1, 3), u"x"_s);
}

// In these cases column 1 takes upper-case R and M, digits and space, and refuses lower case and
// A. Column 2 takes digits only. keyFilter returns 0 for a refused key.
TEST(FloorGrid, KeyFilterAndCompletion)
{
    const struct
    {
        int column;
        char16_t key;
        bool accepted;
    } keys[] = {
        {1, u'R', true}, {1, u'r', false}, {1, u'M', true},  {1, u'A', false}, {1, u'7', true},
        {1, u' ', true}, {2, u'5', true},  {2, u'B', false}, {2, u'-', false},
    };
    for (const auto &k : keys) {
        EXPECT_EQ(SetsuKaiGrid::keyFilter(k.column, k.key) != 0, k.accepted)
            << "column " << k.column << " key " << char(k.key);
    }
    // completeFR upper-cases the letter and left-aligns it in two characters (" f" → "F ", "R" →
    // "R "). It leaves a full two-character code such as PR as it is.
    EXPECT_EQ(SetsuKaiGrid::completeFR(u" f"_s), u"F "_s);
    EXPECT_EQ(SetsuKaiGrid::completeFR(u"R"_s), u"R "_s);
    EXPECT_EQ(SetsuKaiGrid::completeFR(u"PR"_s), u"PR"_s);
}

} // namespace
