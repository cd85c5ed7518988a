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

} // namespace

Exact Exact::fromDouble(double v)
{
    if (!std::isfinite(v)) {
        return {};
    }
    return Exact(static_cast<__int128>(std::llround(v * 1e10)), 10).normalized();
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

common::Currency Exact::toCurrency() const
{
    if (m_scale <= 4) {
        return common::Currency::fromRaw(static_cast<std::int64_t>(m_n * pow10(4 - m_scale)));
    }
    return common::Currency::fromRaw(static_cast<std::int64_t>(divTiesEven(m_n, pow10(m_scale - 4))));
}

double Exact::toDouble() const
{
    return double(m_n) / double(pow10(m_scale));
}

Exact Exact::operator+(const Exact &o) const
{
    const int s = std::max(m_scale, o.m_scale);
    return Exact(m_n * pow10(s - m_scale) + o.m_n * pow10(s - o.m_scale), s).normalized();
}

Exact Exact::operator-(const Exact &o) const
{
    return *this + (-o);
}

Exact Exact::operator*(const Exact &o) const
{
    return Exact(m_n * o.m_n, m_scale + o.m_scale).normalized();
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
    return common::Currency::fromRaw(static_cast<std::int64_t>(divTiesEven(num, den)));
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
