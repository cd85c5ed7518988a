#pragma once

namespace qmz3::project::ui {
class Session;
}

namespace qmz3::checks {
struct FindingLocation;
}

namespace qmz3::sheets {

class SheetWindow;
struct SheetsState;

// Shows a finding of the error list in its sheet window: opens the window on the session's project
// as an MDI child of its frame or brings the open one forward; when it shows another sheet,
// commits that one first (leave mode 2) and stays there when the commit refuses; then shows the
// finding's sheet, restarting its undo history, and for a member row makes that row (column 2) the
// active cell at the top of the grid. A finding no sheet holds leaves the window on what it shows.
// Returns the window, or null when the location names no sheet.
SheetWindow *showFinding(const project::ui::Session &session, SheetsState &state,
                         const checks::FindingLocation &where);

// Connects the error list's double click on a take-off or reference-list finding (looked up in the
// session's project) to showFinding in the session's frame.
void installFindingJump(const project::ui::Session &session, SheetsState &state);

} // namespace qmz3::sheets
