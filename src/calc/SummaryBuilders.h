#pragma once

namespace qmz3::calc {

class SummaryContext;

// The builders of the summary kinds; each reads the grouped rows of its kind in order and
// appends rows to its table, with the row protocol of SummaryContext::nextRow.

// 大集計 (0), 記号別集計 (6), 耐火部位階集計 (11), 超音波集計 (12), ＰＬ展開集計 (14).
void SumFlat(SummaryContext &ctx, int kind);
// 節別集計 (19).
void SumSetsu(SummaryContext &ctx);
// The column axes 記号別集計横軸 (16), 耐火部位階集計横軸 (17), 超音波集計横軸 (18), 節別集計横軸 (20).
void SumYokojiku(SummaryContext &ctx, int kind);
// The pivots by part or process (1, 2, 3, 4, 9, 10) and the SRC floor summary (13).
void SumPivot(SummaryContext &ctx, int kind);
// 部位別比較 (5) and 記号別比較 (7).
void SumBuiHikaku(SummaryContext &ctx);
void SumKigouHikaku(SummaryContext &ctx);

} // namespace qmz3::calc
