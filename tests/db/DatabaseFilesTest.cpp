#include "common/AtomicFile.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "support/InterruptedWrite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

using namespace qmz3;
using qmz3::test::leaveInterruptedWrite;
using qmz3::test::leaveKilledCommit;
using qmz3::test::leaveUncheckpointedWal;

namespace {
// While set, the file system refuses to remove a scratch copy (its main file), as a folder whose
// rights changed under a running check refuses it.
std::atomic<bool> g_scratchCopiesStay{false};
} // namespace

// Every removal of the process goes through here (Qt's and SQLite's alike).
extern "C" int unlink(const char *path)
{
    if (g_scratchCopiesStay) {
        const QString name = QFileInfo(QString::fromLocal8Bit(path)).fileName();
        if (common::isScratchName(name) && name.endsWith(QLatin1String(".tmp"))) {
            errno = EPERM;
            return -1;
        }
    }
    return ::unlinkat(AT_FDCWD, path, 0);
}

namespace {
// While set, called once right before the next rename of the process is made.
std::function<void(const QString &from, const QString &to)> g_beforeRename;
} // namespace

// Every rename of the process goes through here.
extern "C" int rename(const char *from, const char *to)
{
    if (g_beforeRename) {
        const auto hook = std::exchange(g_beforeRename, nullptr);
        hook(QString::fromLocal8Bit(from), QString::fromLocal8Bit(to));
    }
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

// A disk that fails SQLite's reads of the scratch copies the log check makes (their names are
// scratch names), as a disk with a bad sector or without room for a copy's log index fails them:
// every other file reads as ever. A wrapper of the default file system of SQLite, made the default
// while it lives.
class FailingScratchReads
{
public:
    enum class Failure { Read, LogIndex };

    explicit FailingScratchReads(Failure failure)
    {
        s_failure = failure;
        s_real = sqlite3_vfs_find(nullptr);
        m_vfs = *s_real;
        m_vfs.zName = "failing-scratch-reads";
        m_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        m_vfs.xOpen = &open;
        m_vfs.pNext = nullptr;
        s_methods = {};
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FailingScratchReads()
    {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(s_real, 1);
    }
    FailingScratchReads(const FailingScratchReads &) = delete;
    FailingScratchReads &operator=(const FailingScratchReads &) = delete;

private:
    struct File
    {
        sqlite3_file base;
        bool scratch;
        sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
    };

    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *f = reinterpret_cast<File *>(file);
        f->base.pMethods = nullptr;
        f->scratch = (flags & SQLITE_OPEN_MAIN_DB) && name &&
                     common::isScratchName(QFileInfo(QString::fromUtf8(name)).fileName());
        const int rc = s_real->xOpen(s_real, name, f->real(), flags, outFlags);
        if (f->real()->pMethods) {
            if (s_methods.iVersion == 0) {
                s_methods = *f->real()->pMethods;
                s_methods.xClose = [](sqlite3_file *x) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xClose(r);
                };
                s_methods.xRead = [](sqlite3_file *x, void *out, int n, sqlite3_int64 at) {
                    auto *g = reinterpret_cast<File *>(x);
                    if (g->scratch && s_failure == Failure::Read) {
                        return SQLITE_IOERR_READ;
                    }
                    return g->real()->pMethods->xRead(g->real(), out, n, at);
                };
                s_methods.xWrite = [](sqlite3_file *x, const void *in, int n, sqlite3_int64 at) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xWrite(r, in, n, at);
                };
                s_methods.xTruncate = [](sqlite3_file *x, sqlite3_int64 size) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xTruncate(r, size);
                };
                s_methods.xSync = [](sqlite3_file *x, int flags) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xSync(r, flags);
                };
                s_methods.xFileSize = [](sqlite3_file *x, sqlite3_int64 *size) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xFileSize(r, size);
                };
                s_methods.xLock = [](sqlite3_file *x, int lock) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xLock(r, lock);
                };
                s_methods.xUnlock = [](sqlite3_file *x, int lock) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xUnlock(r, lock);
                };
                s_methods.xCheckReservedLock = [](sqlite3_file *x, int *out) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xCheckReservedLock(r, out);
                };
                s_methods.xFileControl = [](sqlite3_file *x, int op, void *arg) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xFileControl(r, op, arg);
                };
                s_methods.xSectorSize = [](sqlite3_file *x) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xSectorSize(r);
                };
                s_methods.xDeviceCharacteristics = [](sqlite3_file *x) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xDeviceCharacteristics(r);
                };
                s_methods.xShmMap = [](sqlite3_file *x, int page, int size, int extend, void volatile **out) {
                    auto *g = reinterpret_cast<File *>(x);
                    if (g->scratch && s_failure == Failure::LogIndex) {
                        return SQLITE_FULL;
                    }
                    return g->real()->pMethods->xShmMap(g->real(), page, size, extend, out);
                };
                s_methods.xShmLock = [](sqlite3_file *x, int offset, int n, int flags) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xShmLock(r, offset, n, flags);
                };
                s_methods.xShmBarrier = [](sqlite3_file *x) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    r->pMethods->xShmBarrier(r);
                };
                s_methods.xShmUnmap = [](sqlite3_file *x, int deleteFlag) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xShmUnmap(r, deleteFlag);
                };
                s_methods.xFetch = [](sqlite3_file *x, sqlite3_int64 at, int n, void **out) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xFetch(r, at, n, out);
                };
                s_methods.xUnfetch = [](sqlite3_file *x, sqlite3_int64 at, void *p) {
                    sqlite3_file *r = reinterpret_cast<File *>(x)->real();
                    return r->pMethods->xUnfetch(r, at, p);
                };
            }
            f->base.pMethods = &s_methods;
        }
        return rc;
    }

    static inline sqlite3_vfs *s_real = nullptr;
    static inline sqlite3_io_methods s_methods{};
    static inline Failure s_failure = Failure::Read;
    sqlite3_vfs m_vfs{};
};

// Another process holding a database until this one ends: a reader in a read transaction (BEGIN
// and a read, as a reader at work), or a writer at work (the lock SQLite takes to reserve the file
// for a write, on its reserved byte).
class HeldElsewhere
{
public:
    enum class Hold { Reading, Writing };

    explicit HeldElsewhere(const QString &database, Hold hold = Hold::Reading)
    {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_end) != 0) {
            return;
        }
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(m_end[1]);
            db::Connection c;
            int fd = -1;
            bool holding = false;
            if (hold == Hold::Reading) {
                holding = c.open(database, db::Connection::Mode::ReadOnly) &&
                          c.execScript(QStringLiteral("BEGIN; SELECT count(*) FROM sqlite_master"));
            } else {
                fd = ::open(QFile::encodeName(database).constData(), O_RDWR);
                struct flock reserved
                {
                };
                reserved.l_type = F_WRLCK;
                reserved.l_whence = SEEK_SET;
                reserved.l_start = 0x40000001;
                reserved.l_len = 1;
                holding = fd >= 0 && ::fcntl(fd, F_SETLK, &reserved) == 0;
            }
            const char byte = holding ? 1 : 0;
            (void)!::write(ready[1], &byte, 1);
            char end = 0;
            (void)!::read(m_end[0], &end, 1); // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(m_end[0]);
        char byte = 0;
        m_holding = m_child > 0 && ::read(ready[0], &byte, 1) == 1 && byte == 1;
        ::close(ready[0]);
    }
    ~HeldElsewhere()
    {
        ::close(m_end[1]);
        if (m_child > 0) {
            int status = 0;
            ::waitpid(m_child, &status, 0);
        }
    }
    HeldElsewhere(const HeldElsewhere &) = delete;
    HeldElsewhere &operator=(const HeldElsewhere &) = delete;

    bool holding() const { return m_holding; }

private:
    pid_t m_child = -1;
    int m_end[2] = {-1, -1};
    bool m_holding = false;
};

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
        return {c.scalar(QStringLiteral("SELECT x FROM t")).value().toInt(), c.hasTable(QStringLiteral("added")).value()};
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

    // The ways a journal or log beside a file is taken in: an open in place, a recovery, a copy
    // (to to.SD3).
    struct Way
    {
        const char *what;
        std::function<bool(const QString &file, QString *why)> run;
    };
    std::vector<Way> waysIn() const
    {
        return {
            {"opening",
             [](const QString &file, QString *why) {
                 db::Connection c;
                 const bool opened = c.open(file);
                 *why = opened ? QString() : db::reasonOf(c);
                 return opened;
             }},
            {"recovering", [](const QString &file, QString *why) { return db::recoverDatabase(file, why); }},
            {"copying",
             [this](const QString &file, QString *why) {
                 return db::copyDatabase(file, path(QStringLiteral("to.SD3")), why);
             }},
        };
    }

    void removeAll() const
    {
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(path(name));
        }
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

// Two copies to one file, the second made by another process while the first is at work (its
// scratch copy written, and its log taken in, not yet in place): the first's copy is never taken
// for one that a killed copy left. The first ends whole; the second is told that the file is in
// use and leaves the first's copy as it is.
TEST_F(DatabaseFiles, ACopyAtWorkIsNeverRemovedByAnotherCopyToTheSameFile)
{
    const struct
    {
        const char *what;
        bool withLog;
    } cases[] = {{"a file alone", false}, {"a file with a log to take in", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        removeAll();
        const QString first = make(QStringLiteral("a.SD3"), 1);
        if (c.withLog) {
            ASSERT_TRUE(leaveUncheckpointedWal(first, committedWrite()));
        }
        const QString second = make(QStringLiteral("c.SD3"), 3);
        const QString target = path(QStringLiteral("b.SD3"));
        bool ran = false;
        int exitCode = -1;
        QString told;
        g_beforeRename = [&](const QString &, const QString &to) {
            ran = true;
            int out[2];
            ASSERT_EQ(::pipe(out), 0);
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(out[0]);
                QString why;
                const bool copied = db::copyDatabase(second, target, &why);
                const QByteArray text = why.toUtf8();
                (void)!::write(out[1], text.constData(), size_t(text.size()));
                ::_exit(copied ? 0 : 1);
            }
            ::close(out[1]);
            QByteArray text;
            char buffer[256];
            for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
                text.append(buffer, n);
            }
            ::close(out[0]);
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            told = QString::fromUtf8(text);
            EXPECT_EQ(to, target);
        };
        QString error;
        EXPECT_TRUE(db::copyDatabase(first, target, &error)) << qPrintable(error);
        g_beforeRename = nullptr;
        ASSERT_TRUE(ran);
        EXPECT_EQ(exitCode, 1);
        EXPECT_TRUE(told.contains(QStringLiteral("使用中"))) << qPrintable(told);
        EXPECT_EQ(content(target).first, c.withLog ? 2 : 1);
        EXPECT_EQ(common::removeLeftScratchFor(target), QStringList{});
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
    ASSERT_EQ(other.scalar(QStringLiteral("SELECT x FROM t")).value().toInt(), 2); // holds the log open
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
                EXPECT_EQ(c.scalar(QStringLiteral("PRAGMA integrity_check")).value().toString(), QStringLiteral("ok"));
            }
            for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
                QFile::remove(path(name));
            }
        }
    }
}

// What is left in the test's folder under a scratch name: the log check's copies, their logs.
QStringList scratchLeftIn(const QString &folder)
{
    QStringList left;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (common::isScratchName(name)) {
            left << name;
        }
    }
    return left;
}

QString foreignText(const QString &log)
{
    return QFileInfo(log).fileName() +
           QStringLiteral(" はこのファイルのログではありません。取り込むとファイルが壊れるため、ファイルもログもそのままにしました。");
}

QString uncheckedText(const QString &log)
{
    return QFileInfo(log).fileName() + QStringLiteral(" を確かめられないため、ファイルもログもそのままにしました。");
}

// Opens a file in place as every command does; false with the reason told.
bool openInPlace(const QString &file, QString *why)
{
    db::Connection c;
    const bool opened = c.open(file);
    *why = opened ? QString() : db::reasonOf(c);
    return opened;
}

// Cuts a journal after its first `records` records, as a disk that kept only its start leaves it.
bool cutJournal(const QString &journal, int records)
{
    QFile f(journal);
    if (!f.open(QIODevice::ReadWrite)) {
        return false;
    }
    const QByteArray header = f.read(28);
    if (header.size() < 28) {
        return false;
    }
    const qint64 sector = qFromBigEndian<quint32>(header.constData() + 20);
    const qint64 pageSize = qFromBigEndian<quint32>(header.constData() + 24);
    const qint64 size = sector + records * (pageSize + 8);
    return size < f.size() && f.resize(size);
}

// Whether SQLite's integrity check finds a database damaged, read alone (a copy without what lies
// beside it).
bool damagedAlone(const QString &file)
{
    const QString alone = file + QStringLiteral(".alone");
    QFile::remove(alone);
    if (!QFile::copy(file, alone)) {
        return false;
    }
    bool damaged = true;
    {
        db::Connection c;
        if (c.open(alone, db::Connection::Mode::ReadOnly)) {
            const db::Lookup<QVariant> check = c.scalar(QStringLiteral("PRAGMA integrity_check"));
            damaged = check.failed() || check.value().toString() != QStringLiteral("ok");
        }
    }
    QFile::remove(alone);
    return damaged;
}

// A file that its own log does not make whole (damaged on its own, or by a commit killed as it
// wrote, whose journal was cut short after its record of page 1) is found damaged by the check,
// with its log taken in and alone. It is never opened, recovered or copied as if it were whole,
// nor told as another file's log: every way in refuses it, told as damaged to be repaired, and
// leaves the file and its log as they were. The repair's copy takes the log in.
TEST_F(DatabaseFiles, AFileFoundDamagedWithItsOwnLogIsToldToBeRepaired)
{
    const struct
    {
        const char *what;
        std::function<std::pair<QString, QString>()> make; // the file and its own log
    } damaged[] = {
        {"a file in the WAL mode damaged where its log holds nothing",
         [this] {
             const QString file = indexed(QStringLiteral("a.SD3"), 1, true);
             EXPECT_TRUE(leaveUncheckpointedWal(file, QStringLiteral("CREATE TABLE added(y)")));
             QFile f(file); // the index's page, which the log does not hold
             EXPECT_TRUE(f.open(QIODevice::ReadWrite));
             EXPECT_TRUE(f.seek(2 * 4096 + 8));
             f.write(QByteArray(2000, '\x07'));
             return std::make_pair(file, db::walPath(file));
         }},
        {"a commit killed as it wrote, its journal cut short after page 1",
         [this] {
             const QString file = indexed(QStringLiteral("a.SD3"), 1, false);
             // Page 1 is the first page the write changes, and the first its journal holds.
             EXPECT_TRUE(leaveKilledCommit(
                 file, QStringLiteral("CREATE TABLE added(y); UPDATE t SET x = -x, y = zeroblob(600)"), 8));
             EXPECT_TRUE(cutJournal(db::journalPath(file), 3));
             return std::make_pair(file, db::journalPath(file));
         }},
    };
    for (const auto &d : damaged) {
        const auto [file, log] = d.make();
        ASSERT_TRUE(damagedAlone(file)) << d.what;
        const QByteArray fileBefore = digest(file);
        const QByteArray logBefore = digest(log);
        for (const auto &way : waysIn()) {
            SCOPED_TRACE(std::string(d.what) + ", " + way.what);
            const QString kept = path(QStringLiteral("kept.SD3"));
            const QString keptLog = kept + log.mid(file.size());
            ASSERT_TRUE(QFile::copy(file, kept));
            ASSERT_TRUE(QFile::copy(log, keptLog));
            QString why;
            EXPECT_FALSE(way.run(kept, &why));
            EXPECT_EQ(why, QStringLiteral("ファイルが壊れています。修復してください。")) << qPrintable(why);
            EXPECT_EQ(digest(kept), fileBefore);
            EXPECT_EQ(digest(keptLog), logBefore);
            EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("to.SD3"))));
            EXPECT_TRUE(scratchLeftIn(m_dir.path()).isEmpty())
                << qPrintable(scratchLeftIn(m_dir.path()).join(u' '));
            ASSERT_TRUE(db::removeDatabase(kept));
            ASSERT_TRUE(db::removeDatabase(path(QStringLiteral("to.SD3"))));
        }
        SCOPED_TRACE(d.what);
        // What SQLite makes of the file with its log, on a copy of both.
        const QString byHand = path(QStringLiteral("byhand.SD3"));
        ASSERT_TRUE(QFile::copy(file, byHand));
        ASSERT_TRUE(QFile::copy(log, byHand + log.mid(file.size())));
        {
            sqlite3 *raw = nullptr;
            sqlite3_open_v2(byHand.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(raw, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
            sqlite3_close(raw);
        }
        const QString repaired = path(QStringLiteral("repair.SD3"));
        QString why;
        ASSERT_TRUE(db::copyDatabase(file, repaired, &why, db::WhenDamaged::Copy)) << qPrintable(why);
        expectSelfContained(repaired);
        EXPECT_EQ(digest(repaired), digest(byHand));
        EXPECT_EQ(digest(file), fileBefore);
        EXPECT_EQ(digest(log), logBefore);
        removeAll();
    }
}

// A write-ahead log that holds a transaction beside a file whose header says rollback journal is
// never the file's own (a file turns to the WAL mode in its header before it has a log): refused
// from the headers, without a copy (here on a disk without room for one), whatever another process
// holds.
TEST_F(DatabaseFiles, ALogBesideAFileInTheRollbackJournalModeIsRefusedWhateverAnotherProcessHolds)
{
    const struct
    {
        const char *what;
        std::function<std::shared_ptr<void>(const QString &)> hold;
    } holders[] = {
        {"nobody", [](const QString &) { return std::shared_ptr<void>(); }},
        {"another process in a read transaction",
         [](const QString &file) {
             auto reader = std::make_shared<HeldElsewhere>(file);
             EXPECT_TRUE(reader->holding());
             return std::shared_ptr<void>(reader);
         }},
    };
    for (const auto &holder : holders) {
        SCOPED_TRACE(holder.what);
        const QString file = make(QStringLiteral("a.SD3"), 1);
        const QString other = path(QStringLiteral("copy.SD3"));
        ASSERT_TRUE(QFile::copy(file, other));
        ASSERT_TRUE(leaveUncheckpointedWal(other, committedWrite()));
        std::shared_ptr<void> held = holder.hold(file);
        const QString log = db::walPath(file);
        ASSERT_TRUE(QFile::copy(db::walPath(other), log));
        const QByteArray fileBefore = digest(file);
        const QByteArray logBefore = digest(log);
        {
            common::SimulatedFullDisk full(0);
            QString why;
            EXPECT_FALSE(openInPlace(file, &why));
            EXPECT_EQ(why, foreignText(log));
            EXPECT_FALSE(db::recoverDatabase(file, &why));
            EXPECT_EQ(why, foreignText(log));
        }
        EXPECT_EQ(digest(file), fileBefore);
        EXPECT_EQ(digest(log), logBefore);
        EXPECT_TRUE(scratchLeftIn(m_dir.path()).isEmpty()) << qPrintable(scratchLeftIn(m_dir.path()).join(u' '));
        held.reset();
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(path(name));
        }
    }
}

// The change counter in a database's header.
quint32 changeCounterOf(const QString &database)
{
    QFile f(database);
    const QByteArray header = f.open(QIODevice::ReadOnly) ? f.read(28) : QByteArray();
    return header.size() == 28 ? qFromBigEndian<quint32>(header.constData() + 24) : 0;
}

// Runs a way in on file with another file's journal beside it: refused as another file's, the file
// and the journal left as they were, no copy made and no scratch file left.
void expectRefusedAsAnotherFiles(const QString &file, const std::function<bool(const QString &, QString *)> &run)
{
    const QString journal = db::journalPath(file);
    const QByteArray fileBefore = digest(file);
    const QByteArray journalBefore = digest(journal);
    QString why;
    EXPECT_FALSE(run(file, &why));
    EXPECT_EQ(why, foreignText(journal));
    EXPECT_EQ(digest(file), fileBefore);
    EXPECT_EQ(digest(journal), journalBefore);
    const QString folder = QFileInfo(file).absolutePath();
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("to.SD3"))));
    EXPECT_TRUE(scratchLeftIn(folder).isEmpty()) << qPrintable(scratchLeftIn(folder).join(u' '));
}

// Another file's crash journal beside a file of the same tables rolls back into it whole: the
// file would silently turn into the other one. Its header gives it away when it records another
// page size, or more pages than the file holds (no transaction shrinks a file of this program).
TEST_F(DatabaseFiles, AJournalOfAnotherFileIsRefusedByWhatItsHeaderRecords)
{
    const struct
    {
        const char *what;
        std::function<QString(const QString &file)> other; // the other file, killed mid-write
    } cases[] = {
        {"another page size",
         [this](const QString &) {
             const QString other = path(QStringLiteral("other.SD3"));
             db::Connection c;
             EXPECT_TRUE(c.open(other, db::Connection::Mode::Create));
             EXPECT_TRUE(c.execScript(QStringLiteral("PRAGMA page_size = 8192; CREATE TABLE t(x); INSERT INTO t VALUES(9)")));
             c.close();
             EXPECT_TRUE(leaveInterruptedWrite(other, QStringLiteral("UPDATE t SET x = 5; CREATE TABLE more(z)")));
             return other;
         }},
        {"more pages than the file holds",
         [this](const QString &file) {
             const QString other = path(QStringLiteral("other.SD3"));
             EXPECT_TRUE(QFile::copy(file, other));
             db::Connection c;
             EXPECT_TRUE(c.open(other));
             EXPECT_TRUE(c.execScript(QStringLiteral("CREATE TABLE added(y); INSERT INTO added VALUES(7)")));
             c.close();
             EXPECT_TRUE(leaveInterruptedWrite(
                 other, QStringLiteral("UPDATE added SET y = 8; UPDATE t SET x = 5; CREATE TABLE more(z)")));
             return other;
         }},
    };
    for (const auto &c : cases) {
        for (const auto &way : waysIn()) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.what);
            const QString file = make(QStringLiteral("a.SD3"), 1);
            const QString other = c.other(file);
            ASSERT_TRUE(QFile::copy(db::journalPath(other), db::journalPath(file)));
            expectRefusedAsAnotherFiles(file, way.run);
            removeAll();
        }
    }
}

// A journal of another file of the same page size and no more pages than the file passes every
// check of its header, and rolled back it can turn the file whole into the other file's content
// (here: a journal holding every page of a small file). What both hold of page 1 tells it: the
// journal's copy of page 1 is neither the file's page 1 nor the page before its change counter
// moved on (or it did, but the file carries another number in its header); or it is the file's
// page 1 (files made alike) but a page the journal holds before it is not the file's. A journal
// that holds no page 1 is never one this program leaves hot.
TEST_F(DatabaseFiles, AJournalOfAnotherFileOfTheSamePageSizeAndNoMorePagesIsRefused)
{
    // Two files of one table made by as many commits (their change counters are equal), the file
    // on more pages than the other.
    const auto made = [this](const QString &name, const QString &rows) {
        const QString file = path(name);
        db::Connection c;
        EXPECT_TRUE(c.open(file, db::Connection::Mode::Create));
        EXPECT_TRUE(c.execScript(QStringLiteral("CREATE TABLE t(x); INSERT INTO t VALUES ") + rows));
        return file;
    };
    const auto file = [&] { return made(QStringLiteral("a.SD3"), QStringLiteral("(1), (zeroblob(9000))")); };
    // Two commits of a file that leave it on as many pages.
    const auto commitTwice = [](const QString &target) {
        db::Connection c;
        EXPECT_TRUE(c.open(target));
        EXPECT_TRUE(c.exec(QStringLiteral("UPDATE t SET x = 3")));
        EXPECT_TRUE(c.exec(QStringLiteral("UPDATE t SET x = 4")));
    };
    // A project carries a number of its own in its header; its copies carry the same.
    const auto numbered = [](const QString &target) {
        db::Connection c;
        EXPECT_TRUE(c.open(target));
        EXPECT_TRUE(c.execScript(QStringLiteral("PRAGMA user_version = 7")));
        return target;
    };
    const auto other = [&] { return made(QStringLiteral("other.SD3"), QStringLiteral("(2)")); };
    const struct
    {
        const char *what;
        std::function<QString()> file;
        std::function<QString()> other; // the other file, killed in the middle of a write
    } cases[] = {
        {"a commit killed before it wrote the file", file,
         [&] {
             const QString killed = other();
             EXPECT_TRUE(leaveKilledCommit(killed, QStringLiteral("UPDATE t SET x = 5"), 0));
             return killed;
         }},
        {"a commit killed after it wrote page 1", file,
         [&] {
             const QString killed = other();
             EXPECT_TRUE(leaveKilledCommit(killed, QStringLiteral("UPDATE t SET x = 5"), 1));
             return killed;
         }},
        {"a commit killed after it wrote page 1 of a file of another number, the change counters one apart",
         [&] {
             const QString target = file();
             db::Connection c;
             EXPECT_TRUE(c.open(target));
             EXPECT_TRUE(c.execScript(QStringLiteral("PRAGMA user_version = 11")));
             return target;
         },
         [&] {
             const QString killed = other();
             {
                 db::Connection c;
                 EXPECT_TRUE(c.open(killed));
                 EXPECT_TRUE(c.execScript(QStringLiteral("PRAGMA user_version = 22")));
             }
             const QString target = path(QStringLiteral("a.SD3"));
             while (changeCounterOf(target) <= changeCounterOf(killed)) {
                 db::Connection c;
                 if (!c.open(target) || !c.exec(QStringLiteral("INSERT INTO t VALUES(3)"))) {
                     ADD_FAILURE() << "cannot write " << qPrintable(target);
                     break;
                 }
             }
             EXPECT_EQ(changeCounterOf(target), changeCounterOf(killed) + 1);
             EXPECT_TRUE(leaveKilledCommit(killed, QStringLiteral("UPDATE t SET x = 5"), 1));
             return killed;
         }},
        {"a commit killed before it wrote a file made alike, whose page 1 is the file's",
         [this] { return make(QStringLiteral("a.SD3"), 1); },
         [&] {
             const QString killed = make(QStringLiteral("other.SD3"), 2);
             EXPECT_TRUE(leaveKilledCommit(killed, QStringLiteral("UPDATE t SET x = 5"), 0));
             return killed;
         }},
        {"another file's journal holding page 1 first, the change counters not one apart",
         [this] { return make(QStringLiteral("a.SD3"), 1); },
         [&] {
             const QString killed = make(QStringLiteral("other.SD3"), 2);
             commitTwice(killed);
             EXPECT_TRUE(
                 leaveKilledCommit(killed, QStringLiteral("CREATE TABLE more(z); UPDATE t SET x = 5"), 0));
             return killed;
         }},
        {"a copy's journal holding page 1 first, two commits behind the file",
         [&] { return numbered(make(QStringLiteral("a.SD3"), 1)); },
         [&] {
             const QString target = path(QStringLiteral("a.SD3"));
             const QString killed = path(QStringLiteral("other.SD3"));
             EXPECT_TRUE(QFile::copy(target, killed));
             commitTwice(target);
             EXPECT_TRUE(
                 leaveKilledCommit(killed, QStringLiteral("CREATE TABLE more(z); UPDATE t SET x = 5"), 0));
             return killed;
         }},
        {"a journal of a file made alike that holds no page 1 (cut short before it)",
         [this] { return make(QStringLiteral("a.SD3"), 1); },
         [&] {
             const QString killed = make(QStringLiteral("other.SD3"), 2);
             // The update's page first, page 1 (its change counter) last.
             EXPECT_TRUE(leaveKilledCommit(killed, QStringLiteral("UPDATE t SET x = 5"), 0));
             EXPECT_TRUE(cutJournal(db::journalPath(killed), 1));
             return killed;
         }},
        {"a writer that spilled pages after it journaled page 1", file,
         [&] {
             const QString killed = other();
             EXPECT_TRUE(leaveInterruptedWrite(killed, QStringLiteral("CREATE TABLE more(z); UPDATE t SET x = 5")));
             return killed;
         }},
        {"a writer that spilled pages before it journaled page 1",
         [this] { return indexed(QStringLiteral("a.SD3"), 1, false); },
         [this] {
             const QString killed = indexed(QStringLiteral("other.SD3"), 2, false);
             EXPECT_TRUE(leaveInterruptedWrite(killed, QStringLiteral("UPDATE t SET y = zeroblob(500)")));
             return killed;
         }},
    };
    for (const auto &c : cases) {
        for (const auto &way : waysIn()) {
            SCOPED_TRACE(std::string(c.what) + ", " + way.what);
            const QString target = c.file();
            ASSERT_TRUE(QFile::copy(db::journalPath(c.other()), db::journalPath(target)));
            expectRefusedAsAnotherFiles(target, way.run);
            removeAll();
        }
    }
}

// A hot journal is played back by the first open that comes once no other process holds the file.
// Beside a file that a reader of another process holds, it is checked as any other: another file's
// is refused at once, never waited for and then played. One that a writer of another process is at
// work on is that writer's: an open waits for the writer and refuses the file as in use while it
// stays (a copy checks the journal as ever). The file and the journal are left as they were.
TEST_F(DatabaseFiles, AJournalBesideAFileThatAnotherProcessHoldsIsNeverTakenInUnchecked)
{
    const struct
    {
        const char *what;
        HeldElsewhere::Hold hold;
        QString inPlace; // what opening and recovering tell; empty: another file's journal
    } holders[] = {
        {"a reader", HeldElsewhere::Hold::Reading, {}},
        {"a writer", HeldElsewhere::Hold::Writing, QStringLiteral("ファイルが他のプログラムで使用中です。")},
    };
    for (const auto &holder : holders) {
        for (const auto &way : waysIn()) {
            SCOPED_TRACE(std::string(holder.what) + ", " + way.what);
            const QString file = make(QStringLiteral("a.SD3"), 1);
            const QString other = make(QStringLiteral("other.SD3"), 2);
            ASSERT_TRUE(leaveKilledCommit(other, QStringLiteral("UPDATE t SET x = 5"), 0));
            const QString journal = db::journalPath(file);
            {
                HeldElsewhere held(file, holder.hold);
                ASSERT_TRUE(held.holding());
                ASSERT_TRUE(QFile::copy(db::journalPath(other), journal));
                const QByteArray fileBefore = digest(file);
                const QByteArray journalBefore = digest(journal);
                QString why;
                EXPECT_FALSE(way.run(file, &why));
                const bool copying = std::string(way.what) == "copying";
                EXPECT_EQ(why, holder.inPlace.isEmpty() || copying ? foreignText(journal) : holder.inPlace)
                    << qPrintable(why);
                EXPECT_EQ(digest(file), fileBefore);
                EXPECT_EQ(digest(journal), journalBefore);
            }
            EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("to.SD3"))));
            EXPECT_TRUE(scratchLeftIn(m_dir.path()).isEmpty())
                << qPrintable(scratchLeftIn(m_dir.path()).join(u' '));
            removeAll();
        }
    }
}

// Ends a rollback of the hot journal beside database, as a kill would, once it has put `pages`
// pages back: a child process reads the file through SQLite alone. False when the rollback put
// fewer pages back (it went through).
bool killRollbackAfter(const QString &database, int pages)
{
    const pid_t child = ::fork();
    if (child == 0) {
        test::dieWhileACommitWrites(pages, 0);
        sqlite3 *db = nullptr;
        sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        ::_exit(2);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file's own journal is taken in wherever the kill came: in a commit, before it wrote the file,
// after it wrote page 1 (the file's change counter one past the journal's copy) or more pages; and
// in the rollback of such a journal, after each page it put back. The file is then byte for byte as
// it was before the killed write.
TEST_F(DatabaseFiles, AFilesOwnJournalIsTakenInWhereverTheKillCame)
{
    const QString write = QStringLiteral("UPDATE t SET x = -x, y = zeroblob(600); CREATE TABLE added(y)");
    // A project carries a number of its own in its header.
    const auto numbered = [](const QString &file) {
        db::Connection c;
        EXPECT_TRUE(c.open(file));
        EXPECT_TRUE(c.execScript(QStringLiteral("PRAGMA user_version = 7")));
        return file;
    };
    const auto takenIn = [this](const QString &file, const QByteArray &before) {
        for (const auto &way : waysIn()) {
            SCOPED_TRACE(way.what);
            const QString copy = path(QStringLiteral("to.SD3"));
            const QString kept = path(QStringLiteral("kept.SD3"));
            ASSERT_TRUE(QFile::copy(file, kept));
            ASSERT_TRUE(QFile::copy(db::journalPath(file), db::journalPath(kept)));
            QString why;
            ASSERT_TRUE(way.run(kept, &why)) << qPrintable(why);
            const QString result = QFileInfo::exists(copy) ? copy : kept;
            EXPECT_FALSE(QFileInfo::exists(db::journalPath(result)));
            EXPECT_EQ(digest(result), before);
            for (const QString &name : {copy, kept, db::journalPath(kept)}) {
                QFile::remove(name);
            }
        }
    };
    for (const int pagesWritten : {0, 1, 3}) {
        SCOPED_TRACE(testing::Message() << "a commit killed after " << pagesWritten << " pages");
        const QString file = numbered(indexed(QStringLiteral("a.SD3"), 1, false));
        const QByteArray before = digest(file);
        ASSERT_TRUE(leaveKilledCommit(file, write, pagesWritten));
        takenIn(file, before);
        removeAll();
    }
    for (int put = 0;; ++put) {
        SCOPED_TRACE(testing::Message() << "a rollback killed after it put " << put << " pages back");
        const QString file = numbered(indexed(QStringLiteral("a.SD3"), 1, false));
        const QByteArray before = digest(file);
        ASSERT_TRUE(leaveKilledCommit(file, write, 3));
        const bool killed = killRollbackAfter(file, put);
        if (killed) {
            ASSERT_TRUE(db::hasHotJournal(file));
            takenIn(file, before);
        }
        removeAll();
        if (!killed) {
            ASSERT_GT(put, 3) << "the rollback puts back every page the commit wrote";
            break;
        }
    }
}

// The check of a log reads its copy through the program's one way into a database, so that the
// fault hook reaches each of its reads; a check that fails at any of them refuses and tells that
// the log could not be checked, never takes that for a log found to be the file's own.
TEST_F(DatabaseFiles, ACheckThatFailsAtAnyStepRefusesTheLog)
{
    const struct
    {
        const char *what;
        std::function<std::pair<QString, QString>()> make; // the file and its own log
    } logs[] = {
        {"a file in the WAL mode with its log",
         [this] {
             const QString file = indexed(QStringLiteral("a.SD3"), 1, true);
             EXPECT_TRUE(leaveUncheckpointedWal(file, QStringLiteral("CREATE TABLE added(y)")));
             return std::make_pair(file, db::walPath(file));
         }},
        {"a file killed mid-write with its journal",
         [this] {
             const QString file = indexed(QStringLiteral("a.SD3"), 1, false);
             EXPECT_TRUE(leaveKilledCommit(file, QStringLiteral("UPDATE t SET y = zeroblob(500)"), 2));
             return std::make_pair(file, db::journalPath(file));
         }},
        {"a file damaged on its own with its log (the file alone is checked too)",
         [this] {
             const QString file = indexed(QStringLiteral("a.SD3"), 1, true);
             EXPECT_TRUE(leaveUncheckpointedWal(file, QStringLiteral("CREATE TABLE added(y)")));
             QFile f(file); // the index's page, which the log does not hold
             EXPECT_TRUE(f.open(QIODevice::ReadWrite));
             EXPECT_TRUE(f.seek(2 * 4096 + 8));
             f.write(QByteArray(2000, '\x07'));
             return std::make_pair(file, db::walPath(file));
         }},
    };
    for (const auto &log : logs) {
        SCOPED_TRACE(log.what);
        const auto [file, beside] = log.make();
        db::faults::resetCount();
        QString why;
        // The damaged file is refused once checked to the end.
        const bool passed = db::checkLogBeside(file, true, &why);
        ASSERT_EQ(passed, why.isEmpty()) << qPrintable(why);
        ASSERT_TRUE(why.isEmpty() || why == QStringLiteral("ファイルが壊れています。修復してください。"))
            << qPrintable(why);
        const qint64 steps = db::faults::statementsRun();
        ASSERT_GT(steps, 0) << "the check reads around the fault hook";
        const QByteArray fileBefore = digest(file);
        const QByteArray logBefore = digest(beside);
        for (qint64 n = 1; n <= steps; ++n) {
            SCOPED_TRACE(n);
            db::faults::failStatement(n);
            EXPECT_FALSE(openInPlace(file, &why));
            db::faults::failStatement(0);
            EXPECT_EQ(why, uncheckedText(beside) + QStringLiteral("ファイルを読み書きできません。"));
            EXPECT_EQ(digest(file), fileBefore);
            EXPECT_EQ(digest(beside), logBefore);
            EXPECT_TRUE(scratchLeftIn(m_dir.path()).isEmpty()) << qPrintable(scratchLeftIn(m_dir.path()).join(u' '));
        }
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(path(name));
        }
    }
}

// On a disk with room for one copy of the file and not for two, the log of another file is told
// as such, as on any disk; on one without room for a copy the check cannot be made and refuses.
TEST_F(DatabaseFiles, ALogOfAnotherFileIsRefusedWhateverTheRoomOnTheDisk)
{
    const struct
    {
        const char *what;
        std::function<qint64(qint64 oneCopy)> room;
        std::function<QString(const QString &log)> told;
    } disks[] = {
        {"room for one copy", [](qint64 oneCopy) { return oneCopy + 4096; }, &foreignText},
        {"room for none", [](qint64) { return qint64(0); },
         [](const QString &log) { return uncheckedText(log) + QStringLiteral("ディスクの空き容量が足りません。"); }},
    };
    for (const auto &disk : disks) {
        SCOPED_TRACE(disk.what);
        const QString file = indexed(QStringLiteral("a.SD3"), 1, true);
        const QString other = indexed(QStringLiteral("other.SD3"), 2, false);
        ASSERT_TRUE(leaveUncheckpointedWal(other, QStringLiteral("UPDATE t SET y = zeroblob(500)")));
        const QString log = db::walPath(file);
        ASSERT_TRUE(QFile::copy(db::walPath(other), log));
        const QByteArray fileBefore = digest(file);
        const QByteArray logBefore = digest(log);
        {
            common::SimulatedFullDisk full(
                common::SimulatedFullDisk::InAll{disk.room(QFileInfo(file).size() + QFileInfo(log).size())});
            QString why;
            EXPECT_FALSE(openInPlace(file, &why));
            EXPECT_EQ(why, disk.told(log));
        }
        EXPECT_EQ(digest(file), fileBefore);
        EXPECT_EQ(digest(log), logBefore);
        EXPECT_TRUE(scratchLeftIn(m_dir.path()).isEmpty()) << qPrintable(scratchLeftIn(m_dir.path()).join(u' '));
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(path(name));
        }
    }
}

// A scratch copy that cannot be read (a failing disk, no room for its log index) beside a file
// that is whole alone says nothing of the log: the user is told why it could not be checked, not
// that it is another file's.
TEST_F(DatabaseFiles, AScratchCopyThatCannotBeReadIsToldWithItsReason)
{
    const struct
    {
        const char *what;
        FailingScratchReads::Failure failure;
        bool walMode;
        QString reason;
    } cases[] = {
        {"a read error, a log", FailingScratchReads::Failure::Read, true, QStringLiteral("ファイルを読み書きできません。")},
        {"a read error, a journal", FailingScratchReads::Failure::Read, false,
         QStringLiteral("ファイルを読み書きできません。")},
        {"no room for the log index", FailingScratchReads::Failure::LogIndex, true,
         QStringLiteral("ディスクの空き容量が足りません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = indexed(QStringLiteral("a.SD3"), 1, c.walMode);
        const QString log = c.walMode ? db::walPath(file) : db::journalPath(file);
        ASSERT_TRUE(c.walMode ? leaveUncheckpointedWal(file, QStringLiteral("CREATE TABLE added(y)"))
                              : leaveKilledCommit(file, QStringLiteral("UPDATE t SET y = zeroblob(500)"), 2));
        const QByteArray fileBefore = digest(file);
        const QByteArray logBefore = digest(log);
        {
            FailingScratchReads failing(c.failure);
            QString why;
            EXPECT_FALSE(openInPlace(file, &why));
            EXPECT_EQ(why, uncheckedText(log) + c.reason);
        }
        EXPECT_EQ(digest(file), fileBefore);
        EXPECT_EQ(digest(log), logBefore);
        EXPECT_TRUE(scratchLeftIn(m_dir.path()).isEmpty()) << qPrintable(scratchLeftIn(m_dir.path()).join(u' '));
        // Readable again, the log is the file's own and is taken in.
        QString why;
        EXPECT_TRUE(openInPlace(file, &why)) << qPrintable(why);
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(path(name));
        }
    }
}

// A scratch copy of the check that cannot be removed is told with the check's outcome, never left
// silently beside the user's file (it is as large as the file), and the file is not opened over it.
TEST_F(DatabaseFiles, AScratchCopyThatCannotBeRemovedIsTold)
{
    const struct
    {
        const char *what;
        bool foreign;
    } cases[] = {
        {"the file's own log", false},
        {"another file's log", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = indexed(QStringLiteral("a.SD3"), 1, true);
        const QString log = db::walPath(file);
        if (c.foreign) {
            const QString other = indexed(QStringLiteral("other.SD3"), 2, false);
            ASSERT_TRUE(leaveUncheckpointedWal(other, QStringLiteral("UPDATE t SET y = zeroblob(500)")));
            ASSERT_TRUE(QFile::copy(db::walPath(other), log));
        } else {
            ASSERT_TRUE(leaveUncheckpointedWal(file, QStringLiteral("CREATE TABLE added(y)")));
        }
        const QByteArray logBefore = digest(log);
        QString why;
        g_scratchCopiesStay = true;
        EXPECT_FALSE(openInPlace(file, &why));
        g_scratchCopiesStay = false;
        const QStringList left = scratchLeftIn(m_dir.path());
        ASSERT_EQ(left.size(), 1) << qPrintable(left.join(u' '));
        EXPECT_EQ(why, (c.foreign ? foreignText(log) : uncheckedText(log)) + QStringLiteral("確かめるために作った写し ") +
                           QDir::toNativeSeparators(path(left.first())) + QStringLiteral(" を削除できませんでした。"));
        EXPECT_EQ(digest(log), logBefore);
        for (const QString &name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden)) {
            QFile::remove(path(name));
        }
    }
}

} // namespace
