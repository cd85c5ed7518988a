// What the backup windows and restore commands decide before a run.

#include "common/Paths.h"
#include "exchange/backup/BackupCommands.h"

#include "support/ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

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

// A folder typed into a backup window is taken only when the pieces can be written there.
TEST(BackupCommands, ATypedFolderMustExistAndTakeFiles)
{
    test::ScriptedDialogs dialogs;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString usable = tmp.filePath(QStringLiteral("保存先"));
    const QString locked = tmp.filePath(QStringLiteral("locked"));
    const QString plainFile = tmp.filePath(QStringLiteral("file.txt"));
    ASSERT_TRUE(QDir().mkpath(usable) && QDir().mkpath(locked));
    QFile file(plainFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool lockHolds = !QFileInfo(locked).isWritable(); // not when the tests run as root
    struct Case
    {
        QString typed;
        bool ok;
        QString message;
    } cases[] = {
        {QStringLiteral("  ") + usable + QStringLiteral(" "), true, {}},
        {QString(), false, QStringLiteral("保存先フォルダを入力してください。")},
        {tmp.filePath(QStringLiteral("gone")), false,
         tmp.filePath(QStringLiteral("gone")) + QStringLiteral(" は存在しないフォルダです。")},
        {plainFile, false, plainFile + QStringLiteral(" は存在しないフォルダです。")},
        {locked, !lockHolds,
         lockHolds ? locked + QStringLiteral(" に書き込む権限がありません。") : QString()},
    };
    for (const Case &c : cases) {
        dialogs.clear();
        QString folder;
        EXPECT_EQ(backupFolderOf(c.typed, &folder), c.ok) << c.typed.toStdString();
        if (c.ok) {
            EXPECT_EQ(folder, c.typed.trimmed()) << c.typed.toStdString();
            EXPECT_TRUE(dialogs.texts().isEmpty()) << c.typed.toStdString();
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{c.message}) << c.typed.toStdString();
        }
    }
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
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

// The restore dialogs open where the backups of their kind went last, the user's documents before
// any; the kinds do not share a folder.
TEST_F(RestoreCommandTest, TheRestoreDialogsOpenWhereTheirBackupsWent)
{
    const QString projects = root() + QStringLiteral("/物件控え");
    ASSERT_TRUE(QDir().mkpath(projects));
    const auto startOf = [&](const std::function<RunResult()> &command) {
        dialogs.clear();
        dialogs.scriptFiles({QString()});
        EXPECT_EQ(command(), RunResult::Cancelled);
        return dialogs.fileDialogs().isEmpty() ? QString() : dialogs.fileDialogs().first().request.startFolder;
    };
    const auto projectRestore = [&] { return projectRestoreCommand(data(QString())); };
    EXPECT_EQ(startOf(projectRestore), common::documentsFolder());
    EXPECT_EQ(startOf(masterRestoreCommand), common::documentsFolder());
    rememberBackupFolder(PieceNumbering::Project, projects);
    EXPECT_EQ(startOf(projectRestore), projects);
    EXPECT_EQ(startOf(masterRestoreCommand), common::documentsFolder());
}

} // namespace
