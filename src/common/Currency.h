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
    // Rounded to four decimals, ties to even. A value that does not fit (or is no finite number)
    // gives 0 and false in *ok; without ok it counts as a range fault (RangeWatch).
    static Currency fromDouble(double value, bool *ok = nullptr);
    // Numeric text ("12.5", "-3", " 7 ", "1,000"; the rule of common/NumericText.h), rounded to four
    // decimals, ties to even; false in *ok when it is no number or out of range.
    static Currency fromString(const QString &text, bool *ok = nullptr);
    // Null, numbers and numeric texts; anything else gives 0, with false in *ok (a number out of
    // range too; without ok that one counts as a range fault).
    static Currency fromVariant(const QVariant &value, bool *ok = nullptr);
    // Whether a floating-point value converts without leaving the range.
    static bool fits(double value);
    // Counts a conversion that did not fit, for the RangeWatch of this thread.
    static void noteRangeFault();

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / double(Scale); }
    // Shortest plain decimal text: "12.5", "-0.0001", "3".
    QString toString() const;
    QVariant toVariant() const { return QVariant::fromValue(*this); }

    // Whole part, towards zero.
    constexpr std::int64_t truncated() const { return m_raw / Scale; }
    [[nodiscard]] constexpr bool isZero() const { return m_raw == 0; }

    constexpr Currency operator-() const { return fromRaw(-m_raw); }
    // Sums and differences that leave the range give 0 and count as a range fault.
    constexpr Currency operator+(Currency o) const
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(m_raw, o.m_raw, &r)) {
            noteRangeFault();
            return {};
        }
        return fromRaw(r);
    }
    constexpr Currency operator-(Currency o) const
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(m_raw, o.m_raw, &r)) {
            noteRangeFault();
            return {};
        }
        return fromRaw(r);
    }
    Currency &operator+=(Currency o) { return *this = *this + o; }
    Currency &operator-=(Currency o) { return *this = *this - o; }
    // Products and quotients round their exact result to four decimals, ties to even.
    Currency operator*(Currency o) const;
    Currency operator/(Currency o) const;
    constexpr Currency operator*(std::int64_t n) const { return fromRaw(m_raw * n); }

    constexpr auto operator<=>(const Currency &) const = default;
    constexpr bool operator==(const Currency &) const = default;

private:
    std::int64_t m_raw = 0;
};

// Watches the conversions into Currency on this thread that did not fit: a formula deep in a
// computation cannot stop on its own, so the conversion gives 0 and counts, and the computation
// asks its watch after each step and fails there rather than go on with a wrong number.
class RangeWatch
{
public:
    RangeWatch();
    // True when a conversion did not fit since the watch began or was last reset.
    bool tripped() const;
    void reset();

private:
    std::uint64_t m_start;
};

} // namespace qmz3::common

Q_DECLARE_METATYPE(qmz3::common::Currency)
