#pragma once

#include "print/PrintSettings.h"

#include <QList>
#include <QString>

#include <array>

namespace qmz3::print {

// The order of combined printing as the print order dialog edits it.
struct PrintOrderRow
{
    ReportCode code;
    QString caption;
};

// The checked reports in the order of individual output (0..10, 24, 11..23).
QList<PrintOrderRow> initialPrintOrder(const std::array<bool, ReportCount> &checked);
// Moves a row one place up (-1) or down (+1); the row it lands on, or the same row when it is
// already first or last.
int movePrintOrderRow(QList<PrintOrderRow> &rows, int row, int direction);
QList<ReportCode> printOrderCodes(const QList<PrintOrderRow> &rows);

// The first page number of the combined document.
constexpr int FirstPageMin = 1;
constexpr int FirstPageMax = 9999;

} // namespace qmz3::print
