#include "shell/ProjectCommands.h"

#include "common/Dialogs.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/CreateBukkenData.h"
#include "shell/FileRules.h"
#include "shell/LaterRelease.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/WorkCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qmz3::shell {

namespace {

using Icon = common::Dialogs::Icon;
using Answer = common::Dialogs::Answer;

// Without its record a save cannot tell whether the DATA file was written by somebody else since:
// the user is told, and the work goes on.
void warnOwnerNotRecorded(const QString &workFile)
{
    common::showMessage(workFile + QStringLiteral("の作業記録を書き込めませんでした。"), Icon::Warning);
}

void makeWritable(const QString &file)
{
    // A copy of a read-only DATA file would be read-only too; the work copy must take edits.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
}

enum class WorkCopy { Ready, Cancelled, Failed };

// Makes (or takes back) the work copy of bukkenFile. freshCopy tells whether it was made now from
// the DATA file, so that a refused file leaves nothing behind in TEMP; why, when the copy failed. Every copy goes with the
// file's journal: a DATA file or a work copy killed in the middle of a write is rolled back to the
// state before that write, never read half-written or overwritten with its journal left behind.
WorkCopy makeWorkCopy(const QString &bukkenFile, QString &workFile, bool &freshCopy, QString &why)
{
    const WorkCopies copies(common::tempDir());
    QDir().mkpath(common::tempDir());
    const bool dataExists = QFileInfo(bukkenFile).isFile();
    freshCopy = false;
    const QString leftover = copies.find(bukkenFile);
    bool keepStamp = false;
    if (!leftover.isEmpty()) {
        switch (common::dialogs().yesNoCancel(leftoverQuestion(), {}, Icon::Question)) {
        case Answer::Yes:
            // A run killed during a calculation or a save leaves the journal of its last write.
            makeWritable(leftover);
            if (QString reason; !db::recoverDatabase(leftover, &reason)) {
                common::showMessage(QStringLiteral("前回の作業ファイルを復旧できませんでした。\n") + reason,
                                    Icon::Critical);
                return WorkCopy::Cancelled;
            }
            if (!dataExists && !db::copyDatabase(leftover, bukkenFile, &why)) {
                return WorkCopy::Failed;
            }
            // The earlier work began from the DATA file as it was then; a save asks when it has
            // been written since.
            keepStamp = dataExists;
            break;
        case Answer::No:
            if (!dataExists) {
                return WorkCopy::Cancelled;
            }
            if (!db::copyDatabase(bukkenFile, leftover, &why)) {
                return WorkCopy::Failed;
            }
            // What was left is gone now: the copy holds only the DATA file.
            freshCopy = true;
            break;
        default:
            return WorkCopy::Cancelled;
        }
        workFile = leftover;
    } else {
        workFile = copies.pathFor(bukkenFile);
        // The owner is recorded before the copy exists, so that a copy in TEMP never lacks it.
        // Recorded again once the copy is there, where a failure is told.
        (void)copies.recordOwner(workFile, bukkenFile);
        if (!db::copyDatabase(bukkenFile, workFile, &why)) {
            (void)WorkCopies::remove(workFile); // already failing: a half copy left is no project
            return WorkCopy::Failed;
        }
        freshCopy = true;
    }
    makeWritable(workFile);
    if (!copies.recordOwner(workFile, bukkenFile, keepStamp)) {
        warnOwnerNotRecorded(workFile);
    }
    return WorkCopy::Ready;
}

CommandResult openProject(const QString &bukkenFile, const QString &copyFailure, CommandResult onCopyFailure)
{
    QString workFile;
    bool fresh = false;
    QString why;
    switch (makeWorkCopy(bukkenFile, workFile, fresh, why)) {
    case WorkCopy::Cancelled:
        return CommandResult::Cancelled;
    case WorkCopy::Failed:
        // A file that is there failed for a reason of its own (a log of another file beside it, a
        // full disk): told with it.
        common::showMessage(QFileInfo(bukkenFile).isFile() && !why.isEmpty()
                                ? QStringLiteral("ファイルオープンに失敗しました\n") + why
                                : copyFailure);
        return onCopyFailure;
    case WorkCopy::Ready:
        break;
    }
    const db::Lookup<bool> isProject = hasVersionTable(workFile, &why);
    if (isProject.failed() || !isProject.value()) {
        // A file just copied from the DATA folder is only a copy; a kept leftover stays.
        if (fresh) {
            (void)WorkCopies::remove(workFile); // a copy left behind is offered back, never used unasked
        }
        common::showMessage(isProject.failed() ? QStringLiteral("ファイルオープンに失敗しました\n") + why
                                               : QStringLiteral("QMZ/ST Ver2の形式ではありません。"));
        return CommandResult::Failed;
    }
    // A file of a later release opens, but nothing is ever saved over it: this release would drop
    // what it does not know.
    const std::optional<bool> later = isFromLaterRelease(workFile, &why);
    if (!later) {
        // A version that could not be read might be a later one: nothing is opened for saving.
        if (fresh) {
            (void)WorkCopies::remove(workFile); // a copy left behind is offered back, never used unasked
        }
        common::showMessage(QStringLiteral("ファイルオープンに失敗しました\n") + why);
        return CommandResult::Failed;
    }
    const bool newer = *later;
    if (newer) {

        common::showMessage(laterReleaseMessage(), Icon::Warning);
    }
    project::ProjectState &state = project::projectState();
    state.BukkenFile = bukkenFile;
    state.WorkFile = workFile;
    state.NewFileFlag = 0;
    state.fromLaterRelease = newer;
    shellState().workCopyMadeByOpen = fresh;
    return CommandResult::Done;
}

} // namespace

QString leftoverQuestion()
{
    return QStringLiteral("TEMPﾌｫﾙﾀﾞに前回の作業ファイルが存在しています。前回の続きから始めますか");
}

db::Lookup<bool> hasVersionTable(const QString &file, QString *why)
{
    db::Connection c;
    if (!c.open(file, db::Connection::Mode::ReadOnly)) {
        // No database at all is no project; a damaged one is told as damage, and any other
        // failure as a file that could not be read.
        if (db::failedOnContent(c)) {
            return db::Lookup<bool>::of(false);
        }
    } else if (const db::Lookup<bool> found = c.hasTable(QStringLiteral("バージョン")); !found.failed()) {
        return found;
    }
    if (why) {
        *why = db::reasonOf(c);
    }
    return db::Lookup<bool>::failure();
}

CommandResult OpenProjectFromDialog(const QString &chosen)
{
    const QString path = chosen.trimmed();
    if (!IsInDataFolder(path)) {
        common::showMessage(dataFolderMessage());
        return CommandResult::AskAgain;
    }
    recentFiles().AppSaveRecent(path, fileNameOf(path));
    return openProject(path, QStringLiteral("ﾌｧｲﾙが見つかりませんでした"), CommandResult::AskAgain);
}

CommandResult OpenProjectFromRecent(const QString &path)
{
    // A stored entry is a path from outside like any other: the same folder rule guards it.
    if (!IsInDataFolder(path)) {
        common::showMessage(dataFolderMessage());
        return CommandResult::Failed;
    }
    const WorkCopies copies(common::tempDir());
    if (!QFileInfo(path).isFile() && copies.find(path).isEmpty()) {
        common::showMessage(QStringLiteral("ﾌｧｲﾙが見つかりませんでした"));
        // An entry that leads nowhere would fail the same way every time.
        recentFiles().remove(path);
        return CommandResult::Failed;
    }
    recentFiles().AppSaveRecent(path, fileNameOf(path));
    return openProject(path, QStringLiteral("ファイルオープンに失敗しました"), CommandResult::Failed);
}

CommandResult CreateProject(const QString &chosen)
{
    QString path = chosen.trimmed();
    if (!path.endsWith(QStringLiteral(".SD3"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".SD3");
    }
    if (!IsInDataFolder(path)) {
        common::showMessage(dataFolderMessage());
        return CommandResult::AskAgain;
    }
    const QString fileName = fileNameOf(path);
    if (!nameFitsDerivedFiles(fileName)) {
        common::showMessage(nameTooLongMessage(), Icon::Warning);
        return CommandResult::AskAgain;
    }
    const WorkCopies copies(common::tempDir());
    const QString leftover = copies.find(path);
    const bool exists = QFileInfo::exists(path);
    if (exists && !common::dialogs().yesNo(path + QStringLiteral("は既に存在します。上書きしますか？"),
                                           QStringLiteral("ファイル名確認"), Icon::Warning)) {
        return CommandResult::AskAgain;
    }
    if (!leftover.isEmpty()) {
        // Unsaved work of an earlier run is never replaced without asking, whether or not the
        // DATA file is there.
        switch (common::dialogs().yesNoCancel(leftoverQuestion(), {}, Icon::Question)) {
        case Answer::Yes:
            if (!exists) {
                if (!db::copyDatabase(leftover, path)) {
                    common::showMessage(path + QStringLiteral("の複写に失敗しました"), Icon::Critical);
                    return CommandResult::Failed;
                }
                if (!WorkCopies::remove(leftover)) {
                    common::showMessage(leftover + QStringLiteral("を削除できませんでした。"), Icon::Warning);
                }
            }
            // With the DATA file there, opening it offers the leftover back.
            common::showMessage(QStringLiteral("［ファイルを開く］から再度選択してください。"));
            return CommandResult::Cancelled;
        case Answer::No:
            break;
        default:
            return CommandResult::Cancelled;
        }
    }
    const QString workFile = leftover.isEmpty() ? copies.pathFor(path) : leftover;
    const bool created = CreateBukkenData(fileName, workFile);
    common::progress().unload();
    if (!created) {
        return CommandResult::Failed;
    }
    if (!copies.recordOwner(workFile, path)) {
        warnOwnerNotRecorded(workFile);
    }
    // A new project is listed from its first save on: discarded unsaved, it would leave an entry
    // that leads nowhere. A project created over an existing file is listed at once.
    if (QFileInfo(path).isFile()) {
        recentFiles().AppSaveRecent(path, fileName);
    }
    project::ProjectState &state = project::projectState();
    state.BukkenFile = path;
    state.NewFileFlag = 1;
    state.fromLaterRelease = false;
    // Built from the template now; a leftover under that name was given up by the user's No.
    shellState().workCopyMadeByOpen = true;
    return CommandResult::Done;
}

void handOver(int newFileFlag)
{
    project::ProjectState &state = project::projectState();
    state.NewFileFlag = std::uint8_t(newFileFlag);
    shellState().Main_Unload_F = QStringLiteral("0");
}

void dropFailedOpen()
{
    project::ProjectState &state = project::projectState();
    if (project::bukken().isOpen() && !project::BukkenDB_Close()) {
        qCWarning(lcDb) << "cannot close the project that failed to open:" << project::bukken().lastError();
    }
    if (shellState().workCopyMadeByOpen && !state.WorkFile.isEmpty() && !WorkCopies::remove(state.WorkFile)) {
        common::showMessage(state.WorkFile + QStringLiteral(" を削除できませんでした。"), Icon::Warning);
    }
    shellState().workCopyMadeByOpen = false;
    state.WorkFile.clear();
    state.BukkenFile.clear();
    state.NewFileFlag = 0;
}

} // namespace qmz3::shell
