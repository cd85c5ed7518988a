#pragma once

#include <QString>

namespace qmz3::shell {

// Work copies live in TEMP under the project's file name. Two projects of the same name in
// different DATA folders would meet there, so each work copy carries a record of the DATA file it
// belongs to (a small text file beside it), and a work copy is offered back only to its own
// project. A work copy without a record (left by an older release) is taken as belonging to
// whichever project of that name asks.
class WorkCopies
{
public:
    explicit WorkCopies(const QString &tempDir) : m_tempDir(tempDir) {}

    // The leftover work copy of this DATA file, or an empty text when there is none.
    QString find(const QString &bukkenFile) const;
    // A path for a new work copy of this DATA file: the file name in TEMP when it is free or
    // already this project's, otherwise the first free "<stem>~<n>.SD3".
    QString pathFor(const QString &bukkenFile) const;

    // Notes that workFile belongs to bukkenFile, and how the DATA file looks now (stampOf), so that
    // a save can tell whether somebody else wrote it since. keepStamp: a leftover taken back keeps
    // the look of the DATA file from when its work began.
    [[nodiscard]] bool recordOwner(const QString &workFile, const QString &bukkenFile, bool keepStamp = false) const;
    // The DATA file recorded for a work copy; empty when there is no record.
    static QString ownerOf(const QString &workFile);
    // The DATA file's look as recorded with the owner; empty when the record has none (an older
    // release wrote it).
    static QString recordedStamp(const QString &workFile);
    // A file's size, time of last change and, for a database, its header's change counter; "-" when
    // it does not exist.
    static QString stampOf(const QString &file);
    // The DATA file has been written by somebody else (another installation sharing the DATA
    // folder) since the work copy was taken from it or last saved to it. False when it is gone.
    [[nodiscard]] static bool changedSinceTaken(const QString &workFile, const QString &bukkenFile);
    // Deletes a work copy and its record; false when the work copy could not be deleted.
    [[nodiscard]] static bool remove(const QString &workFile);
    // Renames a work copy (and its record) within TEMP; false when the rename failed.
    [[nodiscard]] static bool rename(const QString &from, const QString &to);

    static QString recordPath(const QString &workFile);

private:
    [[nodiscard]] bool belongsTo(const QString &workFile, const QString &bukkenFile) const;
    QString m_tempDir;
};

// The same file as the DATA file's path names it, for comparing owners.
QString normalisedProjectPath(const QString &path);

// Makes the work copy (common::masterWorkFile) on which a company master's editor works. A work
// copy that is there already was left by an editor that never closed (the program ended): it holds
// that editing, unsaved, so it is offered back with the leftover question and replaced by the
// master only on No. Ready: the editor may open the work copy. Failed: the copy could not be made
// (the caller says so).
enum class MasterWorkCopy { Ready, Cancelled, Failed };
MasterWorkCopy takeMasterWorkCopy(const QString &masterName);

} // namespace qmz3::shell
