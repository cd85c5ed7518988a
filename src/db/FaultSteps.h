#pragma once

#include <QByteArrayList>
#include <QtGlobal>

namespace qmz3::db::faults {

// The fault hook (Connection.h) counts every step as well as every statement: each row a read
// takes and the step that finds its end, each statement of a script, the reads that an open makes
// after opening the file. A statement's first step is its start. Apart from Connection.h, which
// nearly every source includes, so that the tests' hook can grow without rebuilding them.

// Makes the n-th step from now fail as an I/O error would, whichever statement takes it: a read
// after its first row, a later statement of a script, a read of an open. 0 disarms. Disarms the
// armed statement and restarts the counts, as failStatement() disarms an armed step.
void failStep(qint64 n);
// Steps taken since the last failStatement(), failStep() or resetCount().
qint64 stepsRun();
// While on, keeps the text of every statement that starts, in order (an open as "open", a script
// as its text): a sweep tells a statement run again from one that runs for the first time. Turning
// it on forgets what was kept.
void recordStatements(bool on);
const QByteArrayList &recordedStatements();
// Counts one step; first: it starts a statement, which is counted too (sql: its text). True when
// it is the step or the statement that is to fail. Called by the db layer only.
[[nodiscard]] bool nextStepFails(bool first, const char *sql = nullptr);

} // namespace qmz3::db::faults
