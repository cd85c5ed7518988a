#pragma once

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

// Where the pickers write: the sheet grid that last had the focus ("C1" and "D1": the active
// sheet window; "D1MST": the reference-list master editor's grid). Without an active sheet grid the
// pickers write nothing.
struct SheetTarget
{
    QString activeSheet; // gActiveSheet: "C1", "D1" or "D1MST"
    sheets::SheetDocument *doc = nullptr;
    int row = 0; // active cell, 1-based
    int column = 0;
    const sheets::SheetLists *lists = nullptr; // the sheet's lists (items of grid column 3)
    std::function<void()> written;             // after a write: redraw, undo snapshot ("C1" and "D1")
    // A window that writes the pick itself (its Buzai_SetRow, with redraw and undo) sets this
    // instead of doc and lists.
    std::function<bool(const BuzaiPick &pick)> write;
};

using SheetTargetResolver = std::function<std::optional<SheetTarget>()>;

// A resolver replaces that answer (tests describe a target of their own); empty restores it.
void setSheetTargetResolver(SheetTargetResolver resolver);
std::optional<SheetTarget> currentSheetTarget();

// The reference-list master editor installs the writer of its grid here (its Buzai_SetRow without
// an undo step); currentSheetTarget hands it out while that grid is the active sheet ("D1MST").
void setMasterGridWriter(std::function<bool(const BuzaiPick &pick)> writer);
const std::function<bool(const BuzaiPick &pick)> &masterGridWriter();

} // namespace qmz3::overview::ui
