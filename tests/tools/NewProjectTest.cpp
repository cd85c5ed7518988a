// A new project made from the shipped template and masters alone, as the launcher makes it.
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "project/Upgrade.h"
#include "shell/CreateBukkenData.h"
#include "shell/ShellState.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include "db/Statement.h"
#include "support/ReadRow.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

TEST(NewProjectFromShippedFiles, IsCreatedAndOpensWithoutAnyOtherFile)
{
    test::TempRoot root;
    ASSERT_TRUE(root.isValid());
    // The shell state and master files are prepared under the temporary root only, so creation
    // depends on the shipped template and masters alone.
    shell::resetShellState(root.root());
    test::ScriptedDialogs dialogs;
    project::UpgradeMasterFiles(root.path(u"QMZ3/MST"_s));

    // On failure the texts of every dialog raised during creation are printed.
    ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s)) << qPrintable(dialogs.texts().join(u'\n'));
    // The kinds, joint names and calculation settings ship with rows, so their steps find them.
    for (const QString &text : dialogs.texts()) {
        for (const auto *shipped :
             {u"材種", u"継手名称", u"計算情報", u"自動単重設定", u"分解", u"画面オプション"})
            EXPECT_FALSE(text.contains(QString::fromUtf16(shipped))) << qPrintable(text);
    }

    project::ProjectDb project;
    ASSERT_TRUE(project.open(project::projectState().WorkFile)) << "the twenty shared recordsets open";
    db::Statement print = project.connection().prepare(u"SELECT * FROM \"印刷情報\""_s);
    ASSERT_TRUE(qmz3::test::readRow(print));
    // Every column of the single print-settings row must hold a value.
    for (int i = 0; i < print.columnCount(); ++i)
        EXPECT_FALSE(print.isNull(i)) << qPrintable(print.columnName(i));
    EXPECT_FALSE(qmz3::test::readRow(print)) << "one print-settings row";
    // Replacing the statement releases the query on the print table before the next query and
    // close().
    print = db::Statement();
    // The 分解ＢＨ row carried into the project must name WQ as its weld kind code.
    EXPECT_EQ(project.connection().scalar(u"SELECT 溶接材種コード FROM 分解ＢＨ"_s).value().toString(), u"WQ"_s);
    EXPECT_TRUE(project.close());
}
