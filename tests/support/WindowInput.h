#pragma once

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace qmz3::test {

// Whether a click that the window system delivers near the widget's top left corner reaches it
// (or a control inside it): a window blocked by a modal one, or disabled, takes none. The click
// comes in through the window as a user's would, so a modal window's blocking applies to it.
inline bool takesClick(QWidget *target)
{
    struct Watch : QObject
    {
        QWidget *target = nullptr;
        bool reached = false;
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::MouseButtonPress && target->isEnabled() &&
                (o == target || (o->isWidgetType() && target->isAncestorOf(static_cast<QWidget *>(o))))) {
                reached = true;
            }
            return false;
        }
    } watch;
    watch.target = target;
    QWidget *window = target->window();
    window->winId();
    const QPoint at = target->mapTo(window, QPoint(2, 2));
    qApp->installEventFilter(&watch);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    qApp->removeEventFilter(&watch);
    return watch.reached;
}

// Waits until a window that has just appeared takes clicks: the program drops a click given in the
// window's first double-click interval (common::refuseEarlyClicks), as a hand quicker than the eye.
inline void waitTillItTakesClicks(QWidget *window)
{
    window = window->window();
    // A window never reported exposed counts its interval from its show, which is past already.
    (void)QTest::qWaitForWindowExposed(window);
    QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
    // The window's timer was due before the wait ended; it runs here at the latest.
    QApplication::processEvents();
}

// A left click at `at` in `target` as the window system delivers it: to the window, which hands it
// to the control under the point.
inline void clickThroughWindow(QWidget *target, QPoint at)
{
    QWidget *window = target->window();
    window->winId();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, target->mapTo(window, at));
}

} // namespace qmz3::test
