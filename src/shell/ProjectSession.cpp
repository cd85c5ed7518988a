#include "shell/ProjectSession.h"

#include "common/Dialogs.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "db/DatabaseFiles.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/FileRules.h"
#include "shell/LaterRelease.h"
#include "shell/RecentFiles.h"
#include "shell/WorkCopies.h"

#include <QFileInfo>

namespace qmz3::shell {

namespace {

using Icon = common::Dialogs::Icon;
using Answer = common::Dialogs::Answer;

QString readOnlyMessage()
{
    return QStringLiteral("このファイルは読み取り専用です。「名前を付けて保存」を選択してください。");
}

// why: the copy's reason in the user's words (the disk is full, the folder has gone, ...).
void saveFailed(const QString &target, const QString &why)
{
    common::showMessage(target +
                            QStringLiteral("への保存に失敗しました。編集中の物件はそのまま開いています。") +
                            (why.isEmpty() ? QString() : u'\n' + why),
                        Icon::Critical);
}

// Closes the project connection for a file operation and opens it again afterwards, when it was
// open before.
class ConnectionPause
{
public:
    ConnectionPause() : m_wasOpen(project::bukken().isOpen())
    {
        if (m_wasOpen) {
            project::BukkenDB_Close();
        }
    }
    ~ConnectionPause() { resume(); }
    void resume()
    {
        if (m_wasOpen && !m_resumed && !project::BukkenDB_Open(project::projectState().WorkFile)) {
            // The windows then find the project closed; what failed is in the log.
            qCWarning(lcDb) << "cannot open the project again:" << project::bukken().lastError();
        }
        m_resumed = true;
    }
    // The project is being closed: do not open it again.
    void release() { m_resumed = true; }

private:
    bool m_wasOpen;
    bool m_resumed = false;
};

// Whether the work copy may go over the DATA file: not over a file of a later release, not over a
// read-only one, and over one that somebody else has written since it was taken only when the
// user says so (otherwise the user may save under another name).
bool mayOverwrite(const project::ProjectState &state)
{
    if (state.fromLaterRelease) {
        common::showMessage(laterReleaseSaveMessage(), Icon::Warning, QStringLiteral("上書き保存"));
        return false;
    }
    if (isReadOnlyFile(state.BukkenFile)) {
        common::showMessage(readOnlyMessage(), Icon::Warning, QStringLiteral("上書き保存"));
        return false;
    }
    if (WorkCopies::changedSinceTaken(state.WorkFile, state.BukkenFile)) {
        return common::dialogs().yesNo(changedElsewhereQuestion(state.BukkenFile),
                                       QStringLiteral("上書き保存"), Icon::Warning, Answer::No);
    }
    return true;
}

} // namespace

QString changedElsewhereQuestion(const QString &bukkenFile)
{
    return bukkenFile + QStringLiteral("は、開いた後に他で更新されています。上書きしますか？");
}

bool SaveProject()
{
    const project::ProjectState &state = project::projectState();
    if (!mayOverwrite(state)) {
        return false;
    }
    ConnectionPause pause;
    if (QString why; !db::copyDatabase(state.WorkFile, state.BukkenFile, &why)) {
        pause.resume();
        saveFailed(state.BukkenFile, why);
        return false;
    }
    // The DATA file now is what this work copy made it.
    if (!WorkCopies(common::tempDir()).recordOwner(state.WorkFile, state.BukkenFile)) {
        // Saved all the same; only the later check for a file written elsewhere is lost.
        common::showMessage(state.WorkFile + QStringLiteral("の作業記録を書き込めませんでした。"),
                            Icon::Warning);
    }
    // A new project enters the recent list with its first save.
    recentFiles().AppSaveRecent(state.BukkenFile, fileNameOf(state.BukkenFile));
    return true;
}

CommandResult SaveProjectAs(const QString &chosen)
{
    project::ProjectState &state = project::projectState();
    if (state.fromLaterRelease) {
        common::showMessage(laterReleaseSaveMessage(), Icon::Warning, QStringLiteral("名前を付けて保存"));
        return CommandResult::Failed;
    }
    QString path = chosen.trimmed();
    // A name typed without the extension gets it, as a new project does; otherwise the copy would
    // be a file that no project dialog lists.
    if (!path.endsWith(QStringLiteral(".SD3"), Qt::CaseInsensitive)) {
        path += QStringLiteral(".SD3");
    }
    if (!IsInDataFolder(path)) {
        common::showMessage(dataFolderMessage(), Icon::None);
        return CommandResult::AskAgain;
    }
    if (!nameFitsDerivedFiles(fileNameOf(path))) {
        common::showMessage(nameTooLongMessage(), Icon::Warning, QStringLiteral("名前を付けて保存"));
        return CommandResult::AskAgain;
    }
    if (path == state.BukkenFile) {
        common::showMessage(QStringLiteral("同じ名前は入力できません。"), Icon::Warning,
                            QStringLiteral("名前を付けて保存"));
        return CommandResult::AskAgain;
    }
    if (QFileInfo::exists(path)) {
        if (!common::dialogs().yesNo(path + QStringLiteral("は既に存在します。上書きしますか？"),
                                     QStringLiteral("ファイル名確認"), Icon::Warning)) {
            return CommandResult::AskAgain;
        }
        if (isReadOnlyFile(path)) {
            common::showMessage(
                QStringLiteral("このファイルは読み取り専用です。他の名前を入力してください。"), Icon::Warning,
                QStringLiteral("名前を付けて保存"));
            return CommandResult::AskAgain;
        }
    }
    ConnectionPause pause;
    if (QString why; !db::copyDatabase(state.WorkFile, path, &why)) {
        pause.resume();
        saveFailed(path, why);
        return CommandResult::Failed;
    }
    // The work copy follows the new name. When the new name gives the same work path (the same
    // file name in another DATA folder) the work copy simply stays; another project's leftover
    // under the new name is never overwritten.
    QString newWork = common::tempFile(fileNameOf(path));
    if (newWork != state.WorkFile) {
        if (QFileInfo::exists(newWork)) {
            const QFileInfo info(fileNameOf(path));
            for (int n = 2; QFileInfo::exists(newWork); ++n) {
                newWork = common::tempFile(info.completeBaseName() + u'~' + QString::number(n) + u'.' +
                                           info.suffix());
            }
        }
        if (WorkCopies::rename(state.WorkFile, newWork)) {
            state.WorkFile = newWork;
        }
    }
    state.BukkenFile = path;
    if (!WorkCopies(common::tempDir()).recordOwner(state.WorkFile, path)) {
        // Saved all the same; only the later check for a file written elsewhere is lost.
        common::showMessage(state.WorkFile + QStringLiteral("の作業記録を書き込めませんでした。"),
                            Icon::Warning);
    }
    recentFiles().AppSaveRecent(path, fileNameOf(path));
    return CommandResult::Done;
}

bool QueryCloseProject(bool otherWindowsOpen)
{
    project::ProjectState &state = project::projectState();
    if (otherWindowsOpen) {
        common::showMessage(QStringLiteral("修正中の画面をすべて閉じてください。"), Icon::Warning,
                            QStringLiteral("確認"));
        return false;
    }
    for (;;) {
        const Answer a = common::dialogs().yesNoCancel(QStringLiteral("すべて保存しますか"),
                                                       QStringLiteral("確認"), Icon::Question);
        if (a == Answer::Yes) {
            if (!mayOverwrite(state)) {
                return false;
            }
            ConnectionPause pause;
            if (QString why; !db::copyDatabase(state.WorkFile, state.BukkenFile, &why)) {
                // The work copy is the only copy of the edits: keep it and the project open.
                pause.resume();
                saveFailed(state.BukkenFile, why);
                return false;
            }
            pause.release();
            // A new project saved only here still enters the recent list, as with any first save.
            recentFiles().AppSaveRecent(state.BukkenFile, fileNameOf(state.BukkenFile));
            break;
        }
        if (a == Answer::No) {
            if (!common::dialogs().yesNo(QStringLiteral("保存しなくてもよろしいですか"),
                                         QStringLiteral("再確認"), Icon::Critical)) {
                continue;
            }
            ConnectionPause pause;
            pause.release();
            break;
        }
        return false;
    }
    if (!WorkCopies::remove(state.WorkFile)) {
        // Closed all the same: the copy left in TEMP is offered back when the project is opened.
        common::showMessage(state.WorkFile + QStringLiteral("を削除できませんでした。"), Icon::Warning);
    }
    state.WorkFile.clear();
    state.BukkenFile.clear();
    return true;
}

} // namespace qmz3::shell
