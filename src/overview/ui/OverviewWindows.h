#pragma once

#include "overview/GuidedEntry.h"

class QWidget;

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::overview::ui {

// Shows an overview or node/floor screen (Display): the loaded one is brought to the front,
// otherwise it is created, as an MDI child of the open MDI frame or as a plain window when there
// is none. Returns the screen's widget.
QWidget *displayScreen(GuidedEntry::Screen screen);

// Connects the MDI frame's overview commands (概要 menu and buttons, 部材ﾏｽﾀｰ参照, the reset of
// the gusset settings) to this subsystem's windows, and the sheet windows' picker hooks.
void connectOverviewCommands(common::MdiFrame &frame);

} // namespace qmz3::overview::ui
