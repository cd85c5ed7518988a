#include "db/DatabaseFiles.h"

#include "common/AtomicFile.h"
#include "common/Log.h"
#include "common/Platform.h"
#include "db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QVariant>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace qmz3::db {

namespace {

void setError(QString *error, const QString &text)
{
    if (error) {
        *error = text;
    }
}

} // namespace

QString journalPath(const QString &database)
{
    return database + QStringLiteral("-journal");
}

QString walPath(const QString &database)
{
    return database + QStringLiteral("-wal");
}

QString walIndexPath(const QString &database)
{
    return database + QStringLiteral("-shm");
}

bool hasHotJournal(const QString &database)
{
    // SQLite writes the journal's header with its first bytes zero and sets them only once the
    // journal is on disk, before the first change reaches the database: until then the file is
    // unchanged and the journal means nothing.
    QFile journal(journalPath(database));
    if (!journal.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray first = journal.read(1);
    return !first.isEmpty() && first[0] != 0;
}

namespace {

// The file format's header marks a database in WAL mode with 2 in its read and write versions
// (bytes 18 and 19); a file in that mode may gain a log as soon as anything opens it.
bool isInWalMode(const QString &database)
{
    QFile f(database);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray header = f.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") &&
           (header[18] == 2 || header[19] == 2);
}

bool needsBringingIn(const QString &database)
{
    return hasHotJournal(database) || QFileInfo::exists(walPath(database));
}

// Whether another process holds a lock that SQLite takes on the file: the pending, reserved and
// shared bytes of the database, and the bytes of the log's index that every connection in WAL mode
// holds. Asked of files that no connection of this process has open only: closing a descriptor of
// a file drops every lock the process holds on it.
bool lockedByAnotherProcess(const QString &file, off_t start, off_t length)
{
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool inUseElsewhere(const QString &database)
{
    constexpr off_t PendingByte = 0x40000000; // then the reserved byte and 510 shared bytes
    constexpr off_t IndexLocks = 120;         // eight locks and the one every connection holds
    return lockedByAnotherProcess(database, PendingByte, 512) ||
           (QFileInfo::exists(walIndexPath(database)) && lockedByAnotherProcess(walIndexPath(database), IndexLocks, 9));
}

// Runs pragmas in turn on one connection to a database opened read-write, as an open in place would
// (its first read takes a journal or log in): the first row's column of each, or SQLite's text in
// failure when one failed (the values are then those before it).
QVariantList pragmasOn(const QString &database, const QList<std::pair<const char *, int>> &pragmas, QString *failure)
{
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(database);
    QVariantList values;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        for (const auto &[sql, column] : pragmas) {
            sqlite3_stmt *st = nullptr;
            const bool row = sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW;
            if (row) {
                values << (sqlite3_column_type(st, column) == SQLITE_INTEGER
                               ? QVariant(sqlite3_column_int64(st, column))
                               : QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, column)))));
            }
            sqlite3_finalize(st);
            if (!row) {
                break;
            }
        }
    }
    if (values.size() < pragmas.size()) {
        *failure = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open");
    }
    sqlite3_close(db);
    return values;
}

// SQLite's integrity check of a database (journal or log brought in), "ok" when it is whole.
QString integrityOf(const QString &database)
{
    QString failure;
    const QVariantList result = pragmasOn(database, {{"PRAGMA integrity_check", 0}}, &failure);
    return result.isEmpty() ? failure : result.first().toString();
}

// Why a copy of database with its log shows, once the log is brought in, that the log is another
// file's; empty when it does not. A log that holds pages beside a file in the rollback journal mode
// is never its own. A result that fails the integrity check tells only when the file alone passes
// it: the log then damages it (a file damaged before is left to be opened as it was, and repaired).
QString foreignLog(const QString &database, const QString &copy)
{
    QString failure;
    // The integrity, then the pages that the log holds (-1 when the copy is not in the WAL mode).
    const QVariantList checked =
        pragmasOn(copy, {{"PRAGMA integrity_check", 0}, {"PRAGMA wal_checkpoint(PASSIVE)", 1}}, &failure);
    const QString integrity = checked.isEmpty() ? failure : checked.first().toString();
    if (integrity != QLatin1String("ok")) {
        const QString alone = common::scratchPathFor(copy);
        const bool aloneWhole = common::copyFileData(database, alone, &failure) &&
                                QFile::setPermissions(alone, QFile::permissions(alone) | QFileDevice::WriteOwner) &&
                                integrityOf(alone) == QLatin1String("ok");
        (void)removeDatabase(alone);
        return aloneWhole ? integrity : QString();
    }
    const qint64 pagesInLog = checked.value(1).toLongLong();
    if (!isInWalMode(database) && pagesInLog > 0) {
        return QStringLiteral("a write-ahead log of %1 pages beside a file in the rollback journal mode").arg(pagesInLog);
    }
    return {};
}

} // namespace

bool checkLogBeside(const QString &database, bool writing, QString *reason)
{
    const QString wal = walPath(database);
    const bool hasWal = QFileInfo(wal).size() > 0;
    const bool hotJournal = writing && hasHotJournal(database);
    if ((!hasWal && !hotJournal) || isOpenInThisProcess(database) || inUseElsewhere(database)) {
        return true;
    }
    const QString log = hotJournal ? journalPath(database) : wal;
    const QString logName = QFileInfo(log).fileName();
    const auto refuse = [&](const QString &why) {
        setError(reason, why);
        return false;
    };
    // Beside the file, where there is room for it as for the open in place; in the temporary folder
    // when its folder takes no files.
    QString copy;
    QString why;
    for (const QString &folder : {QFileInfo(database).absolutePath(), QDir::tempPath()}) {
        const QString candidate = common::scratchPathFor(QDir(folder).filePath(QFileInfo(database).fileName()));
        if (common::copyFileData(database, candidate, &why)) {
            copy = candidate;
            break;
        }
    }
    if (copy.isEmpty()) {
        return refuse(logName + QStringLiteral(" を確かめられないため、ファイルもログもそのままにしました。") + why);
    }
    const bool copied = (!hotJournal || common::copyFileData(journalPath(database), journalPath(copy), &why)) &&
                        (!hasWal || common::copyFileData(wal, walPath(copy), &why));
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    const QString damage = copied ? foreignLog(database, copy) : QString();
    (void)removeDatabase(copy);
    if (!copied) {
        return refuse(logName + QStringLiteral(" を確かめられないため、ファイルもログもそのままにしました。") + why);
    }
    if (!damage.isEmpty()) {
        qCWarning(lcDb).noquote() << "a log that does not belong to" << database << "was left as it is:" << log
                                  << damage;
        return refuse(logName +
                      QStringLiteral(" はこのファイルのログではありません。取り込むとファイルが壊れるため、ファイルもログもそのままにしました。"));
    }
    return true;
}

bool recoverDatabase(const QString &database, QString *error)
{
    const QString journal = journalPath(database);
    const QString wal = walPath(database);
    if (!QFileInfo::exists(journal) && !QFileInfo::exists(wal)) {
        return true;
    }
    if (needsBringingIn(database)) {
        // The first read of a read-write connection replays the journal and deletes it, or reads
        // the log in; the connection turns the file to the rollback journal, which checkpoints the
        // log into the file and deletes it.
        Connection c;
        if (!c.open(database, Connection::Mode::ReadWrite)) {
            setError(error, reasonOf(c));
            return false;
        }
        c.close();
    }
    // A journal that is not hot holds nothing to roll back (SQLite leaves it where it is). One that
    // is still hot after the open belongs to a writer at work, as does a log that is still there.
    if (QFileInfo::exists(journal) && !hasHotJournal(database)) {
        QFile::remove(journal);
    }
    if (QFileInfo::exists(journal) || QFileInfo::exists(wal)) {
        setError(error, QStringLiteral("ファイルが他のプログラムで使用中です。"));
        return false;
    }
    return true;
}

bool replaceDatabase(const QString &scratch, const QString &target, QString *error)
{
    // The log goes before its index: an index without a log is rebuilt from nothing.
    for (const QString &old : {journalPath(target), walPath(target), walIndexPath(target)}) {
        errno = 0;
        if (QFileInfo::exists(old) && !QFile::remove(old)) {
            const int failure = errno;
            QFile::remove(scratch);
            setError(error, common::fileWriteReason(QFileInfo(target).absolutePath(), failure));
            return false;
        }
    }
    return common::replaceWithScratch(scratch, target, error);
}

bool copyDatabase(const QString &source, const QString &target, QString *error)
{
    // Told of the source's log: the copy's own check would name the scratch file's.
    if (!checkLogBeside(source, true, error)) {
        return false;
    }
    // What a copy to the same target that was killed left (the copy with its journal or log) goes.
    common::removeLeftScratchFor(target);
    const QString scratch = common::scratchPathFor(target);
    const auto fail = [&](const QString &why) {
        (void)removeDatabase(scratch);
        setError(error, why);
        return false;
    };
    QString why;
    if (!common::copyFileData(source, scratch, &why)) {
        return fail(why);
    }
    const bool hotJournal = hasHotJournal(source);
    const bool wal = QFileInfo::exists(walPath(source));
    if (hotJournal && !common::copyFileData(journalPath(source), journalPath(scratch), &why)) {
        return fail(why);
    }
    if (wal && !common::copyFileData(walPath(source), walPath(scratch), &why)) {
        return fail(why);
    }
    if (hotJournal || wal || isInWalMode(scratch)) {
        // Bringing the journal or log in writes the copy, which may carry the source's read-only
        // permission. The copy is left in the rollback journal mode, as this program's files are.
        const QFileDevice::Permissions kept = QFile::permissions(scratch);
        QFile::setPermissions(scratch, kept | QFileDevice::WriteOwner);
        if (!recoverDatabase(scratch, &why)) {
            return fail(why);
        }
        if (isInWalMode(scratch)) {
            // No log to bring in: opening read-write turns the mode alone.
            Connection c;
            const bool opened = c.open(scratch, Connection::Mode::ReadWrite);
            c.close();
            if (!opened || isInWalMode(scratch)) {
                return fail(QStringLiteral("ファイルを読み書きできません。"));
            }
        }
        QFile::remove(walIndexPath(scratch));
        QFile::setPermissions(scratch, kept);
    }
    return replaceDatabase(scratch, target, error);
}

bool removeDatabase(const QString &database)
{
    QFile::remove(database);
    QFile::remove(journalPath(database));
    QFile::remove(walPath(database));
    QFile::remove(walIndexPath(database));
    return !QFileInfo::exists(database);
}

} // namespace qmz3::db
