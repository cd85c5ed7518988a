// What the backup windows and restore commands decide before a run.

#include "exchange/BackupCommands.h"

#include "support/ShellFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;

namespace {

TEST(BackupCommands, TheSaveDialogsNameGivesTheBackupName)
{
    test::ScriptedDialogs dialogs;
    const QString name36 = QString(36, u'あ');
    struct Case
    {
        QString chosen;
        bool ok;
        QString folder;
        QString name;
        QString message;
    } cases[] = {
        {QStringLiteral("/media/usb/ABC"), true, QStringLiteral("/media/usb"), QStringLiteral("ABC"), {}},
        {QStringLiteral("/media/usb/ABC.001"), true, QStringLiteral("/media/usb"), QStringLiteral("ABC"), {}},
        {QStringLiteral("/media/usb/物件A.001"), true, QStringLiteral("/media/usb"), QStringLiteral("物件A"), {}},
        // A dot in the folder is not the name's.
        {QStringLiteral("/back.up/ABC.001"), true, QStringLiteral("/back.up"), QStringLiteral("ABC"), {}},
        {QStringLiteral("/media/usb/ABC.TXT"), false, {}, {}, QStringLiteral("拡張子は不用です。")},
        {QStringLiteral("/m/") + name36 + QStringLiteral(".001"), true, QStringLiteral("/m"), name36, {}},
        {QStringLiteral("/m/") + name36 + QStringLiteral("x.001"), false, {}, {}, QStringLiteral("ﾌｧｲﾙ名は36文字以下にして下さい。")},
    };
    for (const Case &c : cases) {
        dialogs.clear();
        BackupTarget target;
        EXPECT_EQ(backupTargetOf(c.chosen, &target), c.ok) << c.chosen.toStdString();
        if (c.ok) {
            EXPECT_EQ(target.folder, c.folder) << c.chosen.toStdString();
            EXPECT_EQ(target.name, c.name) << c.chosen.toStdString();
            EXPECT_TRUE(dialogs.texts().isEmpty());
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.chosen.toStdString();
        }
    }
}

TEST(BackupCommands, TheMasterArchiveNameAsTyped)
{
    test::ScriptedDialogs dialogs;
    struct Case
    {
        const char16_t *typed;
        bool ok;
        const char16_t *name;
    } cases[] = {
        {u"", true, u"STMST"},     {u"  ", true, u"STMST"},     {u"abc", true, u"ABC"},
        {u"abc.sd3", true, u"ABC"}, {u" Week12 ", true, u"WEEK12"}, {u"a.b", false, u""},
        {u"a.b.SD3", true, u"A"},
    };
    for (const Case &c : cases) {
        QString name;
        EXPECT_EQ(masterArchiveName(QString::fromUtf16(c.typed), &name), c.ok) << QString::fromUtf16(c.typed).toStdString();
        if (c.ok) {
            EXPECT_EQ(name, QString::fromUtf16(c.name));
        }
    }
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("ファイル名にピリオド(.)は使えません。")});
}

class RestoreCommandTest : public test::ShellTree
{
};

// Only a first piece is taken: a second piece or another file is refused and the dialog comes again.
TEST_F(RestoreCommandTest, TheFirstPieceIsAskedForUntilOneIsPicked)
{
    const QString second = root() + QStringLiteral("/ABC.002");
    QFile f(second);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    dialogs.scriptFiles({second, root() + QStringLiteral("/NONE.001"), QString()});
    EXPECT_EQ(projectRestoreCommand(data(QString())), RunResult::Cancelled);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("拡張子が<.001>のファイルを選択してください"),
                                            QStringLiteral("ﾌｧｲﾙが見つかりませんでした")}));
    ASSERT_EQ(dialogs.fileDialogs().size(), 3);
    EXPECT_EQ(dialogs.fileDialogs().first().request.title, QStringLiteral("圧縮ﾌｧｲﾙ読込"));

    dialogs.clear();
    dialogs.scriptFiles({second, QString()});
    EXPECT_EQ(masterRestoreCommand(), RunResult::Cancelled);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("拡張子が<.101>のファイルを選択してください")});
    EXPECT_EQ(dialogs.fileDialogs().first().request.title, QStringLiteral("ﾏｽﾀｰ圧縮ﾌｧｲﾙ読込"));
}

} // namespace
