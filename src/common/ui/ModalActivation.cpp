#include "common/ui/ModalActivation.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace qmz3::common {

namespace {

// The window and the windows that own it, nearest first.
QList<QWidget *> ownersOf(QWidget *window)
{
    QList<QWidget *> chain;
    for (QWidget *w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        chain.append(w);
    }
    return chain;
}

// Whether `modal` keeps input from `window`: all windows but its own for a modal window of the
// application; its owners and the windows they own for one modal over a window.
bool blocks(QWidget *modal, QWidget *window)
{
    const QList<QWidget *> chain = ownersOf(window);
    if (chain.contains(modal) || window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) {
        return false;
    }
    if (modal->windowModality() == Qt::ApplicationModal) {
        return true;
    }
    const QList<QWidget *> owners = ownersOf(modal).mid(1);
    return std::any_of(chain.begin(), chain.end(), [&](QWidget *w) { return owners.contains(w); });
}

class ActivationBack : public QObject
{
public:
    explicit ActivationBack(QWidget *modal) : QObject(modal), m_modal(modal)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::WindowActivate || !watched->isWidgetType()) {
            return false;
        }
        auto *window = static_cast<QWidget *>(watched);
        if (!window->isWindow() || !inFront() || !blocks(m_modal, window)) {
            return false;
        }
        // After the activation under way has run its course.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (inFront() && !m_modal->isActiveWindow()) {
                    m_modal->raise();
                    m_modal->activateWindow();
                }
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    bool inFront() const
    {
        return m_modal->isVisible() && m_modal->isModal() && QApplication::activeModalWidget() == m_modal;
    }

    QWidget *m_modal;
};

} // namespace

void takeActivationBack(QWidget *modal)
{
    new ActivationBack(modal);
}

} // namespace qmz3::common
