#include "common/MenuIds.h"
#include "support/ShellFixture.h"
#include "support/WindowSystem.h"

#include "common/Paths.h"
#include "common/RunHold.h"
#include "common/ui/ModalDialog.h"
#include "db/DatabaseFiles.h"
#include "project/ProjectState.h"
#include "shell/LauncherExchange.h"
#include "shell/CommandNotConnected.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectSession.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/WorkCopies.h"
#include "shell/ui/Frm_Copy.h"
#include "shell/ui/Frm_Kihon.h"
#include "shell/ui/Frm_STMAIN.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <optional>

using namespace qmz3;
using namespace qmz3::shell;
using namespace qmz3::test;
using Answer = common::Dialogs::Answer;

namespace {

class LauncherWindowTest : public ShellTree
{
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        Frm_STMAIN::setProjectWindowFactory([this] {
            ++projectWindows;
            return projectWindowOpens;
        });
        launcher = new Frm_STMAIN;
        launcher->Form_Load();
        dialogs.clear();
    }
    void TearDown() override
    {
        delete launcher.data();
        Frm_STMAIN::setProjectWindowFactory({});
        ShellTree::TearDown();
    }
    QStringList visibleFileEntries() const
    {
        QStringList out;
        for (const menu::Id name : {menu::mnu_FileRecent1, menu::mnu_FileRecent2, menu::mnu_FileRecent3,
                                    menu::mnu_FileRecent4, menu::mnu_Sprit2}) {
            if (launcher->entry(name)->isVisible()) {
                out << launcher->entry(name)->text();
            }
        }
        return out;
    }

    QPointer<Frm_STMAIN> launcher;
    int projectWindows = 0;
    bool projectWindowOpens = true;
};

TEST_F(LauncherWindowTest, MenusAndTheRecentList)
{
    const struct
    {
        const char *name;
        const char16_t *caption;
    } entries[] = {
        {"mnu_NEW", u"新規作成(&N)..."},
        {"mnu_OPEN", u"開く(&O)..."},
        {"mnu_END", u"QMZ 鉄骨の終了(&X)"},
        {"mnu_COPY", u"複写(&C)..."},
        {"mnu_DEL", u"削除(&D)..."},
        {"mnu_FDDS", u"圧縮保存(&S)..."},
        {"mnu_FDDR", u"圧縮ﾌｧｲﾙ読込(&R)..."},
        {"mnu_REN", u"名前の変更(&M)..."},
        {"mnu_REP", u"修復(&A)..."},
        {"mnu_MST_M", u"ﾒﾝﾃﾅﾝｽ(&M)"},
        {"mnu_MST_BUZAI", u"部材ﾏｽﾀｰ"},
        {"mnu_MST_KOZO", u"構造ﾏｽﾀｰ"},
        {"mnu_MST_FDDS", u"圧縮保存(&S)..."},
        {"mnu_MST_FDDR", u"圧縮ﾌｧｲﾙ読込(&R)..."},
        {"mnu_MST_REP", u"修復(&A)..."},
        {"mnu_ver2BKN_henkanIn", u"Ver.2物件ﾃﾞｰﾀ変換入力"},
        {"mnu_ver2MST_henkanIn", u"Ver.2ﾏｽﾀｰ変換入力"},
        {"mnu_COMTXT_out", u"ZAZUZID標準TXT出力"},
        {"mnu_CSV", u"CSV出力(&C)..."},
        {"mnu_ver2BKN_henkanOut", u"Ver.2物件ﾃﾞｰﾀ変換出力"},
        {"mnu_KIHON", u"基本情報設定(&S)..."},
        {"mnu_VER", u"ﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    };
    for (const auto &e : entries) {
        // Found by the object names the entries carry.
        const auto *action = launcher->findChild<QAction *>(QLatin1String(e.name));
        ASSERT_NE(action, nullptr) << e.name;
        EXPECT_EQ(action->text(), QString::fromUtf16(e.caption)) << e.name;
    }
    // An empty list shows only its placeholder, which names no file.
    EXPECT_EQ(visibleFileEntries(), QStringList{QStringLiteral("最近使ったファイル１")});
    launcher->trigger(menu::mnu_FileRecent1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("ﾌｧｲﾙが見つかりませんでした")});

    recentFiles().AppSaveRecent(data(QStringLiteral("A.SD3")), QStringLiteral("A.SD3"));
    recentFiles().AppSaveRecent(data(QStringLiteral("B.SD3")), QStringLiteral("B.SD3"));
    launcher->AppSetRecent();
    EXPECT_EQ(visibleFileEntries(),
              QStringList({data(QStringLiteral("B.SD3")), data(QStringLiteral("A.SD3")), QString()}));

    // An entry whose file is gone is said so and dropped, from the menu and the store.
    dialogs.clear();
    launcher->trigger(menu::mnu_FileRecent1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("ﾌｧｲﾙが見つかりませんでした")});
    EXPECT_EQ(visibleFileEntries(), QStringList({data(QStringLiteral("A.SD3")), QString()}));
    EXPECT_EQ(recentFiles().entry(1).fullPath, data(QStringLiteral("A.SD3")));
    EXPECT_EQ(recentFiles().entry(2).fullPath, QString());
    launcher->trigger(menu::mnu_FileRecent1);
    EXPECT_EQ(visibleFileEntries(), QStringList{QStringLiteral("最近使ったファイル１")});
    EXPECT_EQ(projectWindows, 0);
}

TEST_F(LauncherWindowTest, NewProjectThenReopenFromTheRecentList)
{
    const QString path = data(QStringLiteral("新築.SD3"));
    dialogs.scriptFiles({path});
    launcher->trigger(menu::mnu_NEW);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].request.title, QStringLiteral("新規ﾌｧｲﾙ名の入力"));
    EXPECT_EQ(dialogs.fileDialogs()[0].request.startFolder, project::projectState().BukkenDir);
    EXPECT_EQ(projectWindows, 1);
    EXPECT_EQ(project::projectState().NewFileFlag, 1);
    EXPECT_EQ(shellState().Main_Unload_F, QStringLiteral("0"));
    EXPECT_TRUE(QFileInfo::exists(temp(QStringLiteral("新築.SD3"))));

    // The project window saved it; a fresh launcher lists it and reopens it.
    ASSERT_TRUE(SaveProject());
    ASSERT_TRUE(QFile::remove(temp(QStringLiteral("新築.SD3"))));
    delete launcher.data();
    launcher = new Frm_STMAIN;
    launcher->Form_Load();
    EXPECT_EQ(shellState().Main_Unload_F, QStringLiteral("255"));
    dialogs.clear();
    launcher->trigger(menu::mnu_FileRecent1);
    EXPECT_EQ(projectWindows, 2);
    EXPECT_EQ(project::projectState().BukkenFile, path);
    EXPECT_EQ(project::projectState().NewFileFlag, 0);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(LauncherWindowTest, AProjectWindowThatCannotOpenKeepsTheLauncher)
{
    projectWindowOpens = false;
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    dialogs.scriptFiles({a});
    launcher->trigger(menu::mnu_OPEN);
    EXPECT_EQ(projectWindows, 1);
    EXPECT_EQ(shellState().Main_Unload_F, QStringLiteral("255"));
    EXPECT_FALSE(launcher.isNull());
}

// What the failed open made goes with it, so the next open asks nothing; the work of an earlier
// run that it took back stays.
TEST_F(LauncherWindowTest, AFailedOpenRemovesTheWorkCopyItMade)
{
    projectWindowOpens = false;
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    const QString work = temp(QStringLiteral("A.SD3"));
    const struct
    {
        const char *what;
        int leftoverMarker; // -1: no leftover
        Answer answer;
        bool workStays;
    } cases[] = {
        {"a fresh copy", -1, Answer::Yes, false},
        {"a leftover taken back", 7, Answer::Yes, true},
        {"a leftover replaced by the DATA file", 7, Answer::No, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WorkCopies::remove(work));
        if (c.leftoverMarker >= 0) {
            ASSERT_TRUE(QFile::copy(a, work));
            ASSERT_TRUE(
                exec(work, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=?1"), {c.leftoverMarker}));
            ASSERT_TRUE(WorkCopies(temp({})).recordOwner(work, a));
        }
        dialogs.clear();
        if (c.leftoverMarker >= 0) {
            answer({c.answer});
        }
        dialogs.scriptFiles({a});
        launcher->trigger(menu::mnu_OPEN);
        EXPECT_EQ(QFileInfo::exists(work), c.workStays);
        EXPECT_EQ(QFileInfo::exists(WorkCopies::recordPath(work)), c.workStays);
        if (c.workStays) {
            EXPECT_EQ(markerOf(work), c.leftoverMarker);
        }
        EXPECT_EQ(markerOf(a), 1);
        EXPECT_TRUE(project::projectState().WorkFile.isEmpty());
        EXPECT_EQ(shellState().Main_Unload_F, QStringLiteral("255"));
    }
    // After a failed fresh open, opening again asks nothing about an earlier run.
    ASSERT_TRUE(WorkCopies::remove(work));
    dialogs.scriptFiles({a});
    launcher->trigger(menu::mnu_OPEN);
    dialogs.clear();
    dialogs.scriptFiles({a});
    launcher->trigger(menu::mnu_OPEN);
    EXPECT_FALSE(dialogs.texts().contains(leftoverQuestion()));
}

// Entries whose window is not connected say so instead of ending without a word; none of them
// asks for a file first or copies a master.
TEST_F(LauncherWindowTest, EntriesWithoutTheirWindowSaySo)
{
    for (const menu::Id entry :
         {menu::mnu_MST_BUZAI, menu::mnu_MST_ZAISITU, menu::mnu_MST_BUI, menu::mnu_MST_TOSOU,
          menu::mnu_MST_TAIKA, menu::mnu_MST_KEISAN, menu::mnu_MST_SUMI, menu::mnu_MST_MEMO,
          menu::mnu_MST_YOTO, menu::mnu_MST_KOZO}) {
        SCOPED_TRACE(qPrintable(entry.name()));
        dialogs.clear();
        launcher->trigger(entry);
        ASSERT_EQ(dialogs.texts(), QStringList{commandNotConnectedText()});
        EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Information);
        EXPECT_TRUE(dialogs.messages()[0].title.isEmpty()) << "the application's title";
        EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    }
    EXPECT_TRUE(QDir(temp({})).entryList(QDir::Files).isEmpty());

    // The exports are the launcher's own: the dialog first.
    dialogs.clear();
    launcher->trigger(menu::mnu_CSV);
    EXPECT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(LauncherWindowTest, MasterEditorEntries)
{
    int editorRuns = 0;
    launcher->setCommand(menu::mnu_MST_KEISAN, [&] { ++editorRuns; });
    launcher->setCommand(menu::mnu_MST_MEMO, [&] { ++editorRuns; });
    launcher->trigger(menu::mnu_MST_KEISAN);
    EXPECT_EQ(editorRuns, 1);
    EXPECT_TRUE(QFileInfo::exists(common::masterWorkFile(QStringLiteral("鉄骨計算マスター.SD3"))))
        << "edited on a TEMP copy";

    QFile::setPermissions(mst(QStringLiteral("鉄骨メモマスター.SD3")), QFileDevice::ReadOwner);
    launcher->trigger(menu::mnu_MST_MEMO);
    EXPECT_EQ(editorRuns, 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, QStringLiteral("このファイルは読み取り専用です。"));
    EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("鉄骨メモマスター"));
}

// A project named like a company master, whose work was left in TEMP by a crash, and the master's
// editor: neither ever takes the other's work copy. The editor's own work copy left by a crash is
// replaced only when the user says so.
TEST_F(LauncherWindowTest, MasterWorkCopiesMeetNoProjectAndAreNeverOverwrittenUnasked)
{
    const auto hasWorkTable = [](const QString &file) {
        return scalar(file, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = '作業中'"))
                   .toInt() == 1;
    };
    const struct
    {
        menu::Id entry;
        const char16_t *file;
    } masters[] = {
        {menu::mnu_MST_BUZAI, u"鉄骨部材マスター.SD3"},
        {menu::mnu_MST_KEISAN, u"鉄骨計算マスター.SD3"},
    };
    for (const auto &m : masters) {
        const QString file = QString::fromUtf16(m.file);
        SCOPED_TRACE(qPrintable(file));
        const QString project = makeProjectFile(data(file), 5);
        const QString projectWork = temp(file);
        ASSERT_TRUE(QFile::copy(project, projectWork));
        ASSERT_TRUE(WorkCopies(temp({})).recordOwner(projectWork, project));
        ASSERT_TRUE(exec(projectWork, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=6")));
        const QString masterWork = common::masterWorkFile(file);
        int editorRuns = 0;
        launcher->setCommand(m.entry, [&] {
            ++editorRuns;
            // The editor ends without saving: its work copy goes.
            EXPECT_TRUE(WorkCopies::remove(masterWork));
        });

        dialogs.clear();
        launcher->trigger(m.entry);
        EXPECT_EQ(editorRuns, 1);
        EXPECT_TRUE(dialogs.texts().isEmpty());
        EXPECT_EQ(markerOf(projectWork), 6) << "the project's unsaved work";
        dialogs.clear();
        answer({Answer::Yes});
        ASSERT_EQ(OpenProjectFromDialog(project), CommandResult::Done);
        EXPECT_EQ(project::projectState().WorkFile, projectWork);
        EXPECT_EQ(dialogs.texts(), QStringList{leftoverQuestion()});
        EXPECT_EQ(markerOf(projectWork), 6);
        resetShellState(root());

        // The editor's own leftover: asked about; cancel and yes keep it, no replaces it.
        const struct
        {
            Answer answer;
            int runs;
            bool kept;
        } leftovers[] = {{Answer::Cancel, 0, true}, {Answer::Yes, 1, true}, {Answer::No, 1, false}};
        launcher->setCommand(m.entry, [&] { ++editorRuns; });
        for (const auto &l : leftovers) {
            editorRuns = 0;
            ASSERT_TRUE(db::copyDatabase(mst(file), masterWork));
            ASSERT_TRUE(exec(masterWork, QStringLiteral("CREATE TABLE \"作業中\"(x)")));
            dialogs.clear();
            answer({l.answer});
            launcher->trigger(m.entry);
            EXPECT_EQ(dialogs.texts(), QStringList{leftoverQuestion()});
            EXPECT_EQ(editorRuns, l.runs);
            EXPECT_EQ(hasWorkTable(masterWork), l.kept);
            EXPECT_FALSE(hasWorkTable(mst(file)));
            EXPECT_TRUE(WorkCopies::remove(masterWork));
        }
    }
}

TEST_F(LauncherWindowTest, RenameThroughItsDialog)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    dialogs.scriptFiles({a});
    // Types a pasted path first (refused), then a plain name.
    QTimer::singleShot(0, [this] {
        auto *dlg = qobject_cast<Frm_Copy *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->isRenameMode());
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("名前の変更"));
        auto *text1 = dlg->findChild<QLineEdit *>(QStringLiteral("Text1"));
        auto *close = dlg->findChild<QPushButton *>(QStringLiteral("Close"));
        text1->setText(QStringLiteral("../B.SD3"));
        close->click();
        EXPECT_TRUE(dlg->isVisible());
        text1->setText(QStringLiteral("B"));
        close->click();
    });
    launcher->trigger(menu::mnu_REN);
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(markerOf(data(QStringLiteral("B.SD3"))), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("新ﾌｧｲﾙ名に使用できない文字が含まれています。")});
}

TEST_F(LauncherWindowTest, FloatingWindowsFollowTheLauncherIntoTheTaskBar)
{
    launcher->show();
    QWidget progressLike;
    progressLike.setObjectName(QStringLiteral("Frm_M"));
    progressLike.show();
    QWidget hiddenBefore;
    launcher->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(progressLike.isVisible());
    launcher->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(progressLike.isVisible());
    EXPECT_FALSE(hiddenBefore.isVisible()) << "only what the minimising hid comes back";

    // A modal window of the launcher stays: hidden, it would end its loop as if cancelled.
    common::ModalDialog<QDialog> dialog(launcher);
    bool stayed = false;
    QTimer::singleShot(0, [&] {
        launcher->showMinimized();
        QApplication::processEvents();
        stayed = dialog && dialog->isVisible();
        launcher->showNormal();
        QApplication::processEvents();
        dialog->accept();
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(stayed);
}

TEST_F(LauncherWindowTest, TheTitleBarCloseWaitsForTheLauncherRunToEnd)
{
    const struct
    {
        const char *name;
        bool runHolds;
        bool disabled;
        bool closes;
    } cases[] = {
        {"a run holds, its progress window gone", true, false, false},
        {"its run disabled it", false, true, false},
        {"nothing runs", false, false, true}, // last: the launcher goes
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        launcher->show();
        progress.hide();
        std::optional<common::RunHold> hold;
        if (c.runHolds) {
            hold.emplace();
        }
        launcher->setEnabled(!c.disabled);
        EXPECT_EQ(closeFromWindowManager(launcher), c.closes);
        EXPECT_EQ(launcher->isVisible(), !c.closes);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << "refused without a word, as a disabled window is";
    }
}

TEST_F(LauncherWindowTest, ProjectFolderSetting)
{
    const QString other = root() + QStringLiteral("/E/QMZ3/ST/DATA");
    QDir().mkpath(other);
    QTimer::singleShot(0, [other] {
        auto *dlg = qobject_cast<Frm_Kihon *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(other);
        dlg->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    });
    launcher->trigger(menu::mnu_KIHON);
    EXPECT_EQ(project::projectState().BukkenDir, other);
    EXPECT_TRUE(launcher->isEnabled());
    // The next dialog of a project command starts there.
    launcher->trigger(menu::mnu_OPEN);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].request.startFolder, other);

    // Cancel keeps everything; a read-only basic-information file is not offered at all.
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<Frm_Kihon *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        dlg->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("/"));
        dlg->findChild<QPushButton *>(QStringLiteral("Insert"))->click();
    });
    launcher->trigger(menu::mnu_KIHON);
    EXPECT_EQ(project::projectState().BukkenDir, other);
    QFile::setPermissions(mst(QStringLiteral("鉄骨基本情報.SD3")), QFileDevice::ReadOwner);
    dialogs.clear();
    launcher->trigger(menu::mnu_KIHON);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("このファイルは読み取り専用です。")});
}

} // namespace
