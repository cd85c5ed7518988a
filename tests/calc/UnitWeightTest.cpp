#include "CalcFixture.h"

#include "calc/UnitWeights.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::calc;
using qmz3::test::cur;

TEST(UnitWeight, builtUpShapesAndPlatesFromTheirSizes)
{
    const CalcCache cache = test::standardCache();
    struct Case
    {
        const char *kind;
        const char *a, *b, *c, *d;
        const char *expected;
    } cases[] = {
        {"BH", "400", "200", "8", "13", "64.307"}, // 64.3072 before rounding
        {"BT", "400", "200", "8", "13", "44.714"},
        {"BB", "400", "200", "8", "13", "87.794"},
        {"BX", "400", "200", "8", "13", "128.112"},
        {"BY", "400", "200", "8", "13", "108.77"},
        {"TH", "400", "200", "8", "13", "59.719"},         // two tees of 20 kg/m plus the web
        {"PL", "12", "0", "0", "0", "94.2"},               // kg per ㎡
        {"BH", "400.5", "199.5", "8.5", "12.5", "64.207"}, // 64.2071125: decimals of the sizes kept
    };
    for (const Case &c : cases) {
        const auto w =
            autoUnitWeight(cache, QString::fromLatin1(c.kind), {cur(c.a), cur(c.b), cur(c.c), cur(c.d)});
        ASSERT_TRUE(w.has_value()) << c.kind;
        EXPECT_EQ(w->toString(), QString::fromLatin1(c.expected)) << c.kind;
    }
}

TEST(UnitWeight, switchedOffOrOtherKindsTakeTheMaster)
{
    CalcCache cache = test::standardCache();
    cache.autoFlag[CalcCache::BH] = 1;
    const std::array<common::Currency, 4> s{cur("400"), cur("200"), cur("8"), cur("13")};
    EXPECT_FALSE(autoUnitWeight(cache, QStringLiteral("BH"), s));
    EXPECT_FALSE(autoUnitWeight(cache, QStringLiteral("H"), s));
    EXPECT_TRUE(autoUnitWeight(cache, QStringLiteral("BT"), s));
}

TEST(UnitWeight, boltLengthsRoundToFiveMillimetres)
{
    const CalcCache cache = test::standardCache();
    struct Case
    {
        const char *underHead;
        int up, nearest; // round-up mode, "２捨３入,７捨８入" mode
    } cases[] = {
        {"48", 80, 75},   // 76
        {"49", 80, 75},   // 77
        {"50", 80, 80},   // 78
        {"45", 75, 75},   // 73
        {"47", 75, 75},   // 75 unchanged
        {"52", 80, 80},   // 80 unchanged
        {"44.5", 75, 75}, // 72.5 rounds half up to 73 first
        {"43", 75, 70},   // 71
        {"46", 75, 75},   // 74
        {"51", 80, 80},   // 79
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CalcBoltWeight(cache, CalcCache::TS, cur("20"), cur(c.underHead), 0).length, c.up)
            << c.underHead;
        EXPECT_EQ(CalcBoltWeight(cache, CalcCache::TS, cur("20"), cur(c.underHead), 1).length, c.nearest)
            << c.underHead;
    }
}

TEST(UnitWeight, boltSetWeightIsFoundByRoundedLength)
{
    const CalcCache cache = test::standardCache();
    const BoltWeight found = CalcBoltWeight(cache, CalcCache::TS, cur("20"), cur("48"), 0);
    EXPECT_EQ(found.length, 80);
    EXPECT_EQ(found.weight.toString(), QStringLiteral("0.37"));

    // A diameter the table does not know borrows no added length from another diameter.
    const BoltWeight unknown = CalcBoltWeight(cache, CalcCache::TS, cur("16"), cur("48"), 0);
    EXPECT_EQ(unknown.length, 50);
    EXPECT_TRUE(unknown.weight.isZero());
    // Out of the tables' range: weighed as unknown, not wrapped around.
    const BoltWeight huge = CalcBoltWeight(cache, CalcCache::TS, cur("276"), cur("48"), 0);
    EXPECT_EQ(huge.length, 50);
    EXPECT_TRUE(huge.weight.isZero());
}

TEST(UnitWeight, anchorSetWeight)
{
    const CalcCache cache = test::standardCache();
    EXPECT_EQ(CalcAnchorWeight(cache, 0, cur("24"), cur("600")).toString(), QStringLiteral("3.186"));
    EXPECT_TRUE(CalcAnchorWeight(cache, 0, cur("30"), cur("600")).isZero());
}
