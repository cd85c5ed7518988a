#pragma once

class QApplication;

namespace qmz3::common {

// The rules every window of the program follows, installed on the application once: closing
// (CloseGuard), the mouse wheel (WheelGuard) and the keyboard's way through a window (TabOrder).
// The program and every test program install them through this one call, so that a test runs
// under the rules the program ships with.
void installApplicationRules(QApplication &app);

} // namespace qmz3::common
