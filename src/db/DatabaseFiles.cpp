#include "db/DatabaseFiles.h"

#include "common/AtomicFile.h"
#include "common/Log.h"
#include "common/Platform.h"
#include "db/Connection.h"
#include "db/OpenBeside.h"
#include "db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QVariant>

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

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

quint32 bigEndian32(const QByteArray &bytes, int at)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

quint32 littleEndian32(const QByteArray &bytes, int at)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData() + at);
    return (quint32(b[3]) << 24) | (quint32(b[2]) << 16) | (quint32(b[1]) << 8) | quint32(b[0]);
}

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

bool isPowerOfTwoIn(qint64 value, qint64 least, qint64 most)
{
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

// The first bytes of every header of a rollback journal that SQLite plays back.
const QByteArray &journalMagic()
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    return magic;
}

// What the header of a database (its first 100 bytes, big-endian) tells of the file.
struct DatabaseHeader
{
    bool valid = false;
    qint64 pageSize = 0;
    bool rollbackMode = false; // read and write versions 1: no write-ahead log can be its own
    bool autoVacuum = false;   // a largest root page recorded: a commit may shrink the file
    qint64 pages = 0;          // the pages the file holds now
};

DatabaseHeader headerOf(const QString &database)
{
    DatabaseHeader h;
    QFile f(database);
    if (!f.open(QIODevice::ReadOnly)) {
        return h;
    }
    const QByteArray b = f.read(100);
    if (b.size() < 100 || !b.startsWith(QByteArray("SQLite format 3\0", 16))) {
        return h;
    }
    const qint64 size = (qint64(uchar(b[16])) << 8) | uchar(b[17]);
    h.pageSize = size == 1 ? 65536 : size;
    if (!isPowerOfTwoIn(h.pageSize, 512, 65536)) {
        return h;
    }
    h.valid = true;
    h.rollbackMode = b[18] == 1 && b[19] == 1;
    h.autoVacuum = bigEndian32(b, 52) != 0;
    h.pages = f.size() / h.pageSize;
    return h;
}

// Whether a write-ahead log holds a transaction that an open would take in: a frame that ends one
// (a commit), reached through frames that carry the salts of the log's header and whose running
// checksums hold, as SQLite reads a log. Frames after the last commit, or of an earlier round of
// the log, are not read.
bool logHoldsATransaction(const QString &wal)
{
    QFile f(wal);
    if (!f.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray header = f.read(32);
    if (header.size() < 32) {
        return false;
    }
    const quint32 magic = bigEndian32(header, 0);
    const qint64 pageSize = bigEndian32(header, 8);
    if ((magic & ~1u) != 0x377f0682u || bigEndian32(header, 4) != 3007000u ||
        !isPowerOfTwoIn(pageSize, 512, 65536)) {
        return false;
    }
    // The checksum sums pairs of 32-bit words, in the byte order the magic number names.
    const bool bigEndianWords = (magic & 1u) != 0;
    quint32 s0 = 0;
    quint32 s1 = 0;
    const auto sum = [&](const QByteArray &bytes, int from, int to) {
        for (int i = from; i < to; i += 8) {
            s0 += (bigEndianWords ? bigEndian32(bytes, i) : littleEndian32(bytes, i)) + s1;
            s1 += (bigEndianWords ? bigEndian32(bytes, i + 4) : littleEndian32(bytes, i + 4)) + s0;
        }
    };
    const auto sumsHold = [&](const QByteArray &bytes, int at) {
        return s0 == bigEndian32(bytes, at) && s1 == bigEndian32(bytes, at + 4);
    };
    sum(header, 0, 24);
    if (!sumsHold(header, 24)) {
        return false;
    }
    const int frameSize = 24 + int(pageSize);
    for (;;) {
        const QByteArray frame = f.read(frameSize);
        if (frame.size() < frameSize || bigEndian32(frame, 0) == 0 ||
            std::memcmp(frame.constData() + 8, header.constData() + 16, 8) != 0) {
            return false;
        }
        sum(frame, 0, 8);
        sum(frame, 24, frameSize);
        if (!sumsHold(frame, 16)) {
            return false;
        }
        if (bigEndian32(frame, 4) != 0) {
            return true;
        }
    }
}

// Why a hot journal cannot be this file's, from the headers of both; empty when they do not tell
// (its pages are then checked on a copy). A journal records the page size and the pages the file
// held when its transaction began (SQLite's rollback journal header: the magic number, the page
// count of the segment, the checksum nonce, that page count at 16, the sector size, the page size
// at 24). A file of another page size is another file. So is one holding fewer pages than the
// journal recorded: rolling it back would give it pages it never had. No transaction shrinks a file
// of this program: every file it makes has auto_vacuum off, and VACUUM runs only on copies (the
// copy a backup packs, the copy a repair compacts into another, which replaces the file whole with
// its journal gone first), so a file killed mid-write holds at least the pages its journal
// recorded. Keep it so: a VACUUM in place, or auto_vacuum, would make a shrunk file's own journal
// look foreign here. A file from elsewhere in the auto-vacuum mode may shrink at a commit: its page
// count tells nothing.
QString foreignJournal(const QString &database, const DatabaseHeader &file)
{
    QFile journal(journalPath(database));
    if (!file.valid || !journal.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Without its magic number SQLite rolls nothing back.
    const QByteArray header = journal.read(28);
    if (header.size() < 28 || !header.startsWith(journalMagic())) {
        return {};
    }
    const qint64 pageSize = bigEndian32(header, 24);
    const qint64 pages = bigEndian32(header, 16);
    if (pageSize != file.pageSize) {
        return QStringLiteral("a journal of %1-byte pages beside a file of %2-byte pages").arg(pageSize).arg(file.pageSize);
    }
    if (!file.autoVacuum && pages > file.pages) {
        return QStringLiteral("a journal of a file of %1 pages beside a file of %2").arg(pages).arg(file.pages);
    }
    return {};
}

// What a hot journal holds of page 1, read as SQLite plays a journal back: segment by segment (a
// header at each sector boundary of the journal: the magic number, the count of its records, the
// checksum's starting value; the first also the page count the file had, the sector size and the
// page size), each record a page number, the page as it was and a checksum of every 200th byte of
// it. The play stops at a header without the magic number, at a page number of no page, at a record
// whose checksum fails and at the end of the journal; it passes over pages beyond the count the
// first header recorded. Only what the play reaches counts.
struct JournalPageOne
{
    enum Outcome { Found, Absent, Unreadable } outcome = Absent;
    QByteArray page; // Found: page 1 as it was before the transaction
    // Found: the pages the play puts back before page 1, each its number and where the journal
    // holds it.
    QList<std::pair<quint32, qint64>> before;
    QString why; // Unreadable: the reason, in the user's words
};

JournalPageOne pageOneIn(const QString &journalFile)
{
    QFile journal(journalFile);
    errno = 0;
    if (!journal.open(QIODevice::ReadOnly)) {
        return {JournalPageOne::Unreadable, {}, {}, common::fileReadReason(journalFile, errno)};
    }
    const qint64 size = journal.size();
    enum class Read { Whole, Short, Failed };
    const auto readAt = [&journal](qint64 at, qint64 length, QByteArray *out) {
        errno = 0;
        if (!journal.seek(at)) {
            return Read::Failed;
        }
        *out = journal.read(length);
        if (out->isEmpty() && journal.error() != QFileDevice::NoError) {
            return Read::Failed;
        }
        return out->size() == length ? Read::Whole : Read::Short;
    };
    // What the reading ends with, unless the read was whole.
    const auto endOf = [&](Read read) -> std::optional<JournalPageOne> {
        switch (read) {
        case Read::Whole:
            return std::nullopt;
        case Read::Short:
            return JournalPageOne{};
        case Read::Failed:
            break;
        }
        return JournalPageOne{JournalPageOne::Unreadable, {}, {}, common::fileReadReason(journalFile, errno)};
    };
    qint64 at = 0;
    qint64 sector = 0;
    qint64 pageSize = 0;
    quint32 pagesBefore = 0;
    QList<std::pair<quint32, qint64>> played;
    for (;;) {
        QByteArray header;
        if (const std::optional<JournalPageOne> end = endOf(readAt(at, 28, &header))) {
            return *end;
        }
        if (!header.startsWith(journalMagic())) {
            return {};
        }
        quint32 records = bigEndian32(header, 8);
        const quint32 nonce = bigEndian32(header, 12);
        if (at == 0) {
            pagesBefore = bigEndian32(header, 16);
            sector = bigEndian32(header, 20);
            pageSize = bigEndian32(header, 24);
            if (!isPowerOfTwoIn(sector, 32, 65536) || !isPowerOfTwoIn(pageSize, 512, 65536)) {
                return {};
            }
            if (records == 0xffffffffu) { // written without syncing: records up to the end
                records = quint32((size - sector) / (pageSize + 8));
            }
        }
        if (at + sector > size) {
            return {};
        }
        at += sector;
        const quint32 lockPage = quint32(0x40000000 / pageSize + 1); // never journaled
        for (quint32 r = 0; r < records; ++r) {
            QByteArray record;
            if (const std::optional<JournalPageOne> end = endOf(readAt(at, pageSize + 8, &record))) {
                return *end;
            }
            at += pageSize + 8;
            const quint32 page = bigEndian32(record, 0);
            if (page == 0 || page == lockPage) {
                return {};
            }
            if (page > pagesBefore) {
                continue;
            }
            quint32 sum = nonce;
            for (qint64 i = pageSize - 200; i > 0; i -= 200) {
                sum += uchar(record[int(4 + i)]);
            }
            if (sum != bigEndian32(record, int(4 + pageSize))) {
                return {};
            }
            if (page == 1) {
                return {JournalPageOne::Found, record.mid(4, int(pageSize)), played, {}};
            }
            played.append({page, at - pageSize - 4});
        }
        at = ((at - 1) / sector + 1) * sector;
    }
}

// Whether a hot journal is the file's own, by what both hold of page 1. A transaction writes page 1
// of the file only after the journal holds it as it was, and whenever it writes it, the change
// counter (bytes 24 to 27) is one past the one it began with. Every journal that this program leaves
// hot holds page 1: its connections write nothing to a file before the commit (cache_spill off),
// and the commit journals page 1 (its change counter) before the journal is marked hot, then writes
// page 1 first. So beside its own journal the file's page 1 is either
// - one whose change counter is one past the journal's copy (the commit wrote it), with the same
//   number in the user version (bytes 60 to 63): each project carries a number of its own there,
//   drawn when the project is made and never changed afterwards, so that two projects whose
//   change counters happen to be one apart are told apart; or
// - the journal's copy byte for byte: the commit wrote nothing yet, or a rollback of the journal,
//   cut short, put page 1 back; a rollback plays the journal in order, so every page the journal
//   holds before page 1 is then the file's too. Two files made alike without a number of their
//   own (one template, as many changes, as many pages) may hold the same page 1; the pages the
//   journal holds before it tell them apart.
// A journal that holds no page 1 is not one of this program's; one that another program wrote,
// spilling changes before it reached page 1, is refused as well, as nothing tells it from another
// file's. Unchecked: the journal or the file could not be read.
struct JournalOwner
{
    enum Outcome { ThisFile, AnotherFile, Unchecked } outcome;
    QString why; // AnotherFile: for the log; Unchecked: the reason in the user's words
};

JournalOwner ownerOfJournal(const QString &database)
{
    const QString journalFile = journalPath(database);
    const JournalPageOne recorded = pageOneIn(journalFile);
    switch (recorded.outcome) {
    case JournalPageOne::Unreadable:
        return {JournalOwner::Unchecked, recorded.why};
    case JournalPageOne::Absent:
        return {JournalOwner::AnotherFile, QStringLiteral("a hot journal that holds no page 1")};
    case JournalPageOne::Found:
        break;
    }
    const qint64 pageSize = recorded.page.size();
    QFile file(database);
    QFile journal(journalFile);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        return {JournalOwner::Unchecked, common::fileReadReason(database, errno)};
    }
    if (!journal.open(QIODevice::ReadOnly)) {
        return {JournalOwner::Unchecked, common::fileReadReason(journalFile, errno)};
    }
    // The page at `at` of f; empty past its end, nothing when it cannot be read.
    const auto pageAt = [pageSize](QFile &f, qint64 at) -> std::optional<QByteArray> {
        errno = 0;
        if (!f.seek(at)) {
            return at >= f.size() ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
        }
        QByteArray page = f.read(pageSize);
        if (page.isEmpty() && f.error() != QFileDevice::NoError) {
            return std::nullopt;
        }
        return page;
    };
    const std::optional<QByteArray> first = pageAt(file, 0);
    if (!first) {
        return {JournalOwner::Unchecked, common::fileReadReason(database, errno)};
    }
    const quint32 counter = bigEndian32(recorded.page, 24);
    if (first->size() == pageSize && bigEndian32(*first, 24) == counter + 1u &&
        bigEndian32(*first, 60) == bigEndian32(recorded.page, 60)) {
        return {JournalOwner::ThisFile, {}};
    }
    if (*first != recorded.page) {
        return {JournalOwner::AnotherFile,
                QStringLiteral("a journal whose page 1 (change counter %1) is neither the file's page 1 nor the "
                               "one before it")
                    .arg(counter)};
    }
    for (const auto &[page, at] : recorded.before) {
        const std::optional<QByteArray> held = pageAt(journal, at);
        if (!held) {
            return {JournalOwner::Unchecked, common::fileReadReason(journalFile, errno)};
        }
        const std::optional<QByteArray> now = pageAt(file, qint64(page - 1) * pageSize);
        if (!now) {
            return {JournalOwner::Unchecked, common::fileReadReason(database, errno)};
        }
        if (*now != *held) {
            return {JournalOwner::AnotherFile,
                    QStringLiteral("a journal holding the file's page 1 and, before it, page %1 as the file "
                                   "does not hold it")
                        .arg(page)};
        }
    }
    return {JournalOwner::ThisFile, {}};
}

// Whether another process holds a lock that SQLite takes on the file: the pending, reserved and
// shared bytes of the database, and the bytes of the log's index that every connection in WAL mode
// holds; with writeLocksOnly, only a lock that keeps readers out (a writer's). Asked of files that
// no connection of this process has open only: closing a descriptor of a file drops every lock the
// process holds on it.
bool lockedByAnotherProcess(const QString &file, off_t start, off_t length, bool writeLocksOnly = false)
{
    const QByteArray path = QFile::encodeName(file);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct flock lock
    {
    };
    // A read lock asked for meets only the write locks of others.
    lock.l_type = writeLocksOnly ? F_RDLCK : F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

constexpr off_t PendingByte = 0x40000000; // then the reserved byte and 510 shared bytes

bool inUseElsewhere(const QString &database)
{
    constexpr off_t IndexLocks = 120; // eight locks and the one every connection holds
    return lockedByAnotherProcess(database, PendingByte, 512) ||
           (QFileInfo::exists(walIndexPath(database)) && lockedByAnotherProcess(walIndexPath(database), IndexLocks, 9));
}

// Whether a writer of another process is at work on the file: one that has reserved it, waits to
// write it or writes it (a rollback of a hot journal among them). Readers alone hold shared locks.
bool writerElsewhere(const QString &database)
{
    return lockedByAnotherProcess(database, PendingByte, 512, true);
}

// Waits, as an open waits for a busy file, until no writer of another process is at work on the
// file; false when one still is.
bool writersGone(const QString &database)
{
    constexpr int WaitMs = 2000; // as long as a connection waits for a busy file
    constexpr int StepMs = 20;
    for (int waited = 0; writerElsewhere(database); waited += StepMs) {
        if (waited >= WaitMs) {
            return false;
        }
        ::usleep(StepMs * 1000);
    }
    return true;
}

// What SQLite's integrity check of a database gave: whole, damaged, or no answer (the file could
// not be read: an I/O error, no room for the log's index, an injected fault). why: SQLite's report
// when damaged, the reason in the user's words when there was no answer.
struct Integrity
{
    enum Outcome { Whole, Damaged, Unchecked } outcome;
    QString why;
};

Integrity failureOf(const Connection &c)
{
    switch (c.lastErrorCode() & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return {Integrity::Damaged, c.lastError()};
    default:
        return {Integrity::Unchecked, reasonOf(c)};
    }
}

Integrity integrityOf(Connection &c)
{
    // One row "ok" when whole, else the first of the damages found.
    Statement st(c, QStringLiteral("PRAGMA integrity_check"));
    QString first;
    if (!st.forEachRow([&] {
            first = st.text(0);
            return false;
        })) {
        return failureOf(c);
    }
    return first == QLatin1String("ok") ? Integrity{Integrity::Whole, {}} : Integrity{Integrity::Damaged, first};
}

// The file alone, read in place without its journal or log and without a lock.
Integrity integrityAlone(const QString &database)
{
    Connection c;
    if (!openBeside(c, database, Connection::Mode::ReadOnly, Beside::LeftOut)) {
        return failureOf(c);
    }
    return integrityOf(c);
}

QString foreignLogText(const QString &logName)
{
    return logName + QStringLiteral(" はこのファイルのログではありません。取り込むとファイルが壊れるため、ファイルもログもそのままにしました。");
}

QString uncheckedLogText(const QString &logName, const QString &why)
{
    return logName + QStringLiteral(" を確かめられないため、ファイルもログもそのままにしました。") + why;
}

// Refuses the journal or log beside database that the headers alone show to be another file's,
// whatever another process holds: a log with a transaction beside a file in the rollback journal mode (a
// file turns to the WAL mode in its own header before it has a log, and back only once its log is
// gone), or a hot journal of another page size or of more pages than the file holds.
bool refuseByHeaders(const QString &database, bool hasWal, bool hotJournal, QString *reason)
{
    const DatabaseHeader file = headerOf(database);
    QString log;
    QString damage;
    if (hasWal && file.valid && file.rollbackMode && logHoldsATransaction(walPath(database))) {
        log = walPath(database);
        damage = QStringLiteral("a write-ahead log holding a transaction beside a file in the rollback journal mode");
    } else if (hotJournal) {
        log = journalPath(database);
        damage = foreignJournal(database, file);
    }
    if (damage.isEmpty()) {
        return false;
    }
    qCWarning(lcDb).noquote() << "a log that does not belong to" << database << "was left as it is:" << log << damage;
    setError(reason, foreignLogText(QFileInfo(log).fileName()));
    return true;
}

// Takes the journal or log beside database in on copy, a copy of the file with them that this
// function checks and leaves in the journal mode it has (the caller removes it, or keeps it). The
// result must pass SQLite's integrity check; a copy that fails it tells of another file's log only
// when the file alone passes it. When the file alone fails it too, the file was damaged with or
// without the log: the log is taken in as the file's own and *damaged set (the caller tells the
// damage, or keeps the copy for a repair). A check that cannot be made to its end (the copy or the
// file alone cannot be read) refuses as well: nothing tells then that the log is the file's own.
// False with the reason naming log, in the user's words.
bool takeInOnCopy(const QString &database, const QString &copy, const QString &log, Connection &c,
                  QString *reason, bool *damaged)
{
    *damaged = false;
    const QString logName = QFileInfo(log).fileName();
    // A journal is told by what it holds of page 1, read on the copy, which no writer changes under
    // the reading.
    if (log == journalPath(database)) {
        const JournalOwner owner = ownerOfJournal(copy);
        switch (owner.outcome) {
        case JournalOwner::ThisFile:
            break;
        case JournalOwner::Unchecked:
            setError(reason, uncheckedLogText(logName, owner.why));
            return false;
        case JournalOwner::AnotherFile:
            qCWarning(lcDb).noquote() << "a log that does not belong to" << database << "was left as it is:" << log
                                      << owner.why;
            setError(reason, foreignLogText(logName));
            return false;
        }
    }
    const Integrity taken =
        openBeside(c, copy, Connection::Mode::ReadWrite, Beside::TakenIn) ? integrityOf(c) : failureOf(c);
    switch (taken.outcome) {
    case Integrity::Whole:
        break;
    case Integrity::Unchecked:
        setError(reason, uncheckedLogText(logName, taken.why));
        return false;
    case Integrity::Damaged: {
        const Integrity alone = integrityAlone(database);
        switch (alone.outcome) {
        case Integrity::Damaged:
            qCWarning(lcDb).noquote()
                << database << "is damaged, alone and with" << log << "taken in:" << taken.why;
            *damaged = true;
            return true;
        case Integrity::Unchecked:
            setError(reason, uncheckedLogText(logName, alone.why));
            return false;
        case Integrity::Whole:
            break;
        }
        qCWarning(lcDb).noquote() << "a log that does not belong to" << database << "was left as it is:" << log
                                  << taken.why;
        setError(reason, foreignLogText(logName));
        return false;
    }
    }
    // What SQLite read of the log, beside what the headers told: a log holding pages is never that
    // of a file in the rollback journal mode.
    if (!isInWalMode(database) && QFileInfo::exists(walPath(copy))) {
        Statement st(c, QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        switch (st.fetch()) {
        case Fetch::Row:
            if (st.integer(1) > 0) {
                qCWarning(lcDb).noquote() << "a log that does not belong to" << database << "was left as it is:" << log
                                          << "a write-ahead log of" << st.integer(1)
                                          << "pages beside a file in the rollback journal mode";
                setError(reason, foreignLogText(logName));
                return false;
            }
            break;
        case Fetch::End:
            break;
        case Fetch::Failed:
            setError(reason, uncheckedLogText(logName, reasonOf(c)));
            return false;
        }
    }
    return true;
}

QString scratchLeftText(const QString &copy)
{
    return QStringLiteral("確かめるために作った写し %1 を削除できませんでした。").arg(QDir::toNativeSeparators(copy));
}

// Removes a scratch copy with whatever SQLite left beside it; false, told in the log, when any of
// it stays.
bool removeScratch(const QString &copy)
{
    (void)removeDatabase(copy);
    bool gone = true;
    for (const QString &file : {copy, journalPath(copy), walPath(copy), walIndexPath(copy)}) {
        if (QFileInfo::exists(file)) {
            qCWarning(lcIo) << "cannot remove the scratch file" << file;
            gone = false;
        }
    }
    return gone;
}

// Copies database with its hot journal (when hotJournal) and its log into copy, which must not
// exist; false with why. With hold, the copy stays held as in use (common::copyFileData).
bool copyWithLogs(const QString &database, const QString &copy, bool hotJournal, QString *why,
                  int *hold = nullptr)
{
    const bool hasWal = QFileInfo::exists(walPath(database));
    if (!common::copyFileData(database, copy, why, hold) ||
        (hotJournal && !common::copyFileData(journalPath(database), journalPath(copy), why)) ||
        (hasWal && !common::copyFileData(walPath(database), walPath(copy), why))) {
        // Already failing: what was copied goes, or is told with the reason.
        if (!removeScratch(copy) && why) {
            *why += scratchLeftText(copy);
        }
        return false;
    }
    // Bringing the journal or log in writes the copy, which may carry the source's read-only
    // permission.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    return true;
}

} // namespace

bool checkLogBeside(const QString &database, bool writing, QString *reason)
{
    const QString wal = walPath(database);
    bool hasWal = QFileInfo(wal).size() > 0;
    bool hotJournal = writing && hasHotJournal(database);
    if (!hasWal && !hotJournal) {
        return true;
    }
    // The file itself is read here only when no connection of this process has it open: closing a
    // descriptor of a file drops every lock the process holds on it, those of that connection too.
    if (isOpenInThisProcess(database)) {
        return true;
    }
    // A hot journal is played back by whichever open comes once no other process holds the file,
    // readers or not: it is checked here whoever has the file open. Only a writer at work makes it
    // its own, and is waited for (its commit ends and its journal goes, or it was killed and left a
    // journal that is checked as any other).
    if (hotJournal) {
        if (!writersGone(database)) {
            setError(reason, QStringLiteral("ファイルが他のプログラムで使用中です。"));
            return false;
        }
        hasWal = QFileInfo(wal).size() > 0;
        hotJournal = hasHotJournal(database);
        if (!hasWal && !hotJournal) {
            return true;
        }
    }
    if (refuseByHeaders(database, hasWal, hotJournal, reason)) {
        return false;
    }
    // A write-ahead log that another process has open is that connection's own, at work.
    if (!hotJournal && inUseElsewhere(database)) {
        return true;
    }
    const QString log = hotJournal ? journalPath(database) : wal;
    const QString logName = QFileInfo(log).fileName();
    // Beside the file, where there is room for it as for the open in place; in the temporary folder
    // when its folder takes no files.
    QString copy;
    QString why;
    for (const QString &folder : {QFileInfo(database).absolutePath(), QDir::tempPath()}) {
        const QString candidate = common::scratchPathFor(QDir(folder).filePath(QFileInfo(database).fileName()));
        if (copyWithLogs(database, candidate, hotJournal, &why)) {
            copy = candidate;
            break;
        }
    }
    if (copy.isEmpty()) {
        setError(reason, uncheckedLogText(logName, why));
        return false;
    }
    bool taken = false;
    bool damaged = false;
    {
        Connection c;
        taken = takeInOnCopy(database, copy, log, c, reason, &damaged);
    }
    // A damaged file is not opened as if it were whole: the user is told to repair it, and the file
    // and its log stay as they are for the repair, which takes the log in on its copy.
    if (taken && damaged) {
        setError(reason, damagedReason());
        taken = false;
    }
    // A copy of the whole file left behind would take its room unseen: told, with the check's
    // outcome, and the file is not opened over it.
    if (!removeScratch(copy)) {
        const QString left = scratchLeftText(copy);
        if (taken) {
            setError(reason, uncheckedLogText(logName, left));
        } else if (reason) {
            *reason += left;
        }
        return false;
    }
    return taken;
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

bool copyDatabase(const QString &source, const QString &target, QString *error, WhenDamaged whenDamaged)
{
    const bool hotJournal = hasHotJournal(source);
    const bool wal = QFileInfo::exists(walPath(source));
    // Told of the source's journal or log: the check of the copy would name the scratch file's.
    if (refuseByHeaders(source, QFileInfo(walPath(source)).size() > 0, hotJournal, error)) {
        return false;
    }
    const QString log = hotJournal ? journalPath(source) : walPath(source);
    // What a copy to the same target that was killed left (the copy with its journal or log) goes;
    // one that another copy to it holds is that copy's at work, which this one would undo.
    QStringList atWork;
    common::removeLeftScratchFor(target, &atWork);
    if (!atWork.isEmpty()) {
        setError(error, QStringLiteral("ファイルが他のプログラムで使用中です。"));
        return false;
    }
    const QString scratch = common::scratchPathFor(target);
    const auto fail = [&](const QString &why) {
        setError(error, removeScratch(scratch) ? why : why + scratchLeftText(scratch));
        return false;
    };
    const QFileDevice::Permissions kept = QFile::permissions(source);
    QString why;
    // Held until it has its name or is gone: the next copy's cleanup never takes it for one left.
    int hold = -1;
    const auto release = qScopeGuard([&hold] {
        if (hold >= 0) {
            ::close(hold);
        }
    });
    if (!copyWithLogs(source, scratch, hotJournal, &why, &hold)) {
        setError(error, why);
        return false;
    }
    if (hotJournal || wal || isInWalMode(scratch)) {
        // The journal or log is taken in and checked on this copy, once, and the copy is left in
        // the rollback journal mode, as this program's files are.
        Connection c;
        bool damaged = false;
        if ((hotJournal || wal) && !takeInOnCopy(source, scratch, log, c, &why, &damaged)) {
            c.close();
            return fail(why);
        }
        if (damaged && whenDamaged == WhenDamaged::Refuse) {
            c.close();
            return fail(damagedReason());
        }
        if (!c.isOpen() && !openBeside(c, scratch, Connection::Mode::ReadWrite, Beside::TakenIn)) {
            return fail(reasonOf(c));
        }
        const auto turned = [&c] {
            Statement mode(c, QStringLiteral("PRAGMA journal_mode = DELETE"));
            switch (mode.fetch()) {
            case Fetch::Row:
            case Fetch::End:
                return true;
            case Fetch::Failed:
                return false;
            }
            return false;
        };
        if (!turned()) {
            why = reasonOf(c);
            c.close();
            return fail(why);
        }
        c.close();
        if (isInWalMode(scratch) || hasHotJournal(scratch) || QFileInfo::exists(walPath(scratch))) {
            return fail(QStringLiteral("ファイルを読み書きできません。"));
        }
        QFile::remove(journalPath(scratch));
        QFile::remove(walIndexPath(scratch));
    }
    QFile::setPermissions(scratch, kept);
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
