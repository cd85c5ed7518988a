#pragma once

#include <QString>

#include <functional>

namespace qmz3::test {

// The folder below which a kill sweep writes: one in memory where the system has one. Each command
// runs once for each of its file steps; the files' safety on the disk is not what the sweeps test,
// and in memory their many syncs cost nothing.
QString sweepBase();

// Runs command in a forked child that ends right after its step-th file step: 0 when the command
// finished, common::CrashedExitCode when it was killed, 1 when it failed, -1 when the child ended
// any other way.
int runKilledAfter(qint64 step, const std::function<bool()> &command);

// The same, the child ending right after a rename gives a file the name fileName.
int runKilledAtRename(const QString &fileName, const std::function<bool()> &command);

// Kills a command after each of its file steps in turn, as a killed process stops (no destructor
// runs, nothing is flushed or told): for step 1, 2, ... prepare runs, then command in a forked child
// that ends right after its step-th file step (common::crashAfterFileStep), then check with whether
// the command finished. Ends once the command finishes; a command that fails on its own, a prepare or
// check with a fatal failure, or more than maxSteps steps fail the test. Each run's failures are
// traced with its step.
void sweepKills(const std::function<void()> &prepare, const std::function<bool()> &command,
                const std::function<void(bool finished)> &check, qint64 maxSteps = 400);

// A command run in a forked child that stops right after a rename gives a file the name
// `fileName`, as a process still at work stops there for a while, and goes on when resumed: what
// another process does meanwhile meets the command half done.
class PausedChild
{
public:
    PausedChild(const QString &fileName, const std::function<bool()> &command);
    ~PausedChild();
    PausedChild(const PausedChild &) = delete;
    PausedChild &operator=(const PausedChild &) = delete;

    // Whether the child stopped at the rename (false when it ended before).
    bool reached() const { return m_reached; }
    // Lets the child go on and waits for its end: as runKilledAfter tells it.
    int resume();

private:
    int m_pid = -1;
    int m_go = -1;
    bool m_reached = false;
};

} // namespace qmz3::test
