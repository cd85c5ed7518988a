#include "shell/ProjectManage.h"

#include "common/Dialogs.h"
#include "common/FileSteps.h"
#include "common/Platform.h"
#include "common/RunHold.h"
#include "db/DatabaseFiles.h"
#include "shell/FileRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace qmz3::shell {

namespace {

using Icon = common::Dialogs::Icon;
using Buttons = common::Dialogs::Buttons;
using Answer = common::Dialogs::Answer;

// The user's trash ($XDG_DATA_HOME/Trash). Qt makes the Trash folder itself but not the data
// folder above it; without that folder it puts its files/ and info/ into the current folder, which
// is the program's own tree. So the data folder is made first, and where it cannot be the move is
// not tried.
bool moveToUserTrash(const QString &path)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || !QDir().mkpath(dataHome)) {
        return false;
    }
    return QFile::moveToTrash(path);
}

} // namespace

CommandResult checkChosenProject(const QString &path, ManageCommand command)
{
    if (!QFileInfo(path).isFile()) {
        common::showMessage(command == ManageCommand::Rename
                                ? QStringLiteral("ﾌｧｲﾙが見つかりません。または隠しファイルです。")
                                : QStringLiteral("ﾌｧｲﾙが見つかりませんでした"));
        return CommandResult::AskAgain;
    }
    if (!IsInDataFolder(path)) {
        common::showMessage(dataFolderMessage());
        return CommandResult::AskAgain;
    }
    return CommandResult::Done;
}

bool CopyOrRenameProject(const QString &sourcePath, const QString &typedName, bool rename)
{
    // Events run while it works; nothing may open, close or replace a project meanwhile.
    const common::RunHold hold;
    const QString source = sourcePath.trimmed();
    const QString stem = fileNameOf(source).chopped(4);
    const NewName name = checkNewName(folderOf(source), stem, typedName);
    if (name.check != NewNameCheck::Ok) {
        common::showMessage(newNameMessage(name.check),
                            name.check == NewNameCheck::BadExtension ? Icon::None : Icon::Critical);
        return false;
    }
    if (QFileInfo::exists(name.path)) {
        if (rename) {
            common::showMessage(
                QStringLiteral("指定されたﾌｧｲﾙ名はすでに存在します。別の名前を指定してください。"),
                Icon::Critical);
            return false;
        }
        if (common::dialogs().message(QStringLiteral("このﾌｧｲﾙは存在します。上書きしますか"), {},
                                      Icon::Question, Buttons::YesNo, Answer::No) != Answer::Yes) {
            return false;
        }
    }
    if (name.path == source) {
        return true;
    }
    // A file killed in the middle of a write is renamed only once its journal is rolled back (the
    // journal would not follow the new name); a copy takes the journal along.
    // A journal without its file under the new name would be replayed into the renamed one.
    QString reason;
    const auto renamed = [&] {
        // One step of the file helpers, which the crash sweep stops after.
        if (const int failure = common::renameFile(source, name.path)) {
            reason = common::fileWriteReason(QFileInfo(source).absolutePath(), failure);
            return false;
        }
        return true;
    };
    const bool ok = rename
                        ? db::recoverDatabase(source, &reason) && db::removeDatabase(name.path) && renamed()
                        : db::copyDatabase(source, name.path, &reason);
    if (!ok) {
        common::showMessage((rename ? QStringLiteral("名前の変更に失敗しました")
                                    : QStringLiteral("複写に失敗しました")) +
                            (reason.isEmpty() ? QString() : u'\n' + reason));
        return false;
    }
    return true;
}

bool DeleteProjectFile(const QString &path, bool toTrash)
{
    // Stands in for the confirmation the platform's file operation asked.
    const QString question = toTrash ? fileNameOf(path) + QStringLiteral(" をごみ箱に移動しますか？")
                                     : fileNameOf(path) + QStringLiteral(" を完全に削除しますか？");
    if (!common::dialogs().yesNo(question, QStringLiteral("削除"), Icon::Question, Answer::No)) {
        return false;
    }
    if (toTrash) {
        if (!moveToUserTrash(path) || QFileInfo::exists(path)) {
            common::showMessage(QStringLiteral("ごみ箱へ移動できませんでした。ﾌｧｲﾙは削除していません。"),
                                Icon::Critical);
            return false;
        }
        return true;
    }
    if (!QFileInfo::exists(path) || !db::removeDatabase(path)) {
        common::showMessage(QStringLiteral("ﾌｧｲﾙの削除に失敗しました"), Icon::Critical);
        return false;
    }
    return true;
}

} // namespace qmz3::shell
