#pragma once

#include "calc/CalcCache.h"
#include "calc/CalcRecords.h"

#include <array>
#include <cstdint>

namespace qmz3::calc {

struct FireResult
{
    int taikaCode = 0;
    int taikaAtsu = 0;
    Exact girth;  // 耐火糸尺長さ, m
    Exact length; // 耐火寸法, m
    Exact area;   // 耐火面積, ㎡
    int kai = 0;  // 耐火階コード
};

// The fire-proofing of a calculated row. size and n are the member's (whole sizes and member
// count × 倍数 for the first part of a decomposed member); partOfShape is the shape index of a
// decomposed member's part (0 for a whole row), which lets its plates take their member's family.
FireResult calcFireProofing(const CalcCache &cache, const KeisanRow &k, const HiroiRow &row,
                            const std::array<common::Currency, 4> &size, std::int64_t n, int partOfShape);

} // namespace qmz3::calc
