#pragma once

#include <QString>

#include <cstdint>

namespace qmz3::shell {

// What the launcher and the project commands keep between calls. One object, reset by tests.
struct ShellState
{
    // The folder that stands for the program's drive: it holds QMZ3/MST, QMZ3/ST/DATA,
    // QMZ3/ST/TEMP and QMZ3/ST/SYSTEM.
    QString DriveLetter;
    // The project folder whose path ends with QMZ3/ST/DATA; where the launcher's dialogs start.
    QString BukkenDir;
    // The open project's file in its DATA folder, and the work copy in TEMP that all editing uses.
    QString BukkenFile;
    QString WorkFile;
    // 1 from the creation of a project until its guided overview entry is done.
    std::uint8_t NewFileFlag = 0;
    // "0" while a project is open (the launcher's unloading must then not end the program).
    QString Main_Unload_F = QStringLiteral("255");

    QString mstFile(const QString &name) const;
    QString tempFile(const QString &name) const;
    QString mstDir() const;
    QString tempDir() const;
    QString systemDir() const;
    QString defaultDataDir() const;
};

ShellState &shellState();
// Back to a fresh state on the given root.
void resetShellState(const QString &root = {});

// The root for a program lying at <root>/QMZ3/ST/<program>.
QString rootFromProgramFolder(const QString &programFolder);

// The program's version, shown in the version box and written into バージョン.
constexpr int ProgramMajor = 3;
constexpr int ProgramMinor = 0;
constexpr int ProgramRevision = 9;
// "3.0.0009": major, minor and the revision in four digits.
QString versionText(int major, int minor, int revision);

} // namespace qmz3::shell
