#pragma once

#include <QString>
#include <QStringList>

namespace qmz3::bench {

struct PrintBenchOptions
{
    QString file;
    QStringList reports; // report codes; empty: every report the bench knows
    bool combined = false;
    QString pdf;
    QString xlsx; // the workbook run instead of pages
};

// Formats the reports of a calculated project and writes their pages to a PDF file (or, with xlsx,
// their worksheets to a workbook), printing pages, seconds, pages per second and peak memory. The
// reports registered with the print run are used by their codes; until the calculation sheet is
// one of them the bench stands in for it (code 16) with a listing of the calculated rows laid out
// as the calculation sheet is. Exit code 0 when every report printed, 2 when one failed (its
// cause is printed), 3 when one had nothing to print (no file is written for it).
int runPrintBench(const PrintBenchOptions &options);

} // namespace qmz3::bench
