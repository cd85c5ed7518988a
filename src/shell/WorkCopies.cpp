#include "shell/WorkCopies.h"

#include "common/AtomicFile.h"
#include "common/Dialogs.h"
#include "common/Paths.h"
#include "db/DatabaseFiles.h"
#include "project/ViewerCopies.h"
#include "shell/FileRules.h"
#include "shell/ProjectCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qmz3::shell {

QString normalisedProjectPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path.trimmed()).absoluteFilePath());
}

QString WorkCopies::recordPath(const QString &workFile)
{
    return workFile + QStringLiteral(".owner");
}

namespace {

// The owner record: the DATA file's path on the first line, its stamp on the second.
QStringList recordLines(const QString &workFile)
{
    QFile f(WorkCopies::recordPath(workFile));
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

} // namespace

QString WorkCopies::ownerOf(const QString &workFile)
{
    return recordLines(workFile).value(0).trimmed();
}

QString WorkCopies::recordedStamp(const QString &workFile)
{
    return recordLines(workFile).value(1).trimmed();
}

namespace {

// The file change counter of an SQLite database header (bytes 24 to 27, big-endian): every
// committed write changes it, also one that keeps the size and lands within the same clock tick.
// Empty for a file that is no database.
QString changeCounterOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray header = f.read(28);
    if (header.size() < 28 || !header.startsWith(QByteArrayLiteral("SQLite format 3\0"))) {
        return {};
    }
    quint32 counter = 0;
    for (int i = 24; i < 28; ++i) {
        counter = (counter << 8) | quint8(header[i]);
    }
    return QString::number(counter);
}

} // namespace

QString WorkCopies::stampOf(const QString &file)
{
    const QFileInfo info(file);
    if (!info.isFile()) {
        return QStringLiteral("-");
    }
    QString stamp =
        QString::number(info.size()) + u' ' + QString::number(info.lastModified().toMSecsSinceEpoch());
    const QString counter = changeCounterOf(file);
    if (!counter.isEmpty()) {
        stamp += u' ' + counter;
    }
    return stamp;
}

bool WorkCopies::changedSinceTaken(const QString &workFile, const QString &bukkenFile)
{
    // A DATA file that is gone has nothing to lose by a save.
    const QString recorded = recordedStamp(workFile);
    const QString now = stampOf(bukkenFile);
    if (recorded.isEmpty() || now == QStringLiteral("-")) {
        return false;
    }
    // A record of an older release has size and time only: those are compared.
    const QStringList was = recorded.split(u' ');
    const QStringList is = now.split(u' ');
    return is.mid(0, was.size()) != was;
}

bool WorkCopies::belongsTo(const QString &workFile, const QString &bukkenFile) const
{
    const QString owner = ownerOf(workFile);
    if (owner.isEmpty()) {
        // A copy of the other-project viewer has no owner either, and is never anybody's work.
        return !project::isViewerCopyName(fileNameOf(workFile));
    }
    return owner == normalisedProjectPath(bukkenFile);
}

QString WorkCopies::find(const QString &bukkenFile) const
{
    const QString name = fileNameOf(bukkenFile.trimmed());
    const QString plain = m_tempDir + u'/' + name;
    if (QFileInfo(plain).isFile() && belongsTo(plain, bukkenFile)) {
        return plain;
    }
    // A work copy that had to take another name because the plain one was another project's.
    const QString owner = normalisedProjectPath(bukkenFile);
    const QFileInfoList records =
        QDir(m_tempDir).entryInfoList({QStringLiteral("*.owner")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &r : records) {
        const QString work = r.absoluteFilePath().chopped(6);
        if (work != plain && QFileInfo(work).isFile() && ownerOf(work) == owner) {
            return work;
        }
    }
    return {};
}

QString WorkCopies::pathFor(const QString &bukkenFile) const
{
    const QString name = fileNameOf(bukkenFile.trimmed());
    const QString plain = m_tempDir + u'/' + name;
    if (!QFileInfo::exists(plain) || ownerOf(plain) == normalisedProjectPath(bukkenFile)) {
        return plain;
    }
    const QFileInfo info(name);
    const QString stem = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = m_tempDir + u'/' + stem + u'~' + QString::number(n) + suffix;
        if (!QFileInfo::exists(candidate)) {
            return candidate;
        }
    }
}

bool WorkCopies::recordOwner(const QString &workFile, const QString &bukkenFile, bool keepStamp) const
{
    QString stamp = keepStamp && ownerOf(workFile) == normalisedProjectPath(bukkenFile)
                        ? recordedStamp(workFile)
                        : QString();
    if (stamp.isEmpty()) {
        stamp = stampOf(bukkenFile);
    }
    common::SaveFile f(recordPath(workFile));
    if (!f.create()) {
        return false;
    }
    f.write((normalisedProjectPath(bukkenFile) + u'\n' + stamp).toUtf8());
    return f.commit();
}

bool WorkCopies::remove(const QString &workFile)
{
    if (!db::removeDatabase(workFile)) {
        return false;
    }
    QFile::remove(recordPath(workFile));
    return true;
}

bool WorkCopies::rename(const QString &from, const QString &to)
{
    if (from == to) {
        return true;
    }
    // A journal left beside the work copy is rolled back first; it would not follow the rename.
    if (QFileInfo::exists(to) || !db::recoverDatabase(from) || !QFile::rename(from, to)) {
        return false;
    }
    QFile::remove(recordPath(to));
    if (QFileInfo::exists(recordPath(from))) {
        QFile::rename(recordPath(from), recordPath(to));
    }
    return true;
}

MasterWorkCopy takeMasterWorkCopy(const QString &masterName)
{
    const QString work = common::masterWorkFile(masterName);
    if (QFileInfo::exists(work)) {
        switch (common::dialogs().yesNoCancel(leftoverQuestion(), {}, common::Dialogs::Icon::Question)) {
        case common::Dialogs::Answer::Yes:
            // An editor killed in the middle of a write left the journal of that write.
            if (QString reason; !db::recoverDatabase(work, &reason)) {
                common::showMessage(QStringLiteral("前回の作業ファイルを復旧できませんでした。\n") + reason,
                                    common::Dialogs::Icon::Critical);
                return MasterWorkCopy::Cancelled;
            }
            return MasterWorkCopy::Ready;
        case common::Dialogs::Answer::No:
            break;
        default:
            return MasterWorkCopy::Cancelled;
        }
    }
    return db::copyDatabase(common::mstFile(masterName), work) ? MasterWorkCopy::Ready
                                                               : MasterWorkCopy::Failed;
}

} // namespace qmz3::shell
