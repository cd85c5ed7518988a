#pragma once

#include "calc/CalcCache.h"
#include "common/Currency.h"

#include <QString>

#include <array>
#include <optional>

namespace qmz3::calc {

// The automatic unit weight of a built-up kind or a plate computed from its sizes and specific
// gravity (kg/m, plates kg/㎡); nullopt when the kind has no formula or its flag says to take the
// member master's value.
std::optional<common::Currency> autoUnitWeight(const CalcCache &cache, const QString &zaisyu,
                                               const std::array<common::Currency, 4> &size);

struct BoltWeight
{
    int length = 0;          // the rounded under-head length, mm
    common::Currency weight; // kg per set, 0 when the table has no such set
};

// CalcBoltWeight: the under-head length lengthened by the diameter's added length and brought to a
// 5 mm step (roundMode 0 up, else "２捨３入,７捨８入"), and the set weight of that length.
BoltWeight CalcBoltWeight(const CalcCache &cache, CalcCache::BoltKind kind, common::Currency diameter,
                          common::Currency underHead, int roundMode);

// CalcAnchorWeight: the set weight of an anchor bolt (table 0 AB, 1 AL, 2 AR).
common::Currency CalcAnchorWeight(const CalcCache &cache, int table, common::Currency diameter,
                                  common::Currency length);

// The bolt or anchor kind of a material kind; -1 when it is none.
int boltKindOf(const QString &zaisyu);
int anchorKindOf(const QString &zaisyu);

} // namespace qmz3::calc
