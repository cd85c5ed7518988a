#pragma once

#include "common/MenuIds.h"
#include "common/WindowId.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace qmz3::common {

// The function-key hints of the status bar: the take-off sheet's, the reference list's, or none.
// The values are the kinds the sheet windows pass on.
enum class KeyHints {
    None = 0,
    TakeOff = 4,
    ReferenceList = 5,
};

// What the subsystems' windows know of the MDI frame of an open project. The shell's frame
// implements it; the windows of every subsystem reach the frame only through this interface, so
// that nothing below the shell includes the shell. A window is given its frame when it is built
// (directly or in its session); there is no other way to it.
class MdiFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit MdiFrame(QWidget *parent = nullptr);
    ~MdiFrame() override;

    // The frame whose area holds the widget (an MDI child or one of its children), or nullptr.
    static MdiFrame *holding(const QWidget *widget);

    virtual QMdiArea *mdiArea() const = 0;
    // Adds an editing window as an MDI child; its object name is the window's name.
    virtual QMdiSubWindow *addChild(QWidget *child) = 0;

    // Runs a command: a menu item, a toolbar button, or a window or step the frame opens after its
    // own steps. A command nobody has connected does nothing.
    virtual void trigger(menu::Id item) = 0;
    // Connects the handler of a command to the window that provides it.
    virtual void setCommand(menu::Id item, std::function<void()> handler) = 0;

    // The menu rules, called by the reporting windows on activation and closing.
    virtual void SetMdiMenuState(WindowId window, WindowEvent event) = 0;
    // Function-key hints of the sheet windows.
    virtual void StatusBarDsp(KeyHints hints) = 0;

    // `window`, a free-floating window that takes the menus while it is active, gives them back
    // (WindowEvent::Closed) whenever it closes: see whenClosed().
    void givesMenusBack(QWidget *window, WindowId id);
    // The frame `frame` points to while it is whole: nullptr once it is deleted or while it is
    // being destroyed (when its children, the windows that report to it, go with it).
    static MdiFrame *whole(const QPointer<QObject> &frame);

Q_SIGNALS:
    // The own menus of a sheet or node/floor window are to be enabled or disabled.
    void childMenusChanged(qmz3::common::WindowId window, bool enabled);
};

// Runs `closed` once each time `window` closes, however it closes: by Escape or a button (a dialog's
// done(), which sends no close event), by its ✕ or close(), or by being deleted while shown (the
// project closing). A window only minimised has not closed; one shown again closes again.
void whenClosed(QWidget *window, std::function<void()> closed);

} // namespace qmz3::common
