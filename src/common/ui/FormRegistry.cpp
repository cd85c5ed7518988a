#include "common/ui/FormRegistry.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace qmz3::common {

namespace {

// Set on a window to be deleted on closing when it is asked to close. Qt clears the window's
// delete-on-close attribute when it accepts the close and schedules the deletion, so the mark
// without the attribute tells a closed window from one that refused to close.
const char *const CloseAskedMark = "qmz3CloseAsked";

class CloseWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->testAttribute(Qt::WA_DeleteOnClose)) {
            watched->setProperty(CloseAskedMark, true);
        }
        return false;
    }
};

// Every application sees the closes of its windows from its start.
void watchCloses()
{
    QCoreApplication::instance()->installEventFilter(new CloseWatcher(QCoreApplication::instance()));
}
Q_COREAPP_STARTUP_FUNCTION(watchCloses)

bool isForm(const QWidget *w)
{
    if (w->isWindow()) {
        return true;
    }
    // The widget of an MDI child sits in a sub-window frame.
    return qobject_cast<const QMdiSubWindow *>(w->parentWidget()) != nullptr;
}

} // namespace

QWidget *loadedForm(const QString &name)
{
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *w : widgets) {
        if (w->objectName() == name && isForm(w)) {
            return w;
        }
    }
    return nullptr;
}

bool Form_IsLoaded(const QString &name)
{
    return loadedForm(name) != nullptr;
}

QWidget *loadedForm(WindowId id)
{
    const QString name = windowName(id);
    return name.isEmpty() ? nullptr : loadedForm(name);
}

bool Form_IsLoaded(WindowId id)
{
    return loadedForm(id) != nullptr;
}

bool isClosedForDeletion(const QWidget *window)
{
    return window->property(CloseAskedMark).toBool() && !window->testAttribute(Qt::WA_DeleteOnClose);
}

QList<QWidget *> liveWidgets()
{
    QList<QWidget *> widgets = QApplication::allWidgets();
    widgets.removeIf([](const QWidget *w) { return isClosedForDeletion(w); });
    return widgets;
}

} // namespace qmz3::common
