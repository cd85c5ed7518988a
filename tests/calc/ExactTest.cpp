#include "calc/Exact.h"

#include <functional>

#include <gtest/gtest.h>

using qmz3::calc::Exact;
using qmz3::common::Currency;
using qmz3::common::RangeWatch;

TEST(Exact, DatabaseDoublesAreTakenOverTheWholeRangeAndNoFurther)
{
    // A unit weight of 1e9 once became the smallest 64-bit count: -922337203.6854775808.
    struct Case
    {
        double in;
        bool fits;
        std::int64_t raw; // as Currency
    } const cases[] = {
        {1e9, true, 10000000000000},
        {0.519, true, 5190},
        {123456789.123456, true, 1234567891235},
        {900000000000000.0, true, 9000000000000000000},
        {-900000000000000.0, true, -9000000000000000000},
        {1e15, false, 0},
        {1e300, false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in);
        bool ok = !c.fits;
        const Exact e = Exact::fromDouble(c.in, &ok);
        EXPECT_EQ(ok, c.fits);
        RangeWatch watch;
        EXPECT_EQ(e.toCurrency().raw(), c.raw);
        EXPECT_FALSE(watch.tripped());
    }
}

TEST(Exact, ResultsPastTheRangeTripTheWatchAndAreNeverWrapped)
{
    const Exact big = Exact::fromDouble(900000000000000.0);
    struct Case
    {
        const char *name;
        std::function<Currency()> result;
        bool trips;
    } const cases[] = {
        {"a weight that fits", [&] { return (big * Exact::fromScaled(1, 1)).toCurrency(); }, false},
        {"a weight past the range", [&] { return (big * Exact::fromInt(14)).toCurrency(); }, true},
        {"a sum past the range", [&] { return (big + big).toCurrency(); }, true},
        {"a quotient past the range", [&] { return big.dividedToCurrency(Exact::fromScaled(1, 3)); }, true},
        // The count of the middle product leaves 128 bits although the value would fit: a fault,
        // never the wrapped count.
        {"a product past 128 bits", [&] { return (big * big * big * Exact::fromScaled(1, 30)).toCurrency(); },
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RangeWatch watch;
        const Currency v = c.result();
        EXPECT_EQ(watch.tripped(), c.trips);
        if (c.trips) {
            EXPECT_EQ(v, Currency());
        }
    }
}
