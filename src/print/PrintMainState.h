#pragma once

#include "print/PrintSettings.h"
#include "print/PrintText.h"
#include "print/ReportState.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace qmz3::print {

// What a print run (or a master list run) keeps besides the state it shares with the report drivers
// (ReportState.h): the settings row of the run, and the choices the run makes for the list layouts
// that serve two reports. Each run has its own; the reports reach it through their context.
struct PrintMainState
{
    PrintSettings settings;     // the 印刷情報 row, read at the start of a run
    bool settingsOpen = false;  // settings holds the row of a print run
    std::uint8_t ProofKbn = 0;  // 1 proof list, 2 reference list
    std::uint8_t ZairyoKbn = 0; // 1 steel list, 2 bolt list
    int ProofProjectFlg = 0;    // -1: the proof and reference lists print the project's sheets
    // The printer output goes to a PDF file that the run asks for (a desktop without a printer).
    bool printToFile = false;
    // The date of a master list print dialog, while the run prints a master list.
    PrintDateParts masterDate;

    // The state the run shares with its report drivers and the preview tools: the run's own.
    PrintState &print() { return m_print; }
    const PrintState &print() const { return m_print; }

private:
    PrintState m_print;
};

// What the print settings window chose for a run besides the settings row it stored.
struct PrintChoices
{
    bool printToFile = false;         // printer output goes to a PDF file that the run asks for
    bool combined = false;            // 一式印刷: every report into one document
    std::vector<std::uint8_t> order;  // combined: the report codes in the order chosen
    std::int32_t firstPage = 1;       // combined: the number of the document's first page
};

// The print settings of a report: those of the open print run, else the project's 印刷情報. False
// when the row cannot be read or is missing (error says why): a report does not print with
// settings the user did not choose.
[[nodiscard]] bool runPrintSettings(const PrintMainState &run, db::Connection &project,
                                    PrintSettings &settings, QString &error);

// The date of the page headers: from a master list print dialog while one prints, else from the
// run's settings row.
QString GetPrintDate(const PrintMainState &run);
QString GetPrintDate(const PrintSettings &settings);

} // namespace qmz3::print
