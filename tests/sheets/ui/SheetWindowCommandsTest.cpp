#include "sheets/ui/SheetWindowCommands.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/ui/FormRegistry.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "project/ui/Session.h"
#include "sheets/SheetUndo.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetHooks.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;

TEST(SheetWindowCommands, TheFrameOpensEachSheetWindowOnceAndShowsItsHints)
{
    test::TempRoot root;
    ASSERT_TRUE(root.isValid());
    shell::resetShellState(root.root());
    sheetHooks().closeMemberReference = [] {}; // no member reference window here
    common::paths().setRoot(root.root());
    project::ProjectState &s = project::projectState();
    s.BukkenFile = root.path(QStringLiteral("QMZ3/ST/DATA/試験.SD3"));
    s.WorkFile = root.path(QStringLiteral("QMZ3/ST/TEMP/試験.SD3"));
    for (const QString &f : {s.BukkenFile, s.WorkFile}) {
        ASSERT_TRUE(QFile::copy(root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), f));
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
    }
    test::ScriptedDialogs dialogs;
    SheetsState state;
    {
        shell::MDIFrm_STMENU mdi(project::bukken());
        ASSERT_TRUE(mdi.loadProject());
        installSheetWindows(project::ui::Session(mdi, bukken()), state);

        mdi.trigger(menu::mnu_C1);
        Frm_C1B *takeOff = Frm_C1B::OpenC1B();
        ASSERT_NE(takeOff, nullptr);
        EXPECT_EQ(mdi.activeChildName(), QStringLiteral("Frm_C1B"));
        EXPECT_TRUE(mdi.statusTexts().contains(QStringLiteral("F7:SEQ検索")));
        EXPECT_TRUE(mdi.isControlEnabled(menu::Command7.name())) << "the sheet's menu state";
        mdi.trigger(menu::mnu_C1);
        EXPECT_EQ(mdi.mdiArea()->subWindowList().size(), 1) << "one take-off window";

        // The window's own shortcuts work inside the frame, whose edit menu has the same keys.
        mdi.show();
        QApplication::setActiveWindow(&mdi);
        takeOff->grid()->setFocus();
        takeOff->document().setCell(1, 14, QStringLiteral("250"));
        takeOff->grid()->setActiveCell(1, 14);
        QTest::keyClick(takeOff->grid(), Qt::Key_C, Qt::ControlModifier);
        takeOff->grid()->setActiveCell(2, 14);
        QTest::keyClick(takeOff->grid(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(takeOff->document().cell(2, 14), QStringLiteral("250"));
        takeOff->findChild<QLineEdit *>(QStringLiteral("imKigou"))->setText(QStringLiteral("K1"));

        // The take-off window's own menu opens the reference list through the frame.
        QAction *d9 = nullptr;
        for (QMenu *m : takeOff->menus()) {
            for (QAction *a : m->actions()) {
                if (a->text() == QStringLiteral("D9 参照ﾘｽﾄ")) {
                    d9 = a;
                }
            }
        }
        ASSERT_NE(d9, nullptr);
        d9->trigger();
        ASSERT_NE(Frm_D1B::OpenD1B(), nullptr);
        EXPECT_EQ(mdi.activeChildName(), QStringLiteral("Frm_D1B"));
        EXPECT_EQ(mdi.mdiArea()->subWindowList().size(), 2);

        Frm_D1B::OpenD1B()->findChild<QPushButton *>(QStringLiteral("cmdClose"))->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(mdi.mdiArea()->subWindowList().size(), 1) << "閉じる closes the sub-window with it";
        mdi.mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(common::Form_IsLoaded(QStringLiteral("Frm_C1B")));
        EXPECT_FALSE(common::Form_IsLoaded(QStringLiteral("Frm_D1B")));
        EXPECT_FALSE(mdi.statusTexts().contains(QStringLiteral("F7:SEQ検索"))) << "hints cleared";
        QCoreApplication::processEvents(); // the closing reports
        EXPECT_FALSE(mdi.isControlEnabled(menu::Command7.name())) << "the idle menu state again";
        EXPECT_FALSE(QFile::exists(UndoFilePath(UndoKind::TakeOff, 1)));
        EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    }
    sheetHooks() = SheetHooks();
    project::BukkenDB_Close();
    shell::resetShellState();
    common::paths().reset();
}
