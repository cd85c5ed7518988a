#pragma once

#include "common/Currency.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qmz3::checks {

// The number texts of the sheets as the checks read them (sizes are read with common::CnvSizeVal). Numeric
// means: optional blanks, an optional sign, digits with at most one decimal point, optional blanks; a blank
// text is not numeric. Other number forms (exponents, separators) are refused, since the fields hold digits
// and blanks only.
bool isNumericText(const QString &text);
// The value of a numeric text; nullopt when it is not numeric.
std::optional<common::Currency> numericValue(const QString &text);
// True when the text, trimmed, is empty.
inline bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Fixed-width numeric text test: width characters, the integer part right-aligned without a
// leading zero, the last decimals characters the decimal part. Kind 1 marks a size field whose
// decimal part may be blank.
bool ChkNumText(const QString &text, int width, int decimals, std::uint8_t kind);

// The text with every space replaced by "0".
QString ChkSpaceToZero(const QString &text);

// A whole number as the old runtime converts to an integer: ties to even.
std::int64_t toWholeNumber(common::Currency value);

// value formatted with the pattern "0…0" of the given width, rounded half away from zero
// (ten times a size written as "00000" and the like).
QString formatZeroPadded(common::Currency value, int width);

} // namespace qmz3::checks
