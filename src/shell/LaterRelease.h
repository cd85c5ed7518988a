#pragma once

#include <QString>

#include <optional>

namespace qmz3::shell {

// A project file written by a later release of the program: its バージョン row names a later
// version than this one, or a sheet table has a column this release does not know (compared with
// the template 鉄骨空ＤＢ.SD3). Saving it would drop what the later release stored, so it opens
// read-only. None when its バージョン rows, its sheet columns or the template could not be read; why,
// when given, then says which and why.
[[nodiscard]] std::optional<bool> isFromLaterRelease(const QString &projectFile, QString *why = nullptr);

// Told when such a file is opened, and when a save of it is refused.
QString laterReleaseMessage();
QString laterReleaseSaveMessage();

} // namespace qmz3::shell
