#pragma once

#include "common/Currency.h"

#include <QString>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

struct BuzaiSumResult
{
    bool ok = true; // false: a table could not be read or written (nothing of the bill is kept)
    QString error;
    int lines = 0;
};

// The material bill 部材別集計, from the summary tables just built: steel and bolts (codes 1, 2),
// welding (3), ultrasonic testing (4), painting (5) and fire-proofing (6), numbered 1, 2, 3 ... in
// that order. Runs under the progress window without 中止, the gauge at 20, 40, 60, 80 and 100
// after the five steps. The table is expected empty.
BuzaiSumResult BuzaiSumMain(db::Connection &project);

// 規格名称下段 of a steel or bolt line: "M20 L=75" for bolts and anchors,
// otherwise the kind followed by its non-zero sizes ("H-300X150X6.5X9", "PL-9").
QString buzaiStandardLine(const QString &zaisyu, const common::Currency size[4]);
// 所要数量 of a steel or bolt line: the quantity with its loss, rounded up to 2 and then 1 decimal,
// and finally to units, up when boltRoundUp, else half up.
common::Currency buzaiRequiredQuantity(double quantity, common::Currency lossRate, bool boltRoundUp);

} // namespace qmz3::calc
