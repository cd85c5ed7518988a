#pragma once

#include "sheets/SheetDocument.h"

namespace qmz3::sheets {

struct SheetLists;

// True when any of the grid columns 1..35 of the row holds a non-blank text; only such rows are
// stored.
[[nodiscard]] bool SS_RowHasData(const SheetDocument &doc, int row);

// The combo selections: a cell holding a bare code shows the list item of that code ("1" becomes
// "1:工場"); a code the list does not hold stays as it is.
void SS_ComboSelKakou(SheetDocument &doc, const SheetLists &lists, int row);
void SS_ComboSelKougen(SheetDocument &doc, const SheetLists &lists, int row);
void SS_ComboSelAriNasi(SheetDocument &doc, const SheetLists &lists, int row, int column);
void SS_ComboSelTaika(SheetDocument &doc, const SheetLists &lists, int row);
void SS_ComboSelTosou(SheetDocument &doc, const SheetLists &lists, int row);
void SS_ComboSelZaisitu(SheetDocument &doc, const SheetLists &lists, int row);

// Formats or re-selects a changed cell (the grid's change event, before the undo step).
void SS_CellChange(SheetDocument &doc, const SheetLists &lists, int column, int row);

} // namespace qmz3::sheets
