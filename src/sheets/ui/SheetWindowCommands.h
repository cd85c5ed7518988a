#pragma once

namespace qmz3::project::ui {
class Session;
}

namespace qmz3::sheets {

class Frm_C1B;
struct SheetsState;

// Connects the MDI menu items "C9 拾い" and "D9 参照ﾘｽﾄ" (and their buttons) of the session's
// frame to the take-off and reference-list windows on the session's project as MDI children, and
// the windows' status-bar hints and own menus to the frame.
void installSheetWindows(const project::ui::Session &session, SheetsState &state);

// The take-off window as the frame opens it, without the sheet list: once, as an MDI child of the
// session's frame, in front, its undo history restarted. The session must have a frame.
Frm_C1B *showTakeOffWindow(const project::ui::Session &session, SheetsState &state);

} // namespace qmz3::sheets
