#pragma once

#include <QString>

namespace qmz3::common {

// Saves are safe: the new content is written to a scratch file in the target's folder, flushed to
// disk, and renamed over the target. A crash at any moment leaves either the old or the new file
// whole, never a half-written one. A failure is told as the user reads it: a Japanese reason (the
// folder is missing, the disk is full, ...), never the system's English text.

// A fresh, not yet existing scratch path in the same folder as target.
QString scratchPathFor(const QString &target);

// A name scratchPathFor makes (or the journal of one): what an interrupted save leaves behind.
[[nodiscard]] bool isScratchName(const QString &fileName);

// Renames a finished scratch file over target after flushing it; on failure the scratch file is
// removed and target is unchanged.
[[nodiscard]] bool replaceWithScratch(const QString &scratch, const QString &target, QString *error = nullptr);

// Copies source's bytes and rights into target, which must not exist yet. On failure whatever was
// written is removed, and the reason names the side that failed (the source could not be read, or
// the target's folder refused it).
bool copyFileData(const QString &source, const QString &target, QString *error = nullptr);

// Copies source over target atomically (target may exist). The source is not changed.
[[nodiscard]] bool copyFileAtomic(const QString &source, const QString &target, QString *error = nullptr);

} // namespace qmz3::common
