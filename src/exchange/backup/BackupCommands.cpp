/*
 * Checks what the user types or picks before a backup or restore, keeps a separate remembered
 * folder for project and for master backups under their own settings keys, and hands a picked
 * first piece to restoreProject or restoreMasters.
 */
#include "exchange/backup/BackupCommands.h"

#include "common/Dialogs.h"
#include "common/Paths.h"

#include <QFileInfo>

namespace qmz3::exchange {

namespace {

// Shows a message whose only button is Ok; by default it has no icon.
void say(const QString &text, common::Dialogs::Icon icon = common::Dialogs::Icon::None)
{
    common::dialogs().message(text, {}, icon, common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
}

QString folderKey(PieceNumbering numbering)
{
    return numbering == PieceNumbering::Masters ? QStringLiteral("MasterBackup") : QStringLiteral("Backup");
}

// The first piece picked in an open dialog; empty when cancelled.
QString pickFirstPiece(const QString &title, const QString &filter, const QString &extension,
                       PieceNumbering numbering)
{
    // Asks again until the pick exists and ends with the extension (compared upper-case), or the
    // dialog is cancelled. Only an accepted pick's folder is remembered.
    for (;;) {
        const QString chosen =
            common::dialogs().openFile({title, backupFolder(numbering), QString(), filter});
        if (chosen.isEmpty()) {
            return {};
        }
        const QFileInfo info(chosen);
        if (!info.isFile()) {
            say(QStringLiteral("ﾌｧｲﾙが見つかりませんでした"));
            continue;
        }
        if (!info.fileName().toUpper().endsWith(extension)) {
            say(QStringLiteral("拡張子が<") + extension + QStringLiteral(">のファイルを選択してください"));
            continue;
        }
        rememberBackupFolder(numbering, info.absolutePath());
        return chosen;
    }
}

} // namespace

QString backupFolder(PieceNumbering numbering)
{
    return common::outputFolder(folderKey(numbering));
}

void rememberBackupFolder(PieceNumbering numbering, const QString &folder)
{
    common::rememberFolder(folderKey(numbering), folder);
}

QStringList rememberedBackupFolders()
{
    // Each distinct, non-empty remembered folder, then the folder a killed backup was writing
    // into, unless it is already listed.
    QStringList folders;
    for (const PieceNumbering numbering : {PieceNumbering::Project, PieceNumbering::Masters}) {
        const QString folder = common::lastFolder(folderKey(numbering), QString());
        if (!folder.isEmpty() && !folders.contains(folder)) {
            folders.append(folder);
        }
    }
    if (const QString killed = interruptedBackupFolder(); !killed.isEmpty() && !folders.contains(killed)) {
        folders.append(killed);
    }
    return folders;
}

bool backupTargetOf(const QString &chosenPath, BackupTarget *target)
{
    QFileInfo info(chosenPath);
    QString title = info.fileName();
    // A name typed without an extension takes the dialog's.
    if (!title.contains(u'.')) {
        title += QStringLiteral(".001");
    }
    // Forty characters are 36 for the name plus the four of ".001".
    if (title.size() > 40) {
        say(QStringLiteral("ﾌｧｲﾙ名は36文字以下にして下さい。"));
        return false;
    }
    const QString ext = title.section(u'.', -1);
    if (ext.toUpper() != QStringLiteral("001")) {
        say(QStringLiteral("拡張子は不用です。"));
        return false;
    }
    target->folder = info.absolutePath();
    target->name = title.chopped(4);
    // A bare ".001" leaves an empty name, which is refused without a message.
    return !target->name.isEmpty();
}

bool backupFolderOf(const QString &typed, QString *folder)
{
    const QString path = typed.trimmed();
    if (path.isEmpty()) {
        say(QStringLiteral("保存先フォルダを入力してください。"));
        return false;
    }
    const QFileInfo info(path);
    if (!info.isDir()) {
        say(path + QStringLiteral(" は存在しないフォルダです。"), common::Dialogs::Icon::Warning);
        return false;
    }
    if (!info.isWritable()) {
        say(path + QStringLiteral(" に書き込む権限がありません。"), common::Dialogs::Icon::Warning);
        return false;
    }
    *folder = info.absoluteFilePath();
    return true;
}

bool masterArchiveName(const QString &typed, QString *name)
{
    QString n = typed.trimmed();
    // The test runs on the upper-cased text, so ".sd3" in any case matches. Everything from the
    // first period on is then dropped, so "stmst.sd3" becomes "STMST".
    if (n.toUpper().contains(QStringLiteral(".SD3"))) {
        n = n.section(u'.', 0, 0);
    }
    if (n.contains(u'.')) {
        say(QStringLiteral("ファイル名にピリオド(.)は使えません。"), common::Dialogs::Icon::Critical);
        return false;
    }
    *name = n.isEmpty() ? QStringLiteral("STMST") : n.toUpper();
    return true;
}

RunResult projectRestoreCommand(const QString &projectFolder)
{
    const QString piece = pickFirstPiece(QStringLiteral("圧縮ﾌｧｲﾙ読込"), QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.001)"),
                                         QStringLiteral(".001"), PieceNumbering::Project);
    // Cancelling the pick counts as a cancelled run, and nothing is restored.
    return piece.isEmpty() ? RunResult::Cancelled : restoreProject(piece, projectFolder);
}

RunResult masterRestoreCommand()
{
    const QString piece = pickFirstPiece(QStringLiteral("ﾏｽﾀｰ圧縮ﾌｧｲﾙ読込"), QStringLiteral("ﾏｽﾀﾌｧｲﾙ(*.101)"),
                                         QStringLiteral(".101"), PieceNumbering::Masters);
    return piece.isEmpty() ? RunResult::Cancelled : restoreMasters(piece);
}

} // namespace qmz3::exchange
