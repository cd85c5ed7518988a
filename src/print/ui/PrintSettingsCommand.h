#pragma once

#include <functional>

namespace qmz3::common {
class MdiFrame;
}
namespace qmz3::db {
class Connection;
}

namespace qmz3::print {
class PrintService;
}

namespace qmz3::print::ui {

// Connects 印刷(&P)... (menu, Ctrl+P and the 印刷 button) of the project frame to the print
// settings window on the open project, shown modeless; a second command brings the open window
// to the front. The frame's other commands (the print question after a calculation) reach it
// through the frame's trigger of "mnu_IINSATU". The window's runs go through the service.
void installPrintSettings(common::MdiFrame &frame, PrintService &service,
                          std::function<db::Connection &()> project);

} // namespace qmz3::print::ui
