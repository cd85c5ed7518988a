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

namespace {

int endOf(pid_t child)
{
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A forked child would draw the random parts of its scratch names as the parent draws them next;
// the child and the parent's next run draw apart.
void drawApart()
{
    for (int i = 0; i < 64; ++i) {
        (void)QRandomGenerator::global()->generate();
    }
}

} // namespace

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
        drawApart();
        common::crashAfterFileStep(step);
        ::_exit(command() ? 0 : 1);
    }
    return endOf(child);
}

int runKilledAtRename(const QString &fileName, const std::function<bool()> &command)
{
    return runKilledAfter(0, [&] {
        common::watchFileSteps([&fileName](common::FileStep step, const QString &path) {
            if (step == common::FileStep::Rename && QFileInfo(path).fileName() == fileName) {
                ::_exit(common::CrashedExitCode);
            }
        });
        return command();
    });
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

PausedChild::PausedChild(const QString &fileName, const std::function<bool()> &command)
{
    int reached[2];
    int go[2];
    if (::pipe(reached) != 0) {
        return;
    }
    if (::pipe(go) != 0) {
        ::close(reached[0]);
        ::close(reached[1]);
        return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
        ::close(reached[0]);
        ::close(go[1]);
        drawApart();
        common::watchFileSteps([&](common::FileStep step, const QString &path) {
            if (step == common::FileStep::Rename && QFileInfo(path).fileName() == fileName) {
                char c = 1;
                if (::write(reached[1], &c, 1) != 1 || ::read(go[0], &c, 1) < 0) {
                    ::_exit(2);
                }
            }
        });
        ::_exit(command() ? 0 : 1);
    }
    ::close(reached[1]);
    ::close(go[0]);
    m_go = go[1];
    char c = 0;
    m_reached = m_pid > 0 && ::read(reached[0], &c, 1) == 1;
    ::close(reached[0]);
}

PausedChild::~PausedChild()
{
    (void)resume();
}

int PausedChild::resume()
{
    if (m_go >= 0) {
        ::close(m_go); // the child reads the end and goes on
        m_go = -1;
    }
    if (m_pid <= 0) {
        return -1;
    }
    const int ended = endOf(m_pid);
    m_pid = -1;
    return ended;
}

} // namespace qmz3::test
