#include "common/Currency.h"

#include <functional>
#include <limits>

#include <gtest/gtest.h>

using qmz3::common::Currency;

TEST(Currency, FromDoubleRoundsToFourDecimalsTiesToEven)
{
    struct Case
    {
        double in;
        std::int64_t raw;
    } cases[] = {
        {0.29 * 100, 290000},   // 28.999999999999996 becomes 29
        {1.00005, 10001},       // scaled value 10000.500000000002 lies above the tie
        {0.00015, 1},           // scaled value 1.4999999999999998 lies below it
        {0.00025, 2},           // scaled value exactly 2.5: tie goes to even
        {0.00035, 4},           // scaled value exactly 3.5
        {-2.5, -25000},
        {123456.78901, 1234567890},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
    }
}

TEST(Currency, TextRoundTripAndArithmetic)
{
    bool ok = false;
    EXPECT_EQ(Currency::fromString(QStringLiteral(" 12.5 "), &ok).raw(), 125000);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Currency::fromString(QStringLiteral("-0.00005")).raw(), 0);
    EXPECT_EQ(Currency::fromString(QStringLiteral("0.00015")).raw(), 2);
    Currency::fromString(QStringLiteral("12a"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Currency::fromRaw(125000).toString(), QStringLiteral("12.5"));
    EXPECT_EQ(Currency::fromRaw(-1).toString(), QStringLiteral("-0.0001"));
    EXPECT_EQ((Currency::fromString(QStringLiteral("0.1")) * Currency::fromInt(3)).toString(), QStringLiteral("0.3"));
    EXPECT_EQ((Currency::fromInt(1) / Currency::fromInt(3)).raw(), 3333);
    EXPECT_EQ(Currency::fromVariant(QVariant(QStringLiteral("7"))), Currency::fromInt(7));
    EXPECT_EQ(Currency::fromVariant(QVariant()), Currency());
}

TEST(Currency, AValueThatDoesNotFitIsRefusedNeverWrapped)
{
    // The largest value is 922337203685477.5807; a conversion past it once came out negative.
    struct Case
    {
        const char *name;
        QVariant in;
        bool fits;
        std::int64_t raw;
    } const cases[] = {
        {"a large weight", QVariant(900000000000000.0), true, 9000000000000000000},
        {"one past the range", QVariant(1e15), false, 0},
        // Scaled by 10000 these land on 2^63 - 1024 (the last double that fits) and on 2^63.
        {"the last double that fits", QVariant(922337203685477.5), true, 9223372036854774784},
        {"exactly 2^63 once scaled", QVariant(922337203685477.6), false, 0},
        {"exactly -2^63 once scaled", QVariant(-922337203685477.6), true, INT64_MIN},
        {"the far end of double", QVariant(1e300), false, 0},
        {"below the range", QVariant(-1e15), false, 0},
        {"infinity", QVariant(std::numeric_limits<double>::infinity()), false, 0},
        {"a whole number that fits", QVariant(qlonglong(922337203685477)), true, 9223372036854770000},
        {"a whole number that does not", QVariant(qlonglong(922337203685478)), false, 0},
        {"a huge unsigned number", QVariant(qulonglong(18446744073709551615ULL)), false, 0},
        {"a text that is no number", QVariant(QStringLiteral("x")), false, 0},
        {"a numeric text", QVariant(QStringLiteral("5")), true, 50000},
        {"bytes", QVariant(QByteArray("5")), false, 0},
        {"Null", QVariant(), true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = !c.fits;
        EXPECT_EQ(Currency::fromVariant(c.in, &ok).raw(), c.raw);
        EXPECT_EQ(ok, c.fits);
    }
    bool ok = true;
    EXPECT_EQ(Currency::fromDouble(1e300, &ok).raw(), 0);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Currency::fits(1e15));
    EXPECT_TRUE(Currency::fits(-922337203685477.0));
}

TEST(Currency, ConversionsWithoutACheckTripTheWatchOfTheirThread)
{
    struct Case
    {
        const char *name;
        std::function<Currency()> convert;
        bool trips;
    } const cases[] = {
        {"double in range", [] { return Currency::fromDouble(12.5); }, false},
        {"double out of range", [] { return Currency::fromDouble(1e300); }, true},
        {"variant out of range", [] { return Currency::fromVariant(QVariant(1e20)); }, true},
        {"product in range", [] { return Currency::fromInt(1000000) * Currency::fromInt(1000); }, false},
        {"product out of range", [] { return Currency::fromInt(1000000000) * Currency::fromInt(1000000000); },
         true},
        {"quotient out of range", [] { return Currency::fromInt(900000000000000) / Currency::fromRaw(1); },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        qmz3::common::RangeWatch watch;
        const Currency v = c.convert();
        EXPECT_EQ(watch.tripped(), c.trips);
        if (c.trips) {
            EXPECT_EQ(v, Currency()) << "a value out of range is never a wrapped number";
        }
    }
    // A checked conversion reports to its caller instead.
    qmz3::common::RangeWatch watch;
    bool ok = true;
    (void)Currency::fromDouble(1e300, &ok);
    EXPECT_FALSE(watch.tripped());
    (void)Currency::fromDouble(1e300);
    EXPECT_TRUE(watch.tripped());
    watch.reset();
    EXPECT_FALSE(watch.tripped());
}
