#pragma once

#include "calc/CalcCache.h"
#include "calc/CalcRecords.h"

namespace qmz3::calc {

struct PaintResult
{
    int tosouCode = 0;
    Exact unitArea;  // ㎡ per unit
    Exact paintArea; // ㎡
};

// The painting of a calculated row: k holds the class, unit, kind, sizes (after the unit-weight
// step), width, length, 個所倍数 and sign; row the typed painting fields and the take-off row's
// instruction; sheetTosouShiji the sheet's instruction as a number.
PaintResult calcPainting(const CalcCache &cache, const KeisanRow &k, const HiroiRow &row,
                         int sheetTosouShiji);

} // namespace qmz3::calc
