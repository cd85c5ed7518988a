#pragma once

#include "shell/ProjectCommands.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace qmz3::shell {

// Repair and compaction of a project file or a master: the file is copied into TEMP, compacted
// into a second scratch file, checked, and copied back atomically; the chosen file changes only
// in that last step. The scratch files carry names of their own, so a leftover work copy of the
// same project in TEMP is never touched.

// What the launcher shows while a repair runs (the small "修復･最適化 実行中" window).
struct RepairView
{
    std::function<void(const QString &fileName)> started;
    std::function<void()> finished;
};

// The files the master repair accepts.
QStringList repairableMasters();

// The project command after its dialog. AskAgain: show the dialog again (also after a failed
// repair, as the user is told to start over).
CommandResult RepairProject(const QString &chosen, const RepairView &view = {});
// The master command after its dialog; a failed repair ends the command.
CommandResult RepairMaster(const QString &chosen, const RepairView &view = {});

// A scratch file of repairFile (or its journal), left in TEMP when the program ended during a repair.
[[nodiscard]] bool isRepairScratchName(const QString &fileName);

// The compaction itself; false (with the reason) leaves the file as it was.
[[nodiscard]] bool repairFile(const QString &path, const QString &tempDir, QString *error = nullptr);

} // namespace qmz3::shell
