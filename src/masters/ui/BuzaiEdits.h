#pragma once

#include "masters/BuzaiCommands.h"
#include "masters/BuzaiSheet.h"
#include "sheets/GridClip.h"

namespace qmz3::masters::ui {

// The clipboard and row edits both master editors run on a grid's sheet, by their 編集 menu
// index (sheets::ItemCut .. sheets::ItemAddRow).

// Asks before rows are deleted; true to go on.
[[nodiscard]] bool confirmRowDelete();

// The tag of whole rows copied in a member master grid: they are pasted and inserted as rows in
// the member master's grids, never in a take-off style grid.
extern const QString MemberRowClipKind;

// Runs `item` on `sheet` at the active cell (row, column). Cut and copy keep what they took in
// `clip`, the grids' clip state of the program (sheets::clipState()), with whole rows tagged
// `rowKind`, and put its text on the clipboard. A paste and an insert of copied rows take the
// copy while the clipboard still holds its text, rows as rows when they carry `rowKind`; the
// clipboard's own text otherwise. Other items do nothing.
void runClipEdit(int item, BuzaiSheet &sheet, const BuzaiBlock &block, int row, int column, sheets::GridClip &clip,
                 const QString &rowKind);

} // namespace qmz3::masters::ui
