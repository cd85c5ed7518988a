#include "common/Rounding.h"

#include <gtest/gtest.h>

using namespace qmz3::common;

TEST(Rounding, WorkedNumbers)
{
    struct Case
    {
        double value;
        int digits;
        int mode;
        const char *cut;
        const char *plain;
    } cases[] = {
        {2.05, 0, 1, "2", "3"},         {2.101, 1, 1, "2.1", "2.2"},   {2.15, 1, 1, "2.2", "2.2"},
        {10.05, 0, 1, "10", "11"},      {1205, -2, 1, "1200", "1300"}, {1234, -2, 1, "1300", "1300"},
        {2.05, 0, 0, "2", "2"},         {2.5, 0, 0, "3", "3"},         {-2.5, 0, 0, "-3", "-3"},
        {2.45, 1, 0, "2.5", "2.5"},     {1250, -2, 0, "1300", "1300"}, {0.29, 2, 2, "0.29", "0.29"},
        {3.14159, 5, 2, "3.1416", "3.1416"},
        {2.05, 0, 2, "2", "2"},         {-2.05, 0, 1, "-2", "-3"},     {123.456, 7, 5, "0", "0"},
        {-1299, -2, 2, "-1200", "-1200"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(RoundByMode(c.value, c.digits, c.mode).toString(), QString::fromLatin1(c.cut))
            << c.value << " " << c.digits << " " << c.mode;
        EXPECT_EQ(RoundByModePlain(c.value, c.digits, c.mode).toString(), QString::fromLatin1(c.plain))
            << c.value << " " << c.digits << " " << c.mode;
    }
}
