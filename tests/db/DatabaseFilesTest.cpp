#include "common/AtomicFile.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "support/InterruptedWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace qmz3;
using qmz3::test::leaveInterruptedWrite;
using qmz3::test::leaveUncheckpointedWal;

namespace {

class DatabaseFiles : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // A database holding t(x) = value.
    QString make(const QString &name, int value) const
    {
        const QString file = path(name);
        db::Connection c;
        EXPECT_TRUE(c.open(file, db::Connection::Mode::Create));
        EXPECT_TRUE(c.execScript(QStringLiteral("CREATE TABLE t(x); INSERT INTO t VALUES(%1)").arg(value)));
        c.close();
        return file;
    }

    // The value of t and whether the table a later write added is there; read through SQLite.
    static std::pair<int, bool> content(const QString &file)
    {
        db::Connection c;
        if (!c.open(file, db::Connection::Mode::ReadOnly)) {
            return {-1, false};
        }
        return {c.scalar(QStringLiteral("SELECT x FROM t")).toInt(), c.hasTable(QStringLiteral("added"))};
    }

    // One whole file: no journal or log beside it, and the header in the rollback journal mode
    // (bytes 18 and 19 are 1), so that copying the file alone copies all of it.
    static void expectSelfContained(const QString &file)
    {
        for (const QString &beside : {db::journalPath(file), db::walPath(file), db::walIndexPath(file)}) {
            EXPECT_FALSE(QFileInfo::exists(beside)) << qPrintable(beside);
        }
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray header = f.read(20);
        ASSERT_EQ(header.size(), 20);
        EXPECT_EQ(int(header[18]), 1);
        EXPECT_EQ(int(header[19]), 1);
    }

    // A table of 100 rows and an index on it: x = row * step, y a blob spreading the rows over pages.
    QString indexed(const QString &name, int step, bool walMode) const
    {
        const QString file = path(name);
        db::Connection c;
        EXPECT_TRUE(c.open(file, db::Connection::Mode::Create));
        EXPECT_TRUE(c.execScript(QStringLiteral(
            "CREATE TABLE t(x, y); CREATE INDEX tx ON t(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < 100) INSERT INTO t SELECT i * %1, randomblob(500) FROM n")
                                     .arg(step)));
        // Closed cleanly in the WAL mode, a file keeps the mode in its header and has no log.
        EXPECT_TRUE(!walMode || c.execScript(QStringLiteral("PRAGMA journal_mode = WAL")));
        return file;
    }

    static QString committedWrite()
    {
        return QStringLiteral("UPDATE t SET x = 2; CREATE TABLE added(y); INSERT INTO added VALUES(7)");
    }

    QTemporaryDir m_dir;
};

TEST_F(DatabaseFiles, ACopyCarriesWhatIsCommittedInTheSourcesLog)
{
    const QString source = make(QStringLiteral("a.SD3"), 1);
    ASSERT_TRUE(leaveUncheckpointedWal(source, committedWrite()));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();

    for (const QString &target : {path(QStringLiteral("new.SD3")), make(QStringLiteral("old.SD3"), 9)}) {
        SCOPED_TRACE(qPrintable(target));
        QString error;
        ASSERT_TRUE(db::copyDatabase(source, target, &error)) << qPrintable(error);
        EXPECT_EQ(content(target), std::make_pair(2, true));
        expectSelfContained(target);
    }
    // The source keeps its log: it is only read.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_GT(QFileInfo(db::walPath(source)).size(), 0);
}

// A copy killed half way leaves its scratch copy with the log and log index that bringing the log
// in made. Their names are known as scratch, and the next copy to the same file removes them; a
// killed copy to another file is left for its own next copy.
TEST_F(DatabaseFiles, TheNextCopyToAFileRemovesWhatAKilledCopyToItLeft)
{
    const QString source = make(QStringLiteral("a.SD3"), 1);
    const QString target = path(QStringLiteral("b.SD3"));
    const QString killed = common::scratchPathFor(target);
    const QString othersKilled = common::scratchPathFor(path(QStringLiteral("c.SD3")));
    for (const QString &scratch : {killed, othersKilled}) {
        ASSERT_TRUE(QFile::copy(source, scratch));
        ASSERT_TRUE(leaveUncheckpointedWal(scratch, committedWrite()));
        ASSERT_TRUE(QFileInfo::exists(db::walIndexPath(scratch)));
    }
    const QStringList left = {killed, db::walPath(killed), db::walIndexPath(killed)};
    for (const QString &file : left) {
        EXPECT_TRUE(common::isScratchName(QFileInfo(file).fileName())) << qPrintable(file);
    }
    QString error;
    ASSERT_TRUE(db::copyDatabase(source, target, &error)) << qPrintable(error);
    EXPECT_EQ(content(target).first, 1);
    for (const QString &file : left) {
        EXPECT_FALSE(QFileInfo::exists(file)) << qPrintable(file);
    }
    for (const QString &file : {othersKilled, db::walPath(othersKilled), db::walIndexPath(othersKilled)}) {
        EXPECT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
    }
}

TEST_F(DatabaseFiles, ACopyOfAFileInWalModeWithoutALogIsTurnedToTheRollbackJournal)
{
    const QString source = make(QStringLiteral("a.SD3"), 1);
    {
        // Closed cleanly: the log is checkpointed and gone, the header still says WAL.
        db::Connection c;
        ASSERT_TRUE(c.open(source, db::Connection::Mode::Create));
        ASSERT_TRUE(c.execScript(QStringLiteral("PRAGMA journal_mode = WAL; UPDATE t SET x = 3")));
        c.close();
    }
    ASSERT_FALSE(QFileInfo::exists(db::walPath(source)));
    const QString target = path(QStringLiteral("b.SD3"));
    ASSERT_TRUE(db::copyDatabase(source, target));
    EXPECT_EQ(content(target).first, 3);
    expectSelfContained(target);
}

// A log beside a file belongs to the content it was written against: replayed into other content
// put under that name, it gives back the old tables or a damaged file.
TEST_F(DatabaseFiles, ALogBesideAReplacedOrRemovedFileIsNeverReplayedIntoTheNextOne)
{
    const struct
    {
        const char *what;
        std::function<bool(const QString &source, const QString &target)> act;
    } cases[] = {
        {"copied over", [](const QString &s, const QString &t) { return db::copyDatabase(s, t); }},
        {"replaced",
         [this](const QString &s, const QString &t) {
             const QString scratch = path(QStringLiteral("scratch"));
             return QFile::copy(s, scratch) && db::replaceDatabase(scratch, t);
         }},
        {"removed, then copied there",
         [](const QString &s, const QString &t) { return db::removeDatabase(t) && QFile::copy(s, t); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString source = make(QStringLiteral("fresh.SD3"), 5);
        const QString target = make(QStringLiteral("target.SD3"), 1);
        ASSERT_TRUE(leaveUncheckpointedWal(target, committedWrite()));
        ASSERT_TRUE(c.act(source, target));
        EXPECT_EQ(content(target), std::make_pair(5, false));
        expectSelfContained(target);
        ASSERT_TRUE(db::removeDatabase(source));
        ASSERT_TRUE(db::removeDatabase(target));
    }
}

// Before a file is renamed or taken as it lies, its log is checkpointed into it.
TEST_F(DatabaseFiles, RecoveringAFileBringsItsLogIn)
{
    const QString file = make(QStringLiteral("a.SD3"), 1);
    ASSERT_TRUE(leaveUncheckpointedWal(file, committedWrite()));
    QString error;
    ASSERT_TRUE(db::recoverDatabase(file, &error)) << qPrintable(error);
    expectSelfContained(file);
    const QString moved = path(QStringLiteral("moved.SD3"));
    ASSERT_TRUE(QFile::rename(file, moved));
    EXPECT_EQ(content(moved), std::make_pair(2, true));
}

// A log that another program still holds open cannot be brought in: the copy fails rather than
// leaving out what it holds.
TEST_F(DatabaseFiles, ALogThatAnotherConnectionHoldsIsRefusedNotDropped)
{
    const QString file = make(QStringLiteral("a.SD3"), 1);
    db::Connection other;
    ASSERT_TRUE(other.open(file, db::Connection::Mode::ReadOnly));
    ASSERT_TRUE(leaveUncheckpointedWal(file, committedWrite()));
    ASSERT_EQ(other.scalar(QStringLiteral("SELECT x FROM t")).toInt(), 2); // holds the log open
    QString error;
    EXPECT_FALSE(db::recoverDatabase(file, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(db::walPath(file)));
    other.close();
}

QByteArray digest(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// A log beside a file names no file: one copied or renamed there by hand from another file would be
// taken in as the file's own, damaging it or turning it silently into the other file's content.
// Every way in refuses it, names it, and leaves the file and the log as they were.
TEST_F(DatabaseFiles, ALogOfAnotherFileIsRefusedAndBothAreLeftAsTheyWere)
{
    // A write of the other file that changes the table's pages and none of the index's.
    const QString tableOnly = QStringLiteral("UPDATE t SET y = zeroblob(500)");
    // Each makes a file with the log of another file beside it, and returns the file and the log.
    const struct
    {
        const char *what;
        std::function<std::pair<QString, QString>()> make;
    } logs[] = {
        {"the log of a copy, in the WAL mode, beside a file in the rollback journal mode",
         [&] {
             const QString file = make(QStringLiteral("a.SD3"), 1);
             const QString other = path(QStringLiteral("copy.SD3"));
             EXPECT_TRUE(QFile::copy(file, other));
             EXPECT_TRUE(leaveUncheckpointedWal(other, committedWrite()));
             EXPECT_TRUE(QFile::copy(db::walPath(other), db::walPath(file)));
             return std::make_pair(file, db::walPath(file));
         }},
        {"the log of another file beside a file in the WAL mode",
         [&] {
             const QString file = indexed(QStringLiteral("a.SD3"), 1, true);
             const QString other = indexed(QStringLiteral("other.SD3"), 2, false);
             EXPECT_TRUE(leaveUncheckpointedWal(other, tableOnly));
             EXPECT_TRUE(QFile::copy(db::walPath(other), db::walPath(file)));
             return std::make_pair(file, db::walPath(file));
         }},
        {"the journal of another file killed mid-write",
         [&] {
             const QString file = indexed(QStringLiteral("a.SD3"), 1, false);
             const QString other = indexed(QStringLiteral("other.SD3"), 2, false);
             EXPECT_TRUE(leaveInterruptedWrite(other, tableOnly));
             EXPECT_TRUE(QFile::copy(db::journalPath(other), db::journalPath(file)));
             return std::make_pair(file, db::journalPath(file));
         }},
    };
    const struct
    {
        const char *what;
        std::function<bool(const QString &file, QString *why)> run;
    } ways[] = {
        {"recovering", [](const QString &file, QString *why) { return db::recoverDatabase(file, why); }},
        {"opening",
         [](const QString &file, QString *why) {
             db::Connection c;
             const bool opened = c.open(file);
             *why = db::reasonOf(c);
             return opened;
         }},
        {"copying",
         [this](const QString &file, QString *why) { return db::copyDatabase(file, path(QStringLiteral("to.SD3")), why); }},
    };
    for (const auto &log : logs) {
        for (const auto &way : ways) {
            SCOPED_TRACE(std::string(log.what) + ", " + way.what);
            const auto [file, beside] = log.make();
            const QByteArray fileBefore = digest(file);
            const QByteArray logBefore = digest(beside);
            ASSERT_FALSE(logBefore.isEmpty());

            QString why;
            EXPECT_FALSE(way.run(file, &why));
            EXPECT_TRUE(why.startsWith(QFileInfo(beside).fileName() + QStringLiteral(" はこのファイルのログではありません。")))
                << qPrintable(why);
            EXPECT_EQ(digest(file), fileBefore);
            EXPECT_EQ(digest(beside), logBefore);
            EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("to.SD3"))));
            // The file on its own is as whole as it was.
            const QString alone = path(QStringLiteral("alone.SD3"));
            ASSERT_TRUE(QFile::copy(file, alone));
            {
                db::Connection c;
                ASSERT_TRUE(c.open(alone)) << qPrintable(c.lastError());
                EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            }
            for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                QFile::remove(path(name));
            }
        }
    }
}

// A file damaged on its own is no worse for its own log: the log is brought in as ever, never told
// as another file's (the file is then there to be repaired).
TEST_F(DatabaseFiles, AFileDamagedOnItsOwnStillTakesItsOwnLog)
{
    const QString file = indexed(QStringLiteral("a.SD3"), 1, true);
    ASSERT_TRUE(leaveUncheckpointedWal(file, QStringLiteral("CREATE TABLE added(y)")));
    {
        QFile f(file); // the index's page, which the log does not hold
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(2 * 4096 + 8));
        f.write(QByteArray(2000, '\x07'));
    }
    QString error;
    EXPECT_TRUE(db::recoverDatabase(file, &error)) << qPrintable(error);
    EXPECT_FALSE(QFileInfo::exists(db::walPath(file)));
    db::Connection c;
    ASSERT_TRUE(c.open(file));
    EXPECT_TRUE(c.hasTable(QStringLiteral("added")));
}

} // namespace
