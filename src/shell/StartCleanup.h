#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qmz3::shell {

// What a program that ended abnormally leaves behind, deleted at the next start: copies of the
// other-project viewer, scratch files of interrupted saves, copies, repairs and compactions (with the
// journals and logs of the database copies among them), journals and owner records whose file is
// gone, the work folders of killed backups and restores. A replacement of a set of files (a backup's
// pieces) that was killed on the way is finished or undone in the shared folders and in the folders
// the backups went to last, whose scratch files go as the shared folders' do. Work copies
// (with their journals) stay: they are offered back. A project that an interrupted conversion of an
// earlier release left set aside in a shared folder (".<name>.<hex>.tmp.kept") is put back under its
// name when nothing has taken that name since.
//
// Runs while the program holds its single-instance lock, so nothing in TEMP is in use. DATA and MST
// folders may be shared with another installation, whose save may be running: there a scratch file
// goes only once it has not changed for a while. So does a work folder of a backup or restore in
// TEMP: the lock keeps out other runs of the program, not other tools working in the tree.
// Returns the deleted files and folders.
QStringList cleanUpAtStart(const QString &tempDir, const QStringList &sharedFolders,
                           const QDateTime &now = QDateTime::currentDateTime());

// The shared folders the program's start cleans (cleanUpAtStart): DATA, the folder projects are
// read from, MST, and the root, which takes the Ver.2 export's archives.
QStringList sharedFoldersAtStart();

// How long a scratch file in a shared folder must have been left alone to be taken as abandoned.
constexpr int AbandonedScratchSeconds = 10 * 60;

} // namespace qmz3::shell
