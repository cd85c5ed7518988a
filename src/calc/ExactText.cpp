#include "calc/ExactText.h"

#include <algorithm>

namespace qmz3::calc {

namespace {

constexpr int MaxDigits = 15;
constexpr std::int64_t CountLimit = 32767;

} // namespace

Exact numOrZero(const QString &text, bool *numeric)
{
    if (numeric) {
        *numeric = false;
    }
    const auto number = common::NumericText::parse(text);
    if (!number) {
        return {};
    }
    const std::string &digits = number->digits();
    if (int(digits.size()) > MaxDigits || number->point() > MaxDigits) {
        return {};
    }
    __int128 count = 0;
    for (const char d : digits) {
        count = count * 10 + (d - '0');
    }
    int scale = int(digits.size()) - number->point();
    for (; scale < 0; ++scale) {
        count *= 10;
    }
    if (numeric) {
        *numeric = true;
    }
    return Exact::fromScaled(number->isNegative() ? -count : count, scale) + Exact();
}

std::int64_t wholeTiesEven(const Exact &value)
{
    return common::wholeTiesEven(value.toCurrency());
}

std::int64_t wholeOrZero(const QString &text)
{
    return wholeTiesEven(numOrZero(text));
}

std::int64_t countOrZero(const QString &text)
{
    const auto number = common::NumericText::parse(text);
    if (!number) {
        return 0;
    }
    // A number too long for a Currency is past the count's range all the same.
    const auto value = number->toCurrency();
    const std::int64_t whole =
        value ? common::wholeTiesEven(*value) : (number->isNegative() ? -CountLimit - 1 : CountLimit + 1);
    return std::clamp(whole, -CountLimit - 1, CountLimit + 1);
}

QString rightAligned(const QString &text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u' ') + text;
}

} // namespace qmz3::calc
