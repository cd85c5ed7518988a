#include "support/ShellFixture.h"

#include "common/AtomicFile.h"
#include "common/FileSet.h"
#include "common/FileSteps.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "exchange/backup/Backup.h"
#include "exchange/backup/BackupCommands.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/FileRules.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectManage.h"
#include "shell/Repair.h"
#include "shell/ShellState.h"
#include "shell/StartCleanup.h"
#include "shell/WorkCopies.h"
#include "support/InterruptedWrite.h"
#include "support/KillSweep.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <vector>

#include <sys/wait.h>
#include <unistd.h>

using namespace qmz3;
using namespace qmz3::shell;
using namespace qmz3::test;
using Answer = common::Dialogs::Answer;

namespace {

// A program killed in the middle of a write (a calculation, a sheet save, a tool working on a DATA
// file) leaves the file half-written with its rollback journal beside it.
class CrashRecoveryTest : public ShellTree
{
protected:
    static QString quickCheck(const QString &file)
    {
        db::Connection c;
        if (!c.open(file, db::Connection::Mode::ReadOnly)) {
            return c.lastError();
        }
        return c.scalar(QStringLiteral("PRAGMA quick_check")).value().toString();
    }
    static QByteArray digest(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    // Whole, without a journal, and holding the given marker.
    static void expectWhole(const QString &file, int marker)
    {
        EXPECT_FALSE(QFileInfo::exists(db::journalPath(file))) << qPrintable(file);
        EXPECT_EQ(quickCheck(file), QStringLiteral("ok")) << qPrintable(file);
        EXPECT_EQ(markerOf(file), marker) << qPrintable(file);
        const db::Lookup<bool> isProject = hasVersionTable(file);
        ASSERT_FALSE(isProject.failed()) << qPrintable(file);
        EXPECT_TRUE(isProject.value()) << qPrintable(file);
    }
    // Empty data and work folders, a launcher as at start and no message told yet.
    void startAfresh()
    {
        for (const QString &dir : {data({}), temp({})}) {
            QDir(dir).removeRecursively();
            QDir().mkpath(dir);
        }
        resetShellState(root());
        dialogs.clear();
    }
    struct FileCommand
    {
        const char *what;
        std::function<QString(const QString &)> act; // returns the file to look at afterwards
    };
    // The commands that copy or move a project file; after a rename, nothing named by sidecar
    // (the journal or the log) is left beside the old name.
    std::vector<FileCommand> fileCommands(QString (*sidecar)(const QString &))
    {
        return {
            {"opening",
             [this](const QString &a) {
                 EXPECT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
                 return project::projectState().WorkFile;
             }},
            {"repair",
             [this](const QString &a) {
                 QString error;
                 EXPECT_TRUE(repairFile(a, temp({}), &error)) << qPrintable(error);
                 return a;
             }},
            {"copy",
             [this](const QString &a) {
                 EXPECT_TRUE(CopyOrRenameProject(a, QStringLiteral("B"), false));
                 return data(QStringLiteral("B.SD3"));
             }},
            {"rename",
             [this, sidecar](const QString &a) {
                 EXPECT_TRUE(CopyOrRenameProject(a, QStringLiteral("B"), true));
                 EXPECT_FALSE(QFileInfo::exists(sidecar(a)));
                 return data(QStringLiteral("B.SD3"));
             }},
        };
    }
};

TEST_F(CrashRecoveryTest, AWorkCopyKilledMidWriteIsOfferedBackWhole)
{
    const struct
    {
        const char *what;
        Answer answer;
        int marker;
    } cases[] = {
        {"yes: the work as it was before the interrupted write", Answer::Yes, 11},
        {"no: the DATA file, with nothing of the old journal", Answer::No, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &dir : {data({}), temp({})}) {
            QDir(dir).removeRecursively();
            QDir().mkpath(dir);
        }
        const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
        ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
        const QString work = project::projectState().WorkFile;
        ASSERT_TRUE(exec(work, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=11"))); // saved edits
        ASSERT_TRUE(leaveKilledCommit(work, projectWideWrite(), 8));

        // The next run.
        resetShellState(root());
        dialogs.clear();
        answer({c.answer});
        ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
        EXPECT_EQ(dialogs.texts(), QStringList{leftoverQuestion()});
        EXPECT_EQ(project::projectState().WorkFile, work);
        expectWhole(work, c.marker);
        ASSERT_TRUE(project::BukkenDB_Open(work)) << qPrintable(project::bukken().lastError());
        project::BukkenDB_Close();
        EXPECT_EQ(markerOf(a), 1);
    }
}

TEST_F(CrashRecoveryTest, ANewProjectNeverTakesTheJournalOfAnEarlierFile)
{
    const QString a = data(QStringLiteral("A.SD3"));
    const QString leftover = makeProjectFile(temp(QStringLiteral("A.SD3")), 7);
    ASSERT_TRUE(WorkCopies(temp({})).recordOwner(leftover, a));
    ASSERT_TRUE(leaveKilledCommit(leftover, projectWideWrite(), 8));

    // No to the leftover question: a new project under the same name.
    answer({Answer::No});
    ASSERT_EQ(CreateProject(a), CommandResult::Done);
    const QString work = project::projectState().WorkFile;
    EXPECT_EQ(work, leftover);
    EXPECT_FALSE(QFileInfo::exists(db::journalPath(work)));
    EXPECT_EQ(quickCheck(work), QStringLiteral("ok"));
    EXPECT_EQ(rowCount(work, QStringLiteral("物件概要２材質")), 24);
    EXPECT_EQ(markerOf(work), -1);
}

TEST_F(CrashRecoveryTest, ADataFileKilledMidWriteIsTakenAsItWasBeforeTheWrite)
{
    const std::vector<FileCommand> cases = fileCommands(db::journalPath);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
        ASSERT_TRUE(leaveKilledCommit(a, projectWideWrite(), 8));
        const QString result = c.act(a);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
        expectWhole(result, 1);
    }
}

// Another SQLite program that wrote a project in WAL mode and ended before a checkpoint leaves its
// committed changes in <file>-wal only: every copy of the file made here holds them.
TEST_F(CrashRecoveryTest, ACommittedWriteLeftInALogIsInEveryCopy)
{
    const QString pieces = root() + QStringLiteral("/backup");
    std::vector<FileCommand> cases = fileCommands(db::walPath);
    cases.push_back(
        {"backup and restore",
         [&](const QString &a) {
             QDir(pieces).removeRecursively();
             EXPECT_TRUE(QDir().mkpath(pieces));
             EXPECT_EQ(exchange::FDD_Save(a, pieces, QStringLiteral("R"), exchange::FolderPieceSize),
                       exchange::RunResult::Done);
             EXPECT_EQ(exchange::restoreProject(pieces + QStringLiteral("/R.001"), data({})),
                       exchange::RunResult::Done);
             return data(QStringLiteral("R.SD3"));
         }});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
        ASSERT_TRUE(leaveUncheckpointedWal(a, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\" = 4")));
        const QString result = c.act(a);
        EXPECT_FALSE(QFileInfo::exists(db::walPath(result))) << qPrintable(result);
        EXPECT_EQ(quickCheck(result), QStringLiteral("ok"));
        EXPECT_EQ(markerOf(result), 4);
    }
}

// A new project is made from a copy of the template: a log beside the template is part of it.
TEST_F(CrashRecoveryTest, ANewProjectTakesWhatTheTemplatesLogHolds)
{
    ASSERT_TRUE(leaveUncheckpointedWal(mst(QStringLiteral("鉄骨空ＤＢ.SD3")),
                                       QStringLiteral("CREATE TABLE \"後から\"(x); INSERT INTO \"後から\" VALUES(1)")));
    ASSERT_EQ(CreateProject(data(QStringLiteral("N.SD3"))), CommandResult::Done);
    const QString work = project::projectState().WorkFile;
    EXPECT_EQ(rowCount(work, QStringLiteral("後から")), 1);
    EXPECT_FALSE(QFileInfo::exists(db::walPath(work)));
}

// A log copied or renamed by hand beside a project from another file (a copy's log, the journal of
// another project made alike) is never taken
// in: opening, copying and renaming the project refuse it, say so naming the log, and leave the
// project and the log as they were.
TEST_F(CrashRecoveryTest, ALogOfAnotherFileBesideAProjectIsRefusedByEveryFileCommand)
{
    const struct
    {
        const char *what;
        std::function<bool(const QString &)> act; // true when the command went through
    } cases[] = {
        {"opening", [](const QString &a) { return OpenProjectFromDialog(a) == CommandResult::Done; }},
        {"copy", [](const QString &a) { return CopyOrRenameProject(a, QStringLiteral("B"), false); }},
        {"rename", [](const QString &a) { return CopyOrRenameProject(a, QStringLiteral("B"), true); }},
    };
    // The log of a copy of the project, and the journal of a commit killed in another project made
    // alike (the same page 1); each leaves its log beside the other file and returns it.
    const struct
    {
        const char *what;
        bool copyOfTheProject;
        std::function<QString(const QString &other)> leave;
    } logs[] = {
        {"a copy's log", true,
         [](const QString &other) {
             EXPECT_TRUE(leaveUncheckpointedWal(other, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\" = 4")));
             return db::walPath(other);
         }},
        {"another project's journal", false,
         [](const QString &other) {
             EXPECT_TRUE(leaveKilledCommit(other, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\" = 4"), 0));
             return db::journalPath(other);
         }},
    };
    for (const auto &l : logs) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(l.what) + ", " + c.what);
            startAfresh();
            const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
            const QString other = temp(QStringLiteral("other.SD3"));
            if (l.copyOfTheProject) {
                ASSERT_TRUE(QFile::copy(a, other));
            } else {
                ASSERT_FALSE(makeProjectFile(other, 2).isEmpty());
            }
            const QString left = l.leave(other);
            const QString beside = a + left.mid(other.size());
            ASSERT_TRUE(QFile::copy(left, beside));
            ASSERT_TRUE(db::removeDatabase(other));
            const QByteArray file = digest(a);
            const QByteArray log = digest(beside);

            EXPECT_FALSE(c.act(a));
            EXPECT_TRUE(dialogs.texts().join(u'\n').contains(
                QFileInfo(beside).fileName() + QStringLiteral(" はこのファイルのログではありません。")))
                << qPrintable(dialogs.texts().join(u'\n'));
            EXPECT_EQ(digest(a), file);
            EXPECT_EQ(digest(beside), log);
            EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("B.SD3"))));
            EXPECT_TRUE(QDir(temp({})).entryList(QDir::Files | QDir::Hidden).isEmpty())
                << qPrintable(QDir(temp({})).entryList(QDir::Files | QDir::Hidden).join(u' '));
            const QString alone = temp(QStringLiteral("alone.SD3"));
            ASSERT_TRUE(QFile::copy(a, alone));
            expectWhole(alone, 1);
            QFile::remove(alone);
        }
    }
}

// The log of a project is checked once, on the copy that becomes the work copy, and not again on
// the project beforehand: opening a project with its own log takes room for that one copy, as
// opening one without a log does.
TEST_F(CrashRecoveryTest, OpeningAProjectWithItsOwnLogTakesRoomForOneCopy)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    ASSERT_TRUE(leaveUncheckpointedWal(a, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\" = 4")));
    const qint64 oneCopy = QFileInfo(a).size() + QFileInfo(db::walPath(a)).size();
    ASSERT_GT(QFileInfo(a).size(), 64 * 1024);
    {
        // The rest is for the small files written on the way (the list of recent files, the owner
        // record of the work copy).
        common::SimulatedFullDisk disk(common::SimulatedFullDisk::InAll{oneCopy + 16 * 1024});
        ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done) << qPrintable(dialogs.texts().join(u'\n'));
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
    expectWhole(project::projectState().WorkFile, 4);
}

// A project found damaged with its own journal (a write killed on the way, its journal cut short
// after its record of page 1) gives no work copy: the launcher tells it damaged, to be repaired,
// and leaves the project and its journal as they were.
TEST_F(CrashRecoveryTest, AProjectFoundDamagedIsToldToBeRepaired)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    const QString journal = db::journalPath(a);
    // The write makes a table first: page 1 is the first page its journal holds.
    ASSERT_TRUE(leaveKilledCommit(
        a, QStringLiteral("CREATE TABLE \"途中\"(x); UPDATE \"物件概要１\" SET \"キー\" = randomblob(20000)"),
        3));
    {
        QFile f(journal); // the header's sector, then page 1's record alone
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray header = f.read(28);
        ASSERT_EQ(header.size(), 28);
        const auto at = [&header](int i) {
            return (qint64(uchar(header[i])) << 24) | (uchar(header[i + 1]) << 16) |
                   (uchar(header[i + 2]) << 8) | uchar(header[i + 3]);
        };
        ASSERT_TRUE(f.resize(at(20) + at(24) + 8));
    }
    const QByteArray file = digest(a);
    const QByteArray journalBefore = digest(journal);
    EXPECT_NE(OpenProjectFromDialog(a), CommandResult::Done);
    EXPECT_EQ(dialogs.texts().value(dialogs.texts().size() - 1),
              QStringLiteral("ファイルオープンに失敗しました\nファイルが壊れています。修復してください。"));
    EXPECT_EQ(digest(a), file);
    EXPECT_EQ(digest(journal), journalBefore);
    EXPECT_TRUE(QDir(temp({})).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(CrashRecoveryTest, OpeningADataFileKilledMidWriteLeavesItAsItIs)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    ASSERT_TRUE(leaveKilledCommit(a, projectWideWrite(), 8));
    const QByteArray file = digest(a);
    const QByteArray journal = digest(db::journalPath(a));
    QFile::setPermissions(a, QFileDevice::ReadOwner); // read-only DATA files open all the same
    ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
    expectWhole(project::projectState().WorkFile, 1);
    EXPECT_EQ(digest(a), file);
    EXPECT_EQ(digest(db::journalPath(a)), journal);
}

TEST_F(CrashRecoveryTest, LeftoversOfAnAbnormalEndAreCleanedAtStart)
{
    const QString stem = QStringLiteral(".A.SD3.0123456789ab.tmp");
    const QString fresh = QStringLiteral(".B.SD3.0123456789ab.tmp");
    const QString scratch = QStringLiteral(".qmz3-0123456789ab-01234567.tmp");
    const QDateTime now = QDateTime::currentDateTime();
    const QString a = data(QStringLiteral("A.SD3"));
    const QString owned = temp(QStringLiteral("X~ref1.SD3")); // a project whose name looks like a copy's
    const struct
    {
        QString file;
        int ageSeconds;
        bool deleted;
    } cases[] = {
        {temp(QStringLiteral("A.SD3")), 0, false},                     // a work copy with its owner
        {temp(QStringLiteral("A.SD3-journal")), 0, false},             // its journal
        {temp(QStringLiteral("A.SD3.owner")), 0, false},               // its owner record
        {owned, 0, false},                                             //
        {owned + QStringLiteral(".owner"), 0, false},                  //
        {temp(QStringLiteral("B~ref1.SD3")), 0, true},                 // a copy of the viewer
        {temp(QStringLiteral("B~ref1.SD3-journal")), 0, true},         //
        {temp(QStringLiteral("C.SD3-journal")), 0, true},              // a journal without its file
        {temp(QStringLiteral("D.SD3.owner")), 0, true},                // a record without its file
        {temp(stem), 0, true},                                         // an interrupted save's scratch
        {temp(stem + QStringLiteral("-journal")), 0, true},            //
        {temp(stem + QStringLiteral("-wal")), 0, true},                // a killed database copy's log
        {temp(stem + QStringLiteral("-shm")), 0, true},                // and its index
        {temp(scratch), 0, true},                                      // scratch names of this release
        {temp(scratch + QStringLiteral("-wal")), 0, true},             //
        {data(scratch + QStringLiteral("-shm")), 3600, true},          //
        {data(scratch), 3600, true},                                   //
        {data(fresh + QStringLiteral("-shm")), 3600, false},           // a copy at work elsewhere
        {temp(QStringLiteral(".repair-0123456789ab-A.SD3")), 0, true}, // an interrupted repair
        {data(stem), 3600, true},                                      // long abandoned in DATA
        {data(fresh), 60, false},                                      // maybe a save running elsewhere
        {data(stem + QStringLiteral(".kept")), 3600, false},           // a project kept aside by a conversion
        {data(QStringLiteral("A.SD3")), 3600, false},                  // a project
        {data(QStringLiteral("B~ref1.SD3")), 3600, false},             // DATA holds no viewer copies
        {mst(QStringLiteral(".鉄骨部材マスター.SD3.0123456789ab.tmp")), 3600, true},
    };
    for (const auto &c : cases) {
        QFile f(c.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(c.file);
        if (c.file.endsWith(QStringLiteral(".owner"))) {
            f.write(a.toUtf8());
        } else {
            f.write("x");
        }
        f.flush();
        f.setFileTime(now.addSecs(-c.ageSeconds), QFileDevice::FileModificationTime);
        f.close();
    }
    const QStringList deleted = cleanUpAtStart(temp({}), {data({}), mst({})}, now);
    for (const auto &c : cases) {
        EXPECT_EQ(deleted.contains(QDir::cleanPath(c.file)), c.deleted) << qPrintable(c.file);
        EXPECT_EQ(QFileInfo::exists(c.file), !c.deleted) << qPrintable(c.file);
    }
}

// The start cleans every folder the program shares with other runs, as the program itself names
// them: a scratch file long abandoned goes from DATA, the folder projects are read from, MST and
// the root (the Ver.2 export's archives) alike.
TEST_F(CrashRecoveryTest, TheStartCleansEveryFolderTheProgramShares)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QString readFolder = root() + QStringLiteral("/read");
    ASSERT_TRUE(QDir().mkpath(readFolder));
    ASSERT_TRUE(exec(mst(QStringLiteral("鉄骨基本情報.SD3")), QStringLiteral("DELETE FROM \"物件\"")));
    ASSERT_TRUE(exec(mst(QStringLiteral("鉄骨基本情報.SD3")),
                     QStringLiteral("INSERT INTO \"物件\" VALUES (?)"), {readFolder}));
    QStringList left;
    for (const QString &folder : {data({}), readFolder, mst({}), root()}) {
        left << QDir(folder).filePath(QStringLiteral(".qmz3-0123456789ab-01234567.tmp"));
    }
    for (const QString &file : left) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(file);
        f.write("x");
        f.flush();
        f.setFileTime(now.addSecs(-2 * AbandonedScratchSeconds), QFileDevice::FileModificationTime);
    }
    cleanUpAtStart(temp({}), sharedFoldersAtStart(), now);
    for (const QString &file : left) {
        EXPECT_FALSE(QFileInfo::exists(file)) << qPrintable(file);
    }
}

// A restore killed at its question (the joined archive and the extracted project lie in its work
// folder) leaves that folder in TEMP; start-up removes it once it has been left alone as long as an
// abandoned scratch file, and leaves other folders alone.
// A backup into the folder the backups went to last is killed after each file step in turn, while
// its pieces are written and while they take their names (three where there were four). The next start alone (nothing reads the
// pieces before it) leaves the earlier backup or the new one there, whole: the pieces in number
// order are the one archive or the other, and no scratch piece or record of the killed run stays.
TEST_F(CrashRecoveryTest, ABackupKilledWhileItsPiecesTakeTheirNamesIsPutRightAtTheNextStart)
{
    constexpr std::int64_t pieceSize = 1000;
    const QTemporaryDir memory(test::sweepBase() + QStringLiteral("/qmz3-XXXXXX"));
    ASSERT_TRUE(memory.isValid());
    const QString folder = memory.filePath(QStringLiteral("backups"));
    const QString archive = memory.filePath(QStringLiteral("new.lzh"));
    QByteArray earlier(4 * pieceSize, 'e');
    QByteArray fresh(2 * pieceSize + 10, 'n');
    for (qsizetype i = 0; i < earlier.size(); ++i) {
        earlier[i] = char('a' + i % 23);
        fresh[i % fresh.size()] = char('A' + i % 19);
    }
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fresh);
    }
    const auto joined = [&] {
        QByteArray all;
        for (int k = 1;; ++k) {
            QFile f(folder + QStringLiteral("/BK.") + exchange::pieceExtension(k, exchange::PieceNumbering::Project));
            if (!f.open(QIODevice::ReadOnly)) {
                return all;
            }
            all += f.readAll();
        }
    };
    test::sweepKills(
        [&] {
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
            for (int k = 1; k <= 4; ++k) {
                QFile f(folder + QStringLiteral("/BK.") +
                        exchange::pieceExtension(k, exchange::PieceNumbering::Project));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(earlier.mid((k - 1) * pieceSize, pieceSize));
            }
            dialogs.clear();
            answer({Answer::Yes, Answer::Yes, Answer::Yes});
        },
        [&] {
            return exchange::File_Copy(archive, folder, QStringLiteral("BK"), pieceSize,
                                       exchange::PieceNumbering::Project) == exchange::RunResult::Done;
        },
        [&](bool finished) {
            cleanUpAtStart(temp({}), {}, QDateTime::currentDateTime().addSecs(AbandonedScratchSeconds + 60));
            const QByteArray now = joined();
            EXPECT_TRUE(now == fresh || (!finished && now == earlier));
            QStringList pieces{QStringLiteral("BK.001"), QStringLiteral("BK.002"), QStringLiteral("BK.003")};
            if (now == earlier) {
                pieces << QStringLiteral("BK.004");
            }
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(),
                      pieces.join(u' ').toStdString());
        },
        200);
}

// A backup killed once its first piece has its new name, and a start whose recovery of that folder
// fails (every rename and removal refused): the start's cleanup leaves the earlier pieces kept
// aside, which the next recovery puts back; the folder then holds the earlier backup whole.
TEST_F(CrashRecoveryTest, AStartWhoseRecoveryFailsKeepsTheEarlierPiecesForTheNextOne)
{
    constexpr std::int64_t pieceSize = 1000;
    const QString folder = root() + QStringLiteral("/backups");
    const QString archive = root() + QStringLiteral("/new.lzh");
    ASSERT_TRUE(QDir().mkpath(folder));
    QByteArray earlier;
    for (int k = 1; k <= 4; ++k) {
        const QByteArray piece(pieceSize, char('a' + k));
        QFile f(folder + QStringLiteral("/BK.") +
                exchange::pieceExtension(k, exchange::PieceNumbering::Project));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(piece) == pieceSize);
        earlier += piece;
    }
    {
        QFile f(archive);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2 * pieceSize + 10, 'n'));
    }
    answer({Answer::Yes, Answer::Yes, Answer::Yes});
    ASSERT_EQ(test::runKilledAtRename(QStringLiteral("BK.001"),
                                      [&] {
                                          return exchange::File_Copy(archive, folder, QStringLiteral("BK"),
                                                                     pieceSize,
                                                                     exchange::PieceNumbering::Project) ==
                                                 exchange::RunResult::Done;
                                      }),
              common::CrashedExitCode);

    common::failFileSteps(1, 1000);
    cleanUpAtStart(temp({}), {folder}, QDateTime::currentDateTime().addSecs(2 * AbandonedScratchSeconds));
    common::failFileSteps(0);
    ASSERT_TRUE(common::recoverFileSets(folder));
    QByteArray joined;
    for (int k = 1; k <= 4; ++k) {
        QFile f(folder + QStringLiteral("/BK.") +
                exchange::pieceExtension(k, exchange::PieceNumbering::Project));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        joined += f.readAll();
    }
    EXPECT_TRUE(joined == earlier);
}

TEST_F(CrashRecoveryTest, AWorkFolderOfAKilledRestoreIsCleanedAtStart)
{
    const QString project = makeProjectFile(data(QStringLiteral("K.SD3")), 1);
    const QString pieces = root() + QStringLiteral("/backup");
    ASSERT_TRUE(QDir().mkpath(pieces));
    ASSERT_EQ(exchange::FDD_Save(project, pieces, QStringLiteral("K"), exchange::FolderPieceSize),
              exchange::RunResult::Done);
    const QString mine = temp(QStringLiteral("lha-mine"));
    ASSERT_TRUE(QDir().mkpath(mine));

    constexpr int killed = 9;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dialogs.onMessage([](const ScriptedDialogs::Message &m) {
            if (m.text.contains(QStringLiteral("が既に存在しています。"))) {
                ::_exit(killed);
            }
        });
        (void)exchange::restoreProject(pieces + QStringLiteral("/K.001"), data(QString()));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), killed);

    QStringList left;
    for (const QString &name : QDir(temp(QString())).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (exchange::isArchiveWorkFolderName(name)) {
            left << temp(name);
        }
    }
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(left.first() + QStringLiteral("/lzh/K.SD3")));

    const QDateTime now = QDateTime::currentDateTime();
    EXPECT_TRUE(cleanUpAtStart(temp({}), {}, now).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(left.first()));
    const QStringList deleted = cleanUpAtStart(temp({}), {}, now.addSecs(AbandonedScratchSeconds + 60));
    EXPECT_EQ(deleted, QStringList{QDir::cleanPath(left.first())});
    EXPECT_FALSE(QFileInfo::exists(left.first()));
    EXPECT_TRUE(QFileInfo::exists(mine));
    EXPECT_EQ(markerOf(project), 1);
}

} // namespace

namespace {

// An earlier release set a project aside while a conversion wrote a new file under its name, and a
// kill left it hidden. The next start puts it back, unless the finished conversion's file is there.
TEST_F(CrashRecoveryTest, AProjectSetAsideByAKilledConversionIsPutBack)
{
    const QString kept = QStringLiteral(".NW.SD3.0123456789ab.tmp.kept");
    const struct
    {
        const char *what;
        QString folder;
        bool converted; // the conversion had put its file in place
    } cases[] = {
        {"killed before the new file was in place", data({}), false},
        {"killed after the new file was in place", data({}), true},
        {"a Ver.2 archive in the root", root() + u'/', false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = c.folder + QStringLiteral("NW.SD3");
        QFile::remove(target);
        ASSERT_FALSE(makeProjectFile(c.folder + kept, 3).isEmpty());
        if (c.converted) {
            ASSERT_FALSE(makeProjectFile(target, 8).isEmpty());
        }
        cleanUpAtStart(temp({}), {data({}), root()});
        EXPECT_EQ(markerOf(target), c.converted ? 8 : 3);
        EXPECT_EQ(QFileInfo::exists(c.folder + kept), c.converted) << "never deleted here";
        QFile::remove(c.folder + kept);
    }
}

} // namespace
