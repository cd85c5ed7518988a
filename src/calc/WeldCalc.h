#pragma once

#include "calc/CalcCache.h"
#include "calc/Exact.h"
#include "common/Currency.h"

#include <QString>

namespace qmz3::calc {

// GetFilletSize: the leg size of a fillet weld (kinds WQ and WP) for a plate thickness and the
// row's 隅肉指示, when the project takes fillet sizes from the thickness; else the thickness.
common::Currency GetFilletSize(const CalcCache &cache, const QString &zaisyu, common::Currency thickness,
                               const QString &sumiShiji);

// Test locations of one weld line. A typed 超音波個所 wins ("0" none); blank: the length over the
// range per test, rounded up (or truncated with a minimum of one when truncate is set).
// cutFirst: round up after cutting at one decimal, as the automatic weld lines do.
int ultrasonicLocations(const QString &ultraKasho, const Exact &length, const Exact &rangeMm, bool truncate,
                        bool cutFirst);

} // namespace qmz3::calc
