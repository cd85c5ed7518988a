#include "common/ui/ModalDialog.h"
#include "common/Dialogs.h"
#include "common/ui/QtDialogs.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qmz3;
using Answer = common::Dialogs::Answer;
using Buttons = common::Dialogs::Buttons;
using Icon = common::Dialogs::Icon;

namespace {

// An owner window shown and active; deleted when it closes, as the program's windows are.
QPointer<QWidget> activeOwner()
{
    auto *owner = new QWidget;
    owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->show();
    QApplication::setActiveWindow(owner);
    QApplication::processEvents();
    return owner;
}

// Once the next modal window shows, its owner is deleted under it, from the event loop the modal
// window runs. (A close would only hide the owner: it waits for the loop, see CloseGuardTest.) The
// modal window's parent is noted.
void deleteOwnerOfNextModal(QWidget **parentSeen, int triesLeft = 500)
{
    QTimer::singleShot(10, [parentSeen, triesLeft] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal) {
            if (triesLeft > 0) {
                deleteOwnerOfNextModal(parentSeen, triesLeft - 1);
            }
            return;
        }
        *parentSeen = modal->parentWidget();
        if (*parentSeen) {
            delete *parentSeen;
        } else {
            modal->close();
        }
    });
}

// A dialog that ran to its end is read after its run and let go with its holder; one whose owner
// was deleted while it ran went with the owner, and its holder finds it gone.
TEST(ModalDialog, ADialogWhoseOwnerIsDeletedUnderItGoesWithTheOwner)
{
    QPointer<QWidget> owner = activeOwner();
    QPointer<QDialog> kept;
    {
        common::ModalDialog<QDialog> dialog(owner.data());
        kept = dialog.get();
        QTimer::singleShot(0, [&dialog] { dialog->accept(); });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_TRUE(dialog);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_TRUE(kept.isNull()) << "let go with its holder";
    ASSERT_FALSE(owner.isNull());

    QWidget *parentSeen = nullptr;
    const QWidget *ownerWas = owner.data();
    common::ModalDialog<QDialog> dialog(owner.data());
    deleteOwnerOfNextModal(&parentSeen);
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(parentSeen, ownerWas);
    EXPECT_TRUE(owner.isNull());
    EXPECT_FALSE(dialog);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The program's message boxes and file dialogs belong to the active window. Deleted while one of
// them is open, that window takes it along: the question is answered as cautiously as a box closed
// without a button, and no file is chosen.
TEST(ModalDialog, AnOwnerDeletedUnderItsBoxOrFileDialogTakesItAlong)
{
    common::QtDialogs dialogs;
    const auto answer = [&dialogs](Buttons buttons) {
        return [&dialogs, buttons] {
            return QString::number(int(dialogs.message(QStringLiteral("保存しますか？"), QString(),
                                                       Icon::Question, buttons, Answer::Yes)));
        };
    };
    const struct
    {
        const char *what;
        std::function<QString()> ask;
        QString expected;
    } cases[] = {
        {"yes, no or cancel", answer(Buttons::YesNoCancel), QString::number(int(Answer::Cancel))},
        {"yes or no", answer(Buttons::YesNo), QString::number(int(Answer::No))},
        {"a file to open",
         [&dialogs] {
             return dialogs.openFile({QStringLiteral("開く"), QDir::tempPath(), {}, {}});
         },
         QString()},
        {"a folder",
         [&dialogs] {
             return dialogs.chooseFolder({QStringLiteral("フォルダ"), QDir::tempPath(), {}, {}});
         },
         QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<QWidget> owner = activeOwner();
        const QWidget *ownerWas = owner.data();
        QWidget *parentSeen = nullptr;
        deleteOwnerOfNextModal(&parentSeen);
        EXPECT_EQ(c.ask(), c.expected);
        EXPECT_EQ(parentSeen, ownerWas) << "it opened over the owner";
        EXPECT_TRUE(owner.isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A modal dialog opened from a window that stays on top (a tool window, the other-project viewer)
// stands above it, though it belongs to another window: it stays on top as well and is owned by the
// window it was opened from. Opened from an ordinary window it stays with its parent; so does a
// dialog whose parent stays on top itself (a question over the progress window), and one modal over
// its parent alone, which blocks the windows its parent leads.
TEST(ModalDialog, ADialogOpenedFromAWindowThatStaysOnTopStandsAboveIt)
{
    const struct
    {
        const char *what;
        bool openerOnTop, parentOnTop;
        Qt::WindowModality modality;
        bool aboveOpener;
    } cases[] = {
        {"opened from a window on top", true, false, Qt::NonModal, true},
        {"opened from an ordinary window", false, false, Qt::NonModal, false},
        {"its parent on top itself", true, true, Qt::NonModal, false},
        {"modal over its parent alone", true, false, Qt::WindowModal, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<QWidget> owner = activeOwner();
        if (c.parentOnTop) {
            owner->setWindowFlag(Qt::WindowStaysOnTopHint);
            owner->show();
        }
        const auto opener = std::make_unique<QWidget>(
            nullptr, c.openerOnTop ? Qt::Window | Qt::WindowStaysOnTopHint : Qt::Window);
        opener->show();
        QApplication::setActiveWindow(opener.get());
        common::ModalDialog<QDialog> dialog(owner.data());
        dialog->setWindowModality(c.modality);
        const QWindow *ownedBy = nullptr;
        bool onTop = false;
        QTimer::singleShot(0, [&] {
            ownedBy = dialog->windowHandle()->transientParent();
            onTop = dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            dialog->accept();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        EXPECT_EQ(ownedBy, c.aboveOpener ? opener->windowHandle() : owner->windowHandle());
        EXPECT_EQ(onTop, c.aboveOpener);
        owner->close();
    }
}

} // namespace
