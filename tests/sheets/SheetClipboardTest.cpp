/*
 * Exercises the grid clipboard and row editing on a SheetDocument. It covers joining and parsing
 * tab/CRLF clip text, deleting, inserting and adding rows, copying a block into a ClipState,
 * pasting it back and clearing. Each test starts from a numbered grid, so a moved row can be
 * traced by the text in column 2, while column 42 holds a SEQ that copies never carry. SS_Copy
 * records a kind tag and row count in the ClipState, and SS_Paste and SS_InsertCopyRow read that
 * state to decide whether a clip may go in as rows. The last GridBlock flag tells whole-row blocks
 * from cell blocks.
 */
#include "sheets/SheetClipboard.h"
#include "sheets/SheetKeys.h"
#include "sheets/SheetLists.h"

#include <gtest/gtest.h>

using namespace qmz3::sheets;

namespace {

// A grid of n rows whose row r holds "r" in column 2 and its SEQ "10r" in column 42.
SheetDocument numberedGrid(int n)
{
    SheetDocument doc;
    doc.setRowCount(n);
    for (int r = 1; r <= n; ++r) {
        doc.setCell(r, 2, QString::number(r));
        // The SEQ is 100 + r, so row 3 holds "103" and row 12 holds "112".
        doc.setCell(r, 42, QString::number(100 + r));
    }
    return doc;
}

// A whole-row block spans columns 1 to GridColumns with the row flag set, which the row-only
// operations require.
GridBlock rows(int first, int last)
{
    return {first, 1, last, GridColumns, true};
}

// A cell block has the row flag false, so row delete and row paste refuse it and a copy of it
// clears the row tag.
GridBlock cells(int r1, int c1, int r2, int c2)
{
    return {r1, c1, r2, c2, false};
}

TEST(SheetClipboard, ClipTextRoundTrip)
{
    // Leading and trailing spaces, empty cells and a double-byte character must all survive the
    // round trip unchanged.
    const QVector<QStringList> data = {{QStringLiteral("H "), QString(), QStringLiteral(" 400")},
                                       {QString(), QStringLiteral("あ"), QString()}};
    const QString text = joinClipText(data);
    // Cells are joined by tabs and every row, the last included, ends in CRLF, so a row ending in
    // an empty cell still keeps its trailing tab.
    EXPECT_EQ(text, QStringLiteral("H \t\t 400\r\n\tあ\t\r\n"));
    EXPECT_EQ(parseClipText(text), data);
    EXPECT_EQ(parseClipText(QStringLiteral("a\tb\nc")).size(), 2) << "bare line feeds and no final break";
}

TEST(SheetClipboard, DeleteRowsKeepsTheMinimumGridLength)
{
    struct Case
    {
        const char *what;
        int gridRows, first, last, rowsAfter;
    } cases[] = {
        {"10 of 30 rows leave 25", 30, 3, 12, 25},
        {"3 of 130 rows leave 127", 130, 1, 3, 127},
    };
    // The grid never drops below 25 rows: 30 - 10 = 20 is raised to 25, while 130 - 3 = 127 stays
    // above that floor.
    for (const Case &c : cases) {
        SheetDocument doc = numberedGrid(c.gridRows);
        ASSERT_TRUE(SS_DeleteRow(doc, rows(c.first, c.last))) << c.what;
        EXPECT_EQ(doc.rowCount(), c.rowsAfter) << c.what;
        // After rows first..last go, the row that was last + 1 sits at first, e.g. row 13 lands at
        // row 3.
        EXPECT_EQ(doc.cell(c.first, 2), QString::number(c.last + 1)) << c.what << ": the rows below move up";
    }
    SheetDocument doc = numberedGrid(30);
    EXPECT_FALSE(SS_DeleteRow(doc, cells(1, 2, 3, 2))) << "a cell block deletes nothing";
    EXPECT_EQ(doc.rowCount(), 30);
}

TEST(SheetClipboard, RowCopyPastesOnlyAsRowsAndNeverCopiesTheSeq)
{
    SheetDocument doc = numberedGrid(30);
    ClipState state;
    const QString clip = SS_Copy(doc, rows(2, 4), state);
    // A row copy tags the state "C9" with its row count, and later pastes check this tag.
    EXPECT_EQ(state.gClipKind, QStringLiteral("C9"));
    EXPECT_EQ(state.gClipRowCount, 3);

    // A row1 of 0 in the returned block means nothing was pasted.
    EXPECT_EQ(SS_Paste(doc, cells(10, 2, 10, 2), 10, clip, state).row1, 0)
        << "a cell selection takes no rows";
    EXPECT_EQ(doc.cell(10, 2), QStringLiteral("10"));

    // The three copied rows overwrite rows 20..22 and the block returned spans them; no rows are
    // inserted, so row 23 keeps its own text.
    const GridBlock pasted = SS_Paste(doc, rows(20, 20), 20, clip, state);
    EXPECT_EQ(pasted.row1, 20);
    EXPECT_EQ(pasted.row2, 22);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.cell(20 + i, 2), QString::number(2 + i));
        EXPECT_EQ(doc.cell(20 + i, 42), QString()) << "the copied row's SEQ stays with the original";
    }
    EXPECT_EQ(doc.cell(23, 2), QStringLiteral("23"));

    // A state tagged as a sheet-list copy, the tag Index_Copy sets, refuses a row paste even when
    // the clip text holds rows.
    ClipState foreign{true, QStringLiteral("H2_SubTC9"), 3};
    EXPECT_EQ(SS_Paste(doc, rows(25, 25), 25, clip, foreign).row1, 0) << "sheets copied in a list";
    SS_Copy(doc, cells(1, 2, 1, 2), foreign);
    EXPECT_EQ(foreign.gClipKind, QString()) << "a cell copy replaces the tag";
    EXPECT_EQ(foreign.gClipRowCount, 0);
}

TEST(SheetClipboard, CellPasteFillsTheSelectionOrTheClipSize)
{
    SheetDocument doc = numberedGrid(30);
    ClipState state;
    const QString clip = SS_Copy(doc, cells(1, 2, 2, 2), state);
    // A one-cell selection takes the clip's own size, 2 rows by 1 column, so rows 10 and 11 are
    // filled.
    SS_Paste(doc, cells(10, 14, 10, 14), 10, clip, state);
    EXPECT_EQ(doc.cell(10, 14), QStringLiteral("1"));
    EXPECT_EQ(doc.cell(11, 14), QStringLiteral("2"));
    // A 4-row selection with a 2-row clip repeats the clip: rows 20..23 get 1, 2, 1, 2.
    SS_Paste(doc, cells(20, 15, 23, 15), 20, clip, state);
    EXPECT_EQ(doc.cell(22, 15), QStringLiteral("1")) << "a larger selection repeats the clip";
    EXPECT_EQ(doc.cell(23, 15), QStringLiteral("2"));
    SS_Paste(doc, cells(5, 36, 5, 36), 5, QStringLiteral("9\r\n"), state);
    EXPECT_EQ(doc.cell(5, 36), QString()) << "result columns take no paste";
}

TEST(SheetClipboard, PastedTextPassesTheColumnFiltersLikeTypedText)
{
    SheetLists lists;
    // Each list starts with a four-space entry before its items; pasted text in columns 20 and 24
    // is checked against these lists.
    lists.columnItems[20] = {QString(4, u' '), QStringLiteral("1:工場"), QStringLiteral("2:現場")};
    lists.columnItems[24] = {QString(4, u' '), QStringLiteral("あり"), QStringLiteral("なし")};
    struct Case
    {
        const char *what;
        int column;
        const char16_t *pasted;
        const char16_t *cell;
    } cases[] = {
        {"a double-byte 材種 is dropped", 4, u"あ", u""},
        {"a lower-case 材種 made upper case", 4, u"bh", u"BH"},
        {"letters of a size are dropped", 5, u"12a", u"12"},
        {"a size is cut to its width", 5, u"123456", u"1234"},
        {"an item of the list passes", 24, u"あり", u"あり"},
        {"an item with its name passes", 20, u"1:工場", u"1:工場"},
        {"a code outside the filter is dropped", 20, u"3", u""},
        {"a memo is cut to 16 bytes", 2, u"柱脚ベースプレート補強", u"柱脚ベースプレー"},
    };
    for (const Case &c : cases) {
        SheetDocument doc;
        doc.setRowCount(25);
        ClipState cellCopy;
        // Each case pastes a single cell into a fresh 25-row grid with the lists passed. In the
        // memo case each character counts two bytes, so 8 characters fill the 16 bytes.
        SS_Paste(doc, {1, c.column, 1, c.column, false}, 1,
                 QString::fromUtf16(c.pasted) + QStringLiteral("\r\n"), cellCopy, &lists);
        EXPECT_EQ(doc.cell(1, c.column), QString::fromUtf16(c.cell)) << c.what;
    }
}

TEST(SheetClipboard, ClearLeavesTheResultColumns)
{
    SheetDocument doc = numberedGrid(30);
    doc.setCell(3, 36, QStringLiteral("12.5"));
    doc.setCell(3, 35, QStringLiteral("AB"));
    // Clearing columns 30..42 of row 3 empties column 35 but keeps result column 36 and the SEQ in
    // column 42.
    SS_Clear(doc, cells(3, 30, 3, 42));
    EXPECT_EQ(doc.cell(3, 35), QString());
    EXPECT_EQ(doc.cell(3, 36), QStringLiteral("12.5"));
    EXPECT_EQ(doc.cell(3, 42), QStringLiteral("103"));
    SS_Clear(doc, rows(4, 4));
    EXPECT_EQ(doc.cell(4, 2), QString());
    EXPECT_EQ(doc.cell(4, 42), QStringLiteral("104"));
}

TEST(SheetClipboard, InsertBlankAndCopiedRows)
{
    SheetDocument doc = numberedGrid(30);
    // A 2-row block inserts two blank rows at 5 and 6 and pushes old row 5 to row 7, so 30 rows
    // become 32.
    SS_InsertRow(doc, rows(5, 6));
    EXPECT_EQ(doc.rowCount(), 32);
    EXPECT_EQ(doc.cell(5, 2), QString());
    EXPECT_EQ(doc.cell(7, 2), QStringLiteral("5"));

    ClipState none;
    EXPECT_FALSE(SS_InsertCopyRow(doc, 1, true, QString(), none)) << "needs a row copy";

    ClipState state;
    const QString clip = SS_Copy(doc, rows(1, 2), state);
    // Both copied rows go in at row 10 and 32 rows become 34; row 10 held "8" after the earlier
    // insert and is now row 12.
    ASSERT_TRUE(SS_InsertCopyRow(doc, 10, true, clip, state));
    EXPECT_EQ(doc.rowCount(), 34);
    EXPECT_EQ(doc.cell(10, 2), QStringLiteral("1"));
    EXPECT_EQ(doc.cell(11, 2), QStringLiteral("2"));
    EXPECT_EQ(doc.cell(11, 42), QString());
    EXPECT_EQ(doc.cell(12, 2), QStringLiteral("8")) << "the row that was at 10 moved down";

    // Here SS_AddRow grows the grid by 100 rows, from 34 to 134.
    SS_AddRow(doc);
    EXPECT_EQ(doc.rowCount(), 134);
}

} // namespace
