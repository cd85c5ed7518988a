#include "common/ui/EarlyClickGuard.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QSet>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qmz3::common {

namespace {

class EarlyClickGuard : public QObject
{
public:
    explicit EarlyClickGuard(QWidget *window) : QObject(window), m_window(window)
    {
        m_settling.setSingleShot(true);
        // Never early: a coarse timer may end a twentieth before its time.
        m_settling.setTimerType(Qt::PreciseTimer);
        connect(&m_settling, &QTimer::timeout, this, [this] { m_fresh = false; });
        window->installEventFilter(this);
    }

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window) {
            if (event->type() == QEvent::Show) {
                shown();
            }
            return false;
        }
        if (watched == m_window->windowHandle()) {
            // On the screen at last (the window manager maps it a moment after the show): the time
            // counts from here.
            if (event->type() == QEvent::Expose && m_exposurePending &&
                m_window->windowHandle()->isExposed()) {
                m_exposurePending = false;
                settle();
            }
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (m_fresh) {
                m_refused.insert(watched);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            // The release of a dropped press goes too, however late: the button never went down.
            return m_refused.remove(watched);
        default:
            return false;
        }
    }

private:
    void shown()
    {
        // Buttons are watched as they stand when the window shows: a box adds its own just before.
        const QList<QAbstractButton *> buttons = m_window->findChildren<QAbstractButton *>();
        for (QAbstractButton *b : buttons) {
            b->installEventFilter(this);
        }
        if (QWindow *handle = m_window->windowHandle()) {
            handle->installEventFilter(this);
        }
        m_fresh = true;
        m_exposurePending = true;
        // Counted from the show as well, for a platform that never tells the exposure.
        settle();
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
    QSet<QObject *> m_refused; // compared only, never followed
};

} // namespace

void refuseEarlyClicks(QWidget *window)
{
    new EarlyClickGuard(window);
}

} // namespace qmz3::common
