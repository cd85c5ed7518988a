#pragma once

#include "calc/SummaryKind.h"

#include <QStringList>

namespace qmz3::calc {

class SummaryContext;

// The builders of the summary kinds; each reads the grouped rows of its kind in order and
// appends rows to its table, with the row protocol of SummaryContext::nextRow.

// 大集計, 記号別集計, 耐火部位階集計, 超音波集計, ＰＬ展開集計.
void SumFlat(SummaryContext &ctx, SummaryKind kind);
// 節別集計.
void SumSetsu(SummaryContext &ctx);
// The column axes 記号別集計横軸, 耐火部位階集計横軸, 超音波集計横軸, 節別集計横軸.
void SumYokojiku(SummaryContext &ctx, SummaryKind kind);
// The pivots by part or process and the SRC floor summary.
void SumPivot(SummaryContext &ctx, SummaryKind kind);
// 部位別比較 and 記号別比較.
void SumBuiHikaku(SummaryContext &ctx);
void SumKigouHikaku(SummaryContext &ctx);

// The columns of the axes that the flat kinds extend with a key the axis lacks.
const QStringList &symbolAxisColumns();
const QStringList &fireProofingAxisColumns();
const QStringList &ultrasonicAxisColumns();

} // namespace qmz3::calc
