#pragma once

#include "db/Lookup.h"

#include <QString>

namespace qmz3::shell {

// What a launcher command on a project file came to. AskAgain: the command said why and wants its
// file dialog shown again.
enum class CommandResult { Done, Cancelled, Failed, AskAgain };

// A project file is recognised by its table バージョン; a file that is no database at all has none.
// A file that could not be opened or read, a damaged one among them, is a failed look-up (why,
// when given, says why).
db::Lookup<bool> hasVersionTable(const QString &file, QString *why = nullptr);

// Opening a project chosen in the open dialog: the DATA-folder rule, the recent list, the work
// copy in TEMP (a leftover work copy of this very project is offered back) and the バージョン
// check. Done leaves BukkenFile, WorkFile and NewFileFlag 0 set for the hand-over.
CommandResult OpenProjectFromDialog(const QString &path);
// Opening a recent-list entry: as above, and a DATA file that is gone may be brought back from its
// leftover work copy.
CommandResult OpenProjectFromRecent(const QString &path);
// Creating a project under the path chosen in the save dialog (".SD3" is added when the name has
// none). Done leaves the new work copy in WorkFile and NewFileFlag 1; the DATA file is first
// written by the first save.
CommandResult CreateProject(const QString &path);

// Ends a successful open or creation: the launcher's unloading must not end the program now.
void handOver(int newFileFlag);
// The project window could not take the project handed over: a work copy that the open or
// creation made afresh goes again with its owner record, so that the next open does not take it
// for the work of an earlier run; a leftover taken back stays. The launcher stays.
void dropFailedOpen();

// The leftover question, shared by opening and creating.
QString leftoverQuestion();

} // namespace qmz3::shell
