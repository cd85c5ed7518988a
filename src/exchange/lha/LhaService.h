#pragma once

#include "common/Platform.h"

#include <QString>
#include <QStringList>

namespace qmz3::exchange {

// The archiver as the backup commands call it: one command line in, a result code out: 0 for
// success, any other value for failure; a busy flag while a command runs; an archive check. The
// backups of the previous version are LHA archives made through such a line, and they restore
// through the same.

// A command line split into the command, its switches and its paths. Paths may stand in double
// quotes (and must, when they hold a blank); unquoted words are separated by blanks.
struct LhaCommandLine
{
    QString command;     // "a" (pack) or "e" (extract)
    QStringList switches; // "-r", ...
    QString archive;
    QStringList paths;   // files to pack, or the destination folder of an extraction
    bool valid = false;
};
LhaCommandLine parseLhaCommandLine(const QString &commandLine);

// Result codes of Unlha besides 0.
enum LhaError : int {
    LhaBadCommand = 0x8001,
    LhaNoFile = 0x8002,
    LhaWriteFailed = 0x8003,
    LhaNotArchive = 0x8004,
    LhaRefusedName = 0x8005,
    LhaBusy = 0x8006,
    LhaNoSpace = 0x8007,
    LhaTargetExists = 0x8008,
    LhaDuplicateName = 0x8009,
};

// Runs a command line: "a ARCHIVE FILE..." packs the files (stored under their bare names) into a
// new archive, replacing one of that name, and refuses two files of one bare name
// (LhaDuplicateName: nothing is written); "e ARCHIVE FOLDER" extracts every member into the
// folder, which must exist. An extraction refuses an archive with a member that is not a plain
// file name (a folder part, "..", an absolute path, a link), one with two members of one name
// (LhaDuplicateName: only one of them could be written), one with a member whose name the folder
// already holds in any form, a link included (LhaTargetExists: nothing is replaced, and nothing is
// written through a link), and one whose members' declared sizes together exceed the folder's free
// space (LhaNoSpace): nothing of it is written. The free space is common::freeBytesOf's unless a
// probe is given (tests give a small disk).
int Unlha(const QString &commandLine, const common::FreeBytesProbe &freeBytes = {});
// The members of an archive whose names the folder already holds (a link counts, also one that
// points nowhere): what refuses its extraction with LhaTargetExists.
QStringList lhaMembersPresentIn(const QString &archivePath, const QString &folder);
// True while a command runs.
[[nodiscard]] bool UnlhaGetRunning();
// Nonzero when the file is an intact LHA archive (mode 2: every member's data checked).
int UnlhaCheckArchive(const QString &archivePath, int mode);

// The folder with a final separator ("\" or "/", whichever it uses; "/" when it has none).
QString CheckDir(const QString &folder);

// Packs one file into <targetFolder>/<file name less its last three characters>lzh with the given
// command ("a -r"). True when packing failed, after the message.
[[nodiscard]] bool LhaCompress(const QString &command, const QString &sourceFile, const QString &targetFolder);
// The archive path LhaCompress writes.
QString lhaCompressTarget(const QString &sourceFile, const QString &targetFolder);

// Checks the archive and extracts all of it into folder (which must exist) with the option ("e").
// True when nothing was extracted or the extraction failed, after the messages. freeBytes as for
// Unlha.
[[nodiscard]] bool LHAMelted(const QString &lzhOption, const QString &lzhFileName, const QString &myDir,
                             const common::FreeBytesProbe &freeBytes = {});

} // namespace qmz3::exchange
