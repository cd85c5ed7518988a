#pragma once

class QWidget;

namespace qmz3::common {

// A window that has just appeared takes no click on its buttons for the desktop's double-click
// interval: a press (or double-click) on one of them in that time is dropped, and its release with
// it. Every question centres the pointer first, where a small box puts its first button, so the
// second click of a double-click on the button that asked would otherwise answer a question the
// user never saw. The time starts again each time the window is shown; the keyboard answers at
// once. Installed on a window before it is shown; it lives as long as the window.
void refuseEarlyClicks(QWidget *window);

} // namespace qmz3::common
