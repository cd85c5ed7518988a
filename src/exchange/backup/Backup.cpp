#include "exchange/backup/Backup.h"

#include "common/AtomicFile.h"
#include "common/Dialogs.h"
#include "common/FileSet.h"
#include "common/Paths.h"
#include "common/Platform.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "db/Recordset.h"
#include "exchange/backup/ShippedSchema.h"
#include "exchange/lha/LhaArchive.h"
#include "exchange/lha/LhaService.h"
#include "project/ProjectDb.h"
#include "project/Upgrade.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <cstdio>
#include <unistd.h>

namespace qmz3::exchange {

namespace {

using Dialogs = common::Dialogs;
using Icon = Dialogs::Icon;
using Buttons = Dialogs::Buttons;
using Answer = Dialogs::Answer;

Answer ask(const QString &text, const QString &title, Icon icon, Buttons buttons, Answer def)
{
    return common::dialogs().message(text, title, icon, buttons, def);
}

void say(const QString &text, const QString &title = {}, Icon icon = Icon::None)
{
    ask(text, title, icon, Buttons::Ok, Answer::Ok);
}

// The description of a failed file step: the file, then why in the user's words (the system's
// own texts are English).
QString failedOn(const QString &path, const QString &reason)
{
    return QDir::toNativeSeparators(path) + u'\n' + reason;
}

QString startOver()
{
    return QStringLiteral("処理に異常が発生しました。最初からやり直してください");
}

QString stamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy/MM/dd  H:mm:ss"));
}

QString stamp(const QString &path)
{
    return stamp(QFileInfo(path).lastModified());
}

// The date the archive stores for a member: the file's own, not the moment of its extraction.
QString stamp(const LhaMember &member, const QString &extracted)
{
    return member.timestamp != 0 ? stamp(QDateTime::fromSecsSinceEpoch(member.timestamp)) : stamp(extracted);
}

// A copy packed into an archive carries its original's date, which the restore shows.
bool keepDate(const QString &original, const QString &copy)
{
    QFile f(copy);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QFileInfo(original).lastModified(), QFileDevice::FileModificationTime);
}

// The open checks of a project, on the connection and recordsets that opening it makes, without
// writing anything.
// A check that failed on a read (an I/O error, a lock, memory) says nothing of the file's content:
// only a table found missing (no code of SQLite's, or SQLITE_ERROR for a table or column), a
// damaged file (SQLITE_CORRUPT) or no database at all (SQLITE_NOTADB) tells that it is another
// file. Sets unread to the reason otherwise.
bool failedOnContent(const QString &file, const db::Connection &c, QString *unread)
{
    const int code = c.lastErrorCode() & 0xff;
    if (code == 0 || code == 1 || code == 11 || code == 26) {
        return true;
    }
    if (unread) {
        *unread = db::failureText(file + QStringLiteral(" を読み込めませんでした。"), c);
    }
    return false;
}

bool opensAsProject(const QString &file, QString *unread = nullptr)
{
    project::ProjectDb check;
    if (!check.open(file, true)) {
        failedOnContent(QFileInfo(file).fileName(), check.connection(), unread);
        return false;
    }
    check.close();
    return true;
}

// What makes a file the master of its name: the tables of that master (the template opens as a
// project). Unknown names have none.
QStringList masterTables(const QString &name)
{
    static const QHash<QString, QStringList> tables = {
        {QStringLiteral("鉄骨部材マスター.SD3"),
         {QStringLiteral("材種マスター"), QStringLiteral("材料マスター"), QStringLiteral("溶接マスター"),
          QStringLiteral("継手コード名称")}},
        {QStringLiteral("鉄骨計算マスター.SD3"),
         {QStringLiteral("画面オプション"), QStringLiteral("計算情報"), QStringLiteral("自動単重設定"),
          QStringLiteral("自動単重ＴＳ"), QStringLiteral("自動単重ＨＴ"), QStringLiteral("自動単重ＢＮ"),
          QStringLiteral("自動単重ＡＢ"), QStringLiteral("自動単重ＡＬ"), QStringLiteral("自動単重ＡＲ"),
          QStringLiteral("分解ＢＨ"), QStringLiteral("分解ＢＴ"), QStringLiteral("分解ＴＨ"),
          QStringLiteral("分解ＢＢ"), QStringLiteral("分解ＢＸ"), QStringLiteral("分解ＢＹ")}},
        {QStringLiteral("鉄骨材質マスター.SD3"), {QStringLiteral("材質")}},
        {QStringLiteral("鉄骨部位マスター.SD3"), {QStringLiteral("部位")}},
        {QStringLiteral("鉄骨塗装マスター.SD3"), {QStringLiteral("塗装")}},
        {QStringLiteral("鉄骨耐火マスター.SD3"), {QStringLiteral("耐火")}},
        {QStringLiteral("鉄骨隅肉マスター.SD3"), {QStringLiteral("隅肉サイズ"), QStringLiteral("隅肉機能")}},
        {QStringLiteral("鉄骨メモマスター.SD3"), {QStringLiteral("メモ")}},
        {QStringLiteral("鉄骨基本情報.SD3"), {QStringLiteral("物件")}},
        {QStringLiteral("鉄骨エラーファイル.SD3"), {QStringLiteral("エラーＦ")}},
        {QStringLiteral("鉄骨参照リストマスター.SD3"),
         {QStringLiteral("鉄骨参照リストマスター（Ｄ１）"),
          QStringLiteral("鉄骨参照リストマスター（Ｄ９）")}},
        {QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3"), {QStringLiteral("構造ﾏｽﾀｰ")}},
        {QStringLiteral("鉄骨用途ﾏｽﾀｰ.SD3"), {QStringLiteral("用途ﾏｽﾀｰ")}},
    };
    return tables.value(name);
}

// True when the file holds every table of the shipped schema of that master with each of its
// columns (more are allowed: a later release may have added some).
// A catalogue that could not be read sets unread: it is not a missing table or column.
bool hasShippedColumns(const db::Connection &file, const QString &name, QString *unread)
{
    db::Connection schema;
    const QString text = shippedMasterSchema(name);
    const auto readFailed = [&](const db::Connection &c) {
        if (unread) {
            *unread = db::failureText(name + QStringLiteral(" を読み込めませんでした。"), c);
        }
        return false;
    };
    if (text.isEmpty()) {
        return false;
    }
    if (!schema.open(QStringLiteral(":memory:"), db::Connection::Mode::Create) || !schema.execScript(text)) {
        return readFailed(schema);
    }
    const db::Lookup<QStringList> tables = schema.listTables();
    if (tables.failed()) {
        return readFailed(schema);
    }
    for (const QString &table : tables.value()) {
        const db::Lookup<bool> there = file.hasTable(table);
        if (there.failed()) {
            return readFailed(file);
        }
        if (!there.value()) {
            return false;
        }
        // SQLite takes names without regard to case, and so does the check.
        const db::Lookup<QList<db::ColumnInfo>> columns = file.columns(table);
        if (columns.failed()) {
            return readFailed(file);
        }
        QSet<QString> present;
        for (const db::ColumnInfo &column : columns.value()) {
            present.insert(column.name.toCaseFolded());
        }
        const db::Lookup<QList<db::ColumnInfo>> shipped = schema.columns(table);
        if (shipped.failed()) {
            return readFailed(schema);
        }
        for (const db::ColumnInfo &column : shipped.value()) {
            if (!present.contains(column.name.toCaseFolded())) {
                return false;
            }
        }
    }
    return true;
}

// True when the file opens as the master of that name: each of its tables opens as the editors
// open them, with the columns the shipped master has. False with unread set when the check could
// not read the file: that is no answer about the file.
bool opensAsMaster(const QString &file, const QString &name, QString *unread)
{
    if (name == QStringLiteral("鉄骨空ＤＢ.SD3")) {
        return opensAsProject(file, unread);
    }
    const QStringList tables = masterTables(name);
    db::Connection c;
    if (tables.isEmpty()) {
        return false;
    }
    if (!c.open(file, db::Connection::Mode::ReadOnly)) {
        failedOnContent(name, c, unread);
        return false;
    }
    for (const QString &table : tables) {
        db::Recordset rs;
        if (!rs.open(c, table)) {
            failedOnContent(name, c, unread);
            return false;
        }
        rs.close();
    }
    return hasShippedColumns(c, name, unread);
}

// A work folder of the run's own in TEMP, removed with everything in it when the run ends.
class WorkFolder
{
public:
    WorkFolder() : m_dir(QDir(common::tempDir()).filePath(archiveWorkFolderTemplate())) {}
    bool isValid() const { return m_dir.isValid(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

// Free space of the folder's file system; unknown counts as enough, the write itself then tells.
std::int64_t freeSpace(const QString &folder, const common::FreeBytesProbe &freeBytes)
{
    const std::optional<std::int64_t> bytes = freeBytes ? freeBytes(folder) : common::freeBytesOf(folder);
    return bytes.value_or(std::numeric_limits<std::int64_t>::max());
}

void incomplete()
{
    say(QStringLiteral("保存は完了していません。途中まで作成した分割ファイルは削除しました。"), QStringLiteral("確認"),
        Icon::Warning);
}

// Compacts a database copy in place; a copy that cannot be compacted is packed as it is.
void compact(const QString &path)
{
    db::Connection c;
    if (c.open(path)) {
        (void)c.exec(QStringLiteral("VACUUM"));
        c.close();
    }
}

// A piece that could not be written, and why. A medium that can be put right (its folder is gone,
// it refuses writing, the device failed) gets the prompt of its kind: true when the user chose to
// try again. Anything else (a full disk, a name the folder cannot hold, ...) is told with its
// reason, and the run ends.
bool retryWrite(const QString &folder, const QString &piece, const QString &reason)
{
    const QString goOn = QStringLiteral("続ける時は､フロッピーをセットし<OK>(Enter)を選んで下さい");
    const QString stop = QStringLiteral("処理を中止する時は、<ｷｬﾝｾﾙ>(Esc)を選んで下さい");
    QStringList lines;
    const QFileInfo info(folder);
    if (!info.isDir()) {
        lines = {QStringLiteral("対象ファイルがありません内容を確認して下さい"), goOn, stop};
    } else if (!(info.permissions() & QFileDevice::WriteOwner) ||
               reason == common::fileWriteReason(folder, EROFS)) {
        lines = {QStringLiteral("フロッピーがライトプロテクト状態です。"), goOn, stop};
    } else if (reason == common::fileWriteReason(folder, EIO)) {
        lines = {QStringLiteral("フロッピーのフォーマットが違います"), QStringLiteral("フロッピーディスクを確認して下さい"),
                 QStringLiteral("処理を続ける時は､フロッピーをセットし<OK>(Enter)を選んで下さい"), stop};
    } else {
        const bool full = reason == common::fileWriteReason(folder, ENOSPC);
        common::dialogs().runtimeError(QStringLiteral("File_Copy"), full ? 61 : 75, failedOn(piece, reason));
        return false;
    }
    return ask(lines.join(QStringLiteral("\r\n")), QStringLiteral("確認"), Icon::Information, Buttons::OkCancel,
               Answer::Ok) == Answer::Ok;
}

// The number of a piece from its extension ("003" is 3, "102" of the masters is 2); 0 when the
// extension is not one of the numbering's.
int pieceNumber(const QString &extension, PieceNumbering numbering)
{
    bool ok = false;
    const int k = (numbering == PieceNumbering::Masters ? extension.mid(1) : extension).toInt(&ok);
    return ok && k > 0 && pieceExtension(k, numbering) == extension ? k : 0;
}

// True when a piece numbered above missing lies in the folder: the set has a gap there rather
// than an end.
bool laterPieceExists(const QDir &folder, const QString &base, int missing, PieceNumbering numbering)
{
    const QStringList names = folder.entryList({base + QStringLiteral(".*")}, QDir::Files);
    for (const QString &name : names) {
        if (pieceNumber(name.mid(base.size() + 1), numbering) > missing) {
            return true;
        }
    }
    return false;
}

// The pieces of an earlier backup of that name numbered past last: what is left of it once a
// shorter backup has taken its name. Only the name's own pieces, as its case stands.
QStringList piecesAfter(const QDir &folder, const QString &base, int last, PieceNumbering numbering)
{
    const QString prefix = base + u'.';
    QStringList found;
    for (const QString &name : folder.entryList({base + QStringLiteral(".*")}, QDir::Files)) {
        if (name.startsWith(prefix) && pieceNumber(name.mid(prefix.size()), numbering) > last) {
            found.append(folder.filePath(name));
        }
    }
    return found;
}

// Every name a piece of that backup can have, for the scratch files a killed run left of any of
// them: a longer backup of the name leaves some that the next, shorter one never writes.
QStringList possiblePieces(const QDir &folder, const QString &base, int count, PieceNumbering numbering)
{
    const int last = std::max(count, numbering == PieceNumbering::Masters ? 99 : 999);
    QStringList names;
    names.reserve(last);
    for (int k = 1; k <= last; ++k) {
        names.append(folder.filePath(base + u'.' + pieceExtension(k, numbering)));
    }
    return names;
}

using StagedPieces = std::vector<std::unique_ptr<common::SaveFile>>;

// The settings entry of the folder a backup is putting its pieces into while it runs.
QString underWayKey()
{
    return QStringLiteral("BackupUnderWay");
}

} // namespace

QString interruptedBackupFolder()
{
    return common::lastFolder(underWayKey(), QString());
}

QString archiveWorkFolderTemplate()
{
    return QStringLiteral("lha-XXXXXX");
}

bool isArchiveWorkFolderName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^lha-[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

QString pieceExtension(int k, PieceNumbering numbering)
{
    if (numbering == PieceNumbering::Masters) {
        return u'1' + QString::number(k).rightJustified(2, u'0');
    }
    return QString::number(k).rightJustified(3, u'0');
}

RunResult File_Copy(const QString &archive, const QString &folder, const QString &baseName,
                    std::int64_t pieceSize, PieceNumbering numbering, const common::FreeBytesProbe &freeBytes)
{
    // Events run while the files are written; nothing may close or open a project meanwhile.
    const common::RunHold hold;
    QFile in(archive);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) {
        common::dialogs().runtimeError(QStringLiteral("File_Copy"), 53,
                                       failedOn(archive, common::fileReadReason(archive, errno)));
        return RunResult::Failed;
    }
    const bool masters = numbering == PieceNumbering::Masters;
    const bool diskMode = !masters && pieceSize == DiskPieceSize;
    const std::int64_t length = in.size();
    const int count = int((length + pieceSize - 1) / pieceSize);
    const QDir dir(folder);
    // A backup killed while its pieces took their names is finished or undone first, and what a
    // killed backup of this name left under scratch names goes: none of it is this run's.
    if (QString reason; !common::recoverFileSets(folder, &reason)) {
        common::dialogs().runtimeError(QStringLiteral("File_Copy"), 75, reason);
        say(masters ? startOver()
                    : QStringLiteral("保存処理中に異常が発生しました。最初からやり直してください"),
            masters ? QString() : QStringLiteral("確認"));
        return RunResult::Failed;
    }
    common::removeLeftScratchFor(possiblePieces(dir, baseName, count, numbering));
    // Noted while the run lasts: a run that is killed leaves the folder for the next start.
    common::rememberFolder(underWayKey(), dir.absolutePath());
    struct Noted
    {
        Noted() = default;
        Noted(const Noted &) = delete;
        Noted &operator=(const Noted &) = delete;
        ~Noted() { common::rememberFolder(underWayKey(), QString()); }
    } const noted;
    // Pieces that all go into one folder are written complete under scratch names and take their
    // names together once the last one is written: a run that ends early leaves an earlier backup
    // of the name as it was. A disk holds one piece, which takes its name when it is written.
    const bool staged = !diskMode;
    StagedPieces pending; // written, not yet in place
    QStringList written;
    auto giveUp = [&](RunResult result) {
        pending.clear(); // their scratch files go with them
        for (const QString &piece : written) {
            QFile::remove(piece);
        }
        common::progress().M_End();
        common::progress().hide();
        if (result == RunResult::Failed) {
            say(masters ? startOver() : QStringLiteral("保存処理中に異常が発生しました。最初からやり直してください"),
                masters ? QString() : QStringLiteral("確認"));
        }
        incomplete();
        return result;
    };
    common::Progress &progress = common::progress();
    progress.M_Start(QStringLiteral("ＦＤＤ書込み中"), QString(), count, 1);
    // The master run asks first: its window comes up once the question is answered.
    if (!masters) {
        progress.show();
    }
    for (int k = 1; k <= count;) {
        if (diskMode &&
            ask(QString::number(k) + QStringLiteral(" 枚目のフロッピーディスクをＦＤＤに入れてください。"),
                QStringLiteral("確認"), Icon::None, Buttons::OkCancel, Answer::Ok) != Answer::Ok) {
            return giveUp(RunResult::Cancelled);
        }
        if (masters && ask(QStringLiteral("ﾏｽﾀｰﾌｧｲﾙを圧縮保存します．よろしいですか"), {}, Icon::None,
                           Buttons::OkCancel, Answer::Ok) != Answer::Ok) {
            return giveUp(RunResult::Cancelled);
        }
        progress.show();
        const QString piece = dir.filePath(baseName + u'.' + pieceExtension(k, numbering));
        const std::int64_t size = std::min<std::int64_t>(pieceSize, length - std::int64_t(k - 1) * pieceSize);
        const bool exists = QFileInfo::exists(piece);
        // The new piece is written whole beside the one it replaces, which goes only then: it
        // needs its whole length free.
        const std::int64_t space = freeSpace(folder, freeBytes);
        if (size > space) {
            const QString missing = QString::number(size - space).rightJustified(7, u'0');
            if (masters) {
                say(missing + QStringLiteral(" バイト容量が不足しています。交換してください。"));
                continue;
            }
            // No other disk can be put into a folder: the full disk is told, and the run ends.
            if (!diskMode) {
                common::dialogs().runtimeError(QStringLiteral("File_Copy"), 61,
                                               failedOn(piece, common::fileWriteReason(folder, ENOSPC)));
                return giveUp(RunResult::Failed);
            }
            if (ask(missing + QStringLiteral(" バイト容量が不足しています。\rこのﾌﾛｯﾋﾟｰﾃﾞｨｽｸには保存できません。\r"
                                             "別のﾌﾛｯﾋﾟｰﾃﾞｨｽｸに交換して下さい。"),
                    QStringLiteral("確認"), Icon::None, Buttons::OkCancel, Answer::Ok) == Answer::Ok) {
                continue;
            }
            return giveUp(RunResult::Cancelled);
        }
        if (exists) {
            const QString text = piece + QStringLiteral("が既に存在しています。\r") +
                                 (masters ? QStringLiteral("      作成日時 ") + stamp(piece) + u' '
                                          : QStringLiteral("      作成日時 ") + stamp(piece)) +
                                 QStringLiteral("\r 上書きしてもよろしいですか？");
            if (ask(text, masters ? QString() : QStringLiteral("確認"), Icon::None, Buttons::YesNo, Answer::No) !=
                Answer::Yes) {
                if (diskMode) {
                    continue;
                }
                // In a folder there is no other disk to offer: No ends the run.
                return giveUp(RunResult::Cancelled);
            }
        }
        progress.M_Dsp(QFileInfo(piece).fileName(), k);
        progress.processEvents();
        auto out = std::make_unique<common::SaveFile>(piece);
        errno = 0;
        const QByteArray data = in.seek(std::int64_t(k - 1) * pieceSize) ? in.read(size) : QByteArray();
        if (data.size() != size) {
            common::dialogs().runtimeError(QStringLiteral("File_Copy"), 57,
                                           failedOn(archive, common::fileReadReason(archive, errno)));
            return giveUp(RunResult::Failed);
        }
        QString reason;
        const bool done = out->create(&reason) && out->write(data) == size && out->finish() &&
                          (staged || out->commit(&reason));
        if (!done) {
            if (reason.isEmpty()) {
                reason = out->reason();
            }
            if (retryWrite(folder, piece, reason)) {
                continue;
            }
            return giveUp(RunResult::Failed);
        }
        if (staged) {
            pending.push_back(std::move(out));
        } else {
            written.append(piece);
        }
        ++k;
    }
    if (staged) {
        QStringList placed;
        for (const auto &out : pending) {
            placed.append(out->file());
        }
        // The earlier backup's pieces past the new last one go with it, in the same step.
        if (QString failed, reason; !common::replaceFileSet(
                pending, piecesAfter(dir, baseName, count, numbering), &failed, &reason)) {
            common::dialogs().runtimeError(QStringLiteral("File_Copy"), 75, failedOn(failed, reason));
            return giveUp(RunResult::Failed);
        }
        written = placed;
    }
    progress.M_End();
    progress.hide();
    // The pieces may go anywhere: the closing message names the first one, which a restore asks
    // for, with its folder, and the last one when there are more.
    QString where = written.isEmpty() ? QStringLiteral("\r\n保存先フォルダ：") +
                                            QDir::toNativeSeparators(dir.absolutePath())
                                      : QStringLiteral("\r\n保存先ファイル：") +
                                            QDir::toNativeSeparators(QFileInfo(written.constFirst()).absoluteFilePath());
    if (written.size() > 1) {
        where += QStringLiteral(" ～ ") + QFileInfo(written.constLast()).fileName() + QStringLiteral("（") +
                 QString::number(written.size()) + QStringLiteral("ファイル）");
    }
    if (masters) {
        say(QStringLiteral("保存が終了しました") + where, QStringLiteral("保存終了"), Icon::Information);
    } else {
        say(QStringLiteral("圧縮保存が終了しました。") + where, QStringLiteral("確認"));
    }
    return RunResult::Done;
}

RunResult File_Joint(const QString &firstPiece, const QString &joinedArchive, PieceNumbering numbering)
{
    // Events run while the files are written; nothing may close or open a project meanwhile.
    const common::RunHold hold;
    const QFileInfo first(firstPiece);
    const QString base = first.fileName().chopped(4);
    const QDir folder = first.absoluteDir();
    // A backup killed while its pieces took their names is finished or undone before any is read;
    // pieces a backup at work is still placing are not read at all.
    if (QString reason; !common::recoverFileSets(folder.absolutePath(), &reason)) {
        common::dialogs().runtimeError(QStringLiteral("File_Joint"), 75, reason);
        return RunResult::Failed;
    }
    if (common::fileSetAtWork(folder.absolutePath())) {
        common::dialogs().runtimeError(
            QStringLiteral("File_Joint"), 75,
            failedOn(folder.absolutePath(), common::fileWriteReason(folder.absolutePath(), EBUSY)));
        return RunResult::Failed;
    }
    common::SaveFile out(joinedArchive);
    const auto writeFailed = [&](int number, const QString &reason) {
        common::dialogs().runtimeError(QStringLiteral("File_Joint"), number, failedOn(joinedArchive, reason));
        return RunResult::Failed;
    };
    if (QString reason; !out.create(&reason)) {
        return writeFailed(75, reason);
    }
    for (int n = 1;; ++n) {
        const QString piece = folder.filePath(base + u'.' + pieceExtension(n, numbering));
        if (!QFileInfo(piece).isFile()) {
            // A gap in the numbers would join into a damaged archive: name the piece to look for.
            if (laterPieceExists(folder, base, n, numbering)) {
                say(piece + QStringLiteral(
                                " が見つかりません。分割ファイルをすべて同じフォルダに置いてください。"),
                    QStringLiteral("確認"), Icon::Critical);
                return RunResult::Failed;
            }
            break;
        }
        QFile in(piece);
        errno = 0;
        if (!in.open(QIODevice::ReadOnly)) {
            common::dialogs().runtimeError(QStringLiteral("File_Joint"), 53,
                                           failedOn(piece, common::fileReadReason(piece, errno)));
            return RunResult::Failed;
        }
        errno = 0;
        const QByteArray data = in.readAll();
        if (data.size() != in.size()) {
            common::dialogs().runtimeError(QStringLiteral("File_Joint"), 57,
                                           failedOn(piece, common::fileReadReason(piece, errno)));
            return RunResult::Failed;
        }
        if (out.write(data) != data.size()) {
            return writeFailed(57, out.reason());
        }
    }
    if (QString reason; !out.commit(&reason)) {
        return writeFailed(57, reason);
    }
    return RunResult::Done;
}

RunResult FDD_Save(const QString &projectFile, const QString &destFolder, const QString &backupName,
                   std::int64_t pieceSize)
{
    // Events run while the files are written; nothing may close or open a project meanwhile.
    const common::RunHold hold;
    WorkFolder work;
    QString error;
    const QString copy = work.filePath(backupName + QStringLiteral(".SD3"));
    if (!work.isValid() || !db::copyDatabase(projectFile, copy, &error) || !keepDate(projectFile, copy)) {
        say(failedOn(projectFile, error.isEmpty() ? QStringLiteral("ファイルを複写できません。") : error),
            QStringLiteral("エラーメッセージ"), Icon::Critical);
        return RunResult::Failed;
    }
    if (LhaCompress(QStringLiteral("a -r"), copy, work.path())) {
        say(QStringLiteral("圧縮処理に異常が発生しました。最初からやり直してください"), QStringLiteral("確認"));
        return RunResult::Failed;
    }
    return File_Copy(lhaCompressTarget(copy, work.path()), destFolder, backupName, pieceSize,
                     PieceNumbering::Project);
}

RunResult restoreProject(const QString &firstPiece, const QString &projectFolder)
{
    // Events run while the files are written; nothing may close or open a project meanwhile.
    const common::RunHold hold;
    WorkFolder work;
    const QString base = QFileInfo(firstPiece).fileName().chopped(4);
    const QString archive = work.filePath(base + QStringLiteral(".lzh"));
    const QString extracted = work.filePath(QStringLiteral("lzh"));
    if (!work.isValid() || File_Joint(firstPiece, archive, PieceNumbering::Project) != RunResult::Done ||
        !QDir().mkpath(extracted)) {
        say(startOver());
        return RunResult::Failed;
    }
    if (LHAMelted(QStringLiteral("e"), archive, CheckDir(extracted))) {
        say(startOver());
        return RunResult::Failed;
    }
    QList<LhaMember> members;
    if (!listLhaArchive(archive, &members)) {
        say(startOver());
        return RunResult::Failed;
    }
    // The project is the member stored under the backup's name; an archive of another name holds
    // it first.
    LhaMember member = members.first();
    for (const LhaMember &m : members) {
        if (m.name == base + QStringLiteral(".SD3")) {
            member = m;
            break;
        }
    }
    const QString &name = member.name;
    const QString source = QDir(extracted).filePath(name);
    const QString target = QDir(projectFolder).filePath(name);
    // Nothing is offered to replace a project unless it opens as a project, with the checks that
    // opening one makes.
    if (!name.toUpper().endsWith(QStringLiteral(".SD3")) || !opensAsProject(source)) {
        say(QStringLiteral("ＱＭＺ/ＳＴデータではありません。"), name, Icon::Critical);
        return RunResult::Failed;
    }
    if (QFileInfo::exists(target)) {
        const QString text = target +
                             QStringLiteral("が既に存在しています。\r      コピー先ファイル  作成日時  ") +
                             stamp(target) + QStringLiteral("\r      コピー元ファイル  作成日時  ") +
                             stamp(member, source) + QStringLiteral("\r 上書きしてもよろしいですか？");
        if (ask(text, {}, Icon::None, Buttons::YesNo, Answer::No) != Answer::Yes) {
            return RunResult::Cancelled;
        }
        if (!(QFileInfo(target).permissions() & QFileDevice::WriteOwner)) {
            say(QStringLiteral("コピー先のファイルは読み取り専用のため上書きできません。"), target, Icon::Critical);
            return RunResult::Failed;
        }
    }
    QString error;
    if (!db::copyDatabase(source, target, &error)) {
        common::dialogs().runtimeError(QStringLiteral("restoreProject"), 75, failedOn(target, error));
        return RunResult::Failed;
    }
    say(QStringLiteral("圧縮ファイル読み込みが終了しました。\r\n読込先ファイル：") +
        QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath()));
    return RunResult::Done;
}

QStringList knownMasterNames()
{
    return {QStringLiteral("鉄骨部材マスター.SD3"), QStringLiteral("鉄骨計算マスター.SD3"),
            QStringLiteral("鉄骨材質マスター.SD3"), QStringLiteral("鉄骨部位マスター.SD3"),
            QStringLiteral("鉄骨塗装マスター.SD3"), QStringLiteral("鉄骨耐火マスター.SD3"),
            QStringLiteral("鉄骨隅肉マスター.SD3"), QStringLiteral("鉄骨メモマスター.SD3"),
            QStringLiteral("鉄骨基本情報.SD3"),     QStringLiteral("鉄骨エラーファイル.SD3"),
            QStringLiteral("鉄骨空ＤＢ.SD3"),       QStringLiteral("鉄骨参照リストマスター.SD3"),
            QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3"),     QStringLiteral("鉄骨用途ﾏｽﾀｰ.SD3")};
}

QStringList offeredMasters()
{
    QStringList offered;
    for (const QString &name : knownMasterNames()) {
        if (QFileInfo(common::mstFile(name)).isFile()) {
            offered.append(name);
        }
    }
    return offered;
}

RunResult backupMasters(const QStringList &names, const QString &destFolder, const QString &archiveName)
{
    // Events run while the files are written; nothing may close or open a project meanwhile.
    const common::RunHold hold;
    WorkFolder work;
    if (!work.isValid()) {
        say(QStringLiteral("ファイルの修復が失敗しました。はじめからやり直してください"));
        return RunResult::Failed;
    }
    const QString archive = work.filePath(archiveName.toUpper() + QStringLiteral(".LZH"));
    QString line = QStringLiteral("a -r \"") + archive + u'"';
    for (const QString &name : names) {
        const QString copy = work.filePath(name);
        if (!db::copyDatabase(common::mstFile(name), copy)) {
            say(QStringLiteral("ファイルの修復が失敗しました。はじめからやり直してください"));
            return RunResult::Failed;
        }
        compact(copy);
        if (!keepDate(common::mstFile(name), copy)) {
            say(QStringLiteral("ファイルの修復が失敗しました。はじめからやり直してください"));
            return RunResult::Failed;
        }
        // Quoted: the folder of the program may hold blanks.
        line += QStringLiteral(" \"") + copy + u'"';
    }
    if ((Unlha(line) & 0xFFFF) != 0) {
        say(QStringLiteral("ファイルの圧縮中にエラーが発生しました。最初からやり直してください"));
        return RunResult::Failed;
    }
    return File_Copy(archive, destFolder, archiveName.toUpper().section(u'.', 0, 0), DiskPieceSize,
                     PieceNumbering::Masters);
}

RunResult restoreMasters(const QString &firstPiece)
{
    // Events run while the files are written; nothing may close or open a project meanwhile.
    const common::RunHold hold;
    WorkFolder work;
    const QString base = QFileInfo(firstPiece).fileName().chopped(4);
    const QString archive = work.filePath(base + QStringLiteral(".lzh"));
    const QString extracted = work.filePath(QStringLiteral("lzh"));
    if (!work.isValid() || File_Joint(firstPiece, archive, PieceNumbering::Masters) != RunResult::Done ||
        !QDir().mkpath(extracted) || LHAMelted(QStringLiteral("e"), archive, CheckDir(extracted))) {
        say(startOver());
        return RunResult::Failed;
    }
    QList<LhaMember> members;
    if (!listLhaArchive(archive, &members)) {
        // Nothing is read in: an archive that cannot be listed must not end in "read in".
        say(startOver());
        return RunResult::Failed;
    }
    // A master from an earlier release lacks what the upgrade of every start adds: it is added
    // here, before the check, as the next start would.
    project::UpgradeMasterFiles(extracted);
    const QStringList known = knownMasterNames();
    // The masters are replaced as one set: a restore killed on the way leaves the earlier masters or
    // the restored ones, which the next start or restore finishes or undoes, never some of each.
    QList<common::FinishedFile> staged;
    // The journals and logs of the masters replaced hold the content being replaced: they go with
    // it, so that they can never be replayed into a restored master.
    QStringList logs;
    auto dropStaged = [&] {
        for (const common::FinishedFile &s : staged) {
            QFile::remove(s.scratch);
        }
    };
    for (const LhaMember &m : members) {
        if (!known.contains(m.name)) {
            say(m.name + QStringLiteral(" はマスターファイルではないため読み込みません。"), QStringLiteral("確認"),
                Icon::Warning);
            continue;
        }
        const QString source = QDir(extracted).filePath(m.name);
        const QString target = common::mstFile(m.name);
        // A file that does not open as that master never replaces it. One that could not be read
        // is not known to be another file: the restore stops, as for any other failed read.
        QString unread;
        if (!opensAsMaster(source, m.name, &unread)) {
            if (!unread.isEmpty()) {
                dropStaged();
                say(unread, {}, Icon::Critical);
                return RunResult::Failed;
            }
            say(m.name + QStringLiteral(" はマスターファイルの形式ではないため読み込みません。"),
                QStringLiteral("確認"), Icon::Warning);
            continue;
        }
        if (QFileInfo::exists(target)) {
            const QString text =
                target + QStringLiteral("が既に存在しています。\r      コピー先ファイル  更新日時  ") +
                stamp(target) + QStringLiteral("\r      コピー元ファイル  更新日時  ") + stamp(m, source) +
                QStringLiteral("\r 上書きしてもよろしいですか？");
            if (ask(text, {}, Icon::None, Buttons::YesNo, Answer::No) != Answer::Yes) {
                continue;
            }
        }
        // Copied as a database, so that what is staged is what was checked, also with a journal
        // or log that came out of the archive beside it.
        const QString scratch = common::scratchPathFor(target);
        QString error;
        if (!db::copyDatabase(source, scratch, &error)) {
            dropStaged();
            common::dialogs().runtimeError(QStringLiteral("restoreMasters"), 75, failedOn(target, error));
            return RunResult::Failed;
        }
        staged.append({scratch, target});
        logs << db::journalPath(target) << db::walPath(target) << db::walIndexPath(target);
    }
    if (QString failed, error; !staged.isEmpty() && !common::replaceFileSet(staged, logs, &failed, &error)) {
        common::dialogs().runtimeError(QStringLiteral("restoreMasters"), 75, failedOn(failed, error));
        return RunResult::Failed;
    }
    say(QStringLiteral("ﾏｽﾀｰﾌｧｲﾙの読込みが終了しました\r\n読込先フォルダ：") +
            QDir::toNativeSeparators(QDir(common::mstDir()).absolutePath()),
        {}, Icon::Information);
    return RunResult::Done;
}

} // namespace qmz3::exchange
