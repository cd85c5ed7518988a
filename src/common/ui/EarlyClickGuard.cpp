#include "common/ui/EarlyClickGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qmz3::common {

namespace {

// Found by this name, so that a window gets one guard however often it is run.
const QString guardName = QStringLiteral("qmz3_earlyClickGuard");

class EarlyClickGuard : public QObject
{
public:
    explicit EarlyClickGuard(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(guardName);
        m_settling.setSingleShot(true);
        // Never early: a coarse timer may end a twentieth before its time.
        m_settling.setTimerType(Qt::PreciseTimer);
        connect(&m_settling, &QTimer::timeout, this, [this] {
            m_fresh = false;
            listenWhileNeeded();
        });
        window->installEventFilter(this);
    }

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == m_window) {
                shown();
            }
            return false;
        case QEvent::Expose:
            // On the screen at last (the window manager maps it a moment after the show): the time
            // counts from here.
            if (m_exposurePending && watched == m_window->windowHandle() &&
                m_window->windowHandle()->isExposed()) {
                m_exposurePending = false;
                m_fresh = true;
                listenWhileNeeded();
                settle();
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // Dropped where it first arrives: at the window from the window system, before Qt hands
            // the click (and the keyboard focus) to the control under it, or at the control itself
            // when it is sent there.
            if (m_fresh && receives(watched)) {
                m_held[watched] |= static_cast<QMouseEvent *>(event)->button();
                return true;
            }
            return false;
        case QEvent::MouseMove:
            // A drag of a dropped press selects nothing.
            return m_held.value(watched) != Qt::NoButton;
        case QEvent::MouseButtonRelease: {
            // The release of a dropped press goes too, however late: the press never happened.
            const auto held = m_held.find(watched);
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            if (held == m_held.end() || !(*held & button)) {
                return false;
            }
            *held &= ~button;
            if (*held == Qt::NoButton) {
                m_held.erase(held);
            }
            listenWhileNeeded();
            return true;
        }
        default:
            return false;
        }
    }

private:
    [[nodiscard]] bool receives(const QObject *watched) const
    {
        if (watched->isWidgetType()) {
            return static_cast<const QWidget *>(watched)->window() == m_window;
        }
        return watched == m_window->windowHandle();
    }

    void shown()
    {
        if (QWindow *handle = m_window->windowHandle()) {
            handle->installEventFilter(this);
        }
        m_fresh = true;
        m_exposurePending = true;
        listenWhileNeeded();
        // Counted from the show as well, for a platform that never tells the exposure.
        settle();
    }

    // A click reaches the widget under it, which may be made after the show (an item view's
    // editor, a page filled in later): the whole application is watched, only while a click may
    // be refused or a refused one has yet to be released.
    void listenWhileNeeded()
    {
        const bool needed = m_fresh || !m_held.isEmpty();
        if (needed == m_listening) {
            return;
        }
        m_listening = needed;
        if (needed) {
            QCoreApplication::instance()->installEventFilter(this);
        } else {
            QCoreApplication::instance()->removeEventFilter(this);
        }
    }

    void settle()
    {
        // A timer rather than a clock: while the program is too busy to run it, presses waiting in
        // the queue are still refused.
        m_settling.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    }

    QWidget *m_window;
    QTimer m_settling;
    bool m_fresh = false;
    bool m_exposurePending = false;
    bool m_listening = false;
    // Where a dropped press went, with its buttons still down. Compared only, never followed.
    QHash<QObject *, Qt::MouseButtons> m_held;
};

} // namespace

void refuseEarlyClicks(QWidget *window)
{
    if (window->findChild<QObject *>(guardName, Qt::FindDirectChildrenOnly) == nullptr) {
        new EarlyClickGuard(window);
    }
}

} // namespace qmz3::common
