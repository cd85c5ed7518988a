#pragma once

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

class SheetDocument;
struct SheetLists;

// Moving between the sheets of a kind (header slot 1 take-off sheets, 4 reference lists) in
// display order. The commands never save: the windows commit before calling them. The undo kind
// (1 take-off grid, 2 reference-list grid, 0 none) is handed to the document's onShown.

void Hiroi_First(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists);
void Hiroi_Next(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int displayNumber,
                int undoKind = 0);
void Hiroi_Prev(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int displayNumber,
                int undoKind = 0);
void Hiroi_Select(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int key, int undoKind = 0);
void Hiroi_Add(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int displayNumber,
               int undoKind = 0);
void Hiroi_Delete(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int displayNumber,
                  int undoKind = 0);

// Inserts a blank header after the sheet with that display number and renumbers the display order
// 1..n; leaves the header recordset on the new row (index "PrimaryKey"). False, with a message,
// when all 9999 keys are taken.
bool Hiroi_NewRecord(project::ProjectDb &project, int headerSlot, int displayNumber);
// The lowest free key in 1..9999, 0 when all are taken, -1 when the keys cannot be read.
int Hiroi_NewKey(project::ProjectDb &project, int headerSlot);

} // namespace qmz3::sheets
