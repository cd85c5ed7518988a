#include "shell/LauncherChecks.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "db/Connection.h"
#include "project/ProjectState.h"
#include "project/Upgrade.h"
#include "shell/FileRules.h"
#include "shell/ShellState.h"

#include <QDir>
#include <QFileInfo>

namespace qmz3::shell {

namespace {

using Icon = common::Dialogs::Icon;

QString basicInfoFile()
{
    return common::mstFile(QStringLiteral("鉄骨基本情報.SD3"));
}

} // namespace

QStringList launcherMasters()
{
    return {QStringLiteral("鉄骨基本情報.SD3"),     QStringLiteral("鉄骨材質マスター.SD3"),
            QStringLiteral("鉄骨部位マスター.SD3"), QStringLiteral("鉄骨塗装マスター.SD3"),
            QStringLiteral("鉄骨耐火マスター.SD3"), QStringLiteral("鉄骨部材マスター.SD3"),
            QStringLiteral("鉄骨メモマスター.SD3"), QStringLiteral("鉄骨計算マスター.SD3"),
            QStringLiteral("鉄骨隅肉マスター.SD3"), QStringLiteral("鉄骨エラーファイル.SD3"),
            QStringLiteral("鉄骨空ＤＢ.SD3"),       QStringLiteral("鉄骨用途ﾏｽﾀｰ.SD3"),
            QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3")};
}

QStringList startupMasters()
{
    return {QStringLiteral("鉄骨空ＤＢ.SD3"),         QStringLiteral("鉄骨部位マスター.SD3"),
            QStringLiteral("鉄骨材質マスター.SD3"),   QStringLiteral("鉄骨部材マスター.SD3"),
            QStringLiteral("鉄骨塗装マスター.SD3"),   QStringLiteral("鉄骨耐火マスター.SD3"),
            QStringLiteral("鉄骨メモマスター.SD3"),   QStringLiteral("鉄骨基本情報.SD3"),
            QStringLiteral("鉄骨エラーファイル.SD3"), QStringLiteral("鉄骨用途ﾏｽﾀｰ.SD3"),
            QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3")};
}

void LauncherLoad()
{
    project::ProjectState &state = project::projectState();
    state.NewFileFlag = 0;
    shellState().Main_Unload_F = QStringLiteral("255");
    for (const QString &name : launcherMasters()) {
        const QString file = common::mstFile(name);
        if (!QFileInfo(file).isFile()) {
            common::showMessage(QStringLiteral("マスターファイルが存在しません。") + common::mstDir() +
                                    QStringLiteral(" フォルダを確認してください。"),
                                Icon::Critical, name);
        } else if (isReadOnlyFile(file) && !clearReadOnly(file)) {
            common::showMessage(QStringLiteral("読み取り専用を解除できません。"), Icon::Critical, name);
        }
    }
    project::UpgradeMasterFiles(common::mstDir());
    QString error;
    state.BukkenDir = ReadBukkenDir(&error);
    if (!error.isEmpty()) {
        common::showMessage(error, Icon::Critical);
    }
}

void AfterSplashChecks(const common::FreeBytesProbe &probe, const common::FileNameProbe &names)
{
    for (const QString &name : startupMasters()) {
        if (!QFileInfo(common::mstFile(name)).isFile()) {
            common::showMessage(name + QStringLiteral("がありません"));
        }
    }
    common::CheckDiskSpace(common::paths().root(), 100, probe);
    common::CheckLocale(common::tempDir(), names);
}

QString ReadBukkenDir(QString *error)
{
    // A blank stands for the DATA folder of the program's own tree, wherever that tree lies: it is
    // never written down as a path, which a copy of the tree or its masters on another machine
    // would go on using.
    const QString ownFolder = common::dataDir();
    db::Connection c;
    if (!c.open(basicInfoFile())) {
        return ownFolder;
    }
    const db::Lookup<QVariant> storedRead =
        c.scalar(QStringLiteral("SELECT \"物件場所\" FROM \"物件\" ORDER BY rowid LIMIT 1"));
    if (storedRead.failed()) {
        // The stored folder stays as it is: an unread setting is not a blank one.
        if (error) {
            *error = db::failureText(
                QStringLiteral("鉄骨基本情報.SD3 から物件ファイルの場所を読めませんでした。"), c);
        }
        return ownFolder;
    }
    const QVariant stored = storedRead.value();
    const QString folder = stored.toString().trimmed();
    return folder.isEmpty() ? ownFolder : folder;
}

namespace {

bool isOwnDataFolder(const QString &folder)
{
    const QFileInfo chosen(folder);
    const QFileInfo own(common::dataDir());
    if (!chosen.canonicalFilePath().isEmpty() && chosen.canonicalFilePath() == own.canonicalFilePath()) {
        return true;
    }
    return QDir::cleanPath(chosen.absoluteFilePath()) == QDir::cleanPath(own.absoluteFilePath());
}

} // namespace

bool StoreBukkenDir(const QString &typed)
{
    const QString folder = typed.trimmed();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        common::showMessage(QStringLiteral("ﾌｧｲﾙのﾊﾟｽの指定が不正です"));
        return false;
    }
    if (!IsDataFolder(folder)) {
        common::showMessage(dataFolderMessage());
        return false;
    }
    // Stored as typed (blank-padded texts stay as they are); read back trimmed. The program's own
    // DATA folder is stored as the default, a blank.
    const QString value = isOwnDataFolder(folder) ? QString() : typed;
    db::Connection c;
    bool ok = c.open(basicInfoFile());
    if (ok) {
        ok = c.exec(
            QStringLiteral(
                "UPDATE \"物件\" SET \"物件場所\" = ?1 WHERE rowid = (SELECT min(rowid) FROM \"物件\")"),
            {value});
        if (ok && c.changes() == 0) {
            ok = c.exec(QStringLiteral("INSERT INTO \"物件\"(\"物件場所\") VALUES (?1)"), {value});
        }
    }
    if (!ok) {
        common::showMessage(QStringLiteral("鉄骨基本情報.SD3に書き込めませんでした。"), Icon::Critical);
        return false;
    }
    project::projectState().BukkenDir = folder;
    return true;
}

} // namespace qmz3::shell
