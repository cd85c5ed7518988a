#include "common/ui/DialogButtons.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace qmz3::common {
namespace {

// Return and Enter press the focused button, not the default one, in a tool window and in a dialog
// alike; with the focus elsewhere they press the default button. Escape closes a tool window and
// rejects a dialog.
TEST(DialogKeys, ReturnPressesTheFocusedButtonAndElseTheDefault)
{
    for (const bool dialog : {false, true}) {
        SCOPED_TRACE(dialog ? "a dialog" : "a tool window");
        std::unique_ptr<QWidget> window = dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        auto *box = new QLineEdit;
        auto *run = dialogButton(u"実行"_s, u"Run"_s, window.get());
        auto *other = dialogButton(u"閉じる"_s, u"Close"_s, window.get());
        // As the windows' own buttons are: none stands in for the focused one.
        run->setAutoDefault(false);
        other->setAutoDefault(false);
        layout->addWidget(box);
        layout->addLayout(buttonRow({run, other}));
        dialogKeys(window.get(), run);
        QStringList pressed;
        QObject::connect(run, &QPushButton::clicked, [&] { pressed << u"Run"_s; });
        QObject::connect(other, &QPushButton::clicked, [&] { pressed << u"Close"_s; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

        const struct
        {
            QWidget *focus;
            Qt::Key key;
            const char *pressed;
        } cases[] = {
            {other, Qt::Key_Return, "Close"}, {other, Qt::Key_Enter, "Close"}, {run, Qt::Key_Return, "Run"},
            {box, Qt::Key_Return, "Run"},     {box, Qt::Key_Enter, "Run"},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.focus->metaObject()->className() + (u" "_s + c.focus->objectName()).toStdString());
            pressed.clear();
            c.focus->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), c.focus);
            QTest::keyClick(c.focus, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(pressed, QStringList{QString::fromLatin1(c.pressed)});
            EXPECT_TRUE(window->isVisible());
        }
        pressed.clear();
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible());
        EXPECT_TRUE(pressed.isEmpty());
        if (dialog) {
            EXPECT_EQ(static_cast<QDialog *>(window.get())->result(), QDialog::Rejected);
        }
    }
}

} // namespace
} // namespace qmz3::common
