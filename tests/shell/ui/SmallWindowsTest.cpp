#include "shell/ui/Top_Menu.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace qmz3::shell;

namespace {

TEST(Splash, ClosesAfterItsLifetimeHandingOverFirst)
{
    Top_Menu splash(nullptr, 20);
    bool visibleAtHandOver = false;
    QObject::connect(&splash, &Top_Menu::unloaded, [&] { visibleAtHandOver = splash.isVisible(); });
    QSignalSpy unloaded(&splash, &Top_Menu::unloaded);
    splash.show();
    EXPECT_FALSE(unloaded.count());
    ASSERT_TRUE(unloaded.wait(60000)); // generous: the first paint loads the CJK fonts, slow on a busy machine
    EXPECT_TRUE(visibleAtHandOver) << "the launcher comes before the splash goes";
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(unloaded.count(), 1);
}

} // namespace
