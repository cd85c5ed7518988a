#pragma once

#include "shell/ProjectCommands.h"

#include <QString>

namespace qmz3::shell {

// Copy, rename and delete of project files in a DATA folder. Work copies and the recent list are
// left alone.

enum class ManageCommand { Copy, Rename, Delete };

// The file chosen in the command's open dialog: it must exist and lie in a DATA folder. AskAgain
// (after the message) when not.
CommandResult checkChosenProject(const QString &path, ManageCommand command);

// The OK button of the copy/rename dialog. True when the dialog may close (done, or nothing to do
// because the new name is the source itself); false keeps it open after its message.
[[nodiscard]] bool CopyOrRenameProject(const QString &sourcePath, const QString &typedName, bool rename);

// The OK button of the delete dialog: asks for confirmation, then moves the file to the trash or
// deletes it. A failure is reported. True when the file is gone.
[[nodiscard]] bool DeleteProjectFile(const QString &path, bool toTrash);

} // namespace qmz3::shell
