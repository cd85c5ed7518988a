#include "common/Platform.h"

#include "common/ByteText.h"
#include "common/Dialogs.h"

#include <QStorageInfo>

namespace qmz3::common {

QString StripNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? QString() : text.left(nul);
}

QString localeCountryCode(const QLocale &locale)
{
    if (locale.territory() == QLocale::Japan) {
        return QStringLiteral("81");
    }
    return QLocale::territoryToCode(locale.territory());
}

void CheckLocale(const QLocale &locale)
{
    if (localeCountryCode(locale).trimmed() != QStringLiteral("81")) {
        dialogs().message(
            QStringLiteral("地域のプロパティが［日本語］以外の場合、ファイルを開くことはできません。"), {},
            Dialogs::Icon::Critical, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
    }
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
