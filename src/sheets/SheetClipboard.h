#pragma once

#include "sheets/GridClip.h"
#include "sheets/SheetDocument.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace qmz3::sheets {

struct SheetLists;

// What the last copy in a grid left behind (gClipRows, gClipKind, gClipRowCount): one state for
// every grid, shared with the sheet lists and the node/floor grid, which store their own tags in
// it, so that rows copied there are never pasted as sheet rows.
// It outlives every window: rows copied in a grid are inserted after its window was closed and
// opened again.
using ClipState = sheets::GridClip;
ClipState &clipState();
// Back to nothing copied (for tests).
void resetClipState();
// The tag of whole rows copied in a take-off style grid (the sheet grids and the reference-list
// master's).
inline const QString RowClipKind = QStringLiteral("C9");

// A grid selection: rows and columns inclusive, 1-based. Whole rows were selected on the row
// headers and span every column.
struct GridBlock
{
    int row1 = 1;
    int column1 = 1;
    int row2 = 1;
    int column2 = 1;
    bool wholeRows = false;
};

// The grids never shrink below this many rows.
constexpr int MinimumGridRows = 25;
// Rows that "行追加" adds at the end.
constexpr int AddedRows = 100;

// Clip text: the cell texts of a block, tab-separated by column, one line per row ("\r\n" between
// lines and after the last, as spreadsheets write it).
QString joinClipText(const QVector<QStringList> &cells);
// The cells of a clip text; a trailing line break ends the last row rather than adding an empty
// one, "\r\n" and "\n" both end a line.
QVector<QStringList> parseClipText(const QString &text);

// SS_Copy: the clip text of the selection, recording in the state whether whole rows were copied.
// A whole-row copy leaves the SEQ column empty: a row number belongs to the row it was typed on.
QString SS_Copy(const SheetDocument &doc, const GridBlock &selection, ClipState &state);

// SS_Paste: pastes the clip text when the selection is of the same sort as the last copy; a row
// copy fills gClipRowCount rows from the active row, a cell copy the selection (or, from a single
// cell, the clip's own size). Locked columns keep their texts. Returns the pasted block, or an
// empty block (row1 0) when nothing was pasted.
// With lists, every pasted text goes through its column's filter as typed text does (items of the
// column's list pass as they are).
GridBlock SS_Paste(SheetDocument &doc, const GridBlock &selection, int activeRow, const QString &clipText,
                   const ClipState &state, const SheetLists *lists = nullptr);
// Writes the clip cells into a block from (row, column); locked columns and the grid's end are
// skipped. Returns the block that was written.
GridBlock pasteCells(SheetDocument &doc, int row, int column, const QVector<QStringList> &cells, int rows,
                     int columns, const SheetLists *lists = nullptr);

// SS_Clear: empties the selection's cells, never the result columns 36..42.
void SS_Clear(SheetDocument &doc, const GridBlock &selection);
// SS_DeleteRow: removes the selected whole rows; the grid keeps at least MinimumGridRows rows.
// False when the selection is not of whole rows.
[[nodiscard]] bool SS_DeleteRow(SheetDocument &doc, const GridBlock &selection);
// SS_InsertRow: one blank row before the selection's first row for every selected row.
void SS_InsertRow(SheetDocument &doc, const GridBlock &selection);
// SS_InsertCopyRow: gClipRowCount blank rows before the active row, filled from the clip text
// when whole rows were copied. False (nothing done) unless the state holds a sheet-row copy.
[[nodiscard]] bool SS_InsertCopyRow(SheetDocument &doc, int activeRow, bool wholeRowsSelected, const QString &clipText,
                      const ClipState &state, const SheetLists *lists = nullptr);
// SS_AddRow: AddedRows more rows at the end.
void SS_AddRow(SheetDocument &doc);
// Inserts n blank rows before a row (1-based; past the end they are appended).
void insertBlankRows(SheetDocument &doc, int beforeRow, int n);

} // namespace qmz3::sheets
