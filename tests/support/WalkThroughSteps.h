#pragma once

// Steps the walk-through tests share: reading a file back, acting on the next modal window and
// leaving no window behind.

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace qmz3::test {

// The bytes of a file, "<missing>" when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Acts on the next modal window once it shows; it must be a Window.
template <typename Window> void onNextWindow(std::function<void(Window *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *w = qobject_cast<Window *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

// Deletes a window the walk showed when the walk ends, however it ends, unless the program has
// closed it already: the tests of one program share a process, and a later test would find a
// launcher left behind in place of the one it brings up.
class DeleteAtEnd
{
public:
    explicit DeleteAtEnd(QWidget *window) : m_window(window) {}
    ~DeleteAtEnd()
    {
        delete m_window.data();
        QApplication::processEvents();
    }
    DeleteAtEnd(const DeleteAtEnd &) = delete;
    DeleteAtEnd &operator=(const DeleteAtEnd &) = delete;

private:
    QPointer<QWidget> m_window;
};

} // namespace qmz3::test
