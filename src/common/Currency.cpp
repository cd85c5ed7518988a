#include "common/Currency.h"

#include "common/NumericText.h"

#include <cfenv>
#include <cmath>

namespace qmz3::common {

namespace {

// The raw value of an exact quotient or product, or a range fault.
std::int64_t checkedRaw(__int128 raw)
{
    if (raw > INT64_MAX || raw < INT64_MIN) {
        Currency::noteRangeFault();
        return 0;
    }
    return static_cast<std::int64_t>(raw);
}

// Divides with the quotient rounded to nearest, ties to even.
std::int64_t divideTiesEven(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        r = -r;
    }
    const __int128 twice = r * 2;
    const int sign = num < 0 ? -1 : 1;
    if (twice > den || (twice == den && (q % 2) != 0)) {
        q += sign;
    }
    return checkedRaw(q);
}

// Range faults of this thread since it started; watches compare counts.
thread_local std::uint64_t rangeFaults = 0;

// 2^63: the first double past the raw range; every double below it converts exactly.
constexpr double RawLimit = 9223372036854775808.0;

bool scaledFits(double scaled)
{
    return std::isfinite(scaled) && scaled >= -RawLimit && scaled < RawLimit;
}

} // namespace

void Currency::noteRangeFault()
{
    ++rangeFaults;
}

RangeWatch::RangeWatch() : m_start(rangeFaults) {}

bool RangeWatch::tripped() const
{
    return rangeFaults != m_start;
}

void RangeWatch::reset()
{
    m_start = rangeFaults;
}

bool Currency::fits(double value)
{
    return scaledFits(std::nearbyint(value * double(Scale)));
}

Currency Currency::fromDouble(double value, bool *ok)
{
    // The product is taken in double, then rounded ties-to-even, as the stored amounts were
    // computed; this absorbs the noise of products such as 0.29 * 100 = 28.999999999999996.
    const double scaled = std::nearbyint(value * double(Scale));
    const bool fit = scaledFits(scaled);
    if (ok) {
        *ok = fit;
    } else if (!fit) {
        noteRangeFault();
    }
    return fit ? fromRaw(static_cast<std::int64_t>(scaled)) : Currency();
}

Currency Currency::fromString(const QString &text, bool *ok)
{
    const auto value = numericValue(text);
    if (ok) {
        *ok = value.has_value();
    }
    return value.value_or(Currency());
}

Currency Currency::fromVariant(const QVariant &value, bool *ok)
{
    if (ok) {
        *ok = true;
    }
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        return value.value<Currency>();
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Bool:
        return fromInt(value.toLongLong());
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        std::int64_t raw = 0;
        const bool fit = (value.metaType().id() == QMetaType::LongLong ||
                          value.toULongLong() <= std::uint64_t(INT64_MAX)) &&
                         !__builtin_mul_overflow(value.toLongLong(), Scale, &raw);
        if (ok) {
            *ok = fit;
        } else if (!fit) {
            noteRangeFault();
        }
        return fit ? fromRaw(raw) : Currency();
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble(), ok);
    case QMetaType::QString: {
        bool numeric = false;
        const Currency c = fromString(value.toString(), &numeric);
        if (ok) {
            *ok = numeric;
        }
        return numeric ? c : Currency{};
    }
    default:
        if (ok) {
            *ok = false;
        }
        return {};
    }
}

QString Currency::toString() const
{
    const bool negative = m_raw < 0;
    const unsigned long long a =
        negative ? 0ULL - static_cast<unsigned long long>(m_raw) : static_cast<unsigned long long>(m_raw);
    QString s = QString::number(a / Scale);
    unsigned long long frac = a % Scale;
    if (frac != 0) {
        QString f = QString::number(frac).rightJustified(4, u'0');
        while (f.endsWith(u'0')) {
            f.chop(1);
        }
        s += u'.' + f;
    }
    return negative ? u'-' + s : s;
}

Currency Currency::operator*(Currency o) const
{
    return fromRaw(divideTiesEven(__int128(m_raw) * o.m_raw, Scale));
}

Currency Currency::operator/(Currency o) const
{
    if (o.m_raw == 0) {
        return {};
    }
    return fromRaw(divideTiesEven(__int128(m_raw) * Scale, o.m_raw));
}

} // namespace qmz3::common
