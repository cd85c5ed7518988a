#pragma once

#include "shell/ProjectCommands.h"

#include <QString>

#include <functional>
#include <memory>

namespace qmz3::exchange {
class BtrieveFile;
}

namespace qmz3::shell {

// The two start procedures of the card import, which no menu command calls: the data file, the
// new project's name (Frm_OCR), the new project's work copy, then the import. Done leaves the new
// project ready to open as a newly created one (NewFileFlag 1); a failed or cancelled import
// leaves no work copy behind and, when it failed, has said what failed.
struct CardImportSteps
{
    // Frm_OCR: (mode 0 OCR / 1 QMZPC, proposed name, project folder) -> the file name with
    // ".SD3", empty when cancelled. The launcher passes its window.
    std::function<QString(int ocrMode, const QString &proposal, const QString &bukkenDir)> Frm_OCR;
    // The access to a Ver.2.0 data file; empty: the program's own reader of the record manager's
    // files (tests pass a stand-in).
    std::function<std::unique_ptr<exchange::BtrieveFile>()> openBtrieve;
};

CommandResult OcrImportStart(const CardImportSteps &steps);
CommandResult BtrImportStart(const CardImportSteps &steps);

} // namespace qmz3::shell
