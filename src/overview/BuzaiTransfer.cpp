#include "overview/BuzaiTransfer.h"

#include "common/ByteText.h"
#include "common/NumericText.h"
#include "sheets/SheetCalculators.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"

#include <cmath>

namespace qmz3::overview {

void buzaiSplitSize(const QString &cell, int width, QString &integerPart, QString &tenth)
{
    const QString t = cell.trimmed();
    if (t.isEmpty() || !common::isNumericText(t)) {
        integerPart = QString(width, u' ');
        tenth = QStringLiteral(" ");
        return;
    }
    const double value = common::numberOrZero(t);
    const qint64 whole = qint64(std::floor(value));
    integerPart = whole == 0 ? QString(width, u' ') : QString::number(whole).rightJustified(width, u' ');
    const qint64 tenths = std::llround(value * 10);
    const int digit = int(std::abs(tenths) % 10);
    tenth = digit == 0 ? QStringLiteral(" ") : QString::number(digit);
}

std::optional<BuzaiPick> Buzai_Transfer(int listNo, const QStringList &row, int jointOption)
{
    bool hasData = false;
    for (const QString &c : row) {
        hasData = hasData || !c.trimmed().isEmpty();
    }
    if (!hasData || listNo < 1 || listNo > 3) {
        return std::nullopt;
    }
    BuzaiPick pick;
    pick.page = listNo - 1;
    if (listNo == 3 && jointOption >= 1 && jointOption <= 3) {
        pick.joint = QString::number(jointOption);
    }
    pick.kind = row.value(0).trimmed().leftJustified(2, u' ');
    const int widths[4] = {4, 4, 3, 3};
    for (int i = 0; i < 4; ++i) {
        const QString cell = listNo == 3 && i > 0 ? QString() : row.value(1 + i);
        buzaiSplitSize(cell, widths[i], pick.ints[i], pick.tenths[i]);
    }
    return pick;
}

bool buzaiTargetAccepts(bool masterVariant, sheets::ActiveGrid activeGrid)
{
    if (masterVariant) {
        return activeGrid == sheets::ActiveGrid::ReferenceListMaster;
    }
    return activeGrid == sheets::ActiveGrid::TakeOff || activeGrid == sheets::ActiveGrid::ReferenceList;
}

bool buzaiWritePick(sheets::SheetDocument &doc, const sheets::SheetLists &lists, int activeRow,
                    int activeColumn, const BuzaiPick &pick)
{
    if (doc.rowCount() < activeRow) {
        return false;
    }
    QString code = pick.joint;
    return sheets::Buzai_SetRow(doc, lists, activeRow, activeColumn, code, pick.kind,
                                {pick.ints.begin(), pick.ints.end()},
                                {pick.tenths.begin(), pick.tenths.end()}, pick.page);
}

} // namespace qmz3::overview
