#pragma once

#include <QString>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

// The save dialogs' remembered folders of the print outputs.
QString pdfFolderKey();
QString workbookFolderKey();

// The name (without its suffix) proposed for a file the project's pages or workbook go to: its
// 工事名称, or when that is blank the name of the project's file (the work copy the program opens
// carries it), so the dialog never proposes a bare suffix, a hidden name here.
QString proposedOutputName(const QString &projectName, const db::Connection &project);

// Asks for an output file until one is chosen that does not exist or may be overwritten; empty
// when the user cancels. A name typed without a suffix gets suffix. The dialog opens where the last
// file of its kind (folderKey) went, and the chosen folder is remembered for the next one.
QString chooseOutputFile(const QString &title, const QString &proposedName, const QString &filter,
                         const QString &suffix, const QString &folderKey);
// chooseOutputFile for a PDF file named after proposedName.
QString choosePdfFile(const QString &title, const QString &proposedName);

// The end message of a written file, named with its folder: the dialog may have opened anywhere,
// and the estimator has to find the file again.
void outputWrittenMessage(const QString &path);
// A PDF file that could not be written, with the reason.
void pdfNotWrittenMessage(const QString &path, const QString &error);

} // namespace qmz3::print
