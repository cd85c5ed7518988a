#include "common/AtomicFile.h"

#include "common/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

#include <fcntl.h>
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

void syncFolder(const QString &folder)
{
    const QByteArray p = QFile::encodeName(folder);
    const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The room of the simulated full disk, while one is alive.
std::optional<qint64> simulatedRoom;

// How many of `wanted` bytes the disk takes after `handedOut` bytes of the same file.
qint64 roomFor(qint64 handedOut, qint64 wanted)
{
    if (!simulatedRoom || *simulatedRoom < 0) {
        return wanted;
    }
    return std::clamp<qint64>(*simulatedRoom - handedOut, 0, wanted);
}

bool failsAtEnd()
{
    return simulatedRoom && *simulatedRoom < 0;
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
    }
    *handedOut += done;
    return done < size ? ENOSPC : 0;
}

} // namespace

SimulatedFullDisk::SimulatedFullDisk(qint64 room)
{
    Q_ASSERT(!simulatedRoom);
    simulatedRoom = room;
}

SimulatedFullDisk::~SimulatedFullDisk()
{
    simulatedRoom.reset();
}

QString scratchPathFor(const QString &target)
{
    const QFileInfo info(target);
    QString path;
    do {
        path = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.' +
               QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".tmp");
    } while (QFileInfo::exists(path));
    return path;
}

bool isScratchName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[0-9a-f]{12}\\.tmp(-journal)?$"));
    return pattern.match(fileName).hasMatch();
}

bool replaceWithScratch(const QString &scratch, const QString &target, QString *error)
{
    const QString folder = QFileInfo(target).absolutePath();
    if (const int failure = syncFile(scratch)) {
        QFile::remove(scratch);
        setError(error, fileWriteReason(folder, failure));
        return false;
    }
    const QByteArray from = QFile::encodeName(scratch);
    const QByteArray to = QFile::encodeName(target);
    if (::rename(from.constData(), to.constData()) != 0) {
        const int failure = errno;
        QFile::remove(scratch);
        setError(error, fileWriteReason(folder, failure));
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}

bool copyFileData(const QString &source, const QString &target, QString *error)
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
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
    if (::close(out) != 0 && writeFailure == 0) {
        writeFailure = errno;
    }
    if (readFailure != 0 || writeFailure != 0) {
        ::unlink(to.constData());
        return readFailure != 0 ? readFailed(readFailure) : writeFailed(writeFailure);
    }
    return true;
}

bool copyFileAtomic(const QString &source, const QString &target, QString *error)
{
    const QString scratch = scratchPathFor(target);
    if (!copyFileData(source, scratch, error)) {
        return false;
    }
    return replaceWithScratch(scratch, target, error);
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
    const QString folder = QFileInfo(m_target).absolutePath();
    if (QFileInfo(m_target).isDir()) {
        setError(error, fileWriteReason(folder, EISDIR));
        return false;
    }
    m_scratch = scratchPathFor(m_target);
    const QByteArray path = QFile::encodeName(m_scratch);
    m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (m_fd < 0) {
        const int failure = errno;
        m_scratch.clear();
        setError(error, fileWriteReason(folder, failure));
        return false;
    }
    // The new file keeps the rights of the one it replaces.
    struct stat existing
    {
    };
    if (::stat(QFile::encodeName(m_target).constData(), &existing) == 0) {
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
    return m_errno == 0 ? QString() : fileWriteReason(QFileInfo(m_target).absolutePath(), m_errno);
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
    if (::close(m_fd) != 0) {
        fail(errno);
    }
    m_fd = -1;
    m_finished = true;
    QIODevice::close();
    if (m_errno != 0) {
        QFile::remove(m_scratch);
        m_scratch.clear();
        return false;
    }
    return true;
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
    if (!replaceWithScratch(scratch, m_target, &failure)) {
        m_errno = EIO;
        m_replaceFailure = failure;
        setError(error, failure);
        return false;
    }
    return true;
}

void SaveFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_scratch.isEmpty()) {
        QFile::remove(m_scratch);
        m_scratch.clear();
    }
    m_buffer.clear();
    m_finished = false;
    if (isOpen()) {
        QIODevice::close();
    }
}

} // namespace qmz3::common
