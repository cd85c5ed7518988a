#pragma once

#include <QString>

namespace qmz3::test {

// Leaves a database as a program killed in the middle of a write leaves it: a child process runs
// sql inside a transaction with a page cache so small that changed pages reach the file before any
// commit, and ends at once without committing or rolling back. The file is then half-changed and
// its journal, holding the pages as they were, lies beside it. False when the child failed or no
// journal was left.
bool leaveInterruptedWrite(const QString &database, const QString &sql);

// Leaves a database as another SQLite program working in WAL mode leaves it when it ends before a
// checkpoint: a child process turns the file to WAL mode with automatic checkpoints off, commits
// sql and ends without closing. The committed changes are then only in <file>-wal. False when the
// child failed or no log was left.
bool leaveUncheckpointedWal(const QString &database, const QString &sql);

// A write of leaveInterruptedWrite that touches a project file throughout: the marker row of
// 物件概要１ changed, the バージョン row deleted and a large table added.
QString projectWideWrite();

} // namespace qmz3::test
