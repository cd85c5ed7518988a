#pragma once

#include "masters/BuzaiChecks.h"
#include "masters/BuzaiStore.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qmz3::db {
class Connection;
}
namespace qmz3::sheets {
class SheetDocument;
struct SheetLists;
} // namespace qmz3::sheets

namespace qmz3::masters {

// The reference-list master (鉄骨参照リストマスター.SD3): company lists of member rows that projects
// copy into their reference lists. The editing grid has the 42 columns of the sheets; a row whose
// column 1 is not blank starts a list.

// The selector's item that shows every list.
QString allListsText();
// The selector's items: "全件", every stored symbol as stored (padded), then one empty item.
QStringList kigouListItems(db::Connection &cn, StoreResult *result = nullptr);

// Every list has a row with a 材種 and no 材種 stands above the first symbol.
CheckResult CheckKigouRows(const sheets::SheetDocument &grid);
// No symbol twice in the grid, and, unless all lists are shown, no symbol of another stored list.
// shown: the trimmed selection ("全件", a symbol, or empty for a new list).
CheckResult CheckKigouDup(db::Connection &cn, const sheets::SheetDocument &grid, const QString &shown);
// The title of both checks' boxes.
QString refListCheckTitle();

// A row that the save stores: a current symbol and a text in one of the columns 1..35.
[[nodiscard]] bool IsRowFilled(const sheets::SheetDocument &grid, int row, const QString &currentSymbol);

// Writes the grid into the two tables, in one transaction: the shown selection's rows and those of
// every symbol in the grid are replaced, the list table is rebuilt from the rows. A list keeps its
// key; a new symbol takes the largest key plus one. Values are bound, never pasted into SQL.
StoreResult SaveRefListMst(db::Connection &cn, const sheets::SheetDocument &grid, const QString &shown);

// Fills the grid with the lists the selector's text names: "全件", one symbol (as the selector
// shows it), or nothing for the empty item (100 empty rows). A symbol no longer stored leaves the
// grid unchanged and sets *missing.
StoreResult SansyoListMst_Dsp(db::Connection &cn, const QString &selection, sheets::SheetDocument &grid,
                              bool *missing = nullptr);
QString missingListText();

// The rows of one stored list, column 1 empty, for a project's reference-list sheet.
StoreResult refListRows(db::Connection &cn, const QString &symbol, QVector<QStringList> &rows);

// The stud count of ｽﾀｯﾄﾞ計算 for the active cell, from the length in column 15 of the row above
// and the stud settings of the calculation master file: the text to write (right-aligned in 3),
// or nothing when a condition fails.
std::optional<QString> SansyoListMst_Stud(const sheets::SheetDocument &grid, int row, int column,
                                          const QString &calcMasterFile);

// The codes of the master grid's own coded combos by item index, entry 0 for the blank item:
// column 20 (工現指示) and columns 24 and 31 (分解溶接有無, 塗装指示).
const QStringList &gKougenCodeMst();
const QStringList &gAriNasiCodeMst();
// The master grid's combo lists (memo 2, 材種 4, 20, 24 and 31) with those codes, so that the
// sheet grids' cell-change work shows a typed "1" in column 20 as "1:工場".
sheets::SheetLists refListMstLists(const QStringList &memoItems, const QStringList &kindItems);

// The combo texts of the coded columns as the grid shows them: 20 "1:工場" / "2:現場", 24 and 31
// "あり" / "なし"; any other code is shown as it is.
QString comboTextOf(int column, const QString &code);

} // namespace qmz3::masters
