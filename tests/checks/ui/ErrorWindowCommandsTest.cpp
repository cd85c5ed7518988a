#include "common/MenuIds.h"
#include "support/QtPrinters.h"

#include "checks/ui/ErrorWindowCommands.h"
#include "common/ui/FormRegistry.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "project/ui/Session.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace qmz3;

TEST(ErrorWindowCommands, MenusOpenTheWindowsOnTheOpenProject)
{
    test::TempRoot root;
    ASSERT_TRUE(root.isValid());
    shell::resetShellState(root.root());
    project::ProjectState &s = project::projectState();
    s.BukkenFile = root.path(QStringLiteral("QMZ3/ST/DATA/試験.SD3"));
    s.WorkFile = root.path(QStringLiteral("QMZ3/ST/TEMP/試験.SD3"));
    for (const QString &f : {s.BukkenFile, s.WorkFile}) {
        ASSERT_TRUE(QFile::copy(root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), f));
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
    }
    test::ScriptedDialogs dialogs;
    {
        shell::MDIFrm_STMENU mdi(project::bukken());
        ASSERT_TRUE(mdi.loadProject());
        const project::ui::Session session(mdi, project::bukken());
        checks::installErrorWindows(session, [] { return QStringLiteral("D9"); });

        mdi.trigger(menu::mnu_ErrList);
        EXPECT_FALSE(common::Form_IsLoaded(QStringLiteral("Frm_ErrorList")));
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("ｴﾗｰ･ﾜｰﾆﾝｸﾞはありません。"));

        ASSERT_TRUE(project::bukken().connection().exec(
            QStringLiteral("INSERT INTO \"エラーリスト\" VALUES ('C9', '    2', "
                           "'C90070', ' '), ('D9', '    4', 'D90100', ' ')")));
        mdi.trigger(menu::mnu_ErrList);
        QWidget *list = common::loadedForm(QStringLiteral("Frm_ErrorList"));
        ASSERT_NE(list, nullptr);
        auto *grid = list->findChild<QTableWidget *>(QStringLiteral("SS"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->item(grid->currentRow(), 8)->text(), QStringLiteral("D90100"));

        mdi.trigger(menu::mnu_ErrTanjyuu);
        EXPECT_TRUE(common::Form_IsLoaded(QStringLiteral("Frm_ErrorTan")));
    }
    project::BukkenDB_Close();
    shell::resetShellState();
}

// Closing 単重ｴﾗｰ or the error list at once: the window's activation notice can come after its
// close; the menus must stay those of the window active after the close (here none: idle).
TEST(ErrorWindowCommands, ALateActivationOfAClosedListLeavesTheMenusOfTheWindowAfterIt)
{
    test::TempRoot root;
    ASSERT_TRUE(root.isValid());
    shell::resetShellState(root.root());
    project::ProjectState &s = project::projectState();
    s.BukkenFile = root.path(QStringLiteral("QMZ3/ST/DATA/試験.SD3"));
    s.WorkFile = root.path(QStringLiteral("QMZ3/ST/TEMP/試験.SD3"));
    for (const QString &f : {s.BukkenFile, s.WorkFile}) {
        ASSERT_TRUE(QFile::copy(root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), f));
        QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
    }
    test::ScriptedDialogs dialogs;
    {
        shell::MDIFrm_STMENU mdi(project::bukken());
        ASSERT_TRUE(mdi.loadProject());
        const project::ui::Session session(mdi, project::bukken());
        checks::installErrorWindows(session, [] { return QString(); });
        ASSERT_TRUE(project::bukken().connection().exec(
            QStringLiteral("INSERT INTO \"エラーリスト\" VALUES ('C9', '    2', 'C90070', ' ')")));
        const QStringList controls = {QStringLiteral("mnu_file"), QStringLiteral("mnu_KEISAN"),
                                      QStringLiteral("mnu_G1"), QStringLiteral("Command9"),
                                      QStringLiteral("Command13")};
        const auto states = [&] {
            QList<bool> out;
            for (const QString &c : controls) {
                out << mdi.isControlEnabled(c);
            }
            return out;
        };
        const QList<bool> idle = states();
        ASSERT_TRUE(idle.contains(true));

        const std::pair<menu::Id, const char *> windows[] = {{menu::mnu_ErrTanjyuu, "Frm_ErrorTan"},
                                                             {menu::mnu_ErrList, "Frm_ErrorList"}};
        for (const auto &[command, name] : windows) {
            mdi.trigger(command);
            QWidget *form = common::loadedForm(QString::fromLatin1(name));
            ASSERT_NE(form, nullptr) << name;
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(form, &activate);
            EXPECT_NE(states(), idle) << name << ": its own menus while active";
            form->close();
            QEvent late(QEvent::WindowActivate);
            QCoreApplication::sendEvent(form, &late);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            EXPECT_EQ(states(), idle) << name;
        }
    }
    project::BukkenDB_Close();
    shell::resetShellState();
}
