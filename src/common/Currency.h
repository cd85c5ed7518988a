#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <compare>
#include <cstdint>

namespace qmz3::common {

// Signed fixed-point number with four decimal places, the type of every size, weight and length
// column. Arithmetic is exact; converting from floating point rounds to four decimals, ties to even.
class Currency
{
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static constexpr Currency fromInt(std::int64_t units) { return fromRaw(units * Scale); }
    static Currency fromDouble(double value);
    // Numeric text ("12.5", "-3", " 7 ", "1,000"; the rule of common/NumericText.h), rounded to four
    // decimals, ties to even; false in *ok when it is no number or out of range.
    static Currency fromString(const QString &text, bool *ok = nullptr);
    // Null, numbers and numeric texts; anything else gives 0.
    static Currency fromVariant(const QVariant &value);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // Shortest plain decimal text: "12.5", "-0.0001", "3".
    QString toString() const;
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    // Whole part, towards zero.
    constexpr std::int64_t truncated() const { return m_raw / Scale; }
    [[nodiscard]] constexpr bool isZero() const { return m_raw == 0; }

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    constexpr Currency operator+(Currency o) const { return fromRaw(m_raw + o.m_raw); }
    constexpr Currency operator-(Currency o) const { return fromRaw(m_raw - o.m_raw); }
    Currency &operator+=(Currency o)
    {
        m_raw += o.m_raw;
        return *this;
    }
    Currency &operator-=(Currency o)
    {
        m_raw -= o.m_raw;
        return *this;
    }
    // Products and quotients round their exact result to four decimals, ties to even.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    constexpr Currency operator*(std::int64_t n) const { return fromRaw(m_raw * n); }

    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool operator==(const Currency &) const = default;

private:
    std::int64_t m_raw = 0;
};

} // namespace qmz3::common

Q_DECLARE_METATYPE(qmz3::common::Currency)
