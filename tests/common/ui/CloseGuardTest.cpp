#include "common/ui/CloseGuard.h"
#include "common/ui/ModalDialog.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qmz3;
using Answer = common::Dialogs::Answer;

namespace {

// A window that asks at its close, as the program's windows do: はい keeps the edit, いいえ drops it,
// キャンセル keeps the window open. Deleted once closed.
class AskingWindow : public QWidget
{
public:
    AskingWindow()
    {
        setAttribute(Qt::WA_DeleteOnClose);
        auto *button = new QPushButton(QStringLiteral("閉じる"), this);
        connect(button, &QPushButton::clicked, this, &QWidget::close);
    }
    QString edit = QStringLiteral("edited");
    QString *saved = nullptr;
    int asked = 0;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        ++asked;
        const Answer a = common::dialogs().yesNoCancel(QStringLiteral("すべて保存しますか"));
        if (a == Answer::Cancel) {
            event->ignore();
            return;
        }
        if (a == Answer::Yes && saved) {
            *saved = edit;
        }
        event->accept();
    }
};

// While a window's close question is open, a close of the window manager does not reach it; the
// answer is carried out as given, whether the close began by the program or by the window manager.
TEST(CloseGuard, NoCloseReachesAWindowWhileItsCloseQuestionIsOpen)
{
    const struct
    {
        const char *what;
        bool fromWindowManager;
        Answer answer;
        bool closed;
        QString saved;
    } cases[] = {
        {"its button, cancel", false, Answer::Cancel, false, {}},
        {"its button, yes", false, Answer::Yes, true, QStringLiteral("edited")},
        {"its button, no", false, Answer::No, true, {}},
        {"the title bar, cancel", true, Answer::Cancel, false, {}},
        {"the title bar, yes", true, Answer::Yes, true, QStringLiteral("edited")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedDialogs dialogs{c.answer};
        QString saved;
        QPointer<AskingWindow> window = new AskingWindow;
        window->saved = &saved;
        window->show();
        dialogs.onMessage([&](const test::ScriptedDialogs::Message &) {
            EXPECT_TRUE(common::CloseGuard::isDecidingClose(window));
            EXPECT_FALSE(test::closeFromWindowManager(window));
            // A second close from the program (a second 閉じる) changes nothing either.
            window->close();
            EXPECT_TRUE(window->isVisible());
        });
        if (c.fromWindowManager) {
            EXPECT_EQ(test::closeFromWindowManager(window), c.closed);
        } else {
            EXPECT_EQ(window->close(), c.closed);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.isNull(), c.closed);
        EXPECT_EQ(saved, c.saved);
        if (window) {
            EXPECT_EQ(window->asked, 1) << "asked once";
            EXPECT_TRUE(window->isVisible());
            EXPECT_FALSE(common::CloseGuard::isDecidingClose(window));
            dialogs.onMessage({});
            dialogs.script({Answer::No});
            EXPECT_TRUE(test::closeFromWindowManager(window)) << "closes normally once the question is over";
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(window.isNull());
        }
    }
}

// A window asked to go while a modal loop runs for it (a dialog opened from its menu) is deleted
// only once that loop has returned: its menus and slots are still on the stack under the loop. One
// deleted outright takes the dialog with it.
TEST(CloseGuard, AWindowIsNotDeletedUnderALoopThatRunsForIt)
{
    QPointer<QWidget> owner = new QWidget;
    owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->show();
    common::ModalDialog<QDialog> dialog(owner.data());
    bool ownerThereAtTheEnd = false;
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(common::ModalLoop::runningFor(owner), 1);
        owner->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ownerThereAtTheEnd = !owner.isNull();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible()) << "the dialog runs on, answerable";
        dialog->accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(ownerThereAtTheEnd);
    EXPECT_FALSE(owner.isNull()) << "not before the loop's caller has returned";
    EXPECT_EQ(common::ModalLoop::runningFor(owner), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owner.isNull()) << "then deleted as asked";

    QPointer<QWidget> deleted = new QWidget;
    deleted->show();
    common::ModalDialog<QDialog> taken(deleted.data());
    QTimer::singleShot(0, [&] { delete deleted.data(); });
    EXPECT_EQ(taken.exec(), QDialog::Rejected);
    EXPECT_FALSE(taken);
}

} // namespace
