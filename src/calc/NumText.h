#pragma once

#include "calc/Exact.h"
#include "common/Currency.h"

#include <QString>

#include <cstdint>

namespace qmz3::calc {

// Readings of the fixed-width number texts of the sheets, as the calculation takes them.
// Private to the calculation until the shared helpers offer the same readings.

// Empty after trimming.
bool isBlank(const QString &text);
// The text as a number when it is numeric (optional sign, digits, optional decimal part, blanks
// around), else 0: the value of NumOrZero(text).
Exact numOrZero(const QString &text, bool *numeric = nullptr);
// A whole number as the old runtime converted it: ties to even (2.5 gives 2, 3.5 gives 4).
std::int64_t wholeTiesEven(const Exact &value);
// The text as a whole number after NumOrZero, ties to even.
std::int64_t wholeOrZero(const QString &text);
// Right-aligns text in width characters ("@@@" patterns); longer texts stay whole.
QString rightAligned(const QString &text, int width);

} // namespace qmz3::calc
