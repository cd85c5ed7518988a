#pragma once

#include "common/WindowId.h"

#include <QHash>
#include <QList>
#include <QMap>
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
    // The own menus of the sheet windows and the node/floor window, by window.
    QMap<common::WindowId, bool> childMenus;

    [[nodiscard]] bool isEnabled(const QString &control) const { return enabled.value(control, true); }
};

// What the rules read of the running program.
struct MdiMenuContext
{
    std::uint8_t NewFileFlag = 0;
    // The loaded windows in the window collection's order (the closing one included).
    QList<common::WindowId> loadedWindows;
    // The MDI window's active child, None when there is none.
    common::WindowId activeChild = common::WindowId::None;
};

// The nine top menus, in menu-bar order.
const QStringList &mdiTopMenus();
// The thirteen toolbar buttons.
const QStringList &mdiButtons();

// Enables or disables all top menus and buttons.
void SetAllMdiMenus(MdiMenuState &state, bool enabled);
// Applies the rules for a window that activates or closes.
void SetMdiMenuState(MdiMenuState &state, const MdiMenuContext &context, common::WindowId window,
                     common::WindowEvent event);

} // namespace qmz3::shell
