#include "common/AtomicFile.h"

#include "common/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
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

} // namespace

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
        for (ssize_t done = 0; done < n && writeFailure == 0;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w >= 0) {
                done += w;
            } else if (errno != EINTR) {
                writeFailure = errno;
            }
        }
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

} // namespace qmz3::common
