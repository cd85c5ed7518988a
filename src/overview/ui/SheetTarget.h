#pragma once

#include "common/Hook.h"
#include "sheets/SheetEditState.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace qmz3::sheets {
class SheetDocument;
struct SheetLists;
} // namespace qmz3::sheets

namespace qmz3::overview {
struct BuzaiPick;
}

namespace qmz3::overview::ui {

// Where the pickers write: the sheet grid that last had the focus (the active sheet window's, or
// the reference-list master editor's). Without an active sheet grid the pickers write nothing.
struct SheetTarget
{
    sheets::ActiveGrid activeGrid = sheets::ActiveGrid::None;
    sheets::SheetDocument *doc = nullptr;
    int row = 0; // active cell, 1-based
    int column = 0;
    const sheets::SheetLists *lists = nullptr; // the sheet's lists (items of grid column 3)
    std::function<void()> written;             // after a write: redraw, undo snapshot (sheet windows)
    // A window that writes the pick itself (its Buzai_SetRow, with redraw and undo) sets this
    // instead of doc and lists.
    std::function<bool(const BuzaiPick &pick)> write;
};

using SheetTargetResolver = std::function<std::optional<SheetTarget>()>;

// A resolver replaces that answer (tests describe a target of their own); empty restores it.
void setSheetTargetResolver(SheetTargetResolver resolver);
std::optional<SheetTarget> currentSheetTarget();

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
