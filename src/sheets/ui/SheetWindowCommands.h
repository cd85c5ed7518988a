#pragma once

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::sheets {

// Connects the MDI menu items "C9 拾い" and "D9 参照ﾘｽﾄ" (and their buttons) to the take-off and
// reference-list windows on the open project as MDI children, the windows' status-bar hints and
// own menus to the frame, and the windows' menu commands to the frame's items.
void installSheetWindows(common::MdiFrame &mdi);

} // namespace qmz3::sheets
