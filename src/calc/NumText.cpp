#include "calc/NumText.h"

namespace qmz3::calc {

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

Exact numOrZero(const QString &text, bool *numeric)
{
    const QString t = text.trimmed();
    if (numeric) {
        *numeric = false;
    }
    int i = 0;
    bool negative = false;
    if (!t.isEmpty() && (t[0] == u'-' || t[0] == u'+')) {
        negative = t[0] == u'-';
        ++i;
    }
    __int128 n = 0;
    int scale = 0;
    bool digits = false;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
            continue;
        }
        if (c.unicode() < u'0' || c.unicode() > u'9') {
            return {};
        }
        // Beyond fourteen digits a text is no number any field of the sheets can hold; taking it
        // as 0 keeps every later product within range.
        if (n >= __int128(100000000000000LL)) {
            return {};
        }
        n = n * 10 + (c.unicode() - u'0');
        digits = true;
        if (point) {
            ++scale;
        }
    }
    if (!digits) {
        return {};
    }
    if (numeric) {
        *numeric = true;
    }
    return Exact::fromScaled(negative ? -n : n, scale) + Exact();
}

std::int64_t wholeTiesEven(const Exact &value)
{
    const common::Currency c = value.toCurrency();
    const std::int64_t raw = c.raw();
    std::int64_t q = raw / common::Currency::Scale;
    std::int64_t r = raw % common::Currency::Scale;
    if (r < 0) {
        r = -r;
    }
    const int sign = raw < 0 ? -1 : 1;
    if (r * 2 > common::Currency::Scale || (r * 2 == common::Currency::Scale && q % 2 != 0)) {
        q += sign;
    }
    return q;
}

std::int64_t wholeOrZero(const QString &text)
{
    return wholeTiesEven(numOrZero(text));
}

QString rightAligned(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

} // namespace qmz3::calc
