// Tried as a new user would: the program is killed in the middle of the calculation of a large
// project; started again, it offers the work back, and the project opens and calculates.

#include "ProjectGenerator.h"

#include "calc/CalcMain.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/ProjectCommands.h"
#include "shell/ShellState.h"
#include "support/InterruptedWrite.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace qmz3;
using Answer = common::Dialogs::Answer;

namespace {

qint64 calculatedRows(db::Connection &c)
{
    return c.scalar(QStringLiteral("SELECT count(*) FROM \"計算\"")).value().toLongLong();
}

constexpr int kDiedMidWrite = 9;

TEST(KilledCalculation, TheWorkOfALargeProjectIsOfferedBackAndOpens)
{
    test::TempRoot root;
    ASSERT_TRUE(root.isValid());
    shell::resetShellState(root.root());
    test::ScriptedDialogs dialogs;
    common::SilentProgress progress;
    common::setProgress(&progress);

    const QString bukken = root.path(QStringLiteral("QMZ3/ST/DATA/大物件.SD3"));
    bench::GeneratorOptions options;
    options.sheets = 400;
    QString error;
    ASSERT_TRUE(bench::generateProject(bukken, options, &error)) << qPrintable(error);
    ASSERT_EQ(shell::OpenProjectFromDialog(bukken), shell::CommandResult::Done);
    const QString work = project::projectState().WorkFile;

    // The calculation runs in a process of its own that dies, as a kill leaves it, while the
    // commit of its rows writes the file (no page reaches the file before the commit): never
    // between two transactions, which a kill timed from outside could hit on a busy machine.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        test::dieWhileACommitWrites(50, kDiedMidWrite);
        db::Connection c;
        const bool ok = c.open(work) && calc::CalcMain(c).ok;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kDiedMidWrite)
        << "the calculation ended before it could be killed";
    ASSERT_TRUE(db::hasHotJournal(work));

    // The program starts again and the user opens the project.
    shell::resetShellState(root.root());
    dialogs.script({Answer::Yes});
    ASSERT_EQ(shell::OpenProjectFromDialog(bukken), shell::CommandResult::Done)
        << qPrintable(dialogs.texts().join(u'\n'));
    EXPECT_EQ(dialogs.texts(), QStringList{shell::leftoverQuestion()});
    EXPECT_EQ(project::projectState().WorkFile, work);
    EXPECT_FALSE(db::hasHotJournal(work));
    {
        db::Connection c;
        ASSERT_TRUE(c.open(work, db::Connection::Mode::ReadOnly));
        EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).value().toString(), QStringLiteral("ok"));
        EXPECT_EQ(calculatedRows(c), 0) << "the interrupted calculation left nothing half-written";
    }
    ASSERT_TRUE(project::BukkenDB_Open(work)) << qPrintable(project::bukken().lastError());
    const calc::CalcResult again = calc::CalcMain(project::bukken().connection());
    EXPECT_TRUE(again.ok) << qPrintable(again.error);
    EXPECT_GT(calculatedRows(project::bukken().connection()), 0);
    project::BukkenDB_Close();
    common::setProgress(nullptr);
}

} // namespace
