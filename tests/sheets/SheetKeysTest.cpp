/*
 * Table-driven checks of the pure keyboard helpers for sheet grids. They cover the Enter and
 * Shift+Enter cell moves for each grid kind and input mode, the end, tenth and locked column
 * lookups, per-column key filtering, first-letter list picks, the length box edit and edit-menu
 * enabling. Each table row carries a label that is streamed into the failure message, so one loop
 * names every failing case while the rest still run. No database or widget is involved: every
 * helper is called directly with plain values.
 */
#include "sheets/SheetKeys.h"

#include <gtest/gtest.h>

using namespace qmz3::sheets;

namespace {

// One expected move: from column `from` in a grid of `kind` under `mode`, the cursor should land
// on `column`, with `rowStep` rows added (0 same row, 1 next, -1 previous).
struct Walk
{
    const char *what;
    GridKind kind;
    InputMode mode;
    int from;
    int column;
    int rowStep;
};

TEST(SheetKeys, EnterWalksTheRowAndWrapsToTheNextRow)
{
    // Column 5 to 7 and 6 to 7 show that both the integer cell and the tenth cell of a size jump
    // to the next size's integer cell. The wrap target depends on the grid kind: 39 goes to 2 on
    // take-off but to 1 on master. On the reference list the end of the row depends on the mode,
    // so 個所 (16) goes to 20, 25 or 32, or wraps in results mode.
    const Walk cases[] = {
        {"take-off size integer to next size", GridKind::TakeOff, InputMode::Standard, 5, 7, 0},
        {"take-off size tenth to next size", GridKind::TakeOff, InputMode::Standard, 6, 7, 0},
        {"take-off last size to 符号", GridKind::TakeOff, InputMode::Standard, 12, 13, 0},
        {"take-off walks across every group", GridKind::TakeOff, InputMode::Painting, 24, 25, 0},
        {"take-off column 39 wraps to 2, next row", GridKind::TakeOff, InputMode::Standard, 39, 2, 1},
        {"master column 39 wraps to 1, next row", GridKind::Master, InputMode::Standard, 39, 1, 1},
        {"column 40 stays", GridKind::TakeOff, InputMode::Standard, 40, 40, 0},
        {"list 個所 in standard mode to 工現指示", GridKind::RefList, InputMode::Standard, 16, 20, 0},
        {"list 個所 in fire-proofing mode to 耐火コード", GridKind::RefList, InputMode::FireProofing, 16, 25,
         0},
        {"list 個所 in painting mode skips 31", GridKind::RefList, InputMode::Painting, 16, 32, 0},
        {"list 個所 in results mode wraps", GridKind::RefList, InputMode::Results, 16, 2, 1},
        {"list 工現指示 skips ＳＲＣ階", GridKind::RefList, InputMode::Standard, 20, 22, 0},
        {"list end of standard group wraps", GridKind::RefList, InputMode::Standard, 24, 2, 1},
        {"list end of fire-proofing group wraps", GridKind::RefList, InputMode::FireProofing, 29, 2, 1},
        {"list end of painting group wraps", GridKind::RefList, InputMode::Painting, 35, 2, 1},
    };
    // EXPECT rather than ASSERT, so a wrong column does not hide a wrong row step or the cases
    // after it.
    for (const Walk &c : cases) {
        const CellMove m = enterNext(c.kind, c.from, c.mode);
        EXPECT_EQ(m.column, c.column) << c.what;
        EXPECT_EQ(m.rowStep, c.rowStep) << c.what;
    }
}

TEST(SheetKeys, ShiftEnterWalksBack)
{
    // The reverse walk mirrors the forward one. From column 2, take-off goes to 39 of the row
    // above, and the reference list goes to the end of the mode's group (35 in painting, 16 in
    // results). Master stops at column 1 on the same row, and column 41 is expected to stay.
    const Walk cases[] = {
        {"take-off column 2 to 39 of the row above", GridKind::TakeOff, InputMode::Standard, 2, 39, -1},
        {"master column 2 to 1 of the same row", GridKind::Master, InputMode::Standard, 2, 1, 0},
        {"list column 2 to the end of the painting group", GridKind::RefList, InputMode::Painting, 2, 35, -1},
        {"list column 2 in results mode to 個所", GridKind::RefList, InputMode::Results, 2, 16, -1},
        {"size B back to size A integer", GridKind::TakeOff, InputMode::Standard, 7, 5, 0},
        {"符号 back to size D integer", GridKind::TakeOff, InputMode::Standard, 13, 11, 0},
        {"list 塗装コード back to 個所", GridKind::RefList, InputMode::Painting, 32, 16, 0},
        {"take-off 塗装コード back one column", GridKind::TakeOff, InputMode::Painting, 32, 31, 0},
        {"list 超音波 back to 工現指示", GridKind::RefList, InputMode::Standard, 22, 20, 0},
        {"list result column back to 省略記号", GridKind::RefList, InputMode::Results, 38, 35, 0},
        {"column 41 stays", GridKind::RefList, InputMode::Standard, 41, 41, 0},
    };
    for (const Walk &c : cases) {
        const CellMove m = enterPrevious(c.kind, c.from, c.mode);
        EXPECT_EQ(m.column, c.column) << c.what;
        EXPECT_EQ(m.rowStep, c.rowStep) << c.what;
    }
}

TEST(SheetKeys, EndDotAndLockedColumns)
{
    // endColumn depends on both kind and mode: results mode ends at 17 on take-off but at 16 on
    // the reference list.
    EXPECT_EQ(endColumn(GridKind::TakeOff, InputMode::FireProofing), 30);
    EXPECT_EQ(endColumn(GridKind::TakeOff, InputMode::Results), 17);
    EXPECT_EQ(endColumn(GridKind::RefList, InputMode::Results), 16);
    EXPECT_EQ(tenthColumn(5), 6);
    // tenthColumn maps an integer size cell to its tenth cell (5 to 6) and returns 0 when given a
    // tenth cell.
    EXPECT_EQ(tenthColumn(6), 0) << "a tenth cell has nowhere to jump";
    EXPECT_TRUE(isLockedColumn(1));
    EXPECT_TRUE(isLockedColumn(36));
    EXPECT_FALSE(isLockedColumn(42));
}

TEST(SheetKeys, CellFiltersByColumn)
{
    // `result` is the character the filter should let through, possibly upper-cased, with 0
    // meaning rejected; it is compared as an int to match cellKeyFilter's return.
    struct Case
    {
        const char *what;
        int column;
        char16_t typed;
        char16_t result; // 0 rejected
    } cases[] = {
        {"材種 makes letters upper case", 4, u'a', u'A'},
        {"材種 rejects a double-byte character", 4, u'あ', 0},
        {"メモ takes anything", 2, u'あ', u'あ'},
        {"size takes digits", 5, u'7', u'7'},
        {"size rejects a point", 5, u'.', 0},
        {"符号 takes a minus", 13, u'-', u'-'},
        {"符号 rejects a digit", 13, u'1', 0},
        {"工現指示 takes 1", 20, u'1', u'1'},
        {"工現指示 rejects 3", 20, u'3', 0},
        {"ＳＲＣ階 makes r upper case", 21, u'r', u'R'},
        {"ＳＲＣ階 rejects other letters", 21, u'x', 0},
        {"耐火コード rejects 0", 25, u'0', 0},
        {"塗装コード takes 2", 32, u'2', u'2'},
        {"fire-proofing shape up to h", 27, u'h', u'H'},
        {"fire-proofing shape rejects i", 27, u'i', 0},
        {"painting shape rejects f", 33, u'F', 0},
        {"control keys always pass", 5, u'\b', u'\b'},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cellKeyFilter(c.column, c.typed), int(c.result)) << c.what;
    }
    // filterCellText applies the per-column rule to a whole string: in size column 5 the letter
    // and the point are dropped, so "12a.3" keeps "123", and column 4 upper-cases each letter.
    EXPECT_EQ(filterCellText(5, QStringLiteral("12a.3")), QStringLiteral("123"));
    EXPECT_EQ(filterCellText(4, QStringLiteral("bh")), QStringLiteral("BH"));
}

TEST(SheetKeys, FirstLetterPickFindsTheItemInEitherCase)
{
    // The first item is 18 blanks, so no key can pick it. Matching ignores case, since 'A' finds
    // "a:特殊" at index 3, and a key that no item starts with gives -1.
    const QStringList items = {QString(18, u' '), QStringLiteral("1:錆止め"), QStringLiteral("2:調合"),
                               QStringLiteral("a:特殊")};
    EXPECT_EQ(firstLetterItem(items, u'2'), 2);
    EXPECT_EQ(firstLetterItem(items, u'A'), 3);
    EXPECT_EQ(firstLetterItem(items, u'9'), -1);
}

TEST(SheetKeys, LengthBoxTakesOnePointAndFiltersPastedText)
{
    // Each case applies `typed` as if it replaced the selLength characters at selStart in
    // `current`, with maxLength as the box's limit.
    struct Case
    {
        const char *what;
        const char16_t *current;
        int selStart, selLength;
        const char16_t *typed;
        int maxLength;
        const char16_t *result;
    } cases[] = {
        {"a digit", u"1", 1, 0, u"5", 7, u"15"},
        {"a first point", u"1", 1, 0, u".", 7, u"1."},
        {"a second point is dropped", u"1.5", 3, 0, u".", 7, u"1.5"},
        {"a point replacing the selected point", u"1.5", 1, 1, u".", 7, u"1.5"},
        {"letters are dropped", u"", 0, 0, u"a", 7, u""},
        {"pasted text is filtered", u"", 0, 0, u"1.2.3m", 7, u"1.23"},
        {"pasted text is cut at the maximum", u"12", 2, 0, u"345678", 6, u"123456"},
    };
    // For the paste "1.2.3m", the first point is kept and the later points and the letter are
    // dropped, giving "1.23". A point typed over the selected point is allowed because that point
    // is replaced. "12" plus "345678" under a limit of 6 is cut to "123456".
    for (const Case &c : cases) {
        EXPECT_EQ(numberBoxEdit(QString::fromUtf16(c.current), c.selStart, c.selLength,
                                QString::fromUtf16(c.typed), c.maxLength),
                  QString::fromUtf16(c.result))
            << c.what;
    }
    // Num_KeyFilter passes a key unchanged for a box it has no rule for, shown here with imMei.
    EXPECT_EQ(Num_KeyFilter(u'x', QStringLiteral("imMei")), int(u'x')) << "other boxes take everything";
}

TEST(SheetKeys, EditMenuEnabling)
{
    // With the focus outside the grid, every item is expected disabled, Undo included, even though
    // canUndo is set.
    EditMenuInput in;
    in.gridHasFocus = false;
    in.canUndo = true;
    EditMenuState s = SS_MenuEnabled(in);
    for (bool e : s.enabled) {
        EXPECT_FALSE(e) << "a header box with the focus disables every grid item";
    }

    // Each case starts from a default EditMenuInput and sets only the cell and the 材種 text. The
    // expectations therefore rest on the other defaults, including the mode whose own item is
    // disabled. FB is offered in 寸法Ｌ on row 2 but not row 1, and BB gets the add item but not the
    // reference item.
    struct Case
    {
        const char *what;
        int column, row;
        const char16_t *zaisyu;
        int item;
        bool enabled;
    } cases[] = {
        {"FB in 寸法Ｌ of row 1", 15, 1, u"", ItemFB, false},
        {"FB in 寸法Ｌ of row 2", 15, 2, u"", ItemFB, true},
        {"stiffener in 寸法Ｗ", 14, 2, u"", ItemStiffener, true},
        {"gusset in 個所", 16, 2, u"", ItemGusset, false},
        {"stud in 個所", 16, 2, u"", ItemStud, true},
        {"master reference in the sizes", 7, 1, u"", ItemMasterRef, true},
        {"fire-proofing shape of BB", 27, 1, u"BB", ItemMasterRef, false},
        {"painting shape of BB", 33, 1, u"BB", ItemMasterAdd, true},
        {"fire-proofing shape of H", 27, 1, u"H ", ItemMasterAdd, true},
        {"insert rows without whole rows", 2, 1, u"", ItemInsertRow, false},
        {"paste always", 2, 1, u"", ItemPaste, true},
        {"the current mode's item", 2, 1, u"", ItemModeStandard, false},
        {"another mode's item", 2, 1, u"", ItemModeResult, true},
    };
    for (const Case &c : cases) {
        EditMenuInput i;
        i.column = c.column;
        i.row = c.row;
        i.zaisyu = QString::fromUtf16(c.zaisyu);
        EXPECT_EQ(SS_MenuEnabled(i).enabled[c.item], c.enabled) << c.what;
    }
    // With whole rows selected, the delete-row and insert-copy items are enabled. canUndo is left
    // at its default, so Undo is expected disabled, while Redo follows canRedo.
    EditMenuInput rows;
    rows.wholeRows = true;
    rows.canRedo = true;
    s = SS_MenuEnabled(rows);
    EXPECT_TRUE(s.enabled[ItemDeleteRow]);
    EXPECT_TRUE(s.enabled[ItemInsertCopyRow]);
    EXPECT_FALSE(s.enabled[ItemUndo]);
    EXPECT_TRUE(s.enabled[ItemRedo]);
}

} // namespace
