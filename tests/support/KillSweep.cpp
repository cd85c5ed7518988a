#include "support/KillSweep.h"

#include "common/FileSteps.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace qmz3::test {

QString sweepBase()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
}

int runKilledAfter(qint64 step, const std::function<bool()> &command)
{
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        // A forked child would draw the random parts of its scratch names as the parent draws
        // them next; a killed run and the next one draw apart.
        for (int i = 0; i < 64; ++i) {
            (void)QRandomGenerator::global()->generate();
        }
        common::crashAfterFileStep(step);
        ::_exit(command() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void sweepKills(const std::function<void()> &prepare, const std::function<bool()> &command,
                const std::function<void(bool finished)> &check, qint64 maxSteps)
{
    bool finished = false;
    for (qint64 step = 1; !finished; ++step) {
        SCOPED_TRACE("killed after file step " + std::to_string(step));
        if (step > maxSteps) {
            ADD_FAILURE() << "the command never finished";
            return;
        }
        prepare();
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
        const int ended = runKilledAfter(step, command);
        if (ended != 0 && ended != common::CrashedExitCode) {
            ADD_FAILURE() << "the command failed on its own: " << ended;
            return;
        }
        finished = ended == 0;
        if (finished && step == 1) {
            ADD_FAILURE() << "the command took no file step: nothing was swept";
        }
        check(finished);
        if (::testing::Test::HasFatalFailure()) {
            return;
        }
    }
}

} // namespace qmz3::test
