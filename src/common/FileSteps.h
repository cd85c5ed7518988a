#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

namespace qmz3::common {

// Every step by which the file helpers of this folder change what a folder holds (a file created,
// bytes handed to a file, a rename, a link, a removal) is counted here once it is made. The crash
// sweeps of the tests stop a command after each of them as a killed process stops: no destructor
// runs, no buffer is flushed, nothing is told.

// Ends the process with CrashedExitCode right after the n-th step from now on; 0 never.
void crashAfterFileStep(qint64 n);
// The steps made since the last crashAfterFileStep (or the start).
qint64 fileStepsTaken();
// Called by a helper right after a step it made.
void fileStepTaken();

// For the fault sweeps of the tests: `count` renames, links or removals tried from now on, from the
// n-th, fail with EIO instead of being made (n 0: none); the count of those tried since.
void failFileSteps(qint64 n, qint64 count = 1);
qint64 fileStepsTried();

constexpr int CrashedExitCode = 86;

// For the tests that check the order in which names reach the disk: each rename, link, removal and
// folder sync is told, with the path it made (the new name, the removed one, the synced folder),
// right after it was made. An empty watch tells nothing.
enum class FileStep { Rename, Link, Remove, FolderSync };
void watchFileSteps(std::function<void(FileStep, const QString &)> watch);

// rename(2), link(2) and unlink(2) of one path, each a step: 0 or the error number. A removal of a
// path that is not there is no step and returns ENOENT.
[[nodiscard]] int renameFile(const QString &from, const QString &to);
[[nodiscard]] int linkFile(const QString &existing, const QString &newPath);
[[nodiscard]] int removeFile(const QString &path);

// fsync(2) of a folder: the names made and removed in it so far reach the disk before anything
// that relies on them. No step (it changes no name); told to the watch. 0 or the error number.
int syncFolder(const QString &folder);

} // namespace qmz3::common
