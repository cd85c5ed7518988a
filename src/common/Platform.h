#pragma once

#include "common/Currency.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace qmz3::common {

// The text before the first NUL character; "" when the text holds none (a buffer the platform did
// not fill).
QString StripNull(const QString &text);

// What the regional setting decides for the program on this platform: whether files with Japanese
// names (every master, most projects) can be made and found again. The texts inside the files are
// Shift-JIS whatever the locale, so a locale of another country is fine as long as names work.
// True when a file named in Japanese can be written in folder and is listed back under its name.
bool japaneseFileNamesWork(const QString &folder);
using FileNameProbe = std::function<bool(const QString &folder)>;

// Warns (critical icon) when Japanese file names do not work in folder: files could not be opened
// then. A folder that is not there is left to the checks of the folder tree.
void CheckLocale(const QString &folder, const FileNameProbe &probe = {});

// Why a file could not be written into folder, in the user's words: the folder is missing or
// refuses new files, else the system's error number (errno) told in Japanese. The system's own
// texts are English and say nothing to an estimator.
QString fileWriteReason(const QString &folder, int errnum);

// Why a file could not be read, in the same words: it is missing, a folder, or refuses reading,
// else the error number told in Japanese.
QString fileReadReason(const QString &file, int errnum);

// Free bytes available to the user on the file system holding a folder; nothing when it cannot be
// told. Tests replace it.
using FreeBytesProbe = std::function<std::optional<std::int64_t>(const QString &folder)>;
std::optional<std::int64_t> freeBytesOf(const QString &folder);

// Free bytes in the program's megabytes of 1,024,000 bytes, cut (not rounded) to four decimals, so
// 102,399,999 bytes are 99.9999 and fall short of 100.
Currency freeMegabytes(std::int64_t bytes);

// Warns when the file system holding folder has fewer free megabytes than required. The folder
// stands for the previous version's drive: it is shown, with a trailing "/", where the drive
// ("D:\") stood, e.g. "/srv/qmz/ﾄﾞﾗｲﾌﾞに100MB以上のﾃﾞｨｽｸ空領域が必要です". When the free space cannot be
// told it shows "ﾃﾞｨｽｸ領域ﾁｪｯｸｴﾗｰ". Returns false when a warning was shown.
// Ignoring the result is right: the warning has been shown here, and the caller goes on.
bool CheckDiskSpace(const QString &folder, std::int64_t requiredMegabytes, const FreeBytesProbe &probe = {});

} // namespace qmz3::common
