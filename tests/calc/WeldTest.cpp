#include "CalcFixture.h"

#include "calc/WeldCalc.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::calc;
using qmz3::test::cur;
using qmz3::test::ex;

TEST(Weld, filletSizeFromThePlateThickness)
{
    CalcCache on = test::standardCache();
    on.filletFunction = true;
    const CalcCache off = test::standardCache();
    struct Case
    {
        const CalcCache *cache;
        const char *kind, *thickness, *shiji, *expected;
    } cases[] = {
        {&on, "WQ", "12", " ", "7"},   {&on, "WQ", "12", "1", "9"},
        {&on, "WP", "12", "3", "12"},  // unknown instruction keeps the thickness
        {&on, "WQ", "12", "2", "12"},  // a size of 0 keeps the thickness
        {&on, "WQ", "16", " ", "16"},  // thickness not in the table
        {&on, "WK", "12", " ", "12"},  // not a fillet weld
        {&off, "WQ", "12", " ", "12"}, // function off
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetFilletSize(*c.cache, QString::fromLatin1(c.kind), cur(c.thickness),
                                QString::fromLatin1(c.shiji))
                      .toString(),
                  QString::fromLatin1(c.expected))
            << c.kind << " " << c.shiji;
    }
}

TEST(Weld, ultrasonicLocationsPerLine)
{
    struct Case
    {
        const char *name, *typed, *length;
        int range;
        bool truncate, cutFirst;
        int expected;
    } cases[] = {
        {"plain ceiling of 2.05", "   ", "5.125", 2500, false, false, 3},
        {"truncated 2.05", "   ", "5.125", 2500, true, false, 2},
        {"automatic weld cuts before rounding up", "   ", "5.125", 2500, false, true, 2},
        {"truncated to 0 becomes 1", "   ", "2", 2500, true, false, 1},
        {"zero length still one test", "   ", "0", 2500, false, false, 1},
        {"no range no test", "   ", "5", 0, false, false, 0},
        {"typed count wins", "  2", "5", 2500, false, false, 2},
        {"typed zero", "  0", "5", 2500, false, false, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ultrasonicLocations(QString::fromLatin1(c.typed), ex(c.length), Exact::fromInt(c.range),
                                      c.truncate, c.cutFirst),
                  c.expected)
            << c.name;
    }
}
