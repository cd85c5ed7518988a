#include "common/Platform.h"

#include "common/ByteText.h"
#include "common/Dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>

namespace qmz3::common {

QString StripNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? QString() : text.left(nul);
}

bool japaneseFileNamesWork(const QString &folder)
{
    const QString name = QStringLiteral("鉄骨地域確認ｱｲｳ.tmp");
    const QDir dir(folder);
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        // Left over from a run that died here: try the file that is there.
        if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::WriteOnly)) {
            return false;
        }
    }
    const bool written = file.write("ok") == 2;
    file.close();
    const bool listed = dir.entryList({QStringLiteral("*.tmp")}, QDir::Files).contains(name);
    QFile reader(dir.filePath(name));
    const bool readBack = reader.open(QIODevice::ReadOnly) && reader.readAll() == "ok";
    reader.close();
    const bool removed = QFile::remove(dir.filePath(name));
    return written && listed && readBack && removed;
}

void CheckLocale(const QString &folder, const FileNameProbe &probe)
{
    if (!QFileInfo(folder).isDir()) {
        return;
    }
    const bool works = probe ? probe(folder) : japaneseFileNamesWork(folder);
    if (!works) {
        dialogs().message(
            QStringLiteral("地域のプロパティが［日本語］以外の場合、ファイルを開くことはできません。"), {},
            Dialogs::Icon::Critical, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
    }
}

QString fileWriteReason(const QString &folder, int errnum)
{
    const QFileInfo info(folder);
    if (!info.isDir()) {
        return QStringLiteral("保存先のフォルダがありません。");
    }
    if (!info.isWritable()) {
        return QStringLiteral("保存先のフォルダに書き込む権限がありません。");
    }
    switch (errnum) {
    case EACCES:
    case EPERM:
        return QStringLiteral("ファイルに書き込む権限がありません。");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case EROFS:
        return QStringLiteral("書き込みのできない場所です。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルが使用中です。");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダがあります。");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    default:
        break;
    }
    return QStringLiteral("ファイルを書き込めません。（エラー番号 ") + QString::number(errnum) +
           QStringLiteral("）");
}

QString fileReadReason(const QString &file, int errnum)
{
    const QFileInfo info(file);
    if (!info.exists()) {
        return QStringLiteral("ファイルが見つかりません。");
    }
    if (info.isDir()) {
        return QStringLiteral("ファイルではなくフォルダです。");
    }
    if (!info.isReadable()) {
        return QStringLiteral("ファイルを読む権限がありません。");
    }
    switch (errnum) {
    case ENOENT:
        return QStringLiteral("ファイルが見つかりません。");
    case EACCES:
    case EPERM:
        return QStringLiteral("ファイルを読む権限がありません。");
    case EISDIR:
        return QStringLiteral("ファイルではなくフォルダです。");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルが使用中です。");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名が長すぎます。");
    case EIO:
        return QStringLiteral("ディスクの読み書きに失敗しました。");
    default:
        break;
    }
    return QStringLiteral("ファイルを読めません。（エラー番号 ") + QString::number(errnum) + QStringLiteral("）");
}

std::optional<std::int64_t> freeBytesOf(const QString &folder)
{
    const QStorageInfo info(folder);
    if (!info.isValid() || !info.isReady() || info.bytesAvailable() < 0) {
        return std::nullopt;
    }
    return info.bytesAvailable();
}

Currency freeMegabytes(std::int64_t bytes)
{
    // bytes / 1,024,000 in ten-thousandths is bytes * 10,000 / 1,024,000 = bytes * 5 / 512.
    return Currency::fromRaw(static_cast<std::int64_t>(__int128(bytes) * 5 / 512));
}

bool CheckDiskSpace(const QString &folder, std::int64_t requiredMegabytes, const FreeBytesProbe &probe)
{
    const std::optional<std::int64_t> bytes = probe ? probe(folder) : freeBytesOf(folder);
    if (!bytes) {
        dialogs().message(QStringLiteral("ﾃﾞｨｽｸ領域ﾁｪｯｸｴﾗｰ"), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok,
                          Dialogs::Answer::Ok);
        return false;
    }
    if (Currency::fromInt(requiredMegabytes) > freeMegabytes(*bytes)) {
        dialogs().message(AddBackslash(folder) + QStringLiteral("ﾄﾞﾗｲﾌﾞに") +
                              QString::number(requiredMegabytes) +
                              QStringLiteral("MB以上のﾃﾞｨｽｸ空領域が必要です"),
                          {}, Dialogs::Icon::Critical, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
        return false;
    }
    return true;
}

} // namespace qmz3::common
