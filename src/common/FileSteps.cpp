#include "common/FileSteps.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>

#include <stdio.h> // rename
#include <unistd.h>

namespace qmz3::common {

namespace {

qint64 crashAt = 0;
qint64 taken = 0;
qint64 failFrom = 0;
qint64 failCount = 0;
qint64 tried = 0;
std::function<void(FileStep, const QString &)> watcher;

void tell(FileStep step, const QString &path)
{
    if (watcher) {
        watcher(step, path);
    }
}

// Whether the step about to be tried is one to fail.
bool failsNow()
{
    ++tried;
    return failFrom > 0 && tried >= failFrom && tried - failFrom < failCount;
}

} // namespace

void crashAfterFileStep(qint64 n)
{
    crashAt = n;
    taken = 0;
}

qint64 fileStepsTaken()
{
    return taken;
}

void fileStepTaken()
{
    ++taken;
    if (crashAt > 0 && taken == crashAt) {
        ::_exit(CrashedExitCode);
    }
}

void watchFileSteps(std::function<void(FileStep, const QString &)> watch)
{
    watcher = std::move(watch);
}

void failFileSteps(qint64 n, qint64 count)
{
    failFrom = n;
    failCount = count;
    tried = 0;
}

qint64 fileStepsTried()
{
    return tried;
}

int renameFile(const QString &from, const QString &to)
{
    if (failsNow()) {
        return EIO;
    }
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        return errno;
    }
    tell(FileStep::Rename, to);
    fileStepTaken();
    return 0;
}

int linkFile(const QString &existing, const QString &newPath)
{
    if (failsNow()) {
        return EIO;
    }
    if (::link(QFile::encodeName(existing).constData(), QFile::encodeName(newPath).constData()) != 0) {
        return errno;
    }
    tell(FileStep::Link, newPath);
    fileStepTaken();
    return 0;
}

int removeFile(const QString &path)
{
    if (failsNow()) {
        return EIO;
    }
    if (::unlink(QFile::encodeName(path).constData()) != 0) {
        return errno;
    }
    tell(FileStep::Remove, path);
    fileStepTaken();
    return 0;
}

int syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int failure = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    tell(FileStep::FolderSync, folder);
    return failure;
}

} // namespace qmz3::common
