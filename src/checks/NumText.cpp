#include "checks/NumText.h"

namespace qmz3::checks {

using common::Currency;

bool isNumericText(const QString &text)
{
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        ++i;
    }
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

std::optional<Currency> numericValue(const QString &text)
{
    if (!isNumericText(text)) {
        return std::nullopt;
    }
    bool ok = false;
    const Currency value = Currency::fromString(text.trimmed(), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

bool ChkNumText(const QString &text, int width, int decimals, std::uint8_t kind)
{
    if (text.size() != width) {
        return false;
    }
    const QString integerPart = text.left(width - decimals);
    if (!isBlank(integerPart)) {
        if (!isNumericText(integerPart)) {
            return false;
        }
        const QString trimmed = integerPart.trimmed();
        if (trimmed.startsWith(u'0') && trimmed.size() != 1) {
            return false;
        }
        if (integerPart.back() == u' ') {
            return false;
        }
    }
    const QString decimalPart = text.right(decimals);
    if (kind == 1) {
        return isBlank(decimalPart) || isNumericText(decimalPart);
    }
    if (decimals == 0) {
        return true;
    }
    return isNumericText(decimalPart) && decimalPart.back() != u' ';
}

QString ChkSpaceToZero(const QString &text)
{
    QString result = text;
    result.replace(u' ', u'0');
    return result;
}

std::int64_t toWholeNumber(Currency value)
{
    const std::int64_t raw = value.raw();
    std::int64_t whole = raw / Currency::Scale;
    const std::int64_t rest = raw % Currency::Scale;
    const std::int64_t half = Currency::Scale / 2;
    if (rest > half || (rest == half && (whole % 2) != 0)) {
        ++whole;
    } else if (rest < -half || (rest == -half && (whole % 2) != 0)) {
        --whole;
    }
    return whole;
}

QString formatZeroPadded(Currency value, int width)
{
    const std::int64_t raw = value.raw();
    const std::int64_t magnitude = raw < 0 ? -raw : raw;
    const std::int64_t whole = (magnitude + Currency::Scale / 2) / Currency::Scale;
    QString digits = QString::number(whole).rightJustified(width, u'0');
    if (raw < 0 && whole != 0) {
        digits.prepend(u'-');
    }
    return digits;
}

} // namespace qmz3::checks
