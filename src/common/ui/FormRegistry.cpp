#include "common/ui/FormRegistry.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QWidget>

namespace qmz3::common {

namespace {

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

QList<QWidget *> liveWidgets()
{
    return QApplication::allWidgets();
}

} // namespace qmz3::common
