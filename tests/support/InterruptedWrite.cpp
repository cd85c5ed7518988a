#include "support/InterruptedWrite.h"

#include "db/Connection.h"
#include "db/DatabaseFiles.h"

#include <QFileInfo>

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
        const bool ok = c.open(database) && c.execScript(QStringLiteral("PRAGMA cache_size = 1")) &&
                        c.execScript(QStringLiteral("BEGIN IMMEDIATE")) && c.execScript(sql);
        ::_exit(ok ? 0 : 1);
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
