#pragma once

#include "print/PrintChecks.h"
#include "print/PrintMainOutput.h"
#include "print/PrintService.h"
#include "print/PrintSettings.h"

#include <QString>

namespace qmz3::print {

// Whether a selected report runs, as its gate in the print run decides.
enum class Gate {
    Run,
    NoData,      // its source has no rows: skipped silently
    Mismatch,    // the summary no longer matches the overview: refused with a message
    NotInUse,    // nothing of its kind is in use: skipped silently
    CheckFailed, // its data could not be checked: reported and skipped
};

enum class MismatchKind { None, Bui, Kakou, Setsu };

// The gate of a report (besides its flag and the run not being cancelled). Combined printing runs
// 大集計表 without its data test. The workbook run passes mismatches as plain conditions: it has
// shown their messages before it starts.
Gate reportGate(ReportCode code, const PrintDataFlags &flags, bool combined);
MismatchKind mismatchKind(ReportCode code);
QString mismatchMessage(MismatchKind kind);
QString mismatchTitle(ReportCode code);
// The report of a data check that could not be made.
QString checkFailedMessage(ReportCode code, const PrintDataFlags &flags);
QString checkFailedTitle(ReportCode code);
// A selected report whose kind the program does not have yet.
QString notAvailableMessage(ReportCode code);

// The print run of the print settings dialog: outDev 0 screen preview, 1 printer, anything else
// the workbook. Reads 印刷情報, checks the data, and outputs every selected report that passes its
// gate, one by one in the fixed order or (IsshikiFlg) into one document in the order of
// PrintOrder. -1 when the run went through; 0 when the settings could not be read (the user is
// told) or a step failed. A report that cannot be completed ends the run with its name and the
// cause, and nothing of it (nor, in a combined document, PDF file or workbook, of the others) is
// output.
// The settings window's choices come with the run: combined printing with its order and first
// page, and the PDF file. The reports are the service's; pages go to its presenter, or with
// choices.printToFile to a PDF file the user names; workbooks are written where the user chooses.
// The run has its own state (PrintMainState), handed to the reports in their context.
int PrintMain(int outDev, db::Connection &project, const PrintService &service,
              const PrintChoices &choices = {});

} // namespace qmz3::print
