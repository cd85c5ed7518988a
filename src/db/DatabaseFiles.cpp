#include "db/DatabaseFiles.h"

#include "common/AtomicFile.h"
#include "common/Platform.h"
#include "db/Connection.h"

#include <QFile>
#include <QFileInfo>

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

} // namespace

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
            const QString reason = errorReason(c.lastErrorCode());
            setError(error, reason.isEmpty() ? QStringLiteral("ファイルを読み書きできません。") : reason);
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
