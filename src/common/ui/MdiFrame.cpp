#include "common/ui/MdiFrame.h"

#include <QEvent>
#include <QPointer>

#include <memory>

namespace qmz3::common {

MdiFrame::MdiFrame(QWidget *parent) : QMainWindow(parent) {}

MdiFrame::~MdiFrame() = default;

MdiFrame *MdiFrame::holding(const QWidget *widget)
{
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *frame = qobject_cast<MdiFrame *>(w)) {
            return frame;
        }
    }
    return nullptr;
}

namespace {

// Watches the window's hiding: every way of closing a window hides it (done() and close() alike),
// where a close event is sent on some of them only. A hide the window system makes (minimising) is
// spontaneous and no close.
class CloseWatch : public QObject
{
public:
    CloseWatch(QWidget *window, std::shared_ptr<bool> shown, std::function<void()> closed)
        : QObject(window), m_shown(std::move(shown)), m_closed(std::move(closed))
    {
        *m_shown = window->isVisible();
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::Show) {
                *m_shown = true;
            } else if (event->type() == QEvent::Hide && !event->spontaneous() && *m_shown) {
                *m_shown = false;
                m_closed();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::shared_ptr<bool> m_shown;
    std::function<void()> m_closed;
};

} // namespace

void whenClosed(QWidget *window, std::function<void()> closed)
{
    auto shown = std::make_shared<bool>(false);
    new CloseWatch(window, shown, closed);
    // Deleted while shown, without a hide that reached the watch.
    QObject::connect(window, &QObject::destroyed, [shown, closed] {
        if (*shown) {
            *shown = false;
            closed();
        }
    });
}

MdiFrame *MdiFrame::whole(const QPointer<QObject> &frame)
{
    // qobject_cast asks the object's own class: a frame that is being destroyed, deleting its
    // children, is no MdiFrame any more.
    return qobject_cast<MdiFrame *>(frame.data());
}

void MdiFrame::givesMenusBack(QWidget *window, WindowId id)
{
    QPointer<QObject> frame(this);
    whenClosed(window, [frame, id] {
        if (MdiFrame *f = whole(frame)) {
            f->SetMdiMenuState(id, WindowEvent::Closed);
        }
    });
}

} // namespace qmz3::common
