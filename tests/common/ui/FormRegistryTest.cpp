#include "common/ui/FormRegistry.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <gtest/gtest.h>

using qmz3::common::Form_IsLoaded;

TEST(FormRegistry, LoadedWindowsByExactName)
{
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("Frm_C1B_2")));
    auto *viewer = new QWidget;
    viewer->setObjectName(QStringLiteral("Frm_C1B_2"));
    EXPECT_TRUE(Form_IsLoaded(QStringLiteral("Frm_C1B_2"))) << "hidden but loaded";
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("frm_c1b_2"))) << "names compare case-sensitively";
    delete viewer;
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("Frm_C1B_2"))) << "unloaded";

    QMdiArea area;
    auto *child = new QWidget;
    child->setObjectName(QStringLiteral("Frm_G1"));
    QMdiSubWindow *sub = area.addSubWindow(child);
    EXPECT_TRUE(Form_IsLoaded(QStringLiteral("Frm_G1")));
    // A plain control of that name inside a window is not a window.
    auto *label = new QWidget(child);
    label->setObjectName(QStringLiteral("lblKey"));
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("lblKey")));
    delete sub;
    EXPECT_FALSE(Form_IsLoaded(QStringLiteral("Frm_G1")));
}
