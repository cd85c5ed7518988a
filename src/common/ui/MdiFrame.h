#pragma once

#include "common/MenuIds.h"

#include <QMainWindow>

#include <functional>

class QMdiArea;
class QMdiSubWindow;

namespace qmz3::common {

// What the subsystems' windows know of the MDI frame of an open project. The shell's frame
// implements it; the windows of every subsystem reach the frame only through this interface, so
// that nothing below the shell includes the shell.
class MdiFrame : public QMainWindow
{
    Q_OBJECT

public:
    explicit MdiFrame(QWidget *parent = nullptr);
    ~MdiFrame() override;

    // The open frame, or nullptr.
    static MdiFrame *instance();

    virtual QMdiArea *mdiArea() const = 0;
    // Adds an editing window as an MDI child; its object name is the window's name.
    virtual QMdiSubWindow *addChild(QWidget *child) = 0;

    // Runs a command: a menu item, a toolbar button, or a window or step the frame opens after its
    // own steps. A command nobody has connected does nothing.
    virtual void trigger(menu::Id item) = 0;
    // Connects the handler of a command to the window that provides it.
    virtual void setCommand(menu::Id item, std::function<void()> handler) = 0;

    // The menu rules, called by the reporting windows on activation (0) and closing (1).
    virtual void SetMdiMenuState(const QString &windowName, int mode) = 0;
    // Function-key hints of the sheet windows: 4 take-off, 5 reference list, anything else none.
    virtual void StatusBarDsp(int flag) = 0;

Q_SIGNALS:
    // The own menus of a sheet or node/floor window are to be enabled or disabled.
    void childMenusChanged(const QString &windowName, bool enabled);
};

} // namespace qmz3::common
