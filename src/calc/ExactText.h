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
// A whole number: ties to even (2.5 gives 2, 3.5 gives 4), as the stored counts were rounded, so
// that a calculation run again gives the figures the files already hold.
std::int64_t wholeTiesEven(const Exact &value);
// The text as a whole number after NumOrZero, ties to even.
std::int64_t wholeOrZero(const QString &text);
// A typed count (個所, 倍数, 超音波個所) as a whole number after NumOrZero. A count is 16-bit: one
// past 32767 either way is held at 32768 (or -32768), so the caller's cap stores 32767 and tells the
// overflow as it does for a product of counts, and every product stays far inside 64 bits.
std::int64_t countOrZero(const QString &text);
// Right-aligns text in width characters ("@@@" patterns); longer texts stay whole.
QString rightAligned(const QString &text, int width);

} // namespace qmz3::calc
