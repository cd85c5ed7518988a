#pragma once

#include <QString>

#include <cstdint>

namespace qmz3::project {

// The open project as every subsystem sees it: which file is open, the work copy that all editing
// uses and whether its creation is still under way. One object, reset by tests.
struct ProjectState
{
    // The project folder whose path ends with QMZ3/ST/DATA; where the file dialogs start.
    QString BukkenDir;
    // The open project's file in its DATA folder, and the work copy in TEMP that all editing uses.
    QString BukkenFile;
    QString WorkFile;
    // 1 from the creation of a project until its guided overview entry is done.
    std::uint8_t NewFileFlag = 0;
    // The file was written by a later release of the program: it is open read-only, never saved.
    bool fromLaterRelease = false;
};

ProjectState &projectState();
// No project open; the dialogs start in the DATA folder of the current root.
void resetProjectState();

} // namespace qmz3::project
