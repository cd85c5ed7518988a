#pragma once

#include "exchange/backup/Backup.h"

#include <QString>
#include <QStringList>

namespace qmz3::exchange {

// What the backup windows and the launcher's restore commands decide before a run, kept apart from
// the windows so that it is tested headless. Floppy drives are folders here: the drive list of the
// old windows became a destination folder the user picks.

// A name and folder chosen in the save dialog of the project backup ("ABC" or "ABC.001" in a
// folder). False after the message when the name is too long or carries another extension.
struct BackupTarget
{
    QString folder;
    QString name;
};
[[nodiscard]] bool backupTargetOf(const QString &chosenPath, BackupTarget *target);

// The destination folder typed in a backup window: it must exist and take new files. False after
// the message otherwise; folder receives the absolute path.
bool backupFolderOf(const QString &typed, QString *folder);

// The master archive's name as typed: a ".SD3" ending is cut, an empty name is "STMST", any other
// period is refused with its message (false). Upper-cased.
[[nodiscard]] bool masterArchiveName(const QString &typed, QString *name);

// The folder the backups of one numbering went to last (the user's documents before any): the
// backup windows offer it and the restore dialogs open in it. Remembered in the user's settings.
QString backupFolder(PieceNumbering numbering);
void rememberBackupFolder(PieceNumbering numbering, const QString &folder);
// The folders the backups went to as remembered, of both numberings (none before a backup was
// made), and the one a killed backup was writing into: where a backup killed on the way may have
// left its pieces, for the next start to put right.
QStringList rememberedBackupFolders();

// The restore commands of the launcher: the open dialog for the first piece (asked again after a
// wrong pick), then the restore. Cancelled when the dialog was cancelled.
RunResult projectRestoreCommand(const QString &projectFolder);
RunResult masterRestoreCommand();

} // namespace qmz3::exchange
