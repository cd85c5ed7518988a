#include "common/MenuIds.h"
#include "shell/MenuRules.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace menu = qmz3::menu;
using namespace qmz3::shell;

namespace {

// The expected state of every control after a call, as the letters 1 (on), 0 (off) and - (not
// changed from the all-enabled start), in this order: the nine top menus, the five items, buttons
// 1..13.
QString snapshot(const MdiMenuState &s, const MdiMenuState &start)
{
    QStringList controls = mdiTopMenus();
    controls << menu::mnu_G1.name() << menu::mnu_G2.name() << menu::mnu_G3.name()
             << menu::mnu_KKIJYUN.name() << menu::mnu_MST_SANSYOU.name();
    controls += mdiButtons();
    QString out;
    for (const QString &c : controls) {
        if (!s.enabled.contains(c) && !start.enabled.contains(c)) {
            out += u'-';
        } else {
            out += s.isEnabled(c) ? u'1' : u'0';
        }
        if (c == menu::mnu_WINDOW.name() || c == menu::mnu_MST_SANSYOU.name()) {
            out += u' ';
        }
    }
    return out;
}

TEST(MenuRules, StateTableByWindow)
{
    struct Case
    {
        const char *name;
        std::uint8_t newFile;
        QStringList loaded;
        QString activeChild;
        QString window;
        int mode;
        const char *expected; // top menus, items, buttons 1..13
        int childMenus;       // -1 untouched, else expected own-menu state of the window
    } cases[] = {
        {"MDI load on an existing project: idle",
         0,
         {QStringLiteral("MDIFrm_STMENU")},
         {},
         QStringLiteral("MDIFrm_STMENU"),
         0,
         "101111111 11110 1111110111111",
         -1},
        {"MDI load on a new project: all off",
         1,
         {},
         {},
         QStringLiteral("MDIFrm_STMENU"),
         0,
         "000000000 ----- 0000000000000",
         -1},
        {"guided 概要１",
         1,
         {QStringLiteral("Frm_G1")},
         {},
         QStringLiteral("Frm_G1"),
         0,
         "011000000 1000- 1000000000000",
         -1},
        {"guided 概要２",
         1,
         {QStringLiteral("Frm_G2")},
         {},
         QStringLiteral("Frm_G2"),
         0,
         "011000000 0100- 0100000000000",
         -1},
        {"overview",
         0,
         {QStringLiteral("Frm_G2")},
         {},
         QStringLiteral("Frm_G2"),
         0,
         "011100001 ----- 1111110000010",
         -1},
        {"sheet",
         0,
         {QStringLiteral("Frm_C1B")},
         {},
         QStringLiteral("Frm_C1B"),
         0,
         "--------- ----- 1111111100010",
         1},
        {"node/floor",
         0,
         {QStringLiteral("Frm_節階基準")},
         {},
         QStringLiteral("Frm_節階基準"),
         0,
         "--------- ----- 1111110000010",
         1},
        {"error list alone",
         0,
         {QStringLiteral("Frm_ErrorList")},
         {},
         QStringLiteral("Frm_ErrorList"),
         0,
         "011110001 ----0 1111110100010",
         -1},
        {"error list beside a sheet changes nothing",
         0,
         {QStringLiteral("Frm_C1B"), QStringLiteral("Frm_ErrorList")},
         QStringLiteral("Frm_C1B"),
         QStringLiteral("Frm_ErrorList"),
         0,
         "--------- ----- -------------",
         -1},
        {"unit-weight errors alone",
         0,
         {QStringLiteral("Frm_ErrorTan")},
         {},
         QStringLiteral("Frm_ErrorTan"),
         0,
         "000000000 ----- 0000000100000",
         -1},
        {"calculation settings: all off",
         0,
         {QStringLiteral("Frm_KEISAN")},
         {},
         QStringLiteral("Frm_KEISAN"),
         0,
         "000000000 ----- 0000000000000",
         -1},
        {"closing the only overview: idle",
         0,
         {QStringLiteral("Frm_G1")},
         {},
         QStringLiteral("Frm_G1"),
         1,
         "101111111 11110 1111110111111",
         -1},
        {"closing an overview beside a sheet changes nothing",
         0,
         {QStringLiteral("Frm_G1"), QStringLiteral("Frm_C1B")},
         QStringLiteral("Frm_C1B"),
         QStringLiteral("Frm_G1"),
         1,
         "--------- ----- -------------",
         -1},
        {"closing the member reference returns the sheet's state",
         0,
         {QStringLiteral("Frm_C1B"), QStringLiteral("Frm_部材参照")},
         QStringLiteral("Frm_C1B"),
         QStringLiteral("Frm_部材参照"),
         1,
         "--------- ----- 1111111100010",
         1},
        {"member editor over a sheet: all off and the sheet's menus too",
         0,
         {QStringLiteral("Frm_C1B"), QStringLiteral("Frm_部材編集")},
         QStringLiteral("Frm_C1B"),
         QStringLiteral("Frm_部材編集"),
         0,
         "000000000 ----- 0000000000000",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MdiMenuState start;
        MdiMenuState state;
        MdiMenuContext context{c.newFile, c.loaded, c.activeChild};
        SetMdiMenuState(state, context, c.window, c.mode);
        EXPECT_EQ(snapshot(state, start), QString::fromLatin1(c.expected));
        const QString child = c.activeChild.isEmpty() ? c.window : c.activeChild;
        if (c.childMenus >= 0) {
            ASSERT_TRUE(state.childMenus.contains(child));
            EXPECT_EQ(state.childMenus.value(child), c.childMenus == 1);
        }
    }
}

TEST(MenuRules, SetAllLeavesItemsAlone)
{
    MdiMenuState state;
    state.enabled[menu::mnu_G1.name()] = false;
    SetAllMdiMenus(state, 0);
    EXPECT_FALSE(state.isEnabled(menu::mnu_KEISAN.name()));
    EXPECT_FALSE(state.isEnabled(menu::Command13.name()));
    SetAllMdiMenus(state, 2); // does nothing
    EXPECT_FALSE(state.isEnabled(menu::mnu_file.name()));
    SetAllMdiMenus(state, 1);
    EXPECT_TRUE(state.isEnabled(menu::mnu_file.name()));
    EXPECT_FALSE(state.isEnabled(menu::mnu_G1.name()));
}

} // namespace
