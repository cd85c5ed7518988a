#pragma once

#include <QString>
#include <QtGlobal>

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

// rename(2), link(2) and unlink(2) of one path, each a step: 0 or the error number. A removal of a
// path that is not there is no step and returns ENOENT.
[[nodiscard]] int renameFile(const QString &from, const QString &to);
[[nodiscard]] int linkFile(const QString &existing, const QString &newPath);
[[nodiscard]] int removeFile(const QString &path);

} // namespace qmz3::common
