/*
 * Checks both windows, Frm_FDD_Write on a project path and Frm_Mst_Write, for one behaviour of
 * their Folder box: Return with a folder that does not exist runs the save check, not the folder
 * chooser. The shared paths object points at a temporary tree for the run and is reset at the end.
 * Scripted dialogs record every dialog a window raises, so the test expects no file dialog,
 * exactly one message naming the folder, and the window still shown.
 */
#include "exchange/backup/ui/BackupWindows.h"
#include "common/Paths.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace qmz3::exchange::ui {
namespace {

// Return after typing the destination runs the window's 保存, which checks the folder; the folder
// chooser beside the box opens only when its own button is pressed.
TEST(BackupWindows, ReturnInTheFolderBoxSavesAndOpensNoChooser)
{
    test::TempRoot root;
    ASSERT_TRUE(root.isValid());
    common::paths().setRoot(root.root());
    const QString project = root.path(u"QMZ3/ST/DATA/本社.SD3"_s);
    const std::function<std::unique_ptr<QDialog>()> windows[] = {
        [&] { return std::make_unique<Frm_FDD_Write>(project); },
        [] { return std::make_unique<Frm_Mst_Write>(); },
    };
    for (const auto &make : windows) {
        // Made inside the loop so each window's recorded file dialogs and texts start empty.
        test::ScriptedDialogs dialogs;
        const std::unique_ptr<QDialog> window = make();
        SCOPED_TRACE(qPrintable(window->objectName()));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        auto *folder = window->findChild<QLineEdit *>(u"Folder"_s);
        ASSERT_NE(folder, nullptr);
        folder->setFocus();
        const QString nowhere = root.path(u"どこにもない"_s);
        folder->setText(nowhere);
        QTest::keyClick(folder, Qt::Key_Return);
        EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
        EXPECT_EQ(dialogs.texts(), QStringList{nowhere + u" は存在しないフォルダです。"_s});
        EXPECT_TRUE(window->isVisible());
    }
    common::paths().reset();
}

} // namespace
} // namespace qmz3::exchange::ui
