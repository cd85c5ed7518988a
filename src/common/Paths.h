#pragma once

#include <QString>

namespace qmz3::common {

// The program's fixed folder tree. A root directory stands for the drive the previous version ran
// from: the directory holding the QMZ3 folder in which the program lies (program at <root>/QMZ3/ST/).
// Directories are returned without a trailing "/".
class Paths
{
public:
    // The root, derived from the program's own folder until set explicitly.
    QString root() const;
    void setRoot(const QString &root);
    // Root of a program that lies in programDir (<root>/QMZ3/ST).
    static QString rootOfProgram(const QString &programDir);
    // Back to the root derived from the running program.
    void reset();

    QString mstDir() const;    // <root>/QMZ3/MST
    QString dataDir() const;   // <root>/QMZ3/ST/DATA, the default project folder
    QString tempDir() const;   // <root>/QMZ3/ST/TEMP
    QString systemDir() const; // <root>/QMZ3/ST/SYSTEM

    // An old-style path written without drive ("\QMZ3\MST\x.SD3", optionally "D:\QMZ3\...") as a
    // path below the root; "/" separators are accepted too. A path that is already below the root
    // comes back unchanged.
    QString resolve(const QString &oldStylePath) const;

private:
    QString m_root;
};

// The one instance the program uses; tests set its root and reset it.
Paths &paths();

// Shorthands on paths().
QString mstDir();
QString dataDir();
QString tempDir();
QString systemDir();
// A file directly in MST or TEMP.
QString mstFile(const QString &name);
QString tempFile(const QString &name);
// The work copy of a company master that its editor works on: in a folder of TEMP ("MST"), where
// no project's work copy can lie (those are files directly in TEMP, and a project named like the
// folder takes another work-copy name), so a project named like a master never meets it.
QString masterWorkFile(const QString &name);
QString resolvePath(const QString &oldStylePath);

// The folder a file dialog was last left in, stored per dialog (key) in the program's user
// settings; fallback when none is stored or the folder is gone.
QString lastFolder(const QString &key, const QString &fallback);
void rememberFolder(const QString &key, const QString &folder);
// The user's documents folder (the home folder when there is none): where files the program writes
// for the user go before a folder has been chosen, never inside the program's own tree.
QString documentsFolder();
// lastFolder(key, documentsFolder()): the start folder of a dialog for the user's own output files.
QString outputFolder(const QString &key);

// The DATA-folder rule: a project file must lie directly in a folder whose path, upper-cased,
// ends with "/QMZ3/ST/DATA". Paths use "/" separators.
[[nodiscard]] bool isDataFolder(const QString &folder);
[[nodiscard]] bool liesInDataFolder(const QString &filePath);

} // namespace qmz3::common
