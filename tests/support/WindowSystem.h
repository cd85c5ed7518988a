#pragma once

#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace qmz3::test {

// A close of the window manager (the title bar's ✕, Alt+F4) delivered to a top-level window as the
// window system delivers it, not as close() from the program: Qt applies its own rules to it (a
// window blocked by a modal one takes none, unless it is closing already). True when the window
// accepted it.
inline bool closeFromWindowManager(QWidget *window)
{
    window->winId();
    return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        window->windowHandle());
}

} // namespace qmz3::test
