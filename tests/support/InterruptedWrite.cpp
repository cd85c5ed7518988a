#include "support/InterruptedWrite.h"

#include "db/Connection.h"
#include "db/DatabaseFiles.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

namespace qmz3::test {

bool leaveInterruptedWrite(const QString &database, const QString &sql)
{
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        db::Connection c;
        const bool ok = c.open(database) &&
                        c.execScript(QStringLiteral("PRAGMA cache_spill = ON; PRAGMA cache_size = 1")) &&
                        c.execScript(QStringLiteral("BEGIN IMMEDIATE")) && c.execScript(sql);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && db::hasHotJournal(database);
}

namespace {

// The file system of a process that is to die in a commit: SQLite's own, with the writes to a main
// database file counted from the first write after its last sync (a commit writes its pages and
// then syncs the file), and the process ended in place of the write after the last one allowed.
sqlite3_vfs *g_realVfs = nullptr;
sqlite3_io_methods g_countedMethods{};
int (*g_realWrite)(sqlite3_file *, const void *, int, sqlite3_int64) = nullptr;
int (*g_realSync)(sqlite3_file *, int) = nullptr;
int g_pagesAllowed = 0;
int g_pagesWritten = 0;
int g_exitCode = 0;

int countedWrite(sqlite3_file *file, const void *data, int size, sqlite3_int64 at)
{
    if (g_pagesWritten++ == g_pagesAllowed) {
        ::_exit(g_exitCode);
    }
    return g_realWrite(file, data, size, at);
}

int countedSync(sqlite3_file *file, int flags)
{
    g_pagesWritten = 0;
    return g_realSync(file, flags);
}

int openCounted(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    const int rc = g_realVfs->xOpen(g_realVfs, name, file, flags, outFlags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) && file->pMethods) {
        g_countedMethods = *file->pMethods;
        g_realWrite = g_countedMethods.xWrite;
        g_realSync = g_countedMethods.xSync;
        g_countedMethods.xWrite = &countedWrite;
        g_countedMethods.xSync = &countedSync;
        file->pMethods = &g_countedMethods;
    }
    return rc;
}

} // namespace

void dieWhileACommitWrites(int pages, int exitCode)
{
    static sqlite3_vfs counted;
    g_realVfs = sqlite3_vfs_find(nullptr);
    counted = *g_realVfs;
    counted.zName = "dies-in-a-commit";
    counted.xOpen = &openCounted;
    counted.pNext = nullptr;
    g_pagesAllowed = pages;
    g_pagesWritten = 0;
    g_exitCode = exitCode;
    sqlite3_vfs_register(&counted, 1);
}

bool leaveKilledCommit(const QString &database, const QString &sql, int pagesWritten)
{
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        dieWhileACommitWrites(pagesWritten, 0);
        db::Connection c;
        const bool ok = c.open(database) &&
                        c.execScript(QStringLiteral("BEGIN IMMEDIATE; ") + sql + QStringLiteral("; COMMIT"));
        // The commit wrote fewer pages than asked for.
        ::_exit(ok ? 2 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && db::hasHotJournal(database);
}

bool leaveUncheckpointedWal(const QString &database, const QString &sql)
{
    const pid_t child = ::fork();
    if (child < 0) {
        return false;
    }
    if (child == 0) {
        db::Connection c;
        const bool ok = c.open(database) &&
                        c.execScript(QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0")) &&
                        c.execScript(QStringLiteral("BEGIN IMMEDIATE; ") + sql + QStringLiteral("; COMMIT"));
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) {
        return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && QFileInfo(db::walPath(database)).size() > 0;
}

QString projectWideWrite()
{
    return QStringLiteral(
        "UPDATE \"物件概要１\" SET \"キー\" = -1; "
        "DELETE FROM \"バージョン\"; "
        "CREATE TABLE \"書きかけ\" AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
        "WHERE i < 2000) SELECT i, randomblob(1000) AS b FROM n;");
}

} // namespace qmz3::test
