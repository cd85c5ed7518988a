#include "shell/MenuRules.h"

namespace qmz3::shell {

namespace {

enum Column { Idle, Overview, NodeFloor, Sheet, UnitWeight, ErrorList, ColumnCount };
enum Cell : char { U = ' ', On = '1', Off = '0' };

struct Row
{
    QStringList controls;
    char cells[ColumnCount + 1]; // one character per column
};

const QStringList groupA{QStringLiteral("Command1"), QStringLiteral("Command2"), QStringLiteral("Command3"),
                         QStringLiteral("Command4"), QStringLiteral("Command5"), QStringLiteral("Command6"),
                         QStringLiteral("Command12")};
const QStringList groupD{QStringLiteral("Command9"), QStringLiteral("Command10"), QStringLiteral("Command11"),
                         QStringLiteral("Command13")};

// The state table; columns Idle, Overview, Node/floor, Sheet, Unit-weight errors, Error list.
const Row rows[] = {
    {{QStringLiteral("mnu_file")}, "10  00"},
    {{QStringLiteral("mnu_HENSYUU")}, "01  01"},
    {{QStringLiteral("mnu_GAIYOU")}, "11  01"},
    {{QStringLiteral("mnu_HIROI")}, "11  01"},
    {{QStringLiteral("mnu_MASTER")}, "10  01"},
    {{QStringLiteral("mnu_KEISAN")}, "10  00"},
    {{QStringLiteral("mnu_INSATU")}, "10  00"},
    {{QStringLiteral("mnu_Option")}, "10  00"},
    {{QStringLiteral("mnu_WINDOW")}, "11  01"},
    {{QStringLiteral("mnu_G1")}, "1     "},
    {{QStringLiteral("mnu_G2")}, "1     "},
    {{QStringLiteral("mnu_G3")}, "1     "},
    {{QStringLiteral("mnu_KKIJYUN")}, "1     "},
    {{QStringLiteral("mnu_MST_SANSYOU")}, "0    0"},
    {groupA, "111101"},
    {{QStringLiteral("Command7")}, "000100"},
    {{QStringLiteral("Command8")}, "100111"},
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
    const QStringList items{QStringLiteral("mnu_G1"), QStringLiteral("mnu_G2"), QStringLiteral("mnu_G3")};
    const QStringList buttons{QStringLiteral("Command1"), QStringLiteral("Command2"),
                              QStringLiteral("Command3")};
    const int own = screen == QStringLiteral("Frm_G1") ? 0 : screen == QStringLiteral("Frm_G2") ? 1 : 2;
    for (int i = 0; i < 3; ++i) {
        state.enabled[items[i]] = i == own;
        state.enabled[buttons[i]] = i == own;
    }
    state.enabled[QStringLiteral("mnu_HENSYUU")] = true;
    state.enabled[QStringLiteral("mnu_GAIYOU")] = true;
    state.enabled[QStringLiteral("mnu_KKIJYUN")] = false;
    for (const QString &b : groupA) {
        if (!buttons.contains(b)) {
            state.enabled[b] = false;
        }
    }
    state.enabled[QStringLiteral("Command7")] = false;
    state.enabled[QStringLiteral("Command8")] = false;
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
        QStringLiteral("mnu_file"),   QStringLiteral("mnu_HENSYUU"), QStringLiteral("mnu_GAIYOU"),
        QStringLiteral("mnu_HIROI"),  QStringLiteral("mnu_MASTER"),  QStringLiteral("mnu_KEISAN"),
        QStringLiteral("mnu_INSATU"), QStringLiteral("mnu_Option"),  QStringLiteral("mnu_WINDOW")};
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
