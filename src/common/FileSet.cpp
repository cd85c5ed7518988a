#include "common/FileSet.h"

#include "common/FileSteps.h"
#include "common/Log.h"
#include "common/Platform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qmz3::common {

namespace {

const QByteArray &recordStart()
{
    static const QByteArray s("qmz3 file set 1");
    return s;
}

// One file of a set: names within the folder.
struct Entry
{
    QString target;
    QString fresh; // the new file's scratch name; empty for an earlier file the set drops
    QString aside; // where the earlier file is kept until the set is in; empty when there was none
};

struct Record
{
    bool placed = false; // every new file has its name: the replacement is done but for cleaning up
    QList<Entry> entries;
};

const QRegularExpression &recordPattern()
{
    static const QRegularExpression p(QStringLiteral("^\\.qmz3-set-[0-9a-f]{12}$"));
    return p;
}

QString recordNameFor(const QString &firstTarget)
{
    const QByteArray digest = QCryptographicHash::hash(firstTarget.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral(".qmz3-set-") + QString::fromLatin1(digest.toHex().left(12));
}

void setError(QString *error, const QString &text)
{
    if (error) {
        *error = text;
    }
}

bool exists(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    return ::lstat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::lstat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A name a record may hold: a plain name of the folder; a scratch name where one is due. A record
// that names anything else was not written by a replacement, and nothing it names is touched.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != u'.' && name != QStringLiteral("..") && !name.contains(u'/');
}

std::optional<Record> readRecord(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.size() < 3 || lines[0] != recordStart() || (lines[1] != "placing" && lines[1] != "placed") ||
        !lines.last().isEmpty()) {
        return std::nullopt;
    }
    Record record;
    record.placed = lines[1] == "placed";
    for (qsizetype i = 2; i + 1 < lines.size(); ++i) {
        const QStringList fields = QString::fromUtf8(lines[i]).split(u'\t');
        if (fields.size() != 3 || !isPlainName(fields[0]) ||
            (!fields[1].isEmpty() && !isScratchName(fields[1])) ||
            (!fields[2].isEmpty() && !isScratchName(fields[2])) ||
            (fields[1].isEmpty() && fields[2].isEmpty())) {
            return std::nullopt;
        }
        record.entries.append({fields[0], fields[1], fields[2]});
    }
    return record;
}

// Written under a scratch name of the set's first file, so that what a kill leaves of it goes with
// the scratch files of the set, and renamed into place whole. The new record is held (locked) from
// its creation, and *held, the descriptor that holds the record it replaces, is closed once it is in
// place: a recovery of the folder never finds the record of a replacement at work unheld. The folder
// is synced, so that the record reaches the disk before the renames it guards.
bool writeRecord(const QString &path, const Record &record, const QString &scratchFor, int *held,
                 QString *error)
{
    QByteArray text = recordStart() + '\n' + (record.placed ? "placed" : "placing") + '\n';
    for (const Entry &e : record.entries) {
        text += (e.target + u'\t' + e.fresh + u'\t' + e.aside).toUtf8() + '\n';
    }
    const QString folder = QFileInfo(path).absolutePath();
    const QString scratch = scratchPathFor(scratchFor);
    const int fd = createHeldFile(scratch, 0644);
    if (fd < 0) {
        setError(error, fileWriteReason(folder, errno));
        return false;
    }
    int failure = 0;
    for (qsizetype done = 0; failure == 0 && done < text.size();) {
        const ssize_t n = ::write(fd, text.constData() + done, size_t(text.size() - done));
        if (n < 0) {
            failure = errno == EINTR ? 0 : errno;
            continue;
        }
        done += n;
        fileStepTaken();
    }
    if (failure == 0 && ::fsync(fd) != 0) {
        failure = errno;
    }
    if (failure == 0) {
        failure = renameFile(scratch, path);
    }
    if (failure != 0) {
        (void)removeFile(scratch); // one left behind goes with the set's scratch files
        ::close(fd);
        setError(error, fileWriteReason(folder, failure));
        return false;
    }
    if (*held >= 0) {
        ::close(*held);
    }
    *held = fd;
    (void)syncFolder(folder); // a folder that cannot be synced still holds its names
    return true;
}

// Opens and locks the record at path for its recovery. -1 when it has gone, or when another
// descriptor holds it: the replacement that wrote it is still at work (in this process or another),
// and is left to end on its own.
int lockRecord(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    for (;;) {
        int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        }
        if (fd < 0) {
            return -1;
        }
        // A network file system may refuse an exclusive lock on a file opened for reading only:
        // whether another holds it is then asked with a shared one.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 &&
            (errno == EWOULDBLOCK || (::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK))) {
            ::close(fd);
            return -1;
        }
        // A file system without locks holds nothing, and its records are taken as left. The record
        // may have turned "placed" or gone between the open and the lock: the name is looked at again.
        struct stat opened
        {
        };
        struct stat now
        {
        };
        if (::stat(name.constData(), &now) != 0) {
            ::close(fd); // gone, or cannot be looked at: left as it is
            return -1;
        }
        if (::fstat(fd, &opened) == 0 && opened.st_dev == now.st_dev && opened.st_ino == now.st_ino) {
            return fd;
        }
        ::close(fd); // replaced by a new record: that one is looked at
    }
}

// Whether a replacement at work holds the record at path.
bool recordHeld(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Removes the record of a replacement brought to an end, once what it guarded reached the disk, and
// lets it go. 0 or the error number.
int removeRecord(const QString &path, int held)
{
    (void)syncFolder(QFileInfo(path).absolutePath());
    int failure = removeFile(path);
    failure = failure == ENOENT ? 0 : failure;
    if (held >= 0) {
        ::close(held);
    }
    return failure;
}

// Puts an entry's earlier file back under its name, or takes away a new file that took a name no
// earlier file had; nothing when the entry was not reached. 0 or the error number.
int putBack(const QDir &folder, const Entry &e)
{
    const QString target = folder.filePath(e.target);
    if (!e.aside.isEmpty()) {
        const QString aside = folder.filePath(e.aside);
        if (!exists(aside)) {
            return 0; // never set aside: the target is still the earlier file
        }
        // Set aside as a second link and not yet replaced: the link goes (a rename between two
        // links of one file would leave both).
        if (sameFile(aside, target)) {
            const int failure = removeFile(aside);
            return failure == ENOENT ? 0 : failure;
        }
        return renameFile(aside, target);
    }
    if (!e.fresh.isEmpty() && !exists(folder.filePath(e.fresh)) && exists(target)) {
        const int failure = removeFile(target);
        return failure == ENOENT ? 0 : failure;
    }
    return 0;
}

// The new files that did not take their names.
void removeFresh(const QDir &folder, const Record &record)
{
    for (const Entry &e : record.entries) {
        if (!e.fresh.isEmpty()) {
            const int failure = removeFile(folder.filePath(e.fresh));
            if (failure != 0 && failure != ENOENT) {
                // A scratch name the cleanup of the next save or start knows.
                qCWarning(lcIo).noquote() << "cannot remove" << folder.filePath(e.fresh);
            }
        }
    }
}

// Undoes a replacement: every earlier file back under its name. 0 or the first error number, with
// the file it concerns.
int undo(const QDir &folder, const Record &record, QString *failedFile)
{
    int first = 0;
    for (auto it = record.entries.crbegin(); it != record.entries.crend(); ++it) {
        if (const int failure = putBack(folder, *it); failure != 0 && first == 0) {
            first = failure;
            *failedFile = folder.filePath(it->target);
        }
    }
    if (first == 0) {
        removeFresh(folder, record);
    }
    return first;
}

// Takes away the earlier files of a replacement that put all of its new files in place. 0 or the
// first error number, with the file it concerns.
int finish(const QDir &folder, const Record &record, QString *failedFile)
{
    removeFresh(folder, record);
    int first = 0;
    for (const Entry &e : record.entries) {
        if (!e.aside.isEmpty()) {
            if (const int failure = removeFile(folder.filePath(e.aside));
                failure != 0 && failure != ENOENT && first == 0) {
                first = failure;
                *failedFile = folder.filePath(e.aside);
            }
        }
    }
    return first;
}

QString notPutBackText()
{
    return QStringLiteral(
        "以前のファイルを元の名前に戻せませんでした。次にこのフォルダを使うときに戻します。");
}

} // namespace

bool isFileSetRecordName(const QString &fileName)
{
    return recordPattern().match(fileName).hasMatch();
}

QSet<QString> filesNamedBySetRecords(const QString &folder)
{
    QSet<QString> names;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isFileSetRecordName(name)) {
            continue;
        }
        names.insert(name);
        if (const std::optional<Record> record = readRecord(dir.filePath(name))) {
            for (const Entry &e : record->entries) {
                names.insert(e.fresh);
                names.insert(e.aside);
            }
        }
    }
    names.remove(QString());
    return names;
}

bool fileSetAtWork(const QString &folder)
{
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    return std::any_of(names.cbegin(), names.cend(), [&dir](const QString &name) {
        return isFileSetRecordName(name) && recordHeld(dir.filePath(name));
    });
}

bool recoverFileSets(const QString &folder, QString *error)
{
    const QDir dir(folder);
    bool whole = true;
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!isFileSetRecordName(name)) {
            continue;
        }
        const QString path = dir.filePath(name);
        const int held = lockRecord(path);
        if (held < 0) {
            continue; // gone, or its replacement is at work
        }
        const std::optional<Record> record = readRecord(path);
        if (!record) {
            // A record is written whole or not at all: this one is no replacement's.
            qCWarning(lcIo).noquote() << "not a set record, left as it is:" << path;
            ::close(held);
            continue;
        }
        QString failedFile;
        const int failure =
            record->placed ? finish(dir, *record, &failedFile) : undo(dir, *record, &failedFile);
        if (failure != 0) {
            setError(error, QDir::toNativeSeparators(failedFile) + u'\n' + fileWriteReason(folder, failure));
            whole = false;
            ::close(held);
            continue;
        }
        if (const int removed = removeRecord(path, held); removed != 0) {
            setError(error, QDir::toNativeSeparators(path) + u'\n' + fileWriteReason(folder, removed));
            whole = false;
        }
    }
    if (whole) {
        (void)syncFolder(folder);
    }
    return whole;
}

bool replaceFileSet(std::vector<std::unique_ptr<SaveFile>> &files, const QStringList &dropped,
                    QString *failedFile, QString *error)
{
    QList<FinishedFile> finished;
    for (const auto &file : files) {
        const QString fresh = file->takeFinished();
        if (fresh.isEmpty()) {
            // Not finished: nothing is put in place.
            for (const FinishedFile &f : std::as_const(finished)) {
                (void)removeFile(f.scratch);
            }
            for (const auto &other : files) {
                other->cancel();
            }
            if (failedFile) {
                *failedFile = file->file();
            }
            setError(error, fileWriteReason(QFileInfo(file->file()).absolutePath(), EINVAL));
            return false;
        }
        finished.append({fresh, file->file()});
    }
    files.clear();
    return replaceFileSet(finished, dropped, failedFile, error);
}

bool replaceFileSet(const QList<FinishedFile> &files, const QStringList &dropped, QString *failedFile,
                    QString *error)
{
    QString failed;
    const auto fail = [&](const QString &file, const QString &reason) {
        if (failedFile) {
            *failedFile = file;
        }
        setError(error, reason);
        return false;
    };
    const auto dropFresh = [&files] {
        for (const FinishedFile &f : files) {
            (void)removeFile(f.scratch);
        }
    };
    if (files.empty()) {
        return fail(QString(), fileWriteReason(QString(), EINVAL));
    }
    const QString firstFile = files.front().target;
    const QString folder = QFileInfo(firstFile).absolutePath();
    const QDir dir(folder);
    const QString recordPath = dir.filePath(recordNameFor(QFileInfo(firstFile).fileName()));
    for (const FinishedFile &f : files) {
        if (QFileInfo(f.target).absolutePath() != folder || QFileInfo(f.scratch).absolutePath() != folder) {
            // Another folder's: nothing is put in place.
            dropFresh();
            return fail(f.target, fileWriteReason(folder, EINVAL));
        }
    }
    // What an earlier replacement left half done is put right first: its files are not this one's.
    if (QString why; !recoverFileSets(folder, &why)) {
        dropFresh();
        return fail(folder, why);
    }
    // Another replacement of the same set, still at work, holds the record this one would write.
    if (recordHeld(recordPath)) {
        dropFresh();
        return fail(recordPath, fileWriteReason(folder, EBUSY));
    }

    Record record;
    // The earlier files the set drops go aside first: a journal or log among them must never meet
    // the new file that takes its database's name.
    for (const QString &path : dropped) {
        if (QFileInfo(path).absolutePath() == folder && exists(path)) {
            record.entries.append(
                {QFileInfo(path).fileName(), QString(), QFileInfo(scratchPathFor(path)).fileName()});
        }
    }
    for (const FinishedFile &f : files) {
        const QFileInfo target(f.target);
        record.entries.append({target.fileName(), QFileInfo(f.scratch).fileName(),
                               exists(target.filePath())
                                   ? QFileInfo(scratchPathFor(target.filePath())).fileName()
                                   : QString()});
    }
    // Two entries must not be kept under one name: the names are picked before any is made.
    for (qsizetype i = 0; i < record.entries.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            while (!record.entries[i].aside.isEmpty() && record.entries[i].aside == record.entries[j].aside) {
                record.entries[i].aside =
                    QFileInfo(scratchPathFor(dir.filePath(record.entries[i].target))).fileName();
            }
        }
    }

    int held = -1; // the record, held while the replacement is at work
    if (QString why; !writeRecord(recordPath, record, firstFile, &held, &why)) {
        removeFresh(dir, record);
        return fail(recordPath, why);
    }
    int failure = 0;
    for (const Entry &e : std::as_const(record.entries)) {
        const QString target = dir.filePath(e.target);
        if (!e.aside.isEmpty()) {
            const QString aside = dir.filePath(e.aside);
            // A second link keeps the earlier file under its name until the new one takes it; a file
            // system without links gets it moved aside. A file that can be neither is not replaced:
            // it would be lost if the set could not be finished.
            failure = e.fresh.isEmpty() ? renameFile(target, aside) : linkFile(target, aside);
            if (failure != 0 && !e.fresh.isEmpty()) {
                failure = renameFile(target, aside);
            }
        }
        if (failure == 0 && !e.fresh.isEmpty()) {
            failure = renameFile(dir.filePath(e.fresh), target);
        }
        if (failure != 0) {
            failed = target;
            break;
        }
    }
    QString reason = failure != 0 ? fileWriteReason(folder, failure) : QString();
    if (failure == 0) {
        // Every new name reaches the disk before the record that says so.
        (void)syncFolder(folder);
        record.placed = true;
        if (!writeRecord(recordPath, record, firstFile, &held, &reason)) {
            failed = recordPath;
            failure = EIO;
        }
    }
    if (failure != 0) {
        QString notBack;
        if (undo(dir, record, &notBack) != 0) {
            ::close(held); // the record stays for the next recovery
            return fail(failed, reason + u'\n' + notPutBackText());
        }
        if (removeRecord(recordPath, held) != 0) {
            qCWarning(lcIo).noquote() << "cannot remove" << recordPath;
        }
        (void)syncFolder(folder);
        return fail(failed, reason);
    }
    // The new set is in place; the earlier files go, and with them the record. Whatever cannot go
    // yet stays named by the record, which the next recovery finishes.
    QString leftOver;
    if (finish(dir, record, &leftOver) != 0) {
        qCWarning(lcIo).noquote() << "cannot remove the earlier file" << leftOver;
        ::close(held);
    } else if (removeRecord(recordPath, held) != 0) {
        qCWarning(lcIo).noquote() << "cannot remove" << recordPath;
    }
    (void)syncFolder(folder);
    return true;
}

} // namespace qmz3::common
