#pragma once

#include "overview/GuidedEntry.h"

class QWidget;

namespace qmz3::project::ui {
class Session;
}

namespace qmz3::overview::ui {

// Shows an overview or node/floor screen (Display): the loaded one is brought to the front,
// otherwise it is created on the session's project, as an MDI child of the session's frame or as
// a plain window when it has none. Returns the screen's widget.
QWidget *displayScreen(GuidedEntry::Screen screen, const project::ui::Session &session);

// Connects the overview commands of the session's frame, which it must have (概要 menu and
// buttons, 部材ﾏｽﾀｰ参照, the reset of the gusset settings), to this subsystem's windows, and the
// sheet windows' picker hooks.
void connectOverviewCommands(const project::ui::Session &session);

} // namespace qmz3::overview::ui
