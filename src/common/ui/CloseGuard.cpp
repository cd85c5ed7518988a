#include "common/ui/CloseGuard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QList>
#include <QWindow>

#include <algorithm>

namespace qmz3::common {

namespace {

// The windows whose close is being decided, innermost last.
QList<QPointer<QWindow>> &deciding()
{
    static QList<QPointer<QWindow>> windows;
    return windows;
}

// The owners of the modal loops that run now, innermost last; a window appears once per loop.
QList<QPointer<QWidget>> &loopOwners()
{
    static QList<QPointer<QWidget>> owners;
    return owners;
}

// Windows whose deletion waits for their loops to return.
QList<QPointer<QWidget>> &deferredDeletions()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
}

bool isDeciding(const QWindow *window)
{
    const auto &list = deciding();
    return window && std::any_of(list.cbegin(), list.cend(),
                                 [window](const QPointer<QWindow> &w) { return w.data() == window; });
}

} // namespace

bool CloseGuard::isDecidingClose(const QWidget *window)
{
    return window && isDeciding(window->windowHandle());
}

bool CloseGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Close:
        // A close reaches a top-level widget through its native window, from the window manager
        // and from close() alike; that is where a second one can still be stopped.
        if (watched->isWindowType()) {
            return closeWindow(static_cast<QWindow *>(watched), static_cast<QCloseEvent *>(event));
        }
        return false;
    case QEvent::DeferredDelete:
        if (watched->isWidgetType()) {
            return deferDeletion(static_cast<QWidget *>(watched));
        }
        return false;
    default:
        return false;
    }
}

bool CloseGuard::closeWindow(QWindow *window, QCloseEvent *event)
{
    if (event == m_passing) {
        m_passing = nullptr;
        return false;
    }
    if (isDeciding(window)) {
        event->ignore();
        return true;
    }
    // The close is handed on from here, so that the window is known to be deciding until its
    // close event, and every question it asks, has returned.
    deciding().append(window);
    m_passing = event;
    QCoreApplication::sendEvent(window, event);
    m_passing = nullptr;
    deciding().removeOne(window);
    deciding().removeAll(nullptr);
    return true;
}

bool CloseGuard::deferDeletion(QWidget *window)
{
    if (!window->isWindow() || ModalLoop::runningFor(window) == 0) {
        return false;
    }
    if (!deferredDeletions().contains(window)) {
        deferredDeletions().append(window);
    }
    return true;
}

void installCloseGuard(QApplication &app)
{
    app.installEventFilter(new CloseGuard(&app));
}

ModalLoop::ModalLoop(QWidget *owner) : m_window(owner ? owner->window() : nullptr)
{
    if (m_window) {
        loopOwners().append(m_window);
    }
}

ModalLoop::~ModalLoop()
{
    if (!m_window) {
        loopOwners().removeAll(nullptr);
        deferredDeletions().removeAll(nullptr);
        return;
    }
    auto &owners = loopOwners();
    // Loops end innermost first; the owner's entry is the last one that names it.
    for (qsizetype i = owners.size() - 1; i >= 0; --i) {
        if (owners[i].data() == m_window.data()) {
            owners.removeAt(i);
            break;
        }
    }
    owners.removeAll(nullptr);
    if (runningFor(m_window) == 0 && deferredDeletions().removeAll(m_window) > 0) {
        m_window->deleteLater();
    }
    deferredDeletions().removeAll(nullptr);
}

int ModalLoop::runningFor(const QWidget *window)
{
    if (!window) {
        return 0;
    }
    const auto &owners = loopOwners();
    return int(std::count_if(owners.cbegin(), owners.cend(),
                             [window](const QPointer<QWidget> &w) { return w.data() == window; }));
}

} // namespace qmz3::common
