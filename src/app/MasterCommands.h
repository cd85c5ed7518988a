#pragma once

namespace qmz3::shell {
class Frm_STMAIN;
}
namespace qmz3::project::ui {
class Session;
}
namespace qmz3::print {
class PrintService;
}

namespace qmz3::app {

// The launcher's master editors: the member master (on the work copy the launcher makes) and the
// seven code-name masters. Their master lists print through the print service.
void installLauncherMasters(shell::Frm_STMAIN &launcher, print::PrintService &printing);
// The project window's member master editor on the session's project (menu, button, sheet
// windows of the session's frame).
void installProjectMasters(const project::ui::Session &session, print::PrintService &printing);

} // namespace qmz3::app
