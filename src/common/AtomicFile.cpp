#include "common/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

#include <fcntl.h>
#include <unistd.h>

namespace qmz3::common {

namespace {

bool syncFile(const QString &path)
{
    const QByteArray p = QFile::encodeName(path);
    const int fd = ::open(p.constData(), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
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
    if (!syncFile(scratch)) {
        QFile::remove(scratch);
        if (error) {
            *error = QStringLiteral("cannot flush ") + scratch;
        }
        return false;
    }
    const QByteArray from = QFile::encodeName(scratch);
    const QByteArray to = QFile::encodeName(target);
    if (::rename(from.constData(), to.constData()) != 0) {
        QFile::remove(scratch);
        if (error) {
            *error = QStringLiteral("cannot replace ") + target;
        }
        return false;
    }
    syncFolder(QFileInfo(target).absolutePath());
    return true;
}

bool copyFileAtomic(const QString &source, const QString &target, QString *error)
{
    if (!QFileInfo(source).isFile()) {
        if (error) {
            *error = QStringLiteral("file not found: ") + source;
        }
        return false;
    }
    const QString scratch = scratchPathFor(target);
    if (!QFile::copy(source, scratch)) {
        QFile::remove(scratch);
        if (error) {
            *error = QStringLiteral("cannot copy ") + source + QStringLiteral(" to ") + target;
        }
        return false;
    }
    return replaceWithScratch(scratch, target, error);
}

} // namespace qmz3::common
