#pragma once

namespace qmz3::shell {
class Frm_STMAIN;
}
namespace qmz3::common {
class MdiFrame;
}
namespace qmz3::print {
class PrintService;
}

namespace qmz3::app {

// The launcher's master editors: the member master (on the work copy the launcher makes) and the
// seven code-name masters. Their master lists print through the print service.
void installLauncherMasters(shell::Frm_STMAIN &launcher, print::PrintService &printing);
// The project window's member master editor (menu, button, sheet windows).
void installProjectMasters(common::MdiFrame &frame, print::PrintService &printing);

} // namespace qmz3::app
