#include "checks/ChkNumText.h"

namespace qmz3::checks {

using common::Currency;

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
