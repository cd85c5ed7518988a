#include "shell/LauncherExchange.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "db/DatabaseFiles.h"
#include "exchange/ver2/Ver2Conversion.h"
#include "exchange/ver2/Ver2Export.h"
#include "project/ProjectState.h"
#include "shell/FileRules.h"

#include <QFileInfo>

namespace qmz3::shell {

namespace {

using Icon = common::Dialogs::Icon;

QString missingFile()
{
    return QStringLiteral("選択されたファイルは存在しません。フォルダを確認して下さい。");
}

bool hasExtension(const QString &name, const QString &ext)
{
    return name.toUpper().endsWith(ext);
}

// A file chosen for a Ver.3 export: it must exist and be an .SD3.
bool chosenSd3(const QString &path)
{
    if (!QFileInfo(path).isFile()) {
        common::showMessage(missingFile());
        return false;
    }
    if (!hasExtension(fileNameOf(path), QStringLiteral(".SD3"))) {
        common::showMessage(QStringLiteral("拡張子が<.SD3>のファイルを選択してください。"));
        return false;
    }
    return true;
}

bool askOverwrite(const QString &target)
{
    return common::dialogs().yesNo(target + QStringLiteral("は既に存在します。上書きしますか？"),
                                   QStringLiteral("ファイル名確認"), Icon::Warning);
}

void showConversionProgress(const QString &titleLine)
{
    common::Progress &p = common::progress();
    p.setPercentRun(QString());
    p.setTitleLine(titleLine);
    p.show();
    p.processEvents();
}

// Runs a conversion that writes target. The conversion builds its result in a scratch file and
// renames it over target only when it is complete, so target stays where it is, whole, until that
// moment: a failed or killed conversion never costs the file it was to replace. A journal that a
// write killed earlier left beside target is rolled back first, as it would otherwise outlive the
// file it belongs to.
int convertInto(const QString &target, const std::function<int(const QString &)> &run)
{
    QString reason;
    if (QFileInfo::exists(target) && !db::recoverDatabase(target, &reason)) {
        common::showMessage(target + QStringLiteral(" を置き換えられません。") + reason, Icon::Critical);
        return -1;
    }
    return run(target);
}

void conversionDone(int result)
{
    common::progress().unload();
    if (result == 0) {
        common::showMessage(QStringLiteral("変換処理が終了しました。"));
    }
}

} // namespace

Ver2Routines ver2Routines()
{
    return {&exchange::Ver3Conv, &exchange::Ver3MstConv, &exchange::Ver2ConvChk, &exchange::Ver2Conv};
}

ExchangeDialog ver2ProjectInDialog()
{
    return {QStringLiteral("Ver.2ﾃﾞｰﾀ変換 ﾌｧｲﾙ選択"),
            common::paths().root() + QStringLiteral("/QMZ2/ST/DATA"),
            QStringLiteral("Ver.2.0 ﾃﾞｰﾀ形式のﾌｧｲﾙ(*.SD2 *.sd2)")};
}

ExchangeDialog ver2MasterInDialog()
{
    return {QStringLiteral("Ver.2ﾏｽﾀｰ変換 ﾌｧｲﾙ選択"), common::paths().root() + QStringLiteral("/QMZ2/MST"),
            QStringLiteral("Ver.2.0 ﾃﾞｰﾀ形式のﾌｧｲﾙ(*.SD2 *.sd2);;Ver.2.0 ﾃﾞｰﾀ形式のﾌｧｲﾙ(*.FD2 *.fd2)")};
}

ExchangeDialog zazuzidDialog()
{
    return {QStringLiteral("ZAZUZID標準TXT出力 ﾌｧｲﾙ選択"), project::projectState().BukkenDir,
            QStringLiteral("Ver.3.0 ﾃﾞｰﾀ形式のﾌｧｲﾙ(*.SD3 *.sd3)")};
}

ExchangeDialog csvDialog()
{
    return {QStringLiteral("CSV出力"), project::projectState().BukkenDir,
            QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.SD3 *.sd3)")};
}

ExchangeDialog ver2ProjectOutDialog()
{
    return {QStringLiteral("Ver.3ﾃﾞｰﾀ変換 ﾌｧｲﾙ選択"), project::projectState().BukkenDir,
            QStringLiteral("Ver.3.0 ﾃﾞｰﾀ形式のﾌｧｲﾙ(*.SD3 *.sd3)")};
}

ExchangeDialog projectBackupDialog()
{
    return {QStringLiteral("圧縮保存"), project::projectState().BukkenDir,
            QStringLiteral("ﾃﾞｰﾀﾌｧｲﾙ(*.SD3 *.sd3)")};
}

bool ver3TemplateReady()
{
    const QString templ = common::mstFile(QStringLiteral("鉄骨空ＤＢ.SD3"));
    if (!QFileInfo(templ).isFile()) {
        common::showMessage(templ + QStringLiteral("がないため実行できません。"), Icon::Critical);
        return false;
    }
    return true;
}

bool ver2TemplateReady()
{
    const QString root = common::paths().root();
    if (!QFileInfo(root + QStringLiteral("/QMZ2/MST/鉄骨空ＤＢ.SD2")).isFile() &&
        !QFileInfo(root + QStringLiteral("/QMZ3/MST/鉄骨空ＤＢ.SD2")).isFile()) {
        common::showMessage(QStringLiteral("Ver2変換ファイル 鉄骨空ＤＢ.SD2が存在しません。"),
                            Icon::Critical);
        return false;
    }
    return true;
}

CommandResult Ver2ProjectIn(const QString &chosen, const Ver2Routines &routines)
{
    const QString source = chosen.trimmed();
    if (!QFileInfo(source).isFile()) {
        common::showMessage(missingFile());
        return CommandResult::AskAgain;
    }
    if (!hasExtension(fileNameOf(source), QStringLiteral(".SD2"))) {
        common::showMessage(QStringLiteral("拡張子が<.SD2>のファイルを選択してください。"));
        return CommandResult::AskAgain;
    }
    const QString title = fileNameOf(source);
    const QString target =
        project::projectState().BukkenDir + u'/' + title.chopped(4) + QStringLiteral(".SD3");
    if (QFileInfo::exists(target) && !askOverwrite(target)) {
        return CommandResult::Cancelled;
    }
    const auto &conv = routines.Ver3Conv;
    // Events run while it converts; nothing may open, close or replace a project meanwhile.
    const common::RunHold hold;
    showConversionProgress(QStringLiteral(" Ver.3.0 物件データ変換"));
    const int result = convertInto(target, [&](const QString &out) { return conv(source, out); });
    conversionDone(result);
    return result == 0 ? CommandResult::Done : CommandResult::Failed;
}

int ver2MasterKind(const QString &fileTitle, QString *targetName)
{
    static const struct
    {
        const char16_t *title;
        int kind;
        const char16_t *target;
    } kinds[] = {
        {u"鉄骨部材マスター.SD2", 1, u"鉄骨部材マスター.SD3"},
        {u"鉄骨材質マスター.SD2", 2, u"鉄骨材質マスター.SD3"},
        {u"鉄骨部位マスター.SD2", 3, u"鉄骨部位マスター.SD3"},
        {u"鉄骨塗装マスター.SD2", 4, u"鉄骨塗装マスター.SD3"},
        {u"鉄骨耐火マスター.SD2", 5, u"鉄骨耐火マスター.SD3"},
        {u"鉄骨計算マスター.SD2", 6, u"鉄骨計算マスター.SD3"},
        {u"鉄骨隅肉マスター.SD2", 7, u"鉄骨隅肉マスター.SD3"},
        {u"鉄骨メモマスター.SD2", 8, u"鉄骨メモマスター.SD3"},
        {u"用途ﾏｽﾀｰ.FD2", 9, u"鉄骨用途ﾏｽﾀｰ.SD3"},
        {u"構造ﾏｽﾀｰ.FD2", 10, u"鉄骨構造ﾏｽﾀｰ.SD3"},
    };
    const QString upper = fileTitle.toUpper();
    for (const auto &k : kinds) {
        if (upper == QString::fromUtf16(k.title)) {
            if (targetName) {
                *targetName = QString::fromUtf16(k.target);
            }
            return k.kind;
        }
    }
    return 0;
}

CommandResult Ver2MasterIn(const QString &chosen, const Ver2Routines &routines)
{
    const QString source = chosen.trimmed();
    const QString title = fileNameOf(source);
    if (!QFileInfo(source).isFile()) {
        common::showMessage(missingFile());
        return CommandResult::AskAgain;
    }
    if (!hasExtension(title, QStringLiteral(".SD2")) && !hasExtension(title, QStringLiteral(".FD2"))) {
        common::showMessage(QStringLiteral("拡張子が<.SD2>または<.FD2>のファイルを選択してください。"));
        return CommandResult::AskAgain;
    }
    QString targetName;
    const int kind = ver2MasterKind(title, &targetName);
    if (kind == 0) {
        const QString upper = title.toUpper();
        if (upper == QStringLiteral("鉄骨エラーファイル.SD2") ||
            upper == QStringLiteral("鉄骨基本情報.SD2") || upper == QStringLiteral("鉄骨空ＤＢ.SD2")) {
            common::showMessage(title + QStringLiteral(" は変換不要です。"), Icon::Information,
                                QStringLiteral("確認"));
        } else {
            common::showMessage(title + QStringLiteral(" はQMZ/ST Ver.2のマスターではありません。"),
                                Icon::Warning, QStringLiteral("確認"));
        }
        return CommandResult::AskAgain;
    }
    const QString target = common::mstFile(targetName);
    if (!QFileInfo(target).isFile()) {
        // The conversion builds on the existing Ver.3 master; without it there is nothing to
        // convert into.
        common::showMessage(target + QStringLiteral("がありません"), Icon::Critical);
        return CommandResult::Failed;
    }
    if (!common::dialogs().yesNo(target + QStringLiteral("は上書きされます。変換処理を開始しますか？"),
                                 QStringLiteral("変換処理の確認"), Icon::Warning)) {
        return CommandResult::Cancelled;
    }
    const auto &conv = routines.Ver3MstConv;
    // Events run while it converts; nothing may open, close or replace a project meanwhile.
    const common::RunHold hold;
    showConversionProgress(QStringLiteral(" Ver.3.0 マスター変換"));
    const int result = conv(source, target, kind);
    conversionDone(result);
    return result == 0 ? CommandResult::Done : CommandResult::Failed;
}

CommandResult ZazuzidTxtOut(const QString &chosen,
                            const std::function<void(const QString &path, const QString &stem)> &exportWindow)
{
    const QString path = chosen.trimmed();
    if (!chosenSd3(path)) {
        return CommandResult::AskAgain;
    }
    exportWindow(path, fileNameOf(path).chopped(4));
    return CommandResult::Done;
}

CommandResult CsvOut(const QString &chosen, const std::function<void(const QString &path)> &exportWindow)
{
    const QString path = chosen.trimmed();
    if (!QFileInfo(path).isFile()) {
        common::showMessage(QStringLiteral("ﾌｧｲﾙが見つかりませんでした"));
        return CommandResult::AskAgain;
    }
    if (!IsInDataFolder(path)) {
        common::showMessage(dataFolderMessage());
        return CommandResult::AskAgain;
    }
    exportWindow(path);
    return CommandResult::Done;
}

CommandResult Ver2ProjectOut(const QString &chosen,
                             const std::function<QString(const QString &stem)> &askName,
                             const Ver2Routines &routines)
{
    const QString path = chosen.trimmed();
    if (!chosenSd3(path)) {
        return CommandResult::AskAgain;
    }
    if (!routines.Ver2ConvChk(path)) {
        return CommandResult::Cancelled;
    }
    const QString name = askName(fileNameOf(path).chopped(4));
    if (name.trimmed().isEmpty()) {
        return CommandResult::Cancelled;
    }
    const QString target = common::paths().root() + u'/' + name + QStringLiteral(".001");
    if (QFileInfo::exists(target) && !askOverwrite(target)) {
        return CommandResult::Cancelled;
    }
    // Events run while it converts; nothing may open, close or replace a project meanwhile.
    const common::RunHold hold;
    showConversionProgress(QStringLiteral(" Ver.2.0 物件データ変換"));
    const int result = convertInto(target, [&](const QString &out) { return routines.Ver2Conv(path, out); });
    conversionDone(result);
    return result == 0 ? CommandResult::Done : CommandResult::Failed;
}

CommandResult ProjectBackup(const QString &chosen,
                            const std::function<void(const QString &path)> &backupWindow)
{
    const QString path = chosen.trimmed();
    if (!QFileInfo(path).isFile()) {
        common::showMessage(QStringLiteral("ﾌｧｲﾙが見つかりませんでした"));
        return CommandResult::AskAgain;
    }
    if (!IsInDataFolder(path)) {
        common::showMessage(dataFolderMessage());
        return CommandResult::AskAgain;
    }
    backupWindow(path);
    return CommandResult::Done;
}

} // namespace qmz3::shell
