#pragma once

#include "masters/BuzaiSheet.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace qmz3::masters {

// A selected block of an editor grid, 1-based; wholeRows when the selection is a row selection
// (it starts before column 1).
struct BuzaiBlock
{
    int row1 = 1;
    int column1 = 1;
    int row2 = 1;
    int column2 = 1;
    bool wholeRows = false;
};

// What the copy commands keep: the copied cells, and whether whole rows were copied (only those
// can be inserted as rows).
struct BuzaiClip
{
    bool rows = false;
    QVector<QStringList> cells;
    // Tab-separated lines, for the system clipboard.
    QString text() const;
    // The block of a clipboard text (rows false).
    static BuzaiClip fromText(const QString &text);
};

// The popup menu's commands on an editor sheet. They change only the grid's cells; the store is
// written by the next save.
BuzaiClip SS_Copy(const BuzaiSheet &sheet, const BuzaiBlock &block);
// Copies, then deletes the rows (whole rows) or clears the cells.
BuzaiClip SS_Cut(BuzaiSheet &sheet, const BuzaiBlock &block);
// Pastes at the active cell: copied rows from column 1 of the active row, a block from the active
// cell; cells beyond the sheet's columns are left out, rows are added as needed.
void SS_Paste(BuzaiSheet &sheet, int activeRow, int activeColumn, const BuzaiClip &clip);
// One blank row per selected row, before the block's first row.
void SS_InsertRow(BuzaiSheet &sheet, const BuzaiBlock &block);
// After whole rows were copied: as many rows inserted at the active row, the copy pasted there;
// otherwise nothing.
void SS_InsertCopyRow(BuzaiSheet &sheet, int activeRow, const BuzaiClip &clip);
void SS_Clear(BuzaiSheet &sheet, const BuzaiBlock &block);
void SS_DeleteRow(BuzaiSheet &sheet, const BuzaiBlock &block);
// 100 rows at the end of the grid.
void SS_AddRow(BuzaiSheet &sheet);

// Whether popup item i (0..9) is enabled: the row commands (3 and 4 insert, 6 delete, 9 add to the
// company master) need whole rows selected; the others are always enabled.
[[nodiscard]] bool popupItemEnabled(int item, bool wholeRows);

// Cut, clear and delete row are refused on a kind sheet when a row of the block holds one of the
// thirteen special kinds in column 1 (exact text).
[[nodiscard]] bool blockHoldsSpecialKind(const BuzaiSheet &kindSheet, const BuzaiBlock &block);
QString specialKindRefusalText();

} // namespace qmz3::masters
