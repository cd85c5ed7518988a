#pragma once

class QWidget;

namespace qmz3::common {

// For a window made modal over its owner and shown without waiting: while it is the modal window in
// front, a window that it blocks and that the window system makes active all the same (a click on
// the owner's area, its toolbar or menu bar, or on a tool window of the owner) hands the activation
// straight back, so that the keyboard stays with the modal window. The window system does so itself
// for a modal window of the whole application, but not for one modal over a window.
void takeActivationBack(QWidget *modal);

} // namespace qmz3::common
