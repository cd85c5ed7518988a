#pragma once

#include "common/Currency.h"
#include "common/NumericText.h"

#include <QString>

#include <cstdint>

namespace qmz3::checks {

// The number texts of the sheets as the checks read them: numeric by the shared rule
// (common/NumericText.h); sizes are read with common::CnvSizeVal.
using common::isBlank;
using common::isNumericText;
using common::numericValue;

// Fixed-width numeric text test: width characters, the integer part right-aligned without a
// leading zero, the last decimals characters the decimal part. Kind 1 marks a size field whose
// decimal part may be blank.
[[nodiscard]] bool ChkNumText(const QString &text, int width, int decimals, std::uint8_t kind);

// The text with every space replaced by "0".
QString ChkSpaceToZero(const QString &text);

// value formatted with the pattern "0…0" of the given width, rounded half away from zero
// (ten times a size written as "00000" and the like).
QString formatZeroPadded(common::Currency value, int width);

} // namespace qmz3::checks
