#pragma once

#include <QString>

namespace qmz3::test {

// Leaves a database as a program killed in the middle of a write leaves it: a child process runs
// sql inside a transaction with a page cache so small that changed pages reach the file before any
// commit, and ends at once without committing or rolling back. The file is then half-changed and
// its journal, holding the pages as they were, lies beside it. False when the child failed or no
// journal was left.
bool leaveInterruptedWrite(const QString &database, const QString &sql);

// A write of leaveInterruptedWrite that touches a project file throughout: the marker row of
// 物件概要１ changed, the バージョン row deleted and a large table added.
QString projectWideWrite();

} // namespace qmz3::test
