#include "common/WindowId.h"

#include <gtest/gtest.h>

using namespace qmz3::common;

// The menu rules know a window by the object name it is given: each name leads back to its window,
// and a name the rules do not know is another window, not none.
TEST(WindowId, NamesLeadBackToTheirWindows)
{
    for (const WindowId id : reportingWindows()) {
        const QString name = windowName(id);
        EXPECT_TRUE(name.startsWith(QStringLiteral("Frm_"))) << name.toStdString();
        EXPECT_EQ(windowIdOf(name), id) << name.toStdString();
    }
    EXPECT_EQ(windowIdOf(windowName(WindowId::MDIFrm_STMENU)), WindowId::MDIFrm_STMENU);
    EXPECT_EQ(windowIdOf(QStringLiteral("Frm_Dokkingu_G2")), WindowId::Other);
    EXPECT_EQ(windowIdOf(QString()), WindowId::None);
    EXPECT_TRUE(windowName(WindowId::Other).isEmpty());
}
