#pragma once

#include <QString>

namespace qmz3::test {

// Leaves a database as a program that spills changed pages into the file before its commit leaves
// it when killed in the middle of a write: a child process runs sql inside a transaction with a page
// cache so small that changed pages reach the file before any commit, and ends at once without
// committing or rolling back. The file is then half-changed and its journal, holding the pages as
// they were, lies beside it. This program's own connections never spill (see leaveKilledCommit).
// False when the child failed or no journal was left.
bool leaveInterruptedWrite(const QString &database, const QString &sql);

// Leaves a database as this program leaves it when killed while a commit writes the file: a child
// process runs sql in a transaction and commits, and ends at once when pagesWritten changed pages
// have reached the file (0: none yet; page 1 comes first). Its journal, holding the pages as they
// were, lies beside it. False when the child failed or no journal was left.
bool leaveKilledCommit(const QString &database, const QString &sql, int pagesWritten);

// Makes this process (a child made for the purpose) end at once with exitCode, as a kill ends it,
// when a commit has written `pages` pages into a database file: a commit of fewer pages goes
// through whole. With this program's connections a journal turns hot only inside a commit.
void dieWhileACommitWrites(int pages, int exitCode);

// Leaves a database as another SQLite program working in WAL mode leaves it when it ends before a
// checkpoint: a child process turns the file to WAL mode with automatic checkpoints off, commits
// sql and ends without closing. The committed changes are then only in <file>-wal. False when the
// child failed or no log was left.
bool leaveUncheckpointedWal(const QString &database, const QString &sql);

// A write of leaveKilledCommit that touches a project file throughout: the marker row of
// 物件概要１ changed, the バージョン row deleted and a large table added.
QString projectWideWrite();

} // namespace qmz3::test
