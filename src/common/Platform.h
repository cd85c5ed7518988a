#pragma once

#include "common/Currency.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace qmz3::common {

// The text before the first NUL character; "" when the text holds none (a buffer the platform did
// not fill).
QString StripNull(const QString &text);

// The country code of a locale as the old platform reported it: "81" for Japan. Only Japan's code
// matters to the program; other territories give their ISO 3166 code.
QString localeCountryCode(const QLocale &locale);

// Warns (critical icon) when the locale is not Japanese: files must not be opened then.
void CheckLocale(const QLocale &locale = QLocale::system());

// Free bytes available to the user on the file system holding a folder; nothing when it cannot be
// told. Tests replace it.
using FreeBytesProbe = std::function<std::optional<std::int64_t>(const QString &folder)>;
std::optional<std::int64_t> freeBytesOf(const QString &folder);

// Free bytes in the program's megabytes of 1,024,000 bytes, cut (not rounded) to four decimals, so
// 102,399,999 bytes are 99.9999 and fall short of 100.
Currency freeMegabytes(std::int64_t bytes);

// Warns when the file system holding folder has fewer free megabytes than required. The folder
// stands for the old program's drive: it is shown, with a trailing "/", where the drive ("D:\")
// stood, e.g. "/srv/qmz/ﾄﾞﾗｲﾌﾞに100MB以上のﾃﾞｨｽｸ空領域が必要です". When the free space cannot be
// told it shows "ﾃﾞｨｽｸ領域ﾁｪｯｸｴﾗｰ". Returns false when a warning was shown.
// Ignoring the result is right: the warning has been shown here, and the caller goes on.
bool CheckDiskSpace(const QString &folder, std::int64_t requiredMegabytes, const FreeBytesProbe &probe = {});

} // namespace qmz3::common
