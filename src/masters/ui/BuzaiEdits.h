#pragma once

#include "masters/BuzaiCommands.h"
#include "masters/BuzaiSheet.h"

namespace qmz3::masters::ui {

// The clipboard and row edits both master editors run on a grid's sheet, by their 編集 menu
// index (sheets::ItemCut .. sheets::ItemAddRow).

// Asks before rows are deleted; true to go on.
[[nodiscard]] bool confirmRowDelete();

// Runs `item` on `sheet` at the active cell (row, column). Cut and copy keep what they took in
// `clip` and put its text on the clipboard; a paste uses `clip` while the clipboard still holds
// that text, the clipboard's own text otherwise. Other items do nothing.
void runClipEdit(int item, BuzaiSheet &sheet, const BuzaiBlock &block, int row, int column, BuzaiClip &clip);

} // namespace qmz3::masters::ui
