#pragma once

#include "print/PrintChecks.h"
#include "print/PrintSettings.h"
#include "print/PrintText.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace qmz3::print {

// The state the print run shares with the print dialogs and every report while the program runs.
// The run resets what it owns at its start (PrtCancelFlg, OutputKbn, XlDataFlg in a workbook run);
// the rest keeps what its last writer left.
struct PrintRunState
{
    std::uint8_t OutputKbn = 0;   // 0 screen preview, 1 printer, 2 workbook
    std::uint8_t IsshikiFlg = 0;  // 1 combined printing (一式印刷)
    int PrtCancelFlg = 0;         // -1 once the run is cancelled: every later report is skipped
    std::int32_t PageNo = 1;      // combined printing: number of the next page of the document
    QList<ReportCode> PrintOrder; // combined printing: the reports in the order chosen
    std::int32_t IsshikiPageCnt = 0;
    std::int32_t PageMax = 0;   // last page the page-range dialog offers
    int PageSelectFlg = 0;      // -1 once a report formatted a page header
    std::uint8_t ProofKbn = 0;  // 1 proof list, 2 reference list
    std::uint8_t ZairyoKbn = 0; // 1 steel list, 2 bolt list
    int XlDataFlg = 0;          // -1 once a report of a workbook run found rows
    int MstPrintFlg = 0;        // -1 while the member-master list prints from its own dialog
    int SanshouPrintFlg = 0;    // -1 while the reference-list master prints from its own dialog
    int ProofProjectFlg = 0;    // -1: the proof and reference lists print the project's sheets

    // The settings row and what the data checks found, read at the start of a run (PrintRs(0)).
    PrintSettings settings;
    bool settingsOpen = false;
    PrintDataFlags flags;
    // The date of a master list print dialog, while MstPrintFlg or SanshouPrintFlg is set.
    PrintDateParts masterDate;
};

PrintRunState &printRun();
// Back to the state of a program that has just started (tests).
void resetPrintRun();

// The date of the page headers: from a master list print dialog while one prints, else from the
// settings row.
QString GetPrintDate();
QString GetPrintDate(const PrintSettings &settings);

} // namespace qmz3::print
