#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace qmz3::shell {

// Which top menus, menu items and toolbar buttons of the MDI window are usable, decided from the
// window that has just become active or is closing. The rules keep no state of their own: the
// state below is what the controls show, and each call changes part of it.
struct MdiMenuState
{
    // Top menus ("mnu_file" …), items ("mnu_G1" …) and buttons ("Command1" … "Command13").
    QHash<QString, bool> enabled;
    // The own menus of the sheet windows and the node/floor window, by window name.
    QHash<QString, bool> childMenus;

    [[nodiscard]] bool isEnabled(const QString &control) const { return enabled.value(control, true); }
    [[nodiscard]] bool childMenusEnabled(const QString &window) const { return childMenus.value(window, true); }
};

// What the rules read of the running program.
struct MdiMenuContext
{
    std::uint8_t NewFileFlag = 0;
    // Names of the loaded windows in the window collection's order (the closing one included).
    QStringList loadedWindows;
    // The MDI window's active child, empty when there is none.
    QString activeChild;
};

// The nine top menus, in menu-bar order.
const QStringList &mdiTopMenus();
// The thirteen toolbar buttons.
const QStringList &mdiButtons();
// The fourteen windows that report their activation and closing.
const QStringList &reportingWindows();
// Name of the MDI window itself.
QString mdiWindowName();

// 0 disables, 1 enables all top menus and buttons; any other flag does nothing.
void SetAllMdiMenus(MdiMenuState &state, int flag);
// Applies the rules for a window that activates (mode 0) or closes (mode 1).
void SetMdiMenuState(MdiMenuState &state, const MdiMenuContext &context, const QString &name, int mode);

} // namespace qmz3::shell
