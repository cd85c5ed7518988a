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
}

// The added length comes from the first row at or after (diameter, 0): a diameter without rows takes
// the first row of the next larger one, and weighs 0 even where that diameter has the length.
TEST(UnitWeight, boltDiameterWithoutRowsTakesTheNextLargerDiametersAddedLength)
{
    CalcCache cache = test::standardCache(); // 20: lengths 70, 75, 80 (370 g), added 28
    auto &ts = cache.boltTable[CalcCache::TS];
    ts[24] = {{60, test::ex("400"), 30}, {80, test::ex("420"), 30}};
    ts[30] = {{-5, test::ex("100"), 99}, {90, test::ex("500"), 35}}; // a row before (30, 0)
    struct Case
    {
        const char *diameter, *underHead;
        int mode;
        int length;
        const char *weight;
    } cases[] = {
        {"20", "48", 0, 80, "0.37"}, // its own rows: 48 + 28 = 76
        {"16", "48", 0, 80, "0"},    // none: 20's 28
        {"16", "49", 1, 75, "0"},    // 77 to the nearest step
        {"22", "48", 0, 80, "0"},    // none: 24's 30 gives 78, and 24's row of 80 is not its weight
        {"24", "50", 0, 80, "0.42"}, // its own rows: 80
        {"30", "48", 0, 85, "0"},    // the row before length 0 is passed over: 48 + 35 = 83
        {"31", "48", 0, 50, "0"},    // no larger diameter: nothing added
        {"276", "48", 0, 50, "0"},   // out of the tables' range: not wrapped around
    };
    for (const Case &c : cases) {
        const BoltWeight w = CalcBoltWeight(cache, CalcCache::TS, cur(c.diameter), cur(c.underHead), c.mode);
        EXPECT_EQ(w.length, c.length) << c.diameter << " / " << c.underHead;
        EXPECT_EQ(w.weight.toString(), QString::fromLatin1(c.weight)) << c.diameter << " / " << c.underHead;
    }
}

TEST(UnitWeight, anchorSetWeight)
{
    const CalcCache cache = test::standardCache();
    EXPECT_EQ(CalcAnchorWeight(cache, 0, cur("24"), cur("600")).toString(), QStringLiteral("3.186"));
    EXPECT_TRUE(CalcAnchorWeight(cache, 0, cur("30"), cur("600")).isZero());
}
