/*
 * Checks that ToolFormTopMost(1) takes the stay-on-top flag off shown tool windows only, and that
 * ToolFormTopMost(0) puts it back on every tool window, minimised ones included.
 */
#include "common/ui/ToolFormTopMost.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace qmz3;

namespace {

TEST(ToolFormTopMost, LowersShownToolWindowsAndRaisesAllAgain)
{
    // Each window gets the stay-on-top flag and is shown before any call, so a flag found cleared
    // afterwards was cleared by ToolFormTopMost.
    auto make = [](const char *name) {
        auto w = std::make_unique<QWidget>();
        w->setObjectName(QString::fromUtf8(name));
        w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        w->show();
        return w;
    };
    const auto errors = make("Frm_ErrorList");
    const auto reference = make("Frm_部材参照");
    const auto other = make("Frm_Other");
    const auto minimised = make("FRM_ERRORTAN"); // names compare upper-cased
    minimised->showMinimized();
    const auto onTop = [](const std::unique_ptr<QWidget> &w) {
        return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };

    common::ToolFormTopMost(1);
    EXPECT_FALSE(onTop(errors));
    EXPECT_FALSE(onTop(reference));
    EXPECT_TRUE(onTop(minimised)) << "a minimised tool window is left alone";
    EXPECT_TRUE(onTop(other)) << "not a tool window";

    // Clearing the flag by hand shows that the call with 0 sets it again even on a window the call
    // with 1 passed over.
    minimised->setWindowFlag(Qt::WindowStaysOnTopHint, false);
    common::ToolFormTopMost(0);
    EXPECT_TRUE(onTop(errors));
    EXPECT_TRUE(onTop(reference));
    EXPECT_TRUE(onTop(minimised));
}

} // namespace
