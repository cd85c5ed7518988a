#pragma once

#include "common/Currency.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string>

namespace qmz3::common {

// A number written as text, read by the one rule the whole program shares: blanks around, an
// optional sign, digits with optional thousands commas after the first digit and an optional
// decimal part: "1,234.5", "-3", " 7 ", ".5". No exponent: "9e9" or the double form "1d3" in a three-digit
// count would be billions or thousands where a few pieces were meant, so such texts (from card
// imports, other programs, old files) are no number, like the empty text, a lone sign or point and
// anything else. Full-width digits are no number either (the fixed-width fields hold ASCII only).
class NumericText
{
public:
    // nullopt when the text is no number.
    static std::optional<NumericText> parse(QStringView text);

    [[nodiscard]] bool isNegative() const { return m_negative; }
    // The digits as written, without commas and without leading zeros (trailing zeros of a decimal
    // part are kept); empty for zero. value = 0.digits × 10^point.
    const std::string &digits() const { return m_digits; }
    int point() const { return m_point; }

    // Rounded to four decimals, ties to even, as a text becomes a Currency value; nullopt beyond
    // the Currency range.
    std::optional<Currency> toCurrency() const;
    // The nearest double.
    double toDouble() const;

private:
    bool m_negative = false;
    std::string m_digits;
    int m_point = 0;
};

// True when the text is a number by the rule above.
[[nodiscard]] bool isNumericText(QStringView text);
// The value of a numeric text as Currency; nullopt when it is no number or out of range.
std::optional<Currency> numericValue(QStringView text);
// The value of a numeric text as double; 0 when it is no number.
double numberOrZero(QStringView text);

// A whole number of a value: ties to even (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), the rounding
// every integer field of the stored files and of the previous version's files was written with.
std::int64_t wholeTiesEven(Currency value);

// True when the text is empty after trimming.
[[nodiscard]] inline bool isBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

} // namespace qmz3::common
