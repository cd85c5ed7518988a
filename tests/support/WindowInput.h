#pragma once

#include <QApplication>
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

} // namespace qmz3::test
