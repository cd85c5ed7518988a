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

// The program's version, shown in the version box and written into バージョン; the build sets it
// (QMZ3_VERSION_* in the root CMakeLists.txt).
constexpr int ProgramMajor = QMZ3_VERSION_MAJOR;
constexpr int ProgramMinor = QMZ3_VERSION_MINOR;
constexpr int ProgramRevision = QMZ3_VERSION_REVISION;
// "3.0.0009": major, minor and the revision in four digits.
QString versionText(int major, int minor, int revision);
// "Ver.3.0": the version as the captions show it.
QString captionVersion();
// "QMZ/ST for Windows Ver.3.0": the title of the main windows and the version box.
QString programTitle();

} // namespace qmz3::shell
