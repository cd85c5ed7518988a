#include "common/Currency.h"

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
