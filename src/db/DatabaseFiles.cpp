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

bool recoverDatabase(const QString &database, QString *error)
{
    const QString journal = journalPath(database);
    if (!QFileInfo::exists(journal)) {
        return true;
    }
    if (hasHotJournal(database)) {
        // The first read of a read-write connection replays the journal and deletes it.
        Connection c;
        if (!c.open(database, Connection::Mode::ReadWrite)) {
            const QString reason = errorReason(c.lastErrorCode());
            setError(error, reason.isEmpty() ? QStringLiteral("ファイルを読み書きできません。") : reason);
            return false;
        }
        c.close();
    }
    // A journal that is not hot holds nothing to roll back (SQLite leaves it where it is). One that
    // is still hot after the open belongs to a writer at work.
    if (QFileInfo::exists(journal) && !hasHotJournal(database)) {
        QFile::remove(journal);
    }
    if (QFileInfo::exists(journal)) {
        setError(error, QStringLiteral("ファイルが他のプログラムで使用中です。"));
        return false;
    }
    return true;
}

bool replaceDatabase(const QString &scratch, const QString &target, QString *error)
{
    const QString journal = journalPath(target);
    errno = 0;
    if (QFileInfo::exists(journal) && !QFile::remove(journal)) {
        const int failure = errno;
        QFile::remove(scratch);
        setError(error, common::fileWriteReason(QFileInfo(target).absolutePath(), failure));
        return false;
    }
    return common::replaceWithScratch(scratch, target, error);
}

bool copyDatabase(const QString &source, const QString &target, QString *error)
{
    const QString scratch = common::scratchPathFor(target);
    const auto fail = [&](const QString &why) {
        QFile::remove(scratch);
        QFile::remove(journalPath(scratch));
        setError(error, why);
        return false;
    };
    QString why;
    if (!common::copyFileData(source, scratch, &why)) {
        return fail(why);
    }
    if (hasHotJournal(source)) {
        if (!common::copyFileData(journalPath(source), journalPath(scratch), &why)) {
            return fail(why);
        }
        // The rollback writes the copy, which may carry the source's read-only permission.
        const QFileDevice::Permissions kept = QFile::permissions(scratch);
        QFile::setPermissions(scratch, kept | QFileDevice::WriteOwner);
        if (!recoverDatabase(scratch, &why)) {
            return fail(why);
        }
        QFile::setPermissions(scratch, kept);
    }
    return replaceDatabase(scratch, target, error);
}

bool removeDatabase(const QString &database)
{
    QFile::remove(database);
    QFile::remove(journalPath(database));
    return !QFileInfo::exists(database);
}

} // namespace qmz3::db
