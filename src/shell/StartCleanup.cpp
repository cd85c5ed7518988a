#include "shell/StartCleanup.h"

#include "common/AtomicFile.h"
#include "common/FileSet.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "db/DatabaseFiles.h"
#include "exchange/backup/Backup.h"
#include "exchange/backup/BackupCommands.h"
#include "project/ViewerCopies.h"
#include "shell/LauncherChecks.h"
#include "shell/Repair.h"
#include "shell/WorkCopies.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace qmz3::shell {

namespace {

const QString &journalSuffix()
{
    static const QString s = QStringLiteral("-journal");
    return s;
}

const QString &ownerSuffix()
{
    static const QString s = QStringLiteral(".owner");
    return s;
}

bool isLeftInTemp(const QFileInfo &f)
{
    const QString name = f.fileName();
    if (common::isScratchName(name) || isRepairScratchName(name)) {
        return true;
    }
    // A journal or an owner record whose file is gone belongs to nothing.
    if (name.endsWith(journalSuffix())) {
        return !QFileInfo::exists(f.absoluteFilePath().chopped(journalSuffix().size()));
    }
    if (name.endsWith(ownerSuffix())) {
        return !QFileInfo::exists(f.absoluteFilePath().chopped(ownerSuffix().size()));
    }
    // A viewer copy never has an owner record; a work copy always has one (it is written before
    // the copy), also when the project's own name looks like a viewer copy's.
    return project::isViewerCopyName(name) && WorkCopies::ownerOf(f.absoluteFilePath()).isEmpty();
}

// The last change anywhere in a folder tree: an extraction under way writes into it, while the
// files it has finished carry the dates stored in their archive.
QDateTime lastChangeIn(const QString &folder)
{
    QDateTime last = QFileInfo(folder).lastModified();
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        last = std::max(last, it.fileInfo().lastModified());
    }
    return last;
}

// "." + name + "." + 12 hex digits + ".tmp.kept": a project an earlier release set aside while a
// conversion wrote a new file under its name, to put it back when the conversion failed. A kill in
// between left it hidden.
QString keptFor(const QFileInfo &f)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.(.+)\\.[0-9a-f]{12}\\.tmp\\.kept$"));
    const QRegularExpressionMatch m = pattern.match(f.fileName());
    return m.hasMatch() ? f.absolutePath() + u'/' + m.captured(1) : QString();
}

// Whether f is the log of a database copy (a journal, log or log index beside it) whose database
// changed since `since`: a copy at work in another installation keeps its logs.
bool databaseOfLogChangedSince(const QFileInfo &f, const QDateTime &since)
{
    for (const QString &suffix : {journalSuffix(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (f.fileName().endsWith(suffix)) {
            const QFileInfo database(f.absoluteFilePath().chopped(suffix.size()));
            return database.exists() && database.lastModified() >= since;
        }
    }
    return false;
}

} // namespace

QStringList cleanUpAtStart(const QString &tempDir, const QStringList &sharedFolders, const QDateTime &now)
{
    QStringList deleted;
    const auto remove = [&deleted](const QFileInfo &f) {
        if (QFile::remove(f.absoluteFilePath())) {
            deleted << f.absoluteFilePath();
        }
    };
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::System;
    // Files first and their journals after, so that a journal is judged with its file gone.
    QFileInfoList temp = QDir(tempDir).entryInfoList(files, QDir::Name);
    std::stable_partition(temp.begin(), temp.end(), [](const QFileInfo &f) {
        return !f.fileName().endsWith(journalSuffix()) && !f.fileName().endsWith(ownerSuffix());
    });
    for (const QFileInfo &f : temp) {
        if (isLeftInTemp(f)) {
            remove(f);
        }
    }
    const QDateTime abandoned = now.addSecs(-AbandonedScratchSeconds);
    // The work folders of backups and restores that were killed: a folder goes whole, once nothing
    // in it has changed for as long as an abandoned scratch file.
    const QFileInfoList folders =
        QDir(tempDir).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &f : folders) {
        if (exchange::isArchiveWorkFolderName(f.fileName()) && !f.isSymLink() &&
            lastChangeIn(f.absoluteFilePath()) < abandoned &&
            QDir(f.absoluteFilePath()).removeRecursively()) {
            deleted << f.absoluteFilePath();
        }
    }
    // The folders the backups went to last hold their pieces: a backup killed while they took their
    // names is finished or undone, and its scratch pieces go as any scratch file does.
    QStringList cleaned = sharedFolders;
    for (const QString &backups : exchange::rememberedBackupFolders()) {
        if (!cleaned.contains(backups)) {
            cleaned.append(backups);
        }
    }
    for (const QString &folder : std::as_const(cleaned)) {
        if (folder.isEmpty() || QDir(folder) == QDir(tempDir)) {
            continue;
        }
        if (QString why; !common::recoverFileSets(folder, &why)) {
            qCWarning(lcIo).noquote() << "cannot finish an interrupted replacement:" << why;
        }
        // What a replacement that could not be finished still names stays.
        const QSet<QString> held = common::filesNamedBySetRecords(folder);
        const QFileInfoList list = QDir(folder).entryInfoList(files, QDir::Name);
        for (const QFileInfo &f : list) {
            if (common::isScratchName(f.fileName()) && f.lastModified() < abandoned &&
                !databaseOfLogChangedSince(f, abandoned) && !held.contains(f.fileName())) {
                remove(f);
            }
            // Put back under its name unless a finished conversion has put a new file there (which
            // the user asked for); then it stays as it is, never deleted here.
            const QString kept = keptFor(f);
            if (!kept.isEmpty() && !QFileInfo::exists(kept) && !QFile::rename(f.absoluteFilePath(), kept)) {
                qCWarning(lcIo).noquote() << "cannot put back" << f.absoluteFilePath();
            }
        }
    }
    return deleted;
}

QStringList sharedFoldersAtStart()
{
    return {common::dataDir(), ReadBukkenDir(), common::mstDir(), common::paths().root()};
}

} // namespace qmz3::shell
