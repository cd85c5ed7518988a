#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/ui/FormRegistry.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "project/ui/Session.h"
#include "sheets/MemberSearch.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_C1_INDEX.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/Frm_検索一致.h"
#include "sheets/ui/Frm_部材検索置換.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetHooks.h"
#include "sheets/ui/SheetListCommands.h"
#include "sheets/ui/SheetWindowCommands.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;

// The take-off window's list button and the member search reach the take-off window of the frame.
TEST(SheetWindowLink, ListAndSearchMoveTheTakeOffWindow)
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
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(s.WorkFile));
        for (int key = 1; key <= 2; ++key) {
            ASSERT_TRUE(cn.exec(
                QStringLiteral(
                    "INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"記号\") VALUES (?1, ?1, ?2)"),
                {key, QStringLiteral("C%1").arg(key)}));
        }
        ASSERT_TRUE(cn.exec(QStringLiteral(
            "INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\", \"材種コード\") VALUES "
            "(2, 4, 'H '), (2, 9, 'L ')")));
    }
    test::ScriptedDialogs dialogs;
    SheetsState state;
    {
        shell::MDIFrm_STMENU mdi(project::bukken());
        ASSERT_TRUE(mdi.loadProject());
        const project::ui::Session session(mdi, bukken());
        installSheetWindows(session, state);
        installSheetListWindows(session, state);
        // "C9 拾い" shows the take-off window and its list; 移動 on the second sheet.
        auto moveTo = [](int row) {
            QTimer::singleShot(0, [row] {
                auto *list = common::loadedWindow<Frm_C1_INDEX>();
                ASSERT_NE(list, nullptr);
                list->selectBlock(row, row);
                list->Command1_Click();
            });
        };
        moveTo(2);
        mdi.trigger(menu::mnu_C1);
        Frm_C1B *takeOff = Frm_C1B::OpenC1B();
        ASSERT_NE(takeOff, nullptr);
        EXPECT_EQ(takeOff->document().header.lblKey, QStringLiteral("2"));
        // The window's own 拾い一覧 button.
        moveTo(1);
        takeOff->cmdEdit_Click(4);
        EXPECT_EQ(takeOff->document().header.lblKey, QStringLiteral("1"));
        moveTo(2);
        takeOff->cmdEdit_Click(4);
        EXPECT_EQ(takeOff->document().header.lblKey, QStringLiteral("2"));

        // Back on the first sheet, a search for L jumps to the second sheet's second row.
        takeOff->cmdEdit_Click(2);
        EXPECT_EQ(takeOff->document().header.lblKey, QStringLiteral("1"));
        Frm_部材検索置換 *criteria =
            Frm_部材検索置換::Display(bukken(), state, takeOffWindowLink(session, state), &mdi);
        criteria->combo("cmdZaishu")->setCurrentIndex(2);
        criteria->Run_Click();
        auto *hits = common::loadedWindow<Frm_検索一致>();
        ASSERT_NE(hits, nullptr);
        ASSERT_EQ(hits->hits().size(), 1);
        hits->jump(1);
        EXPECT_EQ(takeOff->document().header.lblKey, QStringLiteral("2"));
        EXPECT_EQ(takeOff->grid()->activeRow(), 2);
        hits->close();
        mdi.mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    sheetHooks() = SheetHooks();
    BukkenDB_Close();
    shell::resetShellState();
    common::paths().reset();
}

// "C9 拾い" of the reference-list window's own menu opens the take-off window and nothing else.
TEST(SheetWindowLink, ReferenceListMenuOpensOnlyTheTakeOffWindow)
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
        const project::ui::Session session(mdi, bukken());
        installSheetWindows(session, state);
        installSheetListWindows(session, state);
        mdi.trigger(menu::mnu_D1);
        Frm_D1B *reference = Frm_D1B::OpenD1B();
        ASSERT_NE(reference, nullptr);
        QAction *c9 = nullptr;
        for (QAction *m : reference->findChild<QMenuBar *>()->actions()) {
            if (m->text() == QStringLiteral("拾い(&H)")) {
                c9 = m->menu()->actions().value(0);
            }
        }
        ASSERT_NE(c9, nullptr);
        ASSERT_EQ(c9->text(), QStringLiteral("C9 拾い"));
        // A list that did open is closed again, so that the test does not hang on it.
        bool listShown = false;
        QTimer::singleShot(0, [&listShown] {
            if (QWidget *list = common::loadedForm(QStringLiteral("Frm_C1_INDEX"))) {
                listShown = true;
                list->close();
            }
        });
        c9->trigger();
        QCoreApplication::processEvents();
        EXPECT_NE(Frm_C1B::OpenC1B(), nullptr);
        EXPECT_FALSE(listShown);
        mdi.mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    sheetHooks() = SheetHooks();
    BukkenDB_Close();
    shell::resetShellState();
    common::paths().reset();
}
