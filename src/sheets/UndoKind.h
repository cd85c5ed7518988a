#pragma once

#include "project/SheetKind.h"

namespace qmz3::sheets {

// The undo series of the sheet grids; None for a grid without history (the master grid).
enum class UndoKind : int {
    None = 0,
    TakeOff = 1,       // the take-off grid, files "C9"
    ReferenceList = 2, // the reference-list grid, files "D9"
};

constexpr UndoKind undoKindOf(project::SheetKind kind)
{
    return kind == project::SheetKind::TakeOff ? UndoKind::TakeOff : UndoKind::ReferenceList;
}

} // namespace qmz3::sheets
