#include "shell/CardImportStart.h"

#include "btrieve/BtrieveReader.h"
#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "exchange/cards/CardImport.h"
#include "project/ProjectState.h"
#include "shell/CreateBukkenData.h"
#include "shell/WorkCopies.h"

#include <QFileInfo>

namespace qmz3::shell {

using namespace Qt::StringLiterals;
using Icon = common::Dialogs::Icon;

namespace {

// Asks for the data file until an existing one is chosen; empty when cancelled.
QString chooseDataFile(const QString &title, const QString &filter, const QString &missing)
{
    for (;;) {
        common::Dialogs::FileDialogRequest request;
        request.title = title;
        request.startFolder = common::paths().root();
        request.filter = filter;
        const QString path = common::dialogs().openFile(request);
        if (path.isEmpty()) {
            return {};
        }
        if (QFileInfo(path).isFile()) {
            return path;
        }
        common::showMessage(missing);
    }
}

// Creates the new project's work copy and runs the import into it.
CommandResult importInto(const QString &name,
                         const std::function<exchange::CardImportResult(const QString &workFile)> &import)
{
    // Events run while it works; nothing may open, close or replace a project meanwhile.
    const common::RunHold hold;
    project::ProjectState &state = project::projectState();
    const QString bukkenFile = state.BukkenDir + u'/' + name;
    const WorkCopies copies(common::tempDir());
    if (!copies.find(bukkenFile).isEmpty()) {
        // Unsaved work of this project from an earlier run is never replaced by an import.
        common::showMessage(bukkenFile + u" の編集中の作業ファイルが残っています。［ファイルを開く］から開いてください。"_s,
                            Icon::Warning);
        return CommandResult::Cancelled;
    }
    const QString workFile = copies.pathFor(bukkenFile);
    if (!CreateBukkenData(name, workFile)) {
        common::progress().unload();
        return CommandResult::Failed;
    }
    const exchange::CardImportResult result = import(workFile);
    common::progress().unload();
    if (!result.ok) {
        (void)WorkCopies::remove(workFile); // already failing: a copy left behind is offered back
        state.WorkFile.clear();
        if (!result.cancelled) {
            common::showMessage(u"変換できませんでした。新しい物件は作成していません。\n"_s + result.error, Icon::Critical);
        }
        return result.cancelled ? CommandResult::Cancelled : CommandResult::Failed;
    }
    state.BukkenFile = bukkenFile;
    state.WorkFile = workFile;
    if (!copies.recordOwner(workFile, bukkenFile)) {
        common::showMessage(workFile + u"の作業記録を書き込めませんでした。"_s, Icon::Warning);
    }
    if (!result.notices.isEmpty()) {
        constexpr int Shown = 10;
        QStringList lines = result.notices.mid(0, Shown);
        if (result.notices.size() > Shown) {
            lines << u"ほか "_s + QString::number(result.notices.size() - Shown) + u" 件"_s;
        }
        common::showMessage(u"次のデータは読み替えて変換しました。\n"_s + lines.join(u'\n'), Icon::Information);
    }
    state.NewFileFlag = 1;
    return CommandResult::Done;
}

} // namespace

CommandResult OcrImportStart(const CardImportSteps &steps)
{
    const QString path = chooseDataFile(u"OCRﾃﾞｰﾀ名の入力"_s, u"OCRﾃﾞｰﾀ(OCRDATA*.TXT)"_s,
                                        u"選択されたOCRﾃﾞｰﾀは存在しません。"_s);
    if (path.isEmpty()) {
        return CommandResult::Cancelled;
    }
    const QString name = steps.Frm_OCR(0, QString(), project::projectState().BukkenDir);
    if (name.isEmpty()) {
        return CommandResult::Cancelled;
    }
    return importInto(name, [&](const QString &workFile) { return exchange::OcrConv(path, workFile); });
}

CommandResult BtrImportStart(const CardImportSteps &steps)
{
    const QString path = chooseDataFile(u"QMZPC STﾃﾞｰﾀ名の入力"_s, u"STﾌｧｲﾙ(*SS.BTR)"_s,
                                        u"選択されたQMZPCﾃﾞｰﾀは存在しません。"_s);
    if (path.isEmpty()) {
        return CommandResult::Cancelled;
    }
    const QString fileName = QFileInfo(path).fileName();
    const QString name = steps.Frm_OCR(1, fileName.left(std::max<qsizetype>(0, fileName.size() - 6)),
                                       project::projectState().BukkenDir);
    if (name.isEmpty()) {
        return CommandResult::Cancelled;
    }
    std::unique_ptr<exchange::BtrieveFile> file;
    if (steps.openBtrieve) {
        file = steps.openBtrieve();
    } else {
        file = std::make_unique<btrieve::BtrieveReader>();
    }
    return importInto(name, [&](const QString &workFile) {
        return exchange::BtrConv(path, *file, workFile, common::mstDir());
    });
}

} // namespace qmz3::shell
