#include "common/MenuIds.h"
#include "shell/MenuRules.h"

#include "support/QtPrint.h"

#include <gtest/gtest.h>

namespace menu = qmz3::menu;
using namespace qmz3::shell;
using W = qmz3::common::WindowId;
using Event = qmz3::common::WindowEvent;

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
        QList<W> loaded;
        W activeChild;
        W window;
        Event event;
        const char *expected; // top menus, items, buttons 1..13
        int childMenus;       // -1 untouched, else expected own-menu state of the window
    } cases[] = {
        {"MDI load on an existing project: idle",
         0,
         {W::MDIFrm_STMENU},
         {},
         W::MDIFrm_STMENU,
         Event::Activated,
         "101111111 11110 1111110111111",
         -1},
        {"MDI load on a new project: all off",
         1,
         {},
         {},
         W::MDIFrm_STMENU,
         Event::Activated,
         "000000000 ----- 0000000000000",
         -1},
        {"guided 概要１",
         1,
         {W::Frm_G1},
         {},
         W::Frm_G1,
         Event::Activated,
         "011000000 1000- 1000000000000",
         -1},
        {"guided 概要２",
         1,
         {W::Frm_G2},
         {},
         W::Frm_G2,
         Event::Activated,
         "011000000 0100- 0100000000000",
         -1},
        {"overview",
         0,
         {W::Frm_G2},
         {},
         W::Frm_G2,
         Event::Activated,
         "011100001 ----- 1111110000010",
         -1},
        {"sheet",
         0,
         {W::Frm_C1B},
         {},
         W::Frm_C1B,
         Event::Activated,
         "--------- ----- 1111111100010",
         1},
        {"node/floor",
         0,
         {W::Frm_節階基準},
         {},
         W::Frm_節階基準,
         Event::Activated,
         "--------- ----- 1111110000010",
         1},
        {"error list alone",
         0,
         {W::Frm_ErrorList},
         {},
         W::Frm_ErrorList,
         Event::Activated,
         "011110001 ----0 1111110100010",
         -1},
        {"error list beside a sheet changes nothing",
         0,
         {W::Frm_C1B, W::Frm_ErrorList},
         W::Frm_C1B,
         W::Frm_ErrorList,
         Event::Activated,
         "--------- ----- -------------",
         -1},
        {"unit-weight errors alone",
         0,
         {W::Frm_ErrorTan},
         {},
         W::Frm_ErrorTan,
         Event::Activated,
         "000000000 ----- 0000000100000",
         -1},
        {"calculation settings: all off",
         0,
         {W::Frm_KEISAN},
         {},
         W::Frm_KEISAN,
         Event::Activated,
         "000000000 ----- 0000000000000",
         -1},
        {"closing the only overview: idle",
         0,
         {W::Frm_G1},
         {},
         W::Frm_G1,
         Event::Closed,
         "101111111 11110 1111110111111",
         -1},
        {"closing an overview beside a sheet changes nothing",
         0,
         {W::Frm_G1, W::Frm_C1B},
         W::Frm_C1B,
         W::Frm_G1,
         Event::Closed,
         "--------- ----- -------------",
         -1},
        {"closing the member reference returns the sheet's state",
         0,
         {W::Frm_C1B, W::Frm_部材参照},
         W::Frm_C1B,
         W::Frm_部材参照,
         Event::Closed,
         "--------- ----- 1111111100010",
         1},
        {"member editor over a sheet: all off and the sheet's menus too",
         0,
         {W::Frm_C1B, W::Frm_部材編集},
         W::Frm_C1B,
         W::Frm_部材編集,
         Event::Activated,
         "000000000 ----- 0000000000000",
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        MdiMenuState start;
        MdiMenuState state;
        MdiMenuContext context{c.newFile, c.loaded, c.activeChild};
        SetMdiMenuState(state, context, c.window, c.event);
        EXPECT_EQ(snapshot(state, start), QString::fromLatin1(c.expected));
        const W child = c.activeChild == W::None ? c.window : c.activeChild;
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
    SetAllMdiMenus(state, false);
    EXPECT_FALSE(state.isEnabled(menu::mnu_KEISAN.name()));
    EXPECT_FALSE(state.isEnabled(menu::Command13.name()));
    SetAllMdiMenus(state, true);
    EXPECT_TRUE(state.isEnabled(menu::mnu_file.name()));
    EXPECT_FALSE(state.isEnabled(menu::mnu_G1.name()));
}

} // namespace
