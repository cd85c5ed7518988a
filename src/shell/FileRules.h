#pragma once

#include <QString>

namespace qmz3::shell {

// The one message of every command that meets a project file outside a DATA folder.
QString dataFolderMessage();

// A project file must lie directly in a folder whose path, upper-cased, ends with /QMZ3/ST/DATA.
// The path is taken without surrounding blanks; its file-name part is whatever follows the last
// separator.
[[nodiscard]] bool IsInDataFolder(const QString &path);
// The same rule on a folder path (the project-folder setting).
[[nodiscard]] bool IsDataFolder(const QString &folder);

// The folder part of a path: everything before its last separator.
QString folderOf(const QString &path);
// The file-name part: everything after the last separator.
QString fileNameOf(const QString &path);

// A file the program may not write: it exists and has no write permission (the stand-in of the
// read-only attribute values 1, 3, 33 and 35).
[[nodiscard]] bool isReadOnlyFile(const QString &path);
// Gives the file write permission; false when that failed.
[[nodiscard]] bool clearReadOnly(const QString &path);

// A project file name leaves room for the names the program derives from it: the scratch files of
// a save, the work copy's owner record, the copies and scratch files of a repair, each with its
// journal. The file system allows 255 bytes for a name.
[[nodiscard]] bool nameFitsDerivedFiles(const QString &fileName);
// Told when a new name (copy, rename, new project, save as) is refused for its length.
QString nameTooLongMessage();

// The characters the new-name box of copy and rename discards as they are typed.
[[nodiscard]] bool isRefusedNameChar(QChar c);

// The checks of a new name typed (or pasted) for copy and rename, in the order they are made.
enum class NewNameCheck {
    Ok,
    Blank,        // "新ﾌｧｲﾙ名を入力して下さい。"
    Same,         // "元ﾌｧｲﾙ名と新ﾌｧｲﾙ名が同じです。"
    BadExtension, // "拡張子を<.SD3>にしてください"
    BadName,      // a separator, "..", a hidden name or another refused character
    TooLong,      // nameTooLongMessage()
};
struct NewName
{
    NewNameCheck check = NewNameCheck::Ok;
    QString path; // the new file's full path when check is Ok
};
// folder: the source's folder; sourceStem: the source's name without ".SD3"; typed: the box.
NewName checkNewName(const QString &folder, const QString &sourceStem, const QString &typed);
QString newNameMessage(NewNameCheck check);

} // namespace qmz3::shell
