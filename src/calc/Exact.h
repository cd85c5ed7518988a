#pragma once

#include "common/Currency.h"

#include <cstdint>

namespace qmz3::calc {

// An exact decimal: an integer count of 10^-scale. Formulas of the calculation are evaluated in it
// without any intermediate rounding, then converted to Currency (ties to even) once, where the
// value is handed to the rounding routines, just as a whole expression becomes one Currency value
// when passed to them. Sizes, lengths, densities and areas have few decimals, so the scale stays
// small and the 128-bit count never comes near its limit.
class Exact
{
public:
    constexpr Exact() = default;
    static constexpr Exact fromInt(std::int64_t v) { return Exact(v, 0); }
    static constexpr Exact fromCurrency(common::Currency c) { return Exact(c.raw(), 4); }
    // Values read from the database as floating point: taken at ten decimals (at most fifteen
    // significant digits, all a double holds), which keeps every value the program ever stores
    // (four or six decimals) exact. A value outside the range of Currency gives 0 and false in
    // *ok; without ok it counts as a range fault (common::RangeWatch).
    static Exact fromDouble(double v, bool *ok = nullptr);
    // count / 10^scale, e.g. (314, 2) = 3.14.
    static constexpr Exact fromScaled(__int128 count, int scale) { return Exact(count, scale); }

    // Ties to even; a value outside the range of Currency gives 0 and counts as a range fault.
    common::Currency toCurrency() const;
    double toDouble() const;
    [[nodiscard]] bool isZero() const { return m_n == 0; }
    [[nodiscard]] bool isNegative() const { return m_n < 0; }
    int sign() const { return m_n < 0 ? -1 : (m_n > 0 ? 1 : 0); }

    Exact operator+(const Exact &o) const;
    Exact operator-(const Exact &o) const;
    Exact operator-() const { return Exact(-m_n, m_scale); }
    Exact operator*(const Exact &o) const;
    Exact operator*(std::int64_t k) const { return Exact(m_n * k, m_scale); }
    // Division by a power of ten and by two stay exact.
    Exact shifted(int decimals) const { return Exact(m_n, m_scale + decimals).normalized(); }
    Exact half() const { return Exact(m_n * 5, m_scale + 1).normalized(); }
    // A general quotient, rounded to four decimals (ties to even), as a Double quotient becomes a
    // Currency value; out of range as toCurrency.
    common::Currency dividedToCurrency(const Exact &o) const;

    bool operator==(const Exact &o) const;
    bool operator<(const Exact &o) const;
    bool operator<=(const Exact &o) const { return !(o < *this); }
    bool operator>(const Exact &o) const { return o < *this; }
    bool operator>=(const Exact &o) const { return !(*this < o); }
    bool operator!=(const Exact &o) const { return !(*this == o); }

private:
    constexpr Exact(__int128 n, int scale) : m_n(n), m_scale(scale) {}
    Exact normalized() const;
    __int128 m_n = 0;
    int m_scale = 0;
};

} // namespace qmz3::calc
