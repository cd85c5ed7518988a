#pragma once

#include "common/AtomicFile.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace qmz3::common {

// Files of one folder replaced as a set: the pieces of a backup, any output of more than one file.
// Each new file is written whole under a scratch name first (a SaveFile, finished and not
// committed); replaceFileSet then puts them in place together and takes away the earlier files the
// set drops, so that the folder holds the earlier set or the new one whole, never a mix, also when
// the process is killed on the way.
//
// Before its first rename a replacement writes a record beside the files (".qmz3-set-" + 12 hex
// digits), naming each target, its new file's scratch name and the scratch name its earlier file is
// kept under; the record turns to "placed" once every new file has its name, and goes when the
// earlier files have gone. recoverFileSets, which the next start and the next replacement or read
// of that folder run, finishes a replacement whose record says "placed" and undoes any other. While
// a record is there, the cleanup of scratch files leaves the files it names alone.
//
// A replacement at work holds its record (a lock, which ends with the process): a recovery leaves a
// held record alone, so that a set is never undone under a process still placing it (two
// installations backing up into one shared folder). The folder is synced once the record is
// written, once it says "placed" and before it goes, so that after a power loss the disk never holds
// a later name without the record that guards it.

// Removes the files of `dropped` (earlier files the new set has no counterpart of, such as the
// journal of a database it replaces; absolute paths in the same folder), which go aside before any
// new file takes its name, and puts the finished files in place, in order. Each earlier file is kept
// aside (a second link to it, or the file itself moved aside where the file system has no links)
// until all are in. True when the new set is in place; its files are then taken from `files`.
// False with the file that failed and the reason: the earlier set stands as it was and the new
// scratch files are gone, or, when an earlier file could not be put back, the reason says so and
// the record stays for the recovery to put it back.
[[nodiscard]] bool replaceFileSet(std::vector<std::unique_ptr<SaveFile>> &files, const QStringList &dropped,
                                  QString *failedFile, QString *error);

// A new file written whole under a scratch name (scratchPathFor) beside its target, synced and
// closed: a database copied under one, for one.
struct FinishedFile
{
    QString scratch;
    QString target;
};

// The same for files finished elsewhere; their scratch files are gone when it fails.
[[nodiscard]] bool replaceFileSet(const QList<FinishedFile> &files, const QStringList &dropped,
                                  QString *failedFile, QString *error);

// Finishes or undoes every set replacement that a process ended on the way left in folder. False
// with the reason when one could not be brought to an end; its record then stays.
[[nodiscard]] bool recoverFileSets(const QString &folder, QString *error = nullptr);

// Whether a replacement at work (in this process or another) holds a record in folder: the files
// of its set are changing, and a read of them could meet some earlier and some new.
[[nodiscard]] bool fileSetAtWork(const QString &folder);

// Whether a file name is a set replacement's record.
[[nodiscard]] bool isFileSetRecordName(const QString &fileName);

// The names of the files the set records of folder name (the records' own among them): what a
// replacement that has not finished still needs.
QSet<QString> filesNamedBySetRecords(const QString &folder);

} // namespace qmz3::common
