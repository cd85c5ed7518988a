#pragma once

#include "common/Platform.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace qmz3::exchange {

// Backups are one LHA archive cut into raw pieces of one size: concatenated in number order they
// give the archive back byte for byte. Project pieces are numbered .001, .002, ...; master pieces
// .101, .102, ...

// Pieces that span floppy-sized media, and pieces large enough to hold a project in one.
constexpr std::int64_t DiskPieceSize = 1400000;
constexpr std::int64_t FolderPieceSize = 140000000;

enum class PieceNumbering { Project, Masters };

// Backups and restores work in a folder of their own in TEMP, named from this template
// (QTemporaryDir's: the X's become letters and digits) and removed when the run ends; a run that
// was killed leaves it, and the start-up clean-up knows it by its name.
QString archiveWorkFolderTemplate();
bool isArchiveWorkFolderName(const QString &name);

// The extension of piece k (from 1): "001" ("1000" past 999) or "101", "102", ...
QString pieceExtension(int k, PieceNumbering numbering);

enum class RunResult { Done, Cancelled, Failed };

// Cuts the archive into pieces <folder>/<baseName>.<ext> of pieceSize bytes, asking what each
// numbering asks before a piece (the disk prompt of floppy-sized project pieces, the master
// question), before replacing an existing piece and when the folder lacks the whole piece's length
// (freeBytes tells the free space; the file system's own when empty). A run that is cancelled or
// fails removes every piece it wrote and says that the backup is incomplete: a partial set is
// never left looking like a backup. Pieces that all go into one folder (no disk swapped between
// them) replace an earlier backup of the name only together, once the last one is written, and
// the earlier backup's pieces past the new last one go with them (common::replaceFileSet): a run
// that does not end, killed included, leaves the earlier backup or the new one whole, and the next
// start, backup or restore of the folder puts right what a killed run left (the scratch pieces of
// the name go too). A folder that lacks the room is told as a full disk and ends the run: no other
// disk can be put into a folder. Done ends with the closing message, which names the first piece
// with its folder and the last piece.
// The folder a backup in pieces was putting its pieces into when the program ended before the run
// did (it was killed); empty when none. The next start puts that folder right.
QString interruptedBackupFolder();

RunResult File_Copy(const QString &archive, const QString &folder, const QString &baseName,
                    std::int64_t pieceSize, PieceNumbering numbering,
                    const common::FreeBytesProbe &freeBytes = {});

// Joins the pieces that start with firstPiece (its name less the last four characters is the base
// name; the others lie in its folder) into joinedArchive, up to the first missing number. Failed
// when a piece cannot be read or the archive written.
RunResult File_Joint(const QString &firstPiece, const QString &joinedArchive, PieceNumbering numbering);

// The project backup: the project file is copied (with its journal rolled back) into a work folder
// of its own in TEMP, so a work copy of the project left there is never touched, stored in the
// archive as <backupName>.SD3, and the archive is cut into pieces in destFolder.
RunResult FDD_Save(const QString &projectFile, const QString &destFolder, const QString &backupName,
                   std::int64_t pieceSize);

// The project restore from the first piece (.001) into projectFolder. The project is the member
// stored under the backup's name with .SD3, else the archive's first member; any member with a
// folder part, "..", an absolute name or a link refuses the whole archive, and a project that does
// not pass the checks of opening a project is refused before anything is asked. The existing
// project is replaced atomically after its question (which shows the date stored in the archive),
// so a restore that fails leaves it as it was.
RunResult restoreProject(const QString &firstPiece, const QString &projectFolder);

// The master files a backup offers, in the order of the offer: those present in MST, first group
// then second group.
QStringList knownMasterNames();
QStringList offeredMasters();

// The master backup of the chosen names (each one of offeredMasters()): compacted copies packed as
// <archiveName>.LZH and cut into 1,400,000-byte pieces numbered from 101 in destFolder.
RunResult backupMasters(const QStringList &names, const QString &destFolder, const QString &archiveName);

// The master restore from the first piece (.101): only members stored under a known master name
// that open as that master (its tables, or a project's for the template) are written into MST,
// each after its question; the replacements are made only once every chosen file has been
// extracted and staged beside its master, then put in place as one set (common::replaceFileSet)
// with the replaced masters' journals and logs dropped: a kill leaves the earlier masters or the
// restored ones, once the next start has looked.
RunResult restoreMasters(const QString &firstPiece);

} // namespace qmz3::exchange
