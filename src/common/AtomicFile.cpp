#include "common/AtomicFile.h"

#include "common/FileSet.h"

#include "common/FileSteps.h"
#include "common/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <climits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmz3::common {

namespace {

// 0 when the file reached the disk, else the error number.
int syncFile(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_RDONLY);
    if (fd < 0) {
        return errno;
    }
    const int failure = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return failure;
}

void setError(QString *error, const QString &text)
{
    if (error) {
        *error = text;
    }
}

// The simulated full disk, while one is alive.
struct Simulation
{
    qint64 room = -1; // negative: every byte is taken
    bool failsAtClose = false;
    bool inAll = false; // room counts the bytes of every file, not of each
    qint64 taken = 0;   // by every file, when inAll
};
std::optional<Simulation> simulated;

// How many of `wanted` bytes the disk takes after `handedOut` bytes of the same file.
qint64 roomFor(qint64 handedOut, qint64 wanted)
{
    if (!simulated || simulated->room < 0) {
        return wanted;
    }
    return std::clamp<qint64>(simulated->room - (simulated->inAll ? simulated->taken : handedOut), 0, wanted);
}

bool failsAtEnd()
{
    return simulated && simulated->room < 0 && !simulated->failsAtClose;
}

// Closes a file that was written; 0 or the error number. A network file system or a quota may
// tell only here that the bytes found no room.
int closeWritten(int fd)
{
    const int failure = ::close(fd) == 0 ? 0 : errno;
    if (failure == 0 && simulated && simulated->failsAtClose) {
        return EDQUOT;
    }
    return failure;
}

// Writes all bytes to fd; 0 or the error number.
int writeAll(int fd, const char *data, qint64 size, qint64 *handedOut)
{
    const qint64 allowed = roomFor(*handedOut, size);
    qint64 done = 0;
    while (done < allowed) {
        const ssize_t w = ::write(fd, data + done, size_t(allowed - done));
        if (w < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += w;
        fileStepTaken();
    }
    *handedOut += done;
    if (simulated) {
        simulated->taken += done;
    }
    return done < size ? ENOSPC : 0;
}

} // namespace

SimulatedFullDisk::SimulatedFullDisk(qint64 room)
{
    Q_ASSERT(!simulated);
    simulated = Simulation{room, false};
}

SimulatedFullDisk::SimulatedFullDisk(AtClose)
{
    Q_ASSERT(!simulated);
    simulated = Simulation{-1, true};
}

SimulatedFullDisk::SimulatedFullDisk(InAll inAll)
{
    Q_ASSERT(!simulated);
    simulated = Simulation{inAll.room, false, true, 0};
}

SimulatedFullDisk::~SimulatedFullDisk()
{
    simulated.reset();
}

namespace {

// The logs SQLite keeps beside a database, a copied one under a scratch name included.
const QStringList &logSuffixes()
{
    static const QStringList s{QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return s;
}

// The start of every scratch name made for a target of this name.
QString scratchPrefixFor(const QString &targetName)
{
    const QByteArray digest = QCryptographicHash::hash(targetName.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral(".qmz3-") + QString::fromLatin1(digest.toHex().left(12)) + u'-';
}

const QRegularExpression &scratchPattern()
{
    static const QRegularExpression p(
        QStringLiteral("^\\.qmz3-[0-9a-f]{12}-[0-9a-f]{8}\\.tmp(-journal|-wal|-shm)?$"));
    return p;
}

// What an earlier release named its scratch files: the target's name in full, which made a long
// name too long for the file system.
const QRegularExpression &earlierScratchPattern()
{
    static const QRegularExpression p(QStringLiteral("^\\.(.+)\\.[0-9a-f]{12}\\.tmp(-journal|-wal|-shm)?$"));
    return p;
}

bool existsOrLinks(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Whether a save at work holds the file (createHeldFile); a file that cannot be opened to ask is
// taken as held, and so left alone.
bool isHeld(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    int fd = ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES) {
        fd = ::open(p.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    }
    if (fd < 0) {
        return errno != ENOENT;
    }
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// The file a link at path points at, through every link of a chain; path itself when it is no link.
// 0 or the error number.
int followLinks(const QString &path, QString *file)
{
    QString at = QFileInfo(path).absoluteFilePath();
    bool followed = false;
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray p = QFile::encodeName(at);
        struct stat status
        {
        };
        if (::lstat(p.constData(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            if (followed) {
                // The link's text may lead through ".." of a linked folder: the folder is taken as
                // the system finds it, never by the letters of the path.
                const QFileInfo info(at);
                const QString folder = QFileInfo(info.path()).canonicalFilePath();
                if (!folder.isEmpty()) {
                    at = folder + u'/' + info.fileName();
                }
            }
            *file = at;
            return 0;
        }
        QByteArray to(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(p.constData(), to.data(), size_t(to.size()));
        if (n < 0) {
            return errno;
        }
        to.truncate(n);
        const QString next = QFile::decodeName(to);
        if (next.startsWith(u'/')) {
            at = next;
        } else {
            const QString folder = QFileInfo(QFileInfo(at).path()).canonicalFilePath();
            at = (folder.isEmpty() ? QFileInfo(at).path() : folder) + u'/' + next;
        }
        followed = true;
    }
    return ELOOP;
}

} // namespace

QString scratchPathFor(const QString &target)
{
    const QFileInfo info(target);
    const QString start = info.absolutePath() + u'/' + scratchPrefixFor(info.fileName());
    QString path;
    do {
        path = start + QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0') +
               QStringLiteral(".tmp");
    } while (existsOrLinks(path));
    return path;
}

bool isScratchName(const QString &fileName)
{
    return scratchPattern().match(fileName).hasMatch() || earlierScratchPattern().match(fileName).hasMatch();
}

QStringList removeLeftScratchFor(const QString &target, QStringList *atWork)
{
    return removeLeftScratchFor(QStringList{target}, atWork);
}

QStringList removeLeftScratchFor(const QStringList &targets, QStringList *atWork)
{
    QStringList removed;
    if (targets.isEmpty()) {
        return removed;
    }
    const QFileInfo first(targets.constFirst());
    QSet<QString> targetNames;
    QSet<QString> prefixes;
    for (const QString &target : targets) {
        const QFileInfo info(target);
        if (info.fileName().isEmpty() || info.absolutePath() != first.absolutePath()) {
            continue;
        }
        targetNames.insert(info.fileName());
        prefixes.insert(scratchPrefixFor(info.fileName()));
    }
    if (targetNames.isEmpty()) {
        return removed;
    }
    const qsizetype prefixLength = scratchPrefixFor(QString()).size();
    const QDir folder(first.absolutePath());
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // The earlier and the new files of a set replacement that did not finish wait for its recovery.
    const QSet<QString> heldBySet = filesNamedBySetRecords(folder.absolutePath());
    for (const QString &entry : names) {
        bool mine = prefixes.contains(entry.left(prefixLength)) && scratchPattern().match(entry).hasMatch();
        if (!mine) {
            const QRegularExpressionMatch earlier = earlierScratchPattern().match(entry);
            mine = earlier.hasMatch() && targetNames.contains(earlier.captured(1));
        }
        if (!mine || heldBySet.contains(entry)) {
            continue;
        }
        const QString path = folder.filePath(entry);
        struct stat status
        {
        };
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        // A log is judged by its database: a copy at work keeps its logs.
        QString file = path;
        for (const QString &suffix : logSuffixes()) {
            if (entry.endsWith(suffix)) {
                file.chop(suffix.size());
                break;
            }
        }
        if (isHeld(file)) {
            if (atWork) {
                *atWork << path;
            }
        } else if (removeFile(path) == 0) {
            removed << path;
        }
    }
    return removed;
}

bool beginSave(const QString &target, QString *file, QString *error)
{
    QString real;
    if (const int failure = followLinks(target, &real)) {
        setError(error, fileWriteReason(QFileInfo(target).absolutePath(), failure));
        return false;
    }
    const QByteArray p = QFile::encodeName(real);
    struct stat status
    {
    };
    if (::stat(p.constData(), &status) == 0) {
        // Read-only by its rights, also for a superuser, who could write it all the same; or read-only
        // for the user who saves.
        if (S_ISREG(status.st_mode) &&
            ((status.st_mode & S_IWUSR) == 0 || (::access(p.constData(), W_OK) != 0 && errno == EACCES))) {
            setError(error, QStringLiteral("このファイルは読み取り専用です。"));
            return false;
        }
    }
    removeLeftScratchFor(real);
    *file = real;
    return true;
}

int createHeldFile(const QString &path, unsigned mode)
{
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
    if (fd < 0) {
        return -1;
    }
    fileStepTaken();
    // Advisory: only the cleanup of scratch files asks. A file system without locks holds nothing.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

bool replaceWithScratch(const QString &scratch, const QString &target, QString *error)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (const int failure = syncFile(scratch)) {
        (void)removeFile(scratch); // one left behind is what the next save's cleanup removes
        setError(error, fileWriteReason(folder, failure));
        return false;
    }
    if (const int failure = renameFile(scratch, target)) {
        (void)removeFile(scratch); // one left behind is what the next save's cleanup removes
        setError(error, fileWriteReason(folder, failure));
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}

bool copyFileData(const QString &source, const QString &target, QString *error, int *hold)
{
    // Written with the system calls themselves: each failure keeps the error number of its own
    // step, and tells whether the source or the target failed.
    const auto readFailed = [&](int errnum) {
        setError(error, fileReadReason(source, errnum));
        return false;
    };
    const auto writeFailed = [&](int errnum) {
        setError(error, fileWriteReason(QFileInfo(target).absolutePath(), errnum));
        return false;
    };
    // Only a plain file is opened: a pipe of that name would wait for a writer.
    if (!QFileInfo(source).isFile()) {
        return readFailed(ENOENT);
    }
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return readFailed(errno);
    }
    struct stat status
    {
    };
    if (::fstat(in, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int failure = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(in);
        return readFailed(failure);
    }
    const int out = createHeldFile(target, 0600);
    if (out < 0) {
        const int failure = errno;
        ::close(in);
        return writeFailed(failure);
    }
    int readFailure = 0;
    int writeFailure = 0;
    qint64 handedOut = 0;
    std::vector<char> buffer(1 << 16);
    while (readFailure == 0 && writeFailure == 0) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno != EINTR) {
                readFailure = errno;
            }
            continue;
        }
        if (n == 0) {
            break;
        }
        writeFailure = writeAll(out, buffer.data(), n, &handedOut);
    }
    if (readFailure == 0 && writeFailure == 0 && failsAtEnd()) {
        writeFailure = ENOSPC;
    }
    // The copy gets the rights of its source, as a copy made in a file manager does.
    if (readFailure == 0 && writeFailure == 0 && ::fchmod(out, status.st_mode & 07777) != 0) {
        writeFailure = errno;
    }
    ::close(in);
    // The lock belongs to the open file, which a second descriptor keeps past the close that is
    // checked. Unheld, the copy could be taken for one an interrupted save left.
    int held = -1;
    if (hold && readFailure == 0 && writeFailure == 0) {
        held = ::fcntl(out, F_DUPFD_CLOEXEC, 0);
        if (held < 0) {
            writeFailure = errno;
        }
    }
    if (const int failure = closeWritten(out); failure != 0 && writeFailure == 0) {
        writeFailure = failure;
    }
    if (readFailure != 0 || writeFailure != 0) {
        if (held >= 0) {
            ::close(held);
        }
        ::unlink(to.constData());
        return readFailure != 0 ? readFailed(readFailure) : writeFailed(writeFailure);
    }
    if (hold) {
        *hold = held;
    }
    return true;
}

bool copyFileAtomic(const QString &source, const QString &target, QString *error)
{
    QString file;
    if (!beginSave(target, &file, error)) {
        return false;
    }
    const QString scratch = scratchPathFor(file);
    int hold = -1; // until the copy has its name: another save's cleanup leaves it alone
    if (!copyFileData(source, scratch, error, &hold)) {
        return false;
    }
    const bool replaced = replaceWithScratch(scratch, file, error);
    ::close(hold);
    return replaced;
}

// --- SaveFile ---

namespace {

// Bytes gathered before they go to the system: the PDF writer hands over a few bytes at a time.
constexpr qsizetype SaveFileBuffer = 1 << 16;

} // namespace

SaveFile::SaveFile(const QString &target) : m_target(target) {}

SaveFile::~SaveFile()
{
    cancel();
}

bool SaveFile::create(QString *error)
{
    cancel();
    m_errno = 0;
    m_replaceFailure.clear();
    m_size = m_bufferAt = m_handedOut = 0;
    if (!beginSave(m_target, &m_file, error)) {
        return false;
    }
    const QString folder = QFileInfo(m_file).absolutePath();
    if (QFileInfo(m_file).isDir()) {
        setError(error, fileWriteReason(folder, EISDIR));
        return false;
    }
    m_scratch = scratchPathFor(m_file);
    m_fd = createHeldFile(m_scratch, 0666);
    if (m_fd < 0) {
        const int failure = errno;
        m_scratch.clear();
        setError(error, fileWriteReason(folder, failure));
        return false;
    }
    // Held past the close that finish() checks, until the file is in place or gone.
    m_hold = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    // The new file keeps the rights of the one it replaces.
    struct stat existing
    {
    };
    if (::stat(QFile::encodeName(m_file).constData(), &existing) == 0) {
        (void)::fchmod(m_fd, existing.st_mode & 07777); // the umask's rights are the fallback
    }
    if (!QIODevice::open(QIODevice::WriteOnly)) {
        cancel(); // takes the scratch file away again
        setError(error, fileWriteReason(folder, EIO));
        return false;
    }
    return true;
}

void SaveFile::fail(int errnum)
{
    if (m_errno == 0) {
        m_errno = errnum;
    }
}

QString SaveFile::reason() const
{
    if (!m_replaceFailure.isEmpty()) {
        return m_replaceFailure;
    }
    return m_errno == 0 ? QString() : fileWriteReason(QFileInfo(m_file).absolutePath(), m_errno);
}

bool SaveFile::flushBuffer()
{
    if (m_buffer.isEmpty() || m_errno != 0) {
        m_buffer.clear();
        return m_errno == 0;
    }
    if (::lseek(m_fd, m_bufferAt, SEEK_SET) < 0) {
        fail(errno);
    } else if (const int failure = writeAll(m_fd, m_buffer.constData(), m_buffer.size(), &m_handedOut)) {
        fail(failure);
    }
    m_size = std::max(m_size, m_bufferAt + m_buffer.size());
    m_buffer.clear();
    return m_errno == 0;
}

qint64 SaveFile::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || m_errno != 0) {
        return -1;
    }
    if (m_buffer.isEmpty()) {
        m_bufferAt = pos();
    } else if (m_bufferAt + m_buffer.size() != pos()) {
        if (!flushBuffer()) {
            return -1;
        }
        m_bufferAt = pos();
    }
    m_buffer.append(data, size);
    if (m_buffer.size() >= SaveFileBuffer && !flushBuffer()) {
        return -1;
    }
    return size;
}

qint64 SaveFile::readData(char *, qint64)
{
    return -1;
}

qint64 SaveFile::size() const
{
    return std::max(m_size, m_bufferAt + m_buffer.size());
}

bool SaveFile::finish()
{
    if (m_fd < 0) {
        if (!m_finished) {
            fail(EBADF);
        }
        return m_errno == 0;
    }
    if (flushBuffer() && failsAtEnd()) {
        fail(ENOSPC);
    }
    if (m_errno == 0 && ::fsync(m_fd) != 0) {
        fail(errno);
    }
    if (const int failure = closeWritten(m_fd)) {
        fail(failure);
    }
    m_fd = -1;
    m_finished = true;
    QIODevice::close();
    if (m_errno != 0) {
        (void)removeFile(m_scratch); // one left behind is what the next save's cleanup removes
        m_scratch.clear();
        releaseHold();
        return false;
    }
    return true;
}

void SaveFile::releaseHold()
{
    if (m_hold >= 0) {
        ::close(m_hold);
        m_hold = -1;
    }
}

bool SaveFile::commit(QString *error)
{
    if (!finish()) {
        setError(error, reason());
        return false;
    }
    const QString scratch = m_scratch;
    m_scratch.clear();
    m_finished = false;
    QString failure;
    const bool replaced = replaceWithScratch(scratch, m_file, &failure);
    releaseHold();
    if (!replaced) {
        m_errno = EIO;
        m_replaceFailure = failure;
        setError(error, failure);
        return false;
    }
    return true;
}

QString SaveFile::takeFinished()
{
    if (m_fd >= 0 || !m_finished || m_errno != 0) {
        return {};
    }
    const QString scratch = m_scratch;
    m_scratch.clear();
    m_finished = false;
    releaseHold();
    return scratch;
}

void SaveFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_scratch.isEmpty()) {
        (void)removeFile(m_scratch); // one left behind is what the next save's cleanup removes
        m_scratch.clear();
    }
    releaseHold();
    m_buffer.clear();
    m_finished = false;
    if (isOpen()) {
        QIODevice::close();
    }
}

} // namespace qmz3::common
