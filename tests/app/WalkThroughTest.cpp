#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/ui/Frm_Copy.h"
#include "shell/ui/Frm_DELETE.h"
#include "shell/ui/Frm_STMAIN.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/QtPrint.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::shell;
using namespace qmz3::test;
using Answer = common::Dialogs::Answer;

namespace {

// Fills the next modal dialog of the given type: the new name of the copy/rename dialog, or the
// delete-for-good choice of the delete dialog.
template <typename Dialog> void onNextDialog(std::function<void(Dialog *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *dlg = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        act(dlg);
    });
}

// A new user on a fresh tree: the shipped masters, an empty DATA folder, no recent files.
TEST(WalkThrough, CreateSaveReopenCopyRenameRepairDelete)
{
    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    ScriptedDialogs dialogs;
    common::SilentProgress progress;
    common::setProgress(&progress);
    resetShellState(tree.root());
    setRecentFiles(std::make_unique<RecentFiles>(
        std::make_unique<QSettings>(tree.path(QStringLiteral("recent.ini")), QSettings::IniFormat)));
    const QString dataDir = tree.path(QStringLiteral("QMZ3/ST/DATA"));
    const QString project = dataDir + QStringLiteral("/本社ビル.SD3");
    const auto launcher = [] { return common::loadedWindow<shell::Frm_STMAIN>(); };
    const auto mdi = [] { return test::projectFrame(); };

    {
        // As shipped: no project folder chosen yet.
        db::Connection basic;
        ASSERT_TRUE(basic.open(tree.path(QStringLiteral("QMZ3/MST/鉄骨基本情報.SD3"))));
        ASSERT_TRUE(basic.exec(QStringLiteral("UPDATE \"物件\" SET \"物件場所\" = NULL")));
    }
    app::showLauncher(test::recordingPrinting());
    ASSERT_NE(launcher(), nullptr);
    EXPECT_EQ(project::projectState().BukkenDir, dataDir);

    // New project: the project window takes over and saves it into the DATA folder.
    dialogs.scriptFiles({dataDir + QStringLiteral("/本社ビル")});
    launcher()->trigger(menu::mnu_NEW);
    ASSERT_NE(mdi(), nullptr);
    EXPECT_EQ(project::projectState().NewFileFlag, 1);
    // The guided entry opens 物件概要１; closing each overview leads on to the next until the
    // entry is done.
    const struct
    {
        const char *field;
        const char16_t *text;
    } overview1[] = {{"KMEI", u"本社ビル"}, {"Text1(1)", u"3"}, {"K_MENSEKI", u"120"}, {"Y_MENSEKI", u"360"},
                     {"N_YOUSEKI", u"1100"}};
    for (const auto &f : overview1) {
        auto *edit = mdi()->findChild<QLineEdit *>(QString::fromLatin1(f.field));
        ASSERT_NE(edit, nullptr) << f.field;
        edit->setText(QString::fromUtf16(f.text));
    }
    for (int i = 0; i < 6 && !mdi()->mdiArea()->subWindowList().isEmpty(); ++i) {
        // 物件概要２ wants at least one material grade in use.
        if (auto *grade = mdi()->findChild<QCheckBox *>(QStringLiteral("chkZai(1)"))) {
            grade->setChecked(true);
            if (auto *name = mdi()->findChild<QComboBox *>(QStringLiteral("cmbZai(1)"))) {
                name->setEditText(QStringLiteral("SN490B"));
            }
            // One part (柱, counted by node) and the default grades for steel and bolts.
            mdi()->findChild<QCheckBox *>(QStringLiteral("chkBui(1)"))->setChecked(true);
            mdi()->findChild<QComboBox *>(QStringLiteral("cmbBuiM(1)"))->setEditText(QStringLiteral("柱"));
            mdi()->findChild<QComboBox *>(QStringLiteral("cmbBuiS(1)"))->setCurrentIndex(1);
            for (const char *combo : {"Combo1", "Combo2"}) {
                if (auto *c = mdi()->findChild<QComboBox *>(QString::fromLatin1(combo)); c && c->count() > 1) {
                    c->setCurrentIndex(1);
                }
            }
        }
        mdi()->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }
    ASSERT_TRUE(mdi()->mdiArea()->subWindowList().isEmpty()) << qPrintable(dialogs.texts().join(u'|'));
    mdi()->mnu_UPDATE_Click();
    EXPECT_TRUE(QFileInfo::exists(project));
    dialogs.script({Answer::Yes});
    mdi()->mnu_Close_Click();
    QApplication::processEvents();
    ASSERT_NE(launcher(), nullptr);
    EXPECT_FALSE(project::bukken().isOpen());
    EXPECT_TRUE(
        QDir(tree.path(QStringLiteral("QMZ3/ST/TEMP"))).entryList({QStringLiteral("*.SD3")}).isEmpty());

    // Reopened from the recent list, closed without saving.
    EXPECT_EQ(launcher()->entry(menu::mnu_FileRecent1)->text(), project);
    launcher()->trigger(menu::mnu_FileRecent1);
    ASSERT_NE(mdi(), nullptr);
    EXPECT_EQ(project::projectState().NewFileFlag, 0);
    dialogs.script({Answer::No, Answer::Yes});
    mdi()->mnu_Close_Click();
    QApplication::processEvents();
    ASSERT_NE(launcher(), nullptr);

    // Copy, rename, repair and delete through the launcher's dialogs.
    dialogs.scriptFiles({project});
    onNextDialog<Frm_Copy>([](Frm_Copy *d) {
        d->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("支社ビル"));
        d->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    });
    launcher()->trigger(menu::mnu_COPY);
    const QString copy = dataDir + QStringLiteral("/支社ビル.SD3");
    EXPECT_TRUE(QFileInfo::exists(copy));

    dialogs.scriptFiles({copy});
    onNextDialog<Frm_Copy>([](Frm_Copy *d) {
        d->findChild<QLineEdit *>(QStringLiteral("Text1"))->setText(QStringLiteral("倉庫"));
        d->findChild<QPushButton *>(QStringLiteral("Close"))->click();
    });
    launcher()->trigger(menu::mnu_REN);
    const QString renamed = dataDir + QStringLiteral("/倉庫.SD3");
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_TRUE(QFileInfo::exists(renamed));

    dialogs.scriptFiles({renamed});
    dialogs.script({Answer::Yes});
    launcher()->trigger(menu::mnu_REP);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("修復･最適化が終了しました"));
    // The repaired file still opens as a project.
    dialogs.scriptFiles({renamed});
    launcher()->trigger(menu::mnu_OPEN);
    ASSERT_NE(mdi(), nullptr);
    dialogs.script({Answer::No, Answer::Yes});
    mdi()->mnu_Close_Click();
    QApplication::processEvents();

    dialogs.scriptFiles({renamed});
    dialogs.script({Answer::Yes});
    onNextDialog<Frm_DELETE>([](Frm_DELETE *d) {
        d->findChild<QRadioButton *>(QStringLiteral("Option2"))->setChecked(true);
        d->findChild<QPushButton *>(QStringLiteral("Command1"))->click();
    });
    launcher()->trigger(menu::mnu_DEL);
    EXPECT_FALSE(QFileInfo::exists(renamed));
    EXPECT_TRUE(QFileInfo::exists(project));

    delete launcher();
    common::setProgress(nullptr);
    common::paths().reset();
    setRecentFiles(nullptr);
}

// A project file that the project window cannot open (a table it needs is missing): the launcher
// stays, says why, and TEMP keeps nothing that the next open would offer back as earlier work.
TEST(WalkThrough, AProjectTheWindowCannotOpenLeavesNothingBehind)
{
    TempRoot tree;
    ASSERT_TRUE(tree.isValid());
    ScriptedDialogs dialogs;
    common::SilentProgress progress;
    common::setProgress(&progress);
    resetShellState(tree.root());
    setRecentFiles(std::make_unique<RecentFiles>(
        std::make_unique<QSettings>(tree.path(QStringLiteral("recent.ini")), QSettings::IniFormat)));
    const QString project = tree.path(QStringLiteral("QMZ3/ST/DATA/欠けた物件.SD3"));
    ASSERT_TRUE(QFile::copy(tree.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), project));
    QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
    {
        db::Connection c;
        ASSERT_TRUE(c.open(project));
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO \"バージョン\"(\"キー\") VALUES (1)")));
        ASSERT_TRUE(c.exec(QStringLiteral("DROP TABLE \"拾い（Ｃ９）\"")));
    }
    app::showLauncher(test::recordingPrinting());
    ASSERT_NE(common::loadedWindow<shell::Frm_STMAIN>(), nullptr);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        dialogs.clear();
        dialogs.scriptFiles({project});
        common::loadedWindow<shell::Frm_STMAIN>()->trigger(menu::mnu_OPEN);
        EXPECT_EQ(test::projectFrame(), nullptr);
        ASSERT_NE(common::loadedWindow<shell::Frm_STMAIN>(), nullptr);
        ASSERT_EQ(dialogs.texts().size(), 1) << qPrintable(dialogs.texts().join(u'\n'));
        EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral(" を開けませんでした。")));
        EXPECT_EQ(QDir(tree.path(QStringLiteral("QMZ3/ST/TEMP"))).entryList(QDir::Files | QDir::Hidden),
                  QStringList());
    }
    delete common::loadedWindow<shell::Frm_STMAIN>();
    common::setProgress(nullptr);
    common::paths().reset();
    setRecentFiles(nullptr);
}

} // namespace
