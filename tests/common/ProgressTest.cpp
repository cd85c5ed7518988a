#include "common/Progress.h"

#include <gtest/gtest.h>

using namespace qmz3::common;

// Headless runs must see the same unload rule as the window.
TEST(SilentProgress, UnloadCountsAsCancelOnlyWhileCancelShown)
{
    struct Case
    {
        const char *name;
        std::uint8_t comType;
        std::uint8_t after;
    } cases[] = {{"cancelShown", 0, 1}, {"cancelHidden", 1, 0}};
    for (const Case &c : cases) {
        SilentProgress p;
        p.show();
        p.M_Start(QStringLiteral("計算"), {}, 0, c.comType);
        EXPECT_EQ(p.gaugeMaximum(), 1) << c.name;
        p.unload();
        EXPECT_EQ(p.CancelFlag, c.after) << c.name;
        EXPECT_FALSE(p.visible) << c.name;
        EXPECT_TRUE(p.cancelVisible) << c.name << ": a fresh load shows 中止";
    }
}
