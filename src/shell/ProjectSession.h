#pragma once

#include "shell/ProjectCommands.h"

#include <QString>

namespace qmz3::shell {

// Saving and closing the open project (BukkenFile with its work copy WorkFile). The project
// connection is closed around every copy and opened again afterwards. A copy over the DATA file is
// atomic; when it fails the project stays open on its work copy and the user is told.

// Asked before a save goes over a DATA file that somebody else has written since the project was
// opened (or last saved), for example another installation sharing the DATA folder.
QString changedElsewhereQuestion(const QString &bukkenFile);

// 上書き保存: true when the DATA file now holds the work copy.
[[nodiscard]] bool SaveProject();
// 名前を付けて保存 with the path chosen in the save dialog. AskAgain: the dialog is to be shown
// again (folder rule, the same name, an existing file not to be replaced or read-only).
CommandResult SaveProjectAs(const QString &chosen);
// The close question of the project window. otherWindowsOpen: editing windows are still open,
// which refuses the close. True when the project is closed (saved or not), false when it stays
// open.
[[nodiscard]] bool QueryCloseProject(bool otherWindowsOpen);

} // namespace qmz3::shell
