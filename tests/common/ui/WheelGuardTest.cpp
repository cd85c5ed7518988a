/*
 * Checks that a WheelGuard installed as an application-wide event filter keeps a combo box without
 * the focus from changing its value on a wheel turn and lets the enclosing scroll area scroll
 * instead, while a focused combo still takes the wheel.
 */
#include "common/ui/WheelGuard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

void turnWheel(QWidget *target)
{
    const QPointF pos(target->width() / 2.0, target->height() / 2.0);
    // A delta of -120 is one notch towards the user, which would move the combo from index 0 to 1
    // if it took the event.
    QWheelEvent wheel(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &wheel);
}

TEST(WheelGuard, AnUnfocusedComboScrollsTheFormInsteadOfChangingItsValue)
{
    qmz3::common::WheelGuard guard;
    qApp->installEventFilter(&guard);

    QScrollArea area;
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    auto *other = new QLineEdit;
    layout->addWidget(other);
    auto *combo = new QComboBox;
    combo->addItems({QString(), QStringLiteral("SS400"), QStringLiteral("SN490B")});
    layout->addWidget(combo);
    // The spacing makes the panel far taller than the 200-pixel area, so the scroll bar has room
    // to rise above 0.
    layout->addSpacing(3000);
    area.setWidget(panel);
    area.resize(300, 200);
    area.show();
    area.activateWindow();
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(combo->hasFocus());

    turnWheel(combo);
    EXPECT_EQ(combo->currentIndex(), 0) << "a box without the focus keeps its value";
    EXPECT_GT(area.verticalScrollBar()->value(), 0) << "the form scrolls instead";

    combo->setFocus();
    area.activateWindow();
    QApplication::processEvents();
    // The focus may not arrive if the window cannot be activated, so the focused case is only
    // checked when it did.
    if (combo->hasFocus()) {
        turnWheel(combo);
        EXPECT_EQ(combo->currentIndex(), 1) << "the focused box takes the wheel as usual";
    }
    // Removing the filter keeps it from acting on later tests in the same application.
    qApp->removeEventFilter(&guard);
}

} // namespace
