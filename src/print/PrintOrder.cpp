#include "print/PrintOrder.h"

namespace qmz3::print {

QList<PrintOrderRow> initialPrintOrder(const std::array<bool, ReportCount> &checked)
{
    QList<PrintOrderRow> rows;
    for (ReportCode code : individualOrder()) {
        if (checked[codeIndex(code)]) {
            rows.append({code, reportInfo(code).caption.toString()});
        }
    }
    return rows;
}

int movePrintOrderRow(QList<PrintOrderRow> &rows, int row, int direction)
{
    const int target = row + (direction < 0 ? -1 : 1);
    if (row < 0 || row >= rows.size() || target < 0 || target >= rows.size()) {
        return row;
    }
    rows.move(row, target);
    return target;
}

QList<ReportCode> printOrderCodes(const QList<PrintOrderRow> &rows)
{
    QList<ReportCode> codes;
    for (const PrintOrderRow &r : rows) {
        codes.append(r.code);
    }
    return codes;
}

} // namespace qmz3::print
