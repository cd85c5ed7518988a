#include "common/NumericText.h"

#include <cstdlib>
#include <limits>

namespace qmz3::common {

std::optional<NumericText> NumericText::parse(QStringView text)
{
    const QStringView t = text.trimmed();
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto digit = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
    NumericText r;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        r.m_negative = t[i] == u'-';
        ++i;
    }
    bool anyDigit = false;
    int integerDigits = 0;
    while (i < n && (digit(i) || (t[i] == u',' && anyDigit))) {
        if (digit(i)) {
            anyDigit = true;
            if (!r.m_digits.empty() || t[i] != u'0') {
                r.m_digits.push_back(char(t[i].unicode()));
                ++integerDigits;
            }
        }
        ++i;
    }
    int point = integerDigits;
    if (i < n && t[i] == u'.') {
        ++i;
        while (digit(i)) {
            anyDigit = true;
            if (!r.m_digits.empty() || t[i] != u'0') {
                r.m_digits.push_back(char(t[i].unicode()));
            } else {
                --point; // a leading zero of the decimal part
            }
            ++i;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    if (i != n) {
        return std::nullopt;
    }
    if (r.m_digits.empty()) {
        point = 0;
    }
    r.m_point = point;
    return r;
}

std::optional<Currency> NumericText::toCurrency() const
{
    if (m_digits.empty()) {
        return Currency();
    }
    // Digits up to the fourth decimal make the raw count; the next digit and any non-zero digit
    // after it decide the rounding.
    const int kept = m_point + 4;
    if (kept > 19) {
        return std::nullopt;
    }
    __int128 raw = 0;
    for (int k = 0; k < kept; ++k) {
        raw = raw * 10 + (k < int(m_digits.size()) ? m_digits[size_t(k)] - '0' : 0);
    }
    int guard = 0;
    bool sticky = false;
    for (int k = std::max(kept, 0); k < int(m_digits.size()); ++k) {
        const int d = m_digits[size_t(k)] - '0';
        if (k == kept) {
            guard = d;
        } else if (d != 0) {
            sticky = true;
        }
    }
    if (kept < 0) {
        // Even the first digit lies below the guard place.
        guard = 0;
        sticky = true;
    }
    if (guard > 5 || (guard == 5 && (sticky || raw % 2 != 0))) {
        ++raw;
    }
    if (raw > std::numeric_limits<std::int64_t>::max()) {
        return std::nullopt;
    }
    const auto value = static_cast<std::int64_t>(raw);
    return Currency::fromRaw(m_negative ? -value : value);
}

double NumericText::toDouble() const
{
    if (m_digits.empty()) {
        return m_negative ? -0.0 : 0.0;
    }
    const std::string text = (m_negative ? "-0." : "0.") + m_digits + 'e' + std::to_string(m_point);
    return std::strtod(text.c_str(), nullptr);
}

bool isNumericText(QStringView text)
{
    return NumericText::parse(text).has_value();
}

std::optional<Currency> numericValue(QStringView text)
{
    const auto n = NumericText::parse(text);
    return n ? n->toCurrency() : std::nullopt;
}

double numberOrZero(QStringView text)
{
    const auto n = NumericText::parse(text);
    return n ? n->toDouble() : 0.0;
}

std::int64_t wholeTiesEven(Currency value)
{
    const std::int64_t raw = value.raw();
    std::int64_t whole = raw / Currency::Scale;
    const std::int64_t rest = raw % Currency::Scale;
    const std::int64_t half = Currency::Scale / 2;
    if (rest > half || (rest == half && whole % 2 != 0)) {
        ++whole;
    } else if (rest < -half || (rest == -half && whole % 2 != 0)) {
        --whole;
    }
    return whole;
}

} // namespace qmz3::common
