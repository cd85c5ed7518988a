#include "shell/Repair.h"

#include "common/Dialogs.h"
#include "common/Log.h"
#include "common/Paths.h"
#include "common/RunHold.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "shell/FileRules.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace qmz3::shell {

namespace {

using Icon = common::Dialogs::Icon;

bool healthy(db::Connection &c, QString *error)
{
    const db::Lookup<QVariant> result = c.scalar(QStringLiteral("PRAGMA quick_check"));
    const bool ran = !result.failed();
    const QString check = ran ? result.value().toString() : QString();
    if (!ran || check != QStringLiteral("ok")) {
        if (error) {
            *error = !ran || check.isEmpty() ? c.lastError() : check;
        }
        return false;
    }
    return true;
}

bool runRepair(const QString &path, const RepairView &view)
{
    // Events run while it works; nothing may open, close or replace a project meanwhile.
    const common::RunHold hold;
    const QString name = fileNameOf(path);
    if (view.started) {
        view.started(name);
    }
    const bool ok = repairFile(path, common::tempDir());
    if (view.finished) {
        view.finished();
    }
    return ok;
}

} // namespace

QStringList repairableMasters()
{
    return {QStringLiteral("鉄骨空ＤＢ.SD3"),         QStringLiteral("鉄骨基本情報.SD3"),
            QStringLiteral("鉄骨部材マスター.SD3"),   QStringLiteral("鉄骨計算マスター.SD3"),
            QStringLiteral("鉄骨材質マスター.SD3"),   QStringLiteral("鉄骨部位マスター.SD3"),
            QStringLiteral("鉄骨塗装マスター.SD3"),   QStringLiteral("鉄骨耐火マスター.SD3"),
            QStringLiteral("鉄骨隅肉マスター.SD3"),   QStringLiteral("鉄骨メモマスター.SD3"),
            QStringLiteral("鉄骨エラーファイル.SD3"), QStringLiteral("鉄骨参照リストマスター.SD3"),
            QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3"),       QStringLiteral("鉄骨用途ﾏｽﾀｰ.SD3")};
}

bool isRepairScratchName(const QString &fileName)
{
    return fileName.startsWith(QStringLiteral(".repair-"));
}

bool repairFile(const QString &path, const QString &tempDir, QString *error)
{
    const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
    const QString first = tempDir + QStringLiteral("/.repair-") + tag + u'-' + fileNameOf(path);
    const QString second =
        tempDir + QStringLiteral("/.repair-") + tag + QStringLiteral("-S") + fileNameOf(path);
    const auto cleanUp = [&] {
        for (const QString &scratch : {first, second}) {
            if (!db::removeDatabase(scratch)) {
                qCWarning(lcIo) << "cannot remove the repair scratch file" << scratch;
            }
        }
    };
    // A file killed in the middle of a write comes with its journal and is repaired as it was
    // before that write; a file found damaged with it is what is to be repaired here.
    bool ok = db::copyDatabase(path, first, error, db::WhenDamaged::Copy);
    if (ok) {
        QFile::setPermissions(first, QFile::permissions(first) | QFileDevice::WriteOwner);
        db::Connection c;
        ok = c.open(first) && c.compactTo(second);
        if (!ok && error) {
            *error = c.lastError();
        }
    }
    if (ok) {
        // Only a compacted copy that reads back whole may replace the file.
        db::Connection c;
        ok = c.open(second, db::Connection::Mode::ReadOnly) && healthy(c, error);
    }
    if (ok) {
        ok = db::copyDatabase(second, path, error);
    }
    cleanUp();
    return ok;
}

CommandResult RepairProject(const QString &chosen, const RepairView &view)
{
    const QString path = chosen.trimmed();
    const QString name = fileNameOf(path);
    if (name.isEmpty()) {
        common::showMessage(QStringLiteral("ﾌｧｲﾙが見つかりません。または隠しファイルです。"));
        return CommandResult::AskAgain;
    }
    if (!QFileInfo(path).isFile() || !name.toUpper().endsWith(QStringLiteral(".SD3"))) {
        common::showMessage(QStringLiteral("拡張子が<.SD3>のファイルを選択してください"));
        return CommandResult::AskAgain;
    }
    if (!IsInDataFolder(path)) {
        common::showMessage(dataFolderMessage());
        return CommandResult::AskAgain;
    }
    if (!common::dialogs().yesNo(name + QStringLiteral("を修復・最適化します。よろしいですか？"),
                                 QStringLiteral("修復･最適化"), Icon::Question)) {
        return CommandResult::Cancelled;
    }
    if (isReadOnlyFile(path)) {
        common::showMessage(QStringLiteral("このファイルは読み取り専用のため修復できません。"),
                            Icon::Critical, name);
        return CommandResult::Failed;
    }
    if (!runRepair(path, view)) {
        common::showMessage(QStringLiteral("ファイルの修復が失敗しました。はじめからやり直してください"));
        return CommandResult::AskAgain;
    }
    common::showMessage(QStringLiteral("修復･最適化が終了しました"));
    return CommandResult::Done;
}

CommandResult RepairMaster(const QString &chosen, const RepairView &view)
{
    const QString path = chosen.trimmed();
    const QString name = fileNameOf(path);
    if (name.isEmpty() || !QFileInfo(path).isFile()) {
        common::showMessage(QStringLiteral("ﾌｧｲﾙが見つかりませんでした"));
        return CommandResult::AskAgain;
    }
    if (!repairableMasters().contains(name)) {
        common::showMessage(QStringLiteral("選択されたﾌｧｲﾙはQMZ3/STのﾏｽﾀｰﾌｧｲﾙではありません"));
        return CommandResult::AskAgain;
    }
    const QString upper = name.toUpper();
    if (!upper.endsWith(QStringLiteral(".SD3")) && !upper.endsWith(QStringLiteral(".FD3"))) {
        common::showMessage(QStringLiteral("拡張子が<.SD3> または <.FD3>のファイルを選択してください"));
        return CommandResult::AskAgain;
    }
    if (!folderOf(path).toUpper().endsWith(QStringLiteral("/QMZ3/MST"))) {
        common::showMessage(QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/MST' にしてください"));
        return CommandResult::AskAgain;
    }
    if (!common::dialogs().yesNo(name + QStringLiteral("を修復・最適化します。よろしいですか"),
                                 QStringLiteral("修復･最適化"), Icon::Question)) {
        return CommandResult::Cancelled;
    }
    if (!runRepair(path, view)) {
        common::showMessage(QStringLiteral("ファイルの修復が失敗しました。はじめからやり直してください"));
        return CommandResult::Failed;
    }
    common::showMessage(QStringLiteral("修復･最適化が終了しました"));
    return CommandResult::Done;
}

} // namespace qmz3::shell
