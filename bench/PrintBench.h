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
};

// Formats the reports of a calculated project and writes their pages to a PDF file, printing pages,
// seconds, pages per second and peak memory. Until the real reports exist the bench knows one: a
// listing of the calculated rows laid out as the calculation sheet is (code 16).
int runPrintBench(const PrintBenchOptions &options);

} // namespace qmz3::bench
