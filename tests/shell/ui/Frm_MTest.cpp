#include "shell/ui/Frm_M.h"
#include "common/RunHold.h"
#include "common/ui/QtDialogs.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowSystem.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <optional>

#include <gtest/gtest.h>

using namespace qmz3;
using common::Dialogs;
using Answer = Dialogs::Answer;
using shell::Frm_M;
using test::ScriptedDialogs;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

struct Controls
{
    explicit Controls(Frm_M &f)
        : label4(f.findChild<QLabel *>(QStringLiteral("Label4"))),
          label5(f.findChild<QLabel *>(QStringLiteral("Label5"))),
          label6(f.findChild<QLabel *>(QStringLiteral("Label6"))),
          gauge1(f.findChild<QProgressBar *>(QStringLiteral("Gauge1"))),
          command1(f.findChild<QPushButton *>(QStringLiteral("Command1")))
    {}
    bool found() const { return label4 && label5 && label6 && gauge1 && command1; }

    QLabel *label4;
    QLabel *label5;
    QLabel *label6;
    QProgressBar *gauge1;
    QPushButton *command1;
};

} // namespace

TEST(Frm_M, WindowIsCentredOnTopWithNamedControls)
{
    Frm_M f;
    Controls c(f);
    ASSERT_TRUE(c.found());
    EXPECT_EQ(f.windowTitle(), u8("メッセージ"));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(c.command1->text(), u8("中止"));

    f.show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(f.pos(), QPoint(screen.x() + (screen.width() - f.width()) / 2,
                              screen.y() + (screen.height() - f.height()) / 2));
    f.unload();
}

TEST(Frm_M, StartShowAndEnd)
{
    Frm_M f;
    Controls c(f);
    ASSERT_TRUE(c.found());

    f.M_Start(u8("計算"), u8("部位"), 0, 0);
    EXPECT_EQ(c.label6->text(), u8("計算"));
    EXPECT_EQ(c.label5->text(), u8("部位"));
    EXPECT_EQ(c.gauge1->maximum(), 1) << "Max 0 gives a maximum of 1";
    EXPECT_EQ(f.gaugeMaximum(), 1);
    EXPECT_FALSE(c.command1->isHidden());

    f.M_Start(u8("部材別集計"), QString(), 3, 1);
    EXPECT_TRUE(c.command1->isHidden()) << "any ComType but 0 hides 中止";
    f.M_Dsp(u8("二"), 2);
    EXPECT_EQ(c.gauge1->value(), 2);
    f.M_Dsp(u8("四"), 4);
    EXPECT_EQ(c.label5->text(), u8("四"));
    EXPECT_EQ(c.gauge1->value(), 2) << "a count above the maximum leaves the gauge";

    f.M_End();
    EXPECT_EQ(c.label6->text(), QString());
    EXPECT_EQ(c.label5->text(), QString());
    EXPECT_EQ(c.gauge1->value(), 0);

    f.setTitleLine(u8(" Ver.3.0 物件データ変換"));
    f.setPercentRun(u8("新規ファイル作成中"));
    f.setValue(40);
    EXPECT_EQ(c.label4->text(), u8(" Ver.3.0 物件データ変換"));
    EXPECT_EQ(c.label6->text(), u8("新規ファイル作成中"));
    EXPECT_TRUE(c.command1->isHidden());
    EXPECT_EQ(c.gauge1->maximum(), 100);
    EXPECT_EQ(c.gauge1->value(), 40);
}

TEST(Frm_M, StartLetsEventsRunDisplayDoesNot)
{
    Frm_M f;
    int ran = 0;
    QTimer::singleShot(0, &f, [&] { ++ran; });
    f.M_Dsp(u8("x"), 0);
    EXPECT_EQ(ran, 0);
    f.M_Start(u8("計算"), QString(), 10, 0);
    EXPECT_EQ(ran, 1);
}

TEST(Frm_M, CancelQuestion)
{
    struct Case
    {
        const char *name;
        std::uint8_t before;
        Answer answer;
        std::uint8_t after;
        bool buttonEnabled;
    } cases[] = {
        {"yesStops", 0, Answer::Yes, 1, false},
        {"noGoesOn", 0, Answer::No, 0, true},
        {"noKeepsAConfirmedCancel", 1, Answer::No, 1, false},
    };
    for (const Case &k : cases) {
        ScriptedDialogs dialogs{k.answer};
        Frm_M f;
        Controls c(f);
        f.M_Start(u8("計算"), QString(), 10, 0);
        f.CancelFlag = k.before;
        c.command1->click();
        EXPECT_EQ(f.CancelFlag, k.after) << k.name;
        EXPECT_EQ(c.command1->isEnabled(), k.buttonEnabled) << k.name;
        ASSERT_EQ(dialogs.messages().size(), 1) << k.name;
        EXPECT_EQ(dialogs.messages()[0].text, u8("処理を中止しますか")) << k.name;
        EXPECT_EQ(dialogs.messages()[0].title, u8("QMZ/ST")) << k.name;
        EXPECT_EQ(dialogs.messages()[0].buttons, Dialogs::Buttons::YesNo) << k.name;
    }
}

TEST(Frm_M, CancelReachesARunBetweenRows)
{
    ScriptedDialogs dialogs{Answer::Yes};
    Frm_M f;
    Controls c(f);
    f.show();
    f.CancelFlag = 0;
    f.M_Start(u8("計算"), QString(), 100, 0);
    QTimer::singleShot(0, c.command1, &QPushButton::click);
    int rows = 0;
    for (int row = 1; row <= 100 && f.CancelFlag == 0; ++row) {
        f.M_Dsp(QString::number(row), row);
        f.processEvents();
        ++rows;
    }
    EXPECT_EQ(rows, 1) << "the run stops at the row after the click";
    EXPECT_EQ(f.CancelFlag, 1);

    f.M_Start(u8("集計"), QString(), 10, 0);
    EXPECT_FALSE(c.command1->isEnabled()) << "stays disabled while the window is loaded";
    f.unload();
    f.show();
    EXPECT_TRUE(c.command1->isEnabled()) << "a fresh load shows it enabled";
    f.unload();
}

TEST(Frm_M, UnloadCountsAsCancelOnlyWhileCancelShown)
{
    struct Case
    {
        const char *name;
        std::uint8_t comType;
        bool byWindowManager;
        std::uint8_t after;
    } cases[] = {
        {"cancelShown", 0, false, 1},
        {"cancelHidden", 1, false, 0},
        {"closedByWindowManager", 0, true, 1},
    };
    for (const Case &k : cases) {
        Frm_M f;
        f.show();
        f.M_Start(u8("計算"), QString(), 10, k.comType);
        f.CancelFlag = 0;
        if (k.byWindowManager) {
            f.close();
        } else {
            f.unload();
        }
        EXPECT_EQ(f.CancelFlag, k.after) << k.name;
        EXPECT_FALSE(f.isVisible()) << k.name;
    }
}

// While a run holds, its window stays however the window manager closes it: the run still tells
// through it. Where 中止 shows, the close is the cancel, without the question; where it is hidden,
// the close does nothing. With no run behind it, the close unloads the window as before.
TEST(Frm_M, TheWindowManagersCloseLeavesTheWindowWhileItsRunGoesOn)
{
    struct Case
    {
        const char *name;
        bool runHolds;
        std::uint8_t comType;
        bool stays;
        std::uint8_t after;
    } cases[] = {
        {"a run that can be cancelled", true, 0, true, 1},
        {"a run that cannot", true, 1, true, 0},
        {"no run behind it", false, 0, false, 1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        ScriptedDialogs dialogs;
        Frm_M f;
        Controls c(f);
        f.show();
        f.M_Start(u8("計算"), QString(), 10, k.comType);
        f.CancelFlag = 0;
        {
            std::optional<common::RunHold> hold;
            if (k.runHolds) {
                hold.emplace();
            }
            EXPECT_NE(test::closeFromWindowManager(&f), k.stays);
            EXPECT_EQ(f.isVisible(), k.stays);
            EXPECT_EQ(f.CancelFlag, k.after);
            EXPECT_TRUE(dialogs.messages().isEmpty()) << "the close asks nothing";
            if (k.stays && k.comType == 0) {
                EXPECT_FALSE(c.command1->isEnabled()) << "the cancel is given";
            }
        }
        f.unload();
    }
}

// A question asked while the window shows (the next disk of a backup) belongs to it, so the window
// manager stacks it above the window instead of behind, where it could not be answered.
TEST(Frm_M, AQuestionDuringARunOpensAboveTheWindow)
{
    common::QtDialogs dialogs;
    Frm_M f;
    f.M_Start(u8("ＦＤＤ書込み中"), QString(), 3, 1);
    f.show();
    QWidget *owner = nullptr;
    bool onTop = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (box) {
            owner = box->parentWidget();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->close();
        }
    });
    dialogs.message(u8("2 枚目のフロッピーディスクをＦＤＤに入れてください。"), u8("確認"), Dialogs::Icon::None,
                    Dialogs::Buttons::OkCancel, Answer::Ok);
    EXPECT_EQ(owner, &f);
    EXPECT_TRUE(onTop);
    f.unload();
}
