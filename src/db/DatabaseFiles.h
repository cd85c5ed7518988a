#pragma once

#include <QString>

namespace qmz3::db {

// A database file is never handled apart from its rollback journal: a program killed in the middle
// of a write leaves the file half-changed and the journal holding the pages as they were. Opened
// read-write, SQLite rolls the journal back and the file is whole again; copied or replaced without
// it, the file stays broken, or a stale journal is replayed into a file it never belonged to.
//
// Nor apart from a write-ahead log: this program keeps its files in the rollback journal mode, but
// another SQLite program may have written one in WAL mode and ended before a checkpoint. Its
// committed changes then live only in <file>-wal; a copy of the file alone lacks them, and a log
// left beside a file that replaced its own is replayed into the new content.

// The journal SQLite keeps beside a database while it writes.
QString journalPath(const QString &database);
// The write-ahead log and its shared-memory index beside a database in WAL mode.
QString walPath(const QString &database);
QString walIndexPath(const QString &database);
// A journal that the next read-write open would roll back: present, and its header written out
// (changes may have reached the database file).
[[nodiscard]] bool hasHotJournal(const QString &database);

// A journal or log beside a file names no file: SQLite takes in whatever lies under that name, and
// one copied or renamed there by hand from another file damages the file, or silently turns it
// into that other file's content. Before a connection opens a file in place, the log that the open
// would take in (a write-ahead log; with writing, also a hot journal) is checked, unless a
// connection of this process has the file open (the log is then its own, at work). A hot journal
// that a writer of another process is at work on is its own: the check waits for that writer as an
// open waits for a busy file, and refuses the file as in use when it does not end. Then by the
// headers, whatever another process holds: a write-ahead log holding a transaction beside a file
// whose header says rollback journal (a file turns to the WAL mode in its own header before it has
// any log), and a hot journal that records another page size or more pages than the file holds, are
// another file's. Then the log is brought in on a scratch copy and the copy checked: a hot journal
// whoever else has the file open (readers let it be played as soon as they let go), a write-ahead
// log unless another process has the file open (the log is then its own, at work). A hot journal
// must hold the file's page 1 as the file has it (and the pages it holds before page 1 as the file
// has them), or as it was one change before (the file's change counter one past the journal's
// copy, the number the project carries in its header the same); a journal holding no page 1 is not
// one this program leaves. The copy must pass SQLite's integrity check, or the file alone must fail
// it too: the file is then damaged, and is refused with a reason that says so and asks for a repair
// (which copies it with its log, copyDatabase). True when there is nothing to take in or the log
// passed. False with a reason naming the log, in the user's words, when it is another file's, and
// also when the check could not be made to its end (no room for the copy, a copy that cannot be
// read, a failed read): the file and its log are then left exactly as they were.
[[nodiscard]] bool checkLogBeside(const QString &database, bool writing, QString *reason = nullptr);

// Rolls back the write that was interrupted in a database killed mid-write, and checkpoints a
// write-ahead log beside it into the file (nothing to do when it has neither). True when the file
// is left without a journal or log, so that it is whole on its own; false when the file cannot be
// written, another program still holds it, the log would damage it or the file is found damaged
// (checkLogBeside: the file and the log are then left as they were).
[[nodiscard]] bool recoverDatabase(const QString &database, QString *error = nullptr);

// Renames a finished scratch database over target. Target's journal and write-ahead log belong to
// the content being replaced and go first, so they can never be replayed into the new file.
[[nodiscard]] bool replaceDatabase(const QString &scratch, const QString &target, QString *error = nullptr);

// Copies a database over target atomically. A source with a pending journal is copied with it and
// rolled back in the copy, so the copy is the source as it was before the interrupted write; one
// with a write-ahead log, or in WAL mode, is copied with its log, which is checkpointed into the
// copy, and the copy is turned to the rollback journal mode. Either way the copy is one whole file
// and the source itself is not touched. The journal or log is checked as checkLogBeside checks it
// (naming the source's), once, on the copy that becomes the target: a copy whose journal or log
// cannot be brought in or checked fails, as does one of a source with another file's beside it.
// A source that the check finds damaged (the copy fails SQLite's integrity check with the journal
// or log taken in, and so does the source alone) is refused, told as damaged to be repaired; the
// repair itself copies it (Copy), with its journal or log taken in, to mend the copy.
enum class WhenDamaged { Refuse, Copy };
[[nodiscard]] bool copyDatabase(const QString &source, const QString &target, QString *error = nullptr,
                                WhenDamaged whenDamaged = WhenDamaged::Refuse);

// Deletes a database file, its journal and its write-ahead log; false when the file is still there.
[[nodiscard]] bool removeDatabase(const QString &database);

} // namespace qmz3::db
