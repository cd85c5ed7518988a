#pragma once

class QWidget;

namespace qmz3::common {

// A window that has just appeared takes no click on its controls for the desktop's double-click
// interval: a press (or double-click) on the window or any widget in it in that time is dropped,
// and its release with it. The program centres the pointer on the screen before its questions and
// before many of its windows, where it may stand on any control of a centred window; the second
// click of a double-click on what opened the window would otherwise act in a window the user never
// saw. The time starts again each time the window is shown; the keyboard acts at once. Installed
// on a window before it is shown (once: a second call changes nothing); it lives as long as the
// window. Every dialog run by ModalDialog has it.
void refuseEarlyClicks(QWidget *window);

} // namespace qmz3::common
