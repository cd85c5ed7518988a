#include "shell/MenuRules.h"

#include "common/MenuIds.h"

#include <algorithm>

namespace qmz3::shell {

namespace {

using common::WindowEvent;
using common::WindowId;

enum Column { Idle, Overview, NodeFloor, Sheet, UnitWeight, ErrorList, ColumnCount };
enum Cell : char { U = ' ', On = '1', Off = '0' };

struct Row
{
    QStringList controls;
    char cells[ColumnCount + 1]; // one character per column
};

const QStringList groupA{menu::Command1.name(), menu::Command2.name(), menu::Command3.name(),
                         menu::Command4.name(), menu::Command5.name(), menu::Command6.name(),
                         menu::Command12.name()};
const QStringList groupD{menu::Command9.name(), menu::Command10.name(), menu::Command11.name(),
                         menu::Command13.name()};

// The state table; columns Idle, Overview, Node/floor, Sheet, Unit-weight errors, Error list.
const Row rows[] = {
    {{menu::mnu_file.name()}, "10  00"},
    {{menu::mnu_HENSYUU.name()}, "01  01"},
    {{menu::mnu_GAIYOU.name()}, "11  01"},
    {{menu::mnu_HIROI.name()}, "11  01"},
    {{menu::mnu_MASTER.name()}, "10  01"},
    {{menu::mnu_KEISAN.name()}, "10  00"},
    {{menu::mnu_INSATU.name()}, "10  00"},
    {{menu::mnu_Option.name()}, "10  00"},
    {{menu::mnu_WINDOW.name()}, "11  01"},
    {{menu::mnu_G1.name()}, "1     "},
    {{menu::mnu_G2.name()}, "1     "},
    {{menu::mnu_G3.name()}, "1     "},
    {{menu::mnu_KKIJYUN.name()}, "1     "},
    {{menu::mnu_MST_SANSYOU.name()}, "0    0"},
    {groupA, "111101"},
    {{menu::Command7.name()}, "000100"},
    {{menu::Command8.name()}, "100111"},
    {groupD, "100000"},
};

void applyColumn(MdiMenuState &state, Column column)
{
    for (const Row &row : rows) {
        const char cell = row.cells[column];
        if (cell == U) {
            continue;
        }
        for (const QString &control : row.controls) {
            state.enabled[control] = cell == On;
        }
    }
}

// The guided entry of a new project: only the screen's own items are on.
void applyGuided(MdiMenuState &state, WindowId screen)
{
    SetAllMdiMenus(state, false);
    const QStringList items{menu::mnu_G1.name(), menu::mnu_G2.name(), menu::mnu_G3.name()};
    const QStringList buttons{menu::Command1.name(), menu::Command2.name(),
                              menu::Command3.name()};
    const int own = screen == WindowId::Frm_G1 ? 0 : screen == WindowId::Frm_G2 ? 1 : 2;
    for (int i = 0; i < 3; ++i) {
        state.enabled[items[i]] = i == own;
        state.enabled[buttons[i]] = i == own;
    }
    state.enabled[menu::mnu_HENSYUU.name()] = true;
    state.enabled[menu::mnu_GAIYOU.name()] = true;
    state.enabled[menu::mnu_KKIJYUN.name()] = false;
    for (const QString &b : groupA) {
        if (!buttons.contains(b)) {
            state.enabled[b] = false;
        }
    }
    state.enabled[menu::Command7.name()] = false;
    state.enabled[menu::Command8.name()] = false;
}

bool isOneOf(WindowId window, std::initializer_list<WindowId> windows)
{
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

} // namespace

const QStringList &mdiTopMenus()
{
    static const QStringList menus{
        menu::mnu_file.name(),   menu::mnu_HENSYUU.name(), menu::mnu_GAIYOU.name(),
        menu::mnu_HIROI.name(),  menu::mnu_MASTER.name(),  menu::mnu_KEISAN.name(),
        menu::mnu_INSATU.name(), menu::mnu_Option.name(),  menu::mnu_WINDOW.name()};
    return menus;
}

const QStringList &mdiButtons()
{
    static const QStringList buttons = [] {
        QStringList b;
        for (int i = 1; i <= 13; ++i) {
            b << QStringLiteral("Command%1").arg(i);
        }
        return b;
    }();
    return buttons;
}

void SetAllMdiMenus(MdiMenuState &state, bool enabled)
{
    for (const QString &m : mdiTopMenus()) {
        state.enabled[m] = enabled;
    }
    for (const QString &b : mdiButtons()) {
        state.enabled[b] = enabled;
    }
}

void SetMdiMenuState(MdiMenuState &state, const MdiMenuContext &context, WindowId window, WindowEvent event)
{
    WindowId name = window;
    bool closing = event == WindowEvent::Closed;
    if (context.NewFileFlag == 1 && !closing) {
        if (isOneOf(name, {WindowId::Frm_G1, WindowId::Frm_G2, WindowId::Frm_G3})) {
            applyGuided(state, name);
        } else {
            SetAllMdiMenus(state, false);
        }
        return;
    }

    int count = 0;
    WindowId last = WindowId::None;
    for (const WindowId w : context.loadedWindows) {
        if (common::reportingWindows().contains(w)) {
            ++count;
            last = w;
        }
    }

    // Closing a free-floating tool window gives the active child its state back.
    if (closing &&
        isOneOf(name, {WindowId::Frm_部材参照, WindowId::Frm_部材編集, WindowId::Frm_ErrorTan,
                       WindowId::Frm_ErrorList}) &&
        context.activeChild != WindowId::None) {
        name = context.activeChild;
        closing = false;
    }

    if (!closing) {
        if (isOneOf(name, {WindowId::Frm_G1, WindowId::Frm_G2, WindowId::Frm_G3})) {
            applyColumn(state, Overview);
        } else if (name == WindowId::Frm_節階基準) {
            applyColumn(state, NodeFloor);
            state.childMenus[name] = true;
        } else if (isOneOf(name, {WindowId::Frm_C1B, WindowId::Frm_D1B, WindowId::Frm_部材参照})) {
            applyColumn(state, Sheet);
            if (name != WindowId::Frm_部材参照) {
                state.childMenus[name] = true;
            }
        } else if (isOneOf(name, {WindowId::Frm_KEISAN, WindowId::Frm_隅肉, WindowId::Frm_印刷設定,
                                  WindowId::Frm_Dokkingu})) {
            SetAllMdiMenus(state, false);
        } else if (name == WindowId::Frm_ErrorTan) {
            if (count == 1) {
                applyColumn(state, UnitWeight);
            }
        } else if (name == WindowId::Frm_ErrorList) {
            if (count == 1) {
                applyColumn(state, ErrorList);
            }
        } else if (name == WindowId::Frm_部材編集) {
            SetAllMdiMenus(state, false);
            if (isOneOf(context.activeChild,
                        {WindowId::Frm_節階基準, WindowId::Frm_C1B, WindowId::Frm_D1B})) {
                state.childMenus[context.activeChild] = false;
            }
        }
    }

    if (count == 0 || (count == 1 && closing && name == last)) {
        applyColumn(state, Idle);
    }
}

} // namespace qmz3::shell
