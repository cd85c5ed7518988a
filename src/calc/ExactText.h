#pragma once

#include "calc/Exact.h"
#include "common/NumericText.h"

#include <QString>

#include <cstdint>

namespace qmz3::calc {

// The number texts of the sheets as the calculation takes them: the shared numeric rule
// (common/NumericText.h), the value kept exact.

using common::isBlank;

// The text as a number when it is numeric, else 0: the value of NumOrZero(text). A number of more
// than fifteen digits counts as 0 as well: no field of the sheets holds one, and refusing it keeps
// every later product within range.
Exact numOrZero(const QString &text, bool *numeric = nullptr);
// A whole number as the old runtime converted it: ties to even (2.5 gives 2, 3.5 gives 4).
std::int64_t wholeTiesEven(const Exact &value);
// The text as a whole number after NumOrZero, ties to even.
std::int64_t wholeOrZero(const QString &text);
// A typed count (個所, 倍数, 超音波個所) as a whole number after NumOrZero. The fields hold three
// digits; a count past the 16-bit count of a calculated row (32767 either way) can only come from
// a damaged or foreign file, and is a range fault (common::RangeWatch) that gives 0: the row stops
// the calculation rather than carry a count nobody typed.
std::int64_t countOrZero(const QString &text);
// Right-aligns text in width characters ("@@@" patterns); longer texts stay whole.
QString rightAligned(const QString &text, int width);

} // namespace qmz3::calc
