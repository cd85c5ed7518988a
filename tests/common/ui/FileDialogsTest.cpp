#include "common/ui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace qmz3;
using Kind = common::QtDialogs::FileDialogKind;

namespace {

TEST(FileDialogs, JapaneseTextsAndTheProgramsOwnOverwriteQuestion)
{
    ASSERT_TRUE(common::installQtJapanese(*QApplication::instance())) << "qt6-translations-l10n missing";
    const struct
    {
        const char *what;
        Kind kind;
        bool ownOverwriteQuestion;
    } cases[] = {
        {"open", Kind::Open, false},
        {"save", Kind::Save, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto dialog = common::QtDialogs::fileDialog(
            c.kind, {QStringLiteral("開く"), QDir::tempPath(), {}, QStringLiteral("*.SD3")});
        EXPECT_EQ(dialog->testOption(QFileDialog::DontConfirmOverwrite), c.ownOverwriteQuestion);
        auto *lookIn = dialog->findChild<QLabel *>(QStringLiteral("lookInLabel"));
        ASSERT_NE(lookIn, nullptr);
        EXPECT_NE(lookIn->text(), QStringLiteral("Look in:"));
        auto *view = dialog->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_NE(view, nullptr);
        for (int column = 1; column < view->header()->count(); ++column) {
            EXPECT_EQ(view->header()->sectionResizeMode(column), QHeaderView::ResizeToContents) << column;
        }
    }
}

// A start folder that is not there (no Ver.2 tree on this machine) opens its nearest existing
// folder with an empty name box, not with the folder's last name typed in as a file name.
TEST(FileDialogs, AMissingStartFolderOpensTheNearestOneAbove)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir().mkpath(root.filePath(QStringLiteral("QMZ2"))));
    const struct
    {
        const char *what;
        Kind kind;
        QString startFolder;
        QString fileName;
        QString directory;
        QString nameBox;
    } cases[] = {
        {"open in a missing DATA",
         Kind::Open,
         root.filePath(QStringLiteral("QMZ2/ST/DATA")),
         {},
         root.filePath(QStringLiteral("QMZ2")),
         {}},
        {"open in a missing MST", Kind::Open, root.filePath(QStringLiteral("QMZ9/MST")), {}, root.path(), {}},
        {"save with a proposed name", Kind::Save, root.filePath(QStringLiteral("QMZ2/ST/DATA")),
         QStringLiteral("工事.xlsx"), root.filePath(QStringLiteral("QMZ2")), QStringLiteral("工事.xlsx")},
        {"a folder that exists",
         Kind::Open,
         root.filePath(QStringLiteral("QMZ2")),
         {},
         root.filePath(QStringLiteral("QMZ2")),
         {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto dialog = common::QtDialogs::fileDialog(
            c.kind, {QStringLiteral("選択"), c.startFolder, c.fileName, QStringLiteral("*.SD2")});
        EXPECT_EQ(dialog->directory().absolutePath(), QDir(c.directory).absolutePath());
        auto *nameBox = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(nameBox, nullptr);
        EXPECT_EQ(nameBox->text(), c.nameBox);
    }
}

} // namespace
