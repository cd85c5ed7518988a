#pragma once

namespace qmz3::shell {
class Frm_STMAIN;
}
namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::app {

// The launcher's master editors: the member master (on the work copy the launcher makes) and the
// seven code-name masters.
void installLauncherMasters(shell::Frm_STMAIN &launcher);
// The project window's member master editor (menu, button, sheet windows).
void installProjectMasters(common::MdiFrame &frame);

} // namespace qmz3::app
