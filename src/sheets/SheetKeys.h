#pragma once

#include "sheets/SheetColumns.h"

#include <QString>
#include <QStringList>

namespace qmz3::sheets {

// The three grids that share the sheet keys: the take-off grid, the reference-list grid and the
// reference-list master grid. They differ in their first column and in the Enter walk.
enum class GridKind { TakeOff, RefList, Master };

// The first column of a row: 2 in the sheet grids, 1 in the master grid.
int firstColumn(GridKind kind);

// Where Enter (or Shift+Enter) goes from a column in an input mode: the new column and the
// row step (+1 next row, -1 previous row, 0 same row). A column from 40 on stays where it is.
struct CellMove
{
    int column;
    int rowStep;
};
CellMove enterNext(GridKind kind, int column, InputMode mode);
CellMove enterPrevious(GridKind kind, int column, InputMode mode);

// The column End goes to: the last input column of the mode.
int endColumn(GridKind kind, InputMode mode);
// The tenth cell a "." jumps to from a size's integer cell (5, 7, 9, 11), or 0.
int tenthColumn(int column);

// The typed character a grid cell takes, by column (0 rejects the key). Control keys pass.
int cellKeyFilter(int column, int keyCode);
// Columns whose typed first letter picks a combo item (3, 25, 32).
[[nodiscard]] bool picksFirstLetter(int column);
// The index of the first item whose first character equals the typed one in either case, or -1.
int firstLetterItem(const QStringList &items, QChar typed);
// A text typed or pasted into a cell: every character through the column's filter, rejected ones
// dropped (the first-letter pick is not applied).
QString filterCellText(int column, const QString &text);

// A text pasted into a cell: an item of the column's list as it stands, anything else through the
// column's filter (as typed) and cut to the column's width in bytes.
QString pastedCellText(int column, const QString &text, const QStringList &items);

// Cell columns that take no input in the sheet grids (1 and the results 36..41).
[[nodiscard]] bool isLockedColumn(int column);
// Most characters a text cell of the column takes, so that a stored field keeps its width
// (0: no limit of its own, such as the combo columns).
int cellMaxLength(int column);

// The key filter of the header's length and area boxes: blank, Backspace and Enter pass; in
// "imNag" and "imMen" only digits and "." pass; other boxes take everything.
int Num_KeyFilter(int keyCode, const QString &controlName);
// The text of a length or area box after a typed or pasted text has replaced the selection
// [selStart, selStart + selLength): every character through Num_KeyFilter, one decimal point at
// most (a second one is dropped) and at most maxLength characters.
QString numberBoxEdit(const QString &current, int selStart, int selLength, const QString &typed,
                      int maxLength);

// The edit-menu items of the sheet windows (indexes of mnu_Edit_Sub).
enum EditItem : int {
    ItemUndo = 0,
    ItemRedo = 1,
    ItemMasterRef = 3,
    ItemCut = 5,
    ItemCopy = 6,
    ItemPaste = 7,
    ItemInsertRow = 8,
    ItemInsertCopyRow = 9,
    ItemClear = 10,
    ItemDeleteRow = 11,
    ItemAddRow = 12,
    ItemFB = 14,
    ItemStiffener = 15,
    ItemGusset = 16,
    ItemStud = 17,
    ItemModeStandard = 19,
    ItemModeTaika = 20,
    ItemModeTosou = 21,
    ItemModeResult = 22,
    ItemMasterAdd = 24,
    EditItemCount = 25
};

// What decides the edit menu: whether the grid has the focus, the selection, the cell the menu
// was opened for with its row's 材種 (column 4), the undo state and the current input mode.
struct EditMenuInput
{
    bool gridHasFocus = true;
    bool wholeRows = false;
    int column = 0;
    int row = 0;
    QString zaisyu;
    bool hasUndoKind = true;
    bool canUndo = false;
    bool canRedo = false;
    InputMode mode = InputMode::Standard;
};
struct EditMenuState
{
    bool enabled[EditItemCount] = {};
};
EditMenuState SS_MenuEnabled(const EditMenuInput &in);

} // namespace qmz3::sheets
