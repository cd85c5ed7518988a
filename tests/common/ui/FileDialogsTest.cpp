#include "common/ui/QtDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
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

} // namespace
