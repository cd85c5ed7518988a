#include "common/Currency.h"

#include <cfenv>
#include <cmath>

namespace qmz3::common {

namespace {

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
    return static_cast<std::int64_t>(q);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    // The product is taken in double as the old runtime did, then rounded ties-to-even; this absorbs
    // the noise of products such as 0.29 * 100 = 28.999999999999996.
    const double scaled = value * double(Scale);
    if (!std::isfinite(scaled)) {
        return {};
    }
    return fromRaw(static_cast<std::int64_t>(std::nearbyint(scaled)));
}

Currency Currency::fromString(const QString &text, bool *ok)
{
    const QString t = text.trimmed();
    bool good = !t.isEmpty();
    int i = 0;
    bool negative = false;
    if (good && (t[0] == u'-' || t[0] == u'+')) {
        negative = t[0] == u'-';
        ++i;
    }
    __int128 whole = 0;
    std::int64_t frac = 0;
    int fracDigits = 0;
    bool anyDigit = false;
    bool roundUp = false;
    bool sticky = false;
    int guard = -1;
    for (; good && i < t.size() && t[i] != u'.'; ++i) {
        if (!t[i].isDigit() || t[i].unicode() > 127) {
            good = false;
            break;
        }
        whole = whole * 10 + (t[i].unicode() - u'0');
        anyDigit = true;
        if (whole > (__int128(1) << 62)) {
            good = false;
        }
    }
    if (good && i < t.size() && t[i] == u'.') {
        ++i;
        for (; i < t.size(); ++i) {
            if (!t[i].isDigit() || t[i].unicode() > 127) {
                good = false;
                break;
            }
            anyDigit = true;
            const int d = t[i].unicode() - u'0';
            if (fracDigits < 4) {
                frac = frac * 10 + d;
                ++fracDigits;
            } else if (guard < 0) {
                guard = d;
            } else if (d != 0) {
                sticky = true;
            }
        }
    }
    good = good && anyDigit;
    if (!good) {
        if (ok) {
            *ok = false;
        }
        return {};
    }
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    std::int64_t raw = static_cast<std::int64_t>(whole * Scale + frac);
    if (guard > 5 || (guard == 5 && (sticky || (raw % 2) != 0))) {
        roundUp = true;
    }
    if (roundUp) {
        ++raw;
    }
    if (ok) {
        *ok = true;
    }
    return fromRaw(negative ? -raw : raw);
}

Currency Currency::fromVariant(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        return value.value<Currency>();
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Bool:
        return fromInt(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(value.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const Currency c = fromString(value.toString(), &ok);
        return ok ? c : Currency{};
    }
    default:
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
