#include "calc/Exact.h"

#include <cmath>

namespace qmz3::calc {

namespace {

__int128 pow10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i) {
        p *= 10;
    }
    return p;
}

// num / den rounded to nearest, ties to even; den > 0.
__int128 divTiesEven(__int128 num, __int128 den)
{
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r = -r;
    }
    const int sign = num < 0 ? -1 : 1;
    if (r * 2 > den || (r * 2 == den && (q % 2) != 0)) {
        q += sign;
    }
    return q;
}

// Products and sums of counts: one past the 128-bit range is a range fault and gives 0, as its
// value could never become Currency either.
__int128 product(__int128 a, __int128 b)
{
    __int128 r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        common::Currency::noteRangeFault();
        return 0;
    }
    return r;
}

__int128 sum(__int128 a, __int128 b)
{
    __int128 r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        common::Currency::noteRangeFault();
        return 0;
    }
    return r;
}

} // namespace

Exact Exact::fromDouble(double v, bool *ok)
{
    const bool fit = common::Currency::fits(v);
    if (ok) {
        *ok = fit;
    } else if (!fit) {
        common::Currency::noteRangeFault();
    }
    if (!fit) {
        return {};
    }
    // A double holds fifteen significant digits: the decimals past them are noise of the binary
    // fraction, and leaving them out keeps the count of a large value small enough for the
    // products of the formulas.
    int decimals = 10;
    const double a = std::fabs(v);
    while (decimals > 0 && a * double(pow10(decimals)) >= 1e15) {
        --decimals;
    }
    return Exact(static_cast<__int128>(std::round(v * double(pow10(decimals)))), decimals).normalized();
}

Exact Exact::normalized() const
{
    Exact e = *this;
    while (e.m_scale > 0 && e.m_n % 10 == 0) {
        e.m_n /= 10;
        --e.m_scale;
    }
    while (e.m_scale < 0) {
        e.m_n *= 10;
        ++e.m_scale;
    }
    return e;
}

namespace {

// The count of ten-thousandths as Currency, or a range fault.
common::Currency currencyOfRaw(__int128 raw)
{
    if (raw > INT64_MAX || raw < INT64_MIN) {
        common::Currency::noteRangeFault();
        return {};
    }
    return common::Currency::fromRaw(static_cast<std::int64_t>(raw));
}

} // namespace

common::Currency Exact::toCurrency() const
{
    if (m_scale <= 4) {
        // Tested before the multiplication, which could leave even the 128-bit range.
        const __int128 limit = __int128(INT64_MAX) / pow10(4 - m_scale);
        if (m_n > limit || m_n < -limit) {
            common::Currency::noteRangeFault();
            return {};
        }
        return currencyOfRaw(m_n * pow10(4 - m_scale));
    }
    return currencyOfRaw(divTiesEven(m_n, pow10(m_scale - 4)));
}

double Exact::toDouble() const
{
    return double(m_n) / double(pow10(m_scale));
}

Exact Exact::operator+(const Exact &o) const
{
    const int s = std::max(m_scale, o.m_scale);
    return Exact(sum(product(m_n, pow10(s - m_scale)), product(o.m_n, pow10(s - o.m_scale))), s).normalized();
}

Exact Exact::operator-(const Exact &o) const
{
    return *this + (-o);
}

Exact Exact::operator*(const Exact &o) const
{
    return Exact(product(m_n, o.m_n), m_scale + o.m_scale).normalized();
}

common::Currency Exact::dividedToCurrency(const Exact &o) const
{
    if (o.m_n == 0) {
        return {};
    }
    // (a / 10^sa) / (b / 10^sb) * 10^4 = a * 10^(sb + 4 - sa) / b
    __int128 num = m_n;
    __int128 den = o.m_n;
    int shift = o.m_scale + 4 - m_scale;
    if (shift >= 0) {
        num *= pow10(shift);
    } else {
        den *= pow10(-shift);
    }
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return currencyOfRaw(divTiesEven(num, den));
}

bool Exact::operator==(const Exact &o) const
{
    return (*this - o).m_n == 0;
}

bool Exact::operator<(const Exact &o) const
{
    return (*this - o).m_n < 0;
}

} // namespace qmz3::calc
