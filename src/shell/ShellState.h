#pragma once


#include "project/ProjectState.h"
#include <QString>

namespace qmz3::shell {

// What the launcher keeps between calls. One object, reset by tests. The open project's files
// are in project::ProjectState, the folder tree in common::Paths.
struct ShellState
{
    // "0" while a project is open (the launcher's unloading must then not end the program).
    QString Main_Unload_F = QStringLiteral("255");
    // The open or creation being handed over made its work copy afresh (nothing of an earlier run
    // is in it), so a project window that cannot take it may delete it.
    bool workCopyMadeByOpen = false;
};

ShellState &shellState();
// Back to a fresh state on the given root (the folder that stands for the program's drive); an
// empty root keeps the current one. Resets the open project's state too.
void resetShellState(const QString &root = {});

// The program's version, shown in the version box and written into バージョン.
constexpr int ProgramMajor = 3;
constexpr int ProgramMinor = 0;
constexpr int ProgramRevision = 9;
// "3.0.0009": major, minor and the revision in four digits.
QString versionText(int major, int minor, int revision);

} // namespace qmz3::shell
