#pragma once

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {
class SheetDocument;
}

namespace qmz3::overview::ui {

// The pickers as the sheet grids call them.

// F1 in a sheet grid cell. Member columns show the member reference window (the project window
// modeless beside the sheet, the master window modally for the reference-list master grid); the
// shape columns show the picker of the row's kind and write a chosen letter into the cell. True
// when the cell's trimmed text changed, so that the caller takes an undo snapshot.
// The project window reports to the frame, when there is one.
[[nodiscard]] bool SheetF1(sheets::SheetDocument &doc, int row, int column, bool masterGrid,
                           common::MdiFrame *frame);

// ｶﾞｾｯﾄ計算: the calculator on the H-section above the active row, listing the sections of the
// project (of the member master file for the reference-list master grid, given none); its rows
// are written from the active row down (or inserted). True when the grid changed.
[[nodiscard]] bool SheetGusset(sheets::SheetDocument &doc, int row, int column, project::ProjectDb *project);

// The class question of the member-master-add command: 1 steel, 2 bolt, 3 weld, 0 cancel.
int askKindClass();

} // namespace qmz3::overview::ui
