#pragma once

#include "common/Hook.h"
#include "sheets/SheetEditState.h"

#include <functional>

namespace qmz3::overview {
struct BuzaiPick;
}

namespace qmz3::overview::ui {

// Where the pickers write: the sheet grid that last had the focus (the active sheet window's, or
// the reference-list master editor's). Without an active sheet grid there is no writer and the
// pickers write nothing.
struct SheetTarget
{
    sheets::ActiveGrid activeGrid = sheets::ActiveGrid::None;
    // Writes the pick into that grid's active row through its window (a sheet window's with its
    // redraw and undo step); false when the cell takes no member.
    std::function<bool(const BuzaiPick &pick)> write;
};

SheetTarget currentSheetTarget();

// What the pickers need from the folders above, installed by app/ as the program starts: the
// launcher's reference-list master editor takes picks before any project window is open.
struct SheetTargetHooks
{
    // Writes the pick into the grid of the reference-list master editor open for editing (its
    // Buzai_SetRow without an undo step); false when none is open or its cell takes no member.
    // currentSheetTarget hands it out while that grid is the active one.
    common::Hook<bool(const BuzaiPick &pick)> masterGridWrite{"masterGridWrite"};
};

SheetTargetHooks &sheetTargetHooks();

} // namespace qmz3::overview::ui
