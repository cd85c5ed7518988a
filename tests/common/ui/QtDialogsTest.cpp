#include "common/ui/QtDialogs.h"
#include "common/Progress.h"
#include "common/ui/PlatformUi.h"
#include "support/QtPrint.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace qmz3::common;
using qmz3::test::clickThroughWindow;
using Answer = Dialogs::Answer;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

// Looks at the box once it is open, then presses the button with the given caption.
struct BoxSeen
{
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool onTop = false;
    QWidget *owner = nullptr;
};

void pressWhenOpen(const QString &caption, BoxSeen *seen)
{
    QTimer::singleShot(0, [caption, seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            return;
        }
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->icon = box->icon();
        seen->onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        seen->owner = box->parentWidget();
        seen->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        QAbstractButton *press = nullptr;
        const QList<QAbstractButton *> buttons = box->buttons();
        for (QAbstractButton *b : buttons) {
            seen->buttons.append(b->text());
            if (b->text() == caption) {
                press = b;
            }
        }
        if (press) {
            press->click();
        } else {
            box->done(0);
        }
    });
}

} // namespace

TEST(QtDialogs, JapaneseButtonsDefaultsAndAnswers)
{
    struct Case
    {
        const char *name;
        Dialogs::Buttons buttons;
        Answer defaultAnswer;
        const char *press;
        Answer expected;
        QStringList captions;
        const char *defaultCaption;
    } cases[] = {
        {"yesNoAnswerNo",
         Dialogs::Buttons::YesNo,
         Answer::Yes,
         "いいえ",
         Answer::No,
         {u8("はい"), u8("いいえ")},
         "はい"},
        {"yesNoCancelDefaultNo",
         Dialogs::Buttons::YesNoCancel,
         Answer::No,
         "キャンセル",
         Answer::Cancel,
         {u8("はい"), u8("いいえ"), u8("キャンセル")},
         "いいえ"},
        {"okCancel",
         Dialogs::Buttons::OkCancel,
         Answer::Ok,
         "OK",
         Answer::Ok,
         {u8("OK"), u8("キャンセル")},
         "OK"},
        {"cancelTryContinue",
         Dialogs::Buttons::CancelTryContinue,
         Answer::Cancel,
         "続行",
         Answer::Continue,
         {u8("キャンセル"), u8("再試行"), u8("続行")},
         "キャンセル"},
        {"okStopShowing",
         Dialogs::Buttons::OkStopShowing,
         Answer::Ok,
         "以降を表示しない",
         Answer::StopShowing,
         {u8("OK"), u8("以降を表示しない")},
         "OK"},
    };
    QtDialogs dialogs;
    for (const Case &c : cases) {
        BoxSeen seen;
        pressWhenOpen(u8(c.press), &seen);
        const Answer got = dialogs.message(u8("計算処理を開始しますか"), QString(), Dialogs::Icon::Question,
                                           c.buttons, c.defaultAnswer);
        EXPECT_EQ(got, c.expected) << c.name;
        QStringList sortedSeen = seen.buttons;
        QStringList sortedWanted = c.captions;
        sortedSeen.sort();
        sortedWanted.sort();
        EXPECT_EQ(sortedSeen, sortedWanted) << c.name;
        EXPECT_EQ(seen.defaultButton, u8(c.defaultCaption)) << c.name;
        EXPECT_EQ(seen.title, applicationTitle()) << c.name << ": no title of its own";
        EXPECT_EQ(seen.icon, QMessageBox::Question) << c.name;
        EXPECT_EQ(seen.text, u8("計算処理を開始しますか")) << c.name;
    }
}

TEST(QtDialogs, PointerCentredAndTopMost)
{
    EXPECT_EQ(pointerTarget(0, 0, QRect(0, 0, 1024, 768)), QPoint(512, 384));
    EXPECT_EQ(pointerTarget(10, 0, QRect(0, 0, 1024, 768)), QPoint(10, 0));

    SetMousePos(0, 0);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(QCursor::pos(), pointerTarget(0, 0, screen));

    QWidget w;
    w.move(30, 40);
    w.show();
    EXPECT_EQ(SetTopMost(&w, 0, 0, 2), 0);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(SetTopMost(&w, 0, 0, 1), 1);
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.pos(), QPoint(30, 40)) << "not moved";
    EXPECT_EQ(SetTopMost(&w, 0, 0, 0), 1);
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

// A box asked for while a tool window stays on top (the hit list of a replace) must not open
// behind it, whichever window is active when it is asked.
TEST(QtDialogs, BoxStaysAboveToolWindowsOnTop)
{
    QtDialogs dialogs;
    QWidget frame;
    frame.show();
    frame.activateWindow();
    QWidget tool(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);

    struct Case
    {
        const char *name;
        bool toolShown;
        bool toolMinimised;
        bool expectedOnTop;
    } cases[] = {
        {"noToolWindow", false, false, false},
        {"toolWindowOnTop", true, false, true},
        {"toolWindowMinimised", true, true, false},
    };
    for (const Case &c : cases) {
        tool.setVisible(c.toolShown);
        if (c.toolShown) {
            tool.setWindowState(c.toolMinimised ? Qt::WindowMinimized : Qt::WindowNoState);
        }
        BoxSeen seen;
        pressWhenOpen(u8("OK"), &seen);
        dialogs.message(u8("置換が完了しました."), QString(), Dialogs::Icon::None, Dialogs::Buttons::Ok,
                        Answer::Ok);
        EXPECT_EQ(seen.text, u8("置換が完了しました.")) << c.name;
        EXPECT_EQ(seen.onTop, c.expectedOnTop) << c.name;
    }
}

// A question asked during a long run (the next disk, a write-protected medium) belongs to the
// progress window, so it opens above it; with no progress window it belongs to the active window.
TEST(QtDialogs, BoxOpenedDuringARunComesAboveTheProgressWindow)
{
    // The progress window as the program shows it: a window that stays on top and drives a run.
    struct ProgressWindow : QDialog, SilentProgress
    {
        ProgressWindow() : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {}
    };
    QtDialogs dialogs;
    QWidget frame;
    frame.show();
    ProgressWindow progress;

    struct Case
    {
        const char *name;
        bool progressShown;
        QWidget *expectedOwner;
    } cases[] = {
        {"noRun", false, &frame},
        {"runInProgress", true, &progress},
    };
    for (const Case &c : cases) {
        progress.QDialog::setVisible(c.progressShown);
        frame.activateWindow();
        QApplication::processEvents();
        EXPECT_EQ(QtDialogs::ownerWindow(), c.expectedOwner) << c.name;
        BoxSeen seen;
        pressWhenOpen(u8("OK"), &seen);
        dialogs.message(u8("2 枚目のフロッピーディスクをＦＤＤに入れてください。"), u8("確認"),
                        Dialogs::Icon::None, Dialogs::Buttons::OkCancel, Answer::Ok);
        EXPECT_EQ(seen.title, u8("確認")) << c.name;
        EXPECT_EQ(seen.owner, c.expectedOwner) << c.name;
        EXPECT_EQ(seen.onTop, c.progressShown) << c.name;
    }
    progress.QDialog::hide();
}

// Every question centres the pointer on the screen, where it may stand on any button of the box:
// the second click of a double-click on the button that asked lands there before the user could read
// the box. A press within the double-click interval of the box appearing is no answer, nor its
// release: one waiting in the queue as the box shows, and one half the interval after the box is on
// the screen. One after the interval is, and the keyboard answers at once.
TEST(QtDialogs, AClickBeforeTheBoxCouldBeSeenIsNoAnswer)
{
    const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    enum class Early { Nothing, Click, DoubleClick, PressOnly, SpaceKey };
    // When the early input comes: queued before the box shows, or counted from the box on the
    // screen, through its window as the window system delivers a click.
    enum class When { Queued, HalfTheInterval, JustAfterTheInterval };
    struct Case
    {
        const char *name;
        Early early;      // given to はい
        When when;        // how soon
        bool laterClick;  // a click on はい once the interval has passed
        bool openBetween; // the box is still waiting between the two
        Answer expected;
    } cases[] = {
        {"clickAtOnce", Early::Click, When::Queued, false, true, Answer::No},
        {"doubleClickAtOnce", Early::DoubleClick, When::Queued, false, true, Answer::No},
        {"pressAtOnceReleasedLate", Early::PressOnly, When::Queued, false, true, Answer::No},
        {"clickAtOnceThenLater", Early::Click, When::Queued, true, true, Answer::Yes},
        {"clickLater", Early::Nothing, When::Queued, true, true, Answer::Yes},
        {"spaceAtOnce", Early::SpaceKey, When::Queued, false, false, Answer::Yes},
        {"clickHalfTheIntervalAfterItShows", Early::Click, When::HalfTheInterval, false, true, Answer::No},
        {"clickJustAfterTheInterval", Early::Click, When::JustAfterTheInterval, false, false, Answer::Yes},
    };
    QtDialogs dialogs;
    for (const Case &c : cases) {
        bool openBetween = false;
        QTimer::singleShot(0, [&] {
            const QPointer<QMessageBox> box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_FALSE(box.isNull());
            QAbstractButton *yes = nullptr;
            for (QAbstractButton *b : box->buttons()) {
                yes = b->text() == u8("はい") ? b : yes;
            }
            ASSERT_NE(yes, nullptr);
            const QPoint at = yes->rect().center();
            if (c.when != When::Queued) {
                ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
                QTest::qWait(c.when == When::HalfTheInterval ? interval / 2 : interval + interval / 4);
            }
            switch (c.early) {
            case Early::Nothing:
                break;
            case Early::Click:
                if (c.when == When::Queued) {
                    QTest::mouseClick(yes, Qt::LeftButton, {}, at);
                } else {
                    clickThroughWindow(yes, at);
                }
                break;
            case Early::DoubleClick:
                // The second press of a double-click as it reaches a widget, then its release.
                QTest::mouseDClick(yes, Qt::LeftButton, {}, at);
                QTest::mouseRelease(yes, Qt::LeftButton, {}, at);
                break;
            case Early::PressOnly:
                QTest::mousePress(yes, Qt::LeftButton, {}, at);
                break;
            case Early::SpaceKey:
                yes->setFocus();
                QTest::keyClick(yes, Qt::Key_Space);
                break;
            }
            QTest::qWait(interval + 200);
            openBetween = !box.isNull() && box->isVisible();
            if (box && c.early == Early::PressOnly) {
                QTest::mouseRelease(yes, Qt::LeftButton, {}, at);
            }
            if (box && c.laterClick) {
                QTest::mouseClick(yes, Qt::LeftButton, {}, at);
            }
            if (box && box->isVisible()) {
                QTest::keyClick(box, Qt::Key_Escape);
            }
        });
        const Answer got = dialogs.message(u8("この拾いデータを削除してもいいですか"), QString(),
                                           Dialogs::Icon::Question, Dialogs::Buttons::YesNo, Answer::No);
        EXPECT_EQ(openBetween, c.openBetween) << c.name;
        EXPECT_EQ(got, c.expected) << c.name;
    }
}
