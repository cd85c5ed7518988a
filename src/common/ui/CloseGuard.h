#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QApplication;
class QCloseEvent;
class QWindow;

namespace qmz3::common {

// The program's one rule for closing windows, installed on the application.
//
// While a window decides its close (its close event runs, and with it the question it asks and
// any window it opens to decide), no other close reaches that window: not its title-bar button,
// not Alt+F4, not the program's end. Qt lets such a close through to a window that is already
// closing and accepts it without asking the window, so the window would vanish under its own
// question and the answer would no longer be carried out. The close that started the decision
// goes on as the window answers it.
//
// A window that a modal loop runs for (see ModalLoop) is not deleted while that loop runs: its
// menus, buttons and slots are still on the stack under the loop. A deletion asked for meanwhile
// takes place once the last such loop has returned.
class CloseGuard : public QObject
{
public:
    using QObject::QObject;

    // True while window (a top-level window) is deciding its close.
    [[nodiscard]] static bool isDecidingClose(const QWidget *window);

protected:
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool closeWindow(QWindow *window, QCloseEvent *event);
    bool deferDeletion(QWidget *window);

    QEvent *m_passing = nullptr; // the close being handed on to its window
};

// Installs one guard on the application.
void installCloseGuard(QApplication &app);

// Marks, for its lifetime, a modal loop run for owner's window (the dialog's parent). Made by
// ModalDialog::exec around every modal dialog of the program.
class ModalLoop
{
public:
    explicit ModalLoop(QWidget *owner);
    ~ModalLoop();
    ModalLoop(const ModalLoop &) = delete;
    ModalLoop &operator=(const ModalLoop &) = delete;

    // How many modal loops run for window now.
    [[nodiscard]] static int runningFor(const QWidget *window);

private:
    QPointer<QWidget> m_window;
};

} // namespace qmz3::common
