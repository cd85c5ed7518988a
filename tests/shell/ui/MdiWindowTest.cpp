/*
 * Tests for the MDI project window, run against a project whose DATA file and TEMP work copy are
 * both copied from the empty template in a temporary root. Every test builds the window on the
 * shared `project::bukken()` database and calls `loadProject` before anything else. The tests then
 * check the enabled state of named controls and how the menu bar swaps for children that have
 * menus of their own. They also cover the status-bar hints, the refused close, the close questions
 * and saving. The fixture resets shell state around each test and closes the shared database, so
 * the next test starts with no open connection.
 */
#include "common/MenuIds.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

using namespace qmz3;
using Answer = common::Dialogs::Answer;

namespace {

// A project in the DATA folder of a temporary tree with its work copy in TEMP, as the launcher
// leaves it for the editing window.
class MdiWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here stops `SetUp`, and gtest then skips the test body.
        ASSERT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        project::ProjectState &s = project::projectState();
        s.BukkenFile = m_root.path(QStringLiteral("QMZ3/ST/DATA/試験.SD3"));
        s.WorkFile = m_root.path(QStringLiteral("QMZ3/ST/TEMP/試験.SD3"));
        const QString tpl = m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3"));
        // `QFile::copy` refuses to overwrite, so a file left behind at either path fails the test
        // here instead of being reused; both files start identical.
        ASSERT_TRUE(QFile::copy(tpl, s.BukkenFile));
        ASSERT_TRUE(QFile::copy(tpl, s.WorkFile));
        for (const QString &f : {s.BukkenFile, s.WorkFile}) {
            // Gives the owner read and write on both copies whatever mode the template had, so the
            // database and the save can write them.
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    void TearDown() override
    {
        // `TearDown` runs even after a failed assertion, when `loadProject` may never have opened
        // the database.
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
        shell::resetShellState();
    }

    test::TempRoot m_root;
};

TEST_F(MdiWindowTest, OpensTheProjectWithTheIdleMenus)
{
    shell::MDIFrm_STMENU w(project::bukken());
    ASSERT_TRUE(w.loadProject());
    EXPECT_TRUE(project::bukken().isOpen());
    // The title ends in six spaces and the DATA path, not the work copy's path.
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("      ") + project::projectState().BukkenFile));
    struct Expect
    {
        const char *control;
        bool enabled;
    } expected[] = {{"mnu_file", true}, {"mnu_HENSYUU", false},     {"mnu_KEISAN", true},
                    {"mnu_G1", true},   {"mnu_MST_SANSYOU", false}, {"Command7", false},
                    {"Command9", true}, {"Command13", true}};
    for (const Expect &e : expected) {
        EXPECT_EQ(w.isControlEnabled(QString::fromLatin1(e.control)), e.enabled) << e.control;
    }
    // Buttons keep the strip's order and names.
    EXPECT_NE(w.findChild<QWidget *>(QStringLiteral("Command13")), nullptr);

    // A sheet window becoming active gives the sheet column: member reference on, save off.
    auto *sheet = new QWidget;
    // The frame chooses its menu column by the child's object name, so the name is what makes this
    // a sheet window.
    sheet->setObjectName(QStringLiteral("Frm_C1B"));
    QMdiSubWindow *sub = w.addChild(sheet);
    sub->show();
    w.mdiArea()->setActiveSubWindow(sub);
    // Lets the activation signal reach the frame before the controls are read.
    QApplication::processEvents();
    EXPECT_TRUE(w.isControlEnabled(menu::Command7.name()));
    EXPECT_FALSE(w.isControlEnabled(menu::Command9.name()));
    EXPECT_TRUE(w.menuBar()->isVisibleTo(&w)) << "a child without menus of its own keeps the frame's";

    // A child with a menu bar of its own shows its menus in the frame's bar while it is active;
    // the bar stays, so the button strip under it keeps its place. Its ｳｨﾝﾄﾞｳ menu lists the open
    // windows as the frame's does.
    const QList<QAction *> frameMenus = w.menuBar()->actions();
    auto *strip = w.findChild<QWidget *>(QStringLiteral("Picture1"));
    ASSERT_NE(strip, nullptr);
    // Measured in frame coordinates, so any shift caused by the bar changing its contents would
    // show as a different y.
    const int stripTop = strip->mapTo(&w, QPoint(0, 0)).y();
    auto *withMenus = new QWidget;
    withMenus->setObjectName(QStringLiteral("Frm_D1B"));
    withMenus->setWindowTitle(QStringLiteral("参照リスト"));
    auto *ownBar = new QMenuBar(withMenus);
    ownBar->addMenu(QStringLiteral("編集(&E)"));
    QMenu *ownWindowMenu = ownBar->addMenu(QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"));
    ownWindowMenu->addAction(QStringLiteral("重ねて表示(&C)"));
    QMdiSubWindow *menuSub = w.addChild(withMenus);
    menuSub->show();
    w.mdiArea()->setActiveSubWindow(menuSub);
    QApplication::processEvents();
    EXPECT_TRUE(w.menuBar()->isVisibleTo(&w));
    EXPECT_EQ(w.menuBar()->actions(), ownBar->actions());
    EXPECT_EQ(strip->mapTo(&w, QPoint(0, 0)).y(), stripTop);
    // Emitting the signal runs whatever the frame connected to fill the window list, without
    // opening the menu on screen.
    emit ownWindowMenu->aboutToShow();
    QStringList listed;
    for (QAction *a : ownWindowMenu->actions()) {
        listed << a->text();
    }
    // The sheet was added first, so this window is second in the list and gets "&2".
    EXPECT_TRUE(listed.contains(QStringLiteral("&2 参照リスト"))) << listed.join(u'|').toStdString();
    EXPECT_EQ(listed.size(), 1 + 1 + 2) << "its command, a separator and the two windows";
    w.mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    EXPECT_TRUE(w.menuBar()->isVisibleTo(&w));
    // Going back to the sheet brings back exactly the frame's own action list, captured before the
    // swap.
    EXPECT_EQ(w.menuBar()->actions(), frameMenus);
    EXPECT_EQ(strip->mapTo(&w, QPoint(0, 0)).y(), stripTop);
    // Leaves only the sheet open for the close check below.
    menuSub->close();
    QApplication::processEvents();

    // `statusTexts()` holds 11 slots; `TakeOff` fills slot 0 and slot 10 as shown.
    w.StatusBarDsp(common::KeyHints::TakeOff);
    EXPECT_EQ(w.statusTexts().value(0), QStringLiteral("F1:参照"));
    EXPECT_EQ(w.statusTexts().value(10), QStringLiteral("F12:塗装入力"));
    w.StatusBarDsp(common::KeyHints::None);
    // `None` blanks every slot rather than shortening the list.
    EXPECT_EQ(w.statusTexts(), QStringList(11, QString()));

    // The close is refused while an editing window is open.
    test::ScriptedDialogs dialogs;
    // Set so the test can see that the refused close leaves the value as it was.
    w.EndOnUnload = 1;
    EXPECT_FALSE(w.close());
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("修正中の画面をすべて閉じてください。")});
    EXPECT_EQ(w.EndOnUnload, 1) << "a refused close keeps the exit request";
    // Closes the last child so the window goes out of scope with nothing open.
    sub->close();
    QApplication::processEvents();
}

// The button strip never takes the keyboard, where Tab could not leave it: not as the project
// opens, not by a click on a button the menu rules disabled.
TEST_F(MdiWindowTest, TheToolbarNeverTakesTheFocus)
{
    shell::MDIFrm_STMENU w(project::bukken());
    ASSERT_TRUE(w.loadProject());
    w.show();
    // Makes the window active so focus lands in it as it would for the user.
    QApplication::setActiveWindow(&w);
    QApplication::processEvents();
    auto *strip = w.findChild<QWidget *>(QStringLiteral("Picture1"));
    ASSERT_NE(strip, nullptr);
    // True when the focus widget, or any widget above it, is the strip or a toolbar.
    const auto onTheToolbar = [&] {
        const QWidget *f = QApplication::focusWidget();
        for (; f; f = f->parentWidget()) {
            if (f == strip || qobject_cast<const QToolBar *>(f)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(onTheToolbar()) << "as the project opens";
    int clicked = 0;
    // Only disabled buttons are clicked; a click on one must not move focus into the strip.
    for (QPushButton *button : strip->findChildren<QPushButton *>()) {
        if (!button->isEnabled()) {
            SCOPED_TRACE(button->objectName().toStdString());
            QTest::mouseClick(button, Qt::LeftButton);
            EXPECT_FALSE(onTheToolbar());
            ++clicked;
        }
    }
    // Keeps the test from passing with no button clicked at all.
    EXPECT_GT(clicked, 0) << "the idle rules disable some buttons";
}

TEST_F(MdiWindowTest, CloseWithoutSavingDeletesTheWorkCopyAfterTheSecondQuestion)
{
    shell::MDIFrm_STMENU w(project::bukken());
    ASSERT_TRUE(w.loadProject());
    // A row in the work copy only, so the DATA file and the work copy now differ.
    ASSERT_TRUE(project::bukken().connection().exec(
        QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" (\"キー\") VALUES (1)")));
    bool returned = false;
    w.onReturnToLauncher = [&] { returned = true; };
    const QString work = project::projectState().WorkFile;
    const QString data = project::projectState().BukkenFile;
    // Answers are used in order. No to the first question leads to the second; No there asks the
    // first again, and Cancel ends the close.
    test::ScriptedDialogs dialogs{Answer::No, Answer::No, Answer::Cancel};
    EXPECT_FALSE(w.close()) << "No, No asks again; then Cancel keeps the project open";
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("すべて保存しますか"),
                                            QStringLiteral("保存しなくてもよろしいですか"),
                                            QStringLiteral("すべて保存しますか")}));
    EXPECT_TRUE(QFileInfo::exists(work));
    // This time No then Yes confirms leaving without saving, and the close goes through.
    dialogs.script({Answer::No, Answer::Yes});
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(returned);
    EXPECT_FALSE(QFileInfo::exists(work));
    // A separate connection on the DATA file shows it never received the inserted row.
    db::Connection c;
    ASSERT_TRUE(c.open(data));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM \"拾い（Ｃ１）\"")).value().toInt(), 0)
        << "the DATA file stays as it was at the last save";
}

TEST_F(MdiWindowTest, SaveCopiesTheWorkCopyAndKeepsTheProjectOpen)
{
    shell::MDIFrm_STMENU w(project::bukken());
    ASSERT_TRUE(w.loadProject());
    ASSERT_TRUE(project::bukken().connection().exec(
        QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" (\"キー\") VALUES (7)")));
    // The save copies the work copy over the DATA file; the project stays open on the work copy.
    w.trigger(menu::mnu_UPDATE);
    EXPECT_TRUE(project::bukken().isOpen());
    // The C1 record set is still usable after the save.
    EXPECT_TRUE(project::bukken().rs(project::Slot::C1).isOpen());
    db::Connection c;
    ASSERT_TRUE(c.open(project::projectState().BukkenFile));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT \"キー\" FROM \"拾い（Ｃ１）\"")).value().toInt(), 7);
}

} // namespace
