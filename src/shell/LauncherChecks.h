#pragma once

#include "common/Platform.h"

#include <QString>
#include <QStringList>

namespace qmz3::shell {

// The masters the launcher prepares at every load, in the order it checks them.
QStringList launcherMasters();
// The files reported once more after the splash, in that order.
QStringList startupMasters();

// Every load of the launcher: fresh flags, masters made writable (missing ones reported), master
// schemas upgraded, the project folder read. Nothing here stops the program.
void LauncherLoad();
// After the splash: missing files once more, then the free-space and regional-setting warnings
// (the latter tried in TEMP, where the program writes its work files).
void AfterSplashChecks(const common::FreeBytesProbe &probe = {}, const common::FileNameProbe &names = {});

// The project folder stored in 鉄骨基本情報.SD3 (table 物件, field 物件場所), trimmed; a blank or
// missing value stands for the default, the DATA folder of the program's own tree. A value that
// cannot be read gives the default and the reason in error (when given).
QString ReadBukkenDir(QString *error = nullptr);
// The folder setting's 閉じる: the folder must exist and end in QMZ3/ST/DATA. Stores it as typed
// (the program's own DATA folder as the default, a blank) and makes it BukkenDir; false (after the
// message) when refused or not stored.
[[nodiscard]] bool StoreBukkenDir(const QString &typed);

} // namespace qmz3::shell
