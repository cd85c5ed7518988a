#include "db/DatabaseFiles.h"

#include "common/AtomicFile.h"
#include "db/Connection.h"

#include <QFile>
#include <QFileInfo>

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
            setError(error, c.lastError());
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
        setError(error, QStringLiteral("the journal could not be rolled back: ") + journal);
        return false;
    }
    return true;
}

bool replaceDatabase(const QString &scratch, const QString &target, QString *error)
{
    const QString journal = journalPath(target);
    if (QFileInfo::exists(journal) && !QFile::remove(journal)) {
        QFile::remove(scratch);
        setError(error, QStringLiteral("cannot remove the journal ") + journal);
        return false;
    }
    return common::replaceWithScratch(scratch, target, error);
}

bool copyDatabase(const QString &source, const QString &target, QString *error)
{
    if (!QFileInfo(source).isFile()) {
        setError(error, QStringLiteral("file not found: ") + source);
        return false;
    }
    const QString scratch = common::scratchPathFor(target);
    const auto fail = [&](const QString &why) {
        QFile::remove(scratch);
        QFile::remove(journalPath(scratch));
        setError(error, why);
        return false;
    };
    if (!QFile::copy(source, scratch)) {
        return fail(QStringLiteral("cannot copy ") + source + QStringLiteral(" to ") + target);
    }
    if (hasHotJournal(source)) {
        if (!QFile::copy(journalPath(source), journalPath(scratch))) {
            return fail(QStringLiteral("cannot copy the journal of ") + source);
        }
        // The rollback writes the copy, which may carry the source's read-only permission.
        const QFileDevice::Permissions kept = QFile::permissions(scratch);
        QFile::setPermissions(scratch, kept | QFileDevice::WriteOwner);
        QString why;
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
