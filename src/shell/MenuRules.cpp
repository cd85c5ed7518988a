#include "shell/MenuRules.h"

#include "common/MenuIds.h"

namespace qmz3::shell {

namespace {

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
void applyGuided(MdiMenuState &state, const QString &screen)
{
    SetAllMdiMenus(state, 0);
    const QStringList items{menu::mnu_G1.name(), menu::mnu_G2.name(), menu::mnu_G3.name()};
    const QStringList buttons{menu::Command1.name(), menu::Command2.name(),
                              menu::Command3.name()};
    const int own = screen == QStringLiteral("Frm_G1") ? 0 : screen == QStringLiteral("Frm_G2") ? 1 : 2;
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

bool isOneOf(const QString &name, std::initializer_list<const char16_t *> names)
{
    for (const char16_t *n : names) {
        if (name == QString::fromUtf16(n)) {
            return true;
        }
    }
    return false;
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

const QStringList &reportingWindows()
{
    static const QStringList names{
        QStringLiteral("Frm_G1"),       QStringLiteral("Frm_G2"),       QStringLiteral("Frm_G3"),
        QStringLiteral("Frm_節階基準"), QStringLiteral("Frm_C1B"),      QStringLiteral("Frm_D1B"),
        QStringLiteral("Frm_部材参照"), QStringLiteral("Frm_部材編集"), QStringLiteral("Frm_ErrorList"),
        QStringLiteral("Frm_KEISAN"),   QStringLiteral("Frm_隅肉"),     QStringLiteral("Frm_印刷設定"),
        QStringLiteral("Frm_Dokkingu"), QStringLiteral("Frm_ErrorTan"),
    };
    return names;
}

QString mdiWindowName()
{
    return QStringLiteral("MDIFrm_STMENU");
}

void SetAllMdiMenus(MdiMenuState &state, int flag)
{
    if (flag != 0 && flag != 1) {
        return;
    }
    for (const QString &m : mdiTopMenus()) {
        state.enabled[m] = flag == 1;
    }
    for (const QString &b : mdiButtons()) {
        state.enabled[b] = flag == 1;
    }
}

void SetMdiMenuState(MdiMenuState &state, const MdiMenuContext &context, const QString &windowName, int mode)
{
    QString name = windowName;
    if (context.NewFileFlag == 1 && mode == 0) {
        if (isOneOf(name, {u"Frm_G1", u"Frm_G2", u"Frm_G3"})) {
            applyGuided(state, name);
        } else {
            SetAllMdiMenus(state, 0);
        }
        return;
    }

    int count = 0;
    QString last;
    for (const QString &w : context.loadedWindows) {
        if (reportingWindows().contains(w)) {
            ++count;
            last = w;
        }
    }

    // Closing a free-floating tool window gives the active child its state back.
    if (mode == 1 && isOneOf(name, {u"Frm_部材参照", u"Frm_部材編集", u"Frm_ErrorTan", u"Frm_ErrorList"}) &&
        !context.activeChild.isEmpty()) {
        name = context.activeChild;
        mode = 0;
    }

    if (mode == 0) {
        if (isOneOf(name, {u"Frm_G1", u"Frm_G2", u"Frm_G3"})) {
            applyColumn(state, Overview);
        } else if (name == QStringLiteral("Frm_節階基準")) {
            applyColumn(state, NodeFloor);
            state.childMenus[name] = true;
        } else if (isOneOf(name, {u"Frm_C1B", u"Frm_D1B", u"Frm_部材参照"})) {
            applyColumn(state, Sheet);
            if (name != QStringLiteral("Frm_部材参照")) {
                state.childMenus[name] = true;
            }
        } else if (isOneOf(name, {u"Frm_KEISAN", u"Frm_隅肉", u"Frm_印刷設定", u"Frm_Dokkingu"})) {
            SetAllMdiMenus(state, 0);
        } else if (name == QStringLiteral("Frm_ErrorTan")) {
            if (count == 1) {
                applyColumn(state, UnitWeight);
            }
        } else if (name == QStringLiteral("Frm_ErrorList")) {
            if (count == 1) {
                applyColumn(state, ErrorList);
            }
        } else if (name == QStringLiteral("Frm_部材編集")) {
            SetAllMdiMenus(state, 0);
            if (isOneOf(context.activeChild, {u"Frm_節階基準", u"Frm_C1B", u"Frm_D1B"})) {
                state.childMenus[context.activeChild] = false;
            }
        }
    }

    if (count == 0 || (count == 1 && mode == 1 && name == last)) {
        applyColumn(state, Idle);
    }
}

} // namespace qmz3::shell
