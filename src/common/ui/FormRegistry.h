#pragma once

#include "common/WindowId.h"

#include <QList>
#include <QString>
#include <QWidget>

namespace qmz3::common {

// True when a window whose object name equals the name exactly (case-sensitive) is loaded: a
// top-level window or an MDI child, shown or hidden, that has not been destroyed. For names made
// at run time; a window with an identity is asked for by it (or by its class, below).
[[nodiscard]] bool Form_IsLoaded(const QString &name);
// The loaded window of that name, or nullptr.
QWidget *loadedForm(const QString &name);

// The same for a window of the frame's table (windowName()).
[[nodiscard]] bool Form_IsLoaded(WindowId id);
QWidget *loadedForm(WindowId id);

// Whether the window has been closed and waits for its deletion (it was to be deleted on closing
// and its close was accepted): it is done with, though the next turn of the event loop deletes it.
[[nodiscard]] bool isClosedForDeletion(const QWidget *window);

// Every live widget but the windows closed for deletion (what the lookups by class go through):
// two windows closed in one turn, each asking whether the other is still open, see each other
// gone.
QList<QWidget *> liveWidgets();

// Every loaded window of class T (or derived from it), shown or hidden. A window is found by what
// it is, so a stranger that shares its name is never taken for it.
template <class T> QList<T *> loadedWindows()
{
    QList<T *> windows;
    for (QWidget *w : liveWidgets()) {
        if (auto *window = dynamic_cast<T *>(w)) {
            windows << window;
        }
    }
    return windows;
}

// The loaded window of class T, or nullptr.
template <class T> T *loadedWindow()
{
    for (QWidget *w : liveWidgets()) {
        if (auto *window = dynamic_cast<T *>(w)) {
            return window;
        }
    }
    return nullptr;
}

// The loaded window of class T that stands for the window id, for a class that builds windows of
// several kinds (a project's and a master's variant), or nullptr.
template <class T> T *loadedWindow(WindowId id)
{
    const QString name = windowName(id);
    for (QWidget *w : liveWidgets()) {
        if (auto *window = dynamic_cast<T *>(w); window && !name.isEmpty() && w->objectName() == name) {
            return window;
        }
    }
    return nullptr;
}

} // namespace qmz3::common
