#pragma once

#include <QString>

namespace qmz3::db {

// A database file is never handled apart from its rollback journal: a program killed in the middle
// of a write leaves the file half-changed and the journal holding the pages as they were. Opened
// read-write, SQLite rolls the journal back and the file is whole again; copied or replaced without
// it, the file stays broken, or a stale journal is replayed into a file it never belonged to.

// The journal SQLite keeps beside a database while it writes.
QString journalPath(const QString &database);
// A journal that the next read-write open would roll back: present, and its header written out
// (changes may have reached the database file).
[[nodiscard]] bool hasHotJournal(const QString &database);

// Rolls back the write that was interrupted in a database killed mid-write (nothing to do when it
// has no journal). True when the file is left without a journal.
[[nodiscard]] bool recoverDatabase(const QString &database, QString *error = nullptr);

// Renames a finished scratch database over target. Target's journal belongs to the content being
// replaced and goes first, so it can never be replayed into the new file.
[[nodiscard]] bool replaceDatabase(const QString &scratch, const QString &target, QString *error = nullptr);

// Copies a database over target atomically. A source with a pending journal is copied with it and
// rolled back in the copy, so the copy is the source as it was before the interrupted write; the
// source itself is not touched.
[[nodiscard]] bool copyDatabase(const QString &source, const QString &target, QString *error = nullptr);

// Deletes a database file and its journal; false when the file is still there.
[[nodiscard]] bool removeDatabase(const QString &database);

} // namespace qmz3::db
