#pragma once

// Steps the walk-through tests share: reading a file back and acting on the next modal window.

#include <QApplication>
#include <QByteArray>
#include <QFile>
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

} // namespace qmz3::test
