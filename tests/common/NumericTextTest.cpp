#include "common/NumericText.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qmz3::common;

// Every number text of the program goes through one rule; the rows name what each case shows.
TEST(NumericText, TextsReadByTheOneRule)
{
    struct Case
    {
        const char *name;
        const char *text;
        bool numeric;
        std::int64_t raw; // Currency value in ten-thousandths when numeric
        double number;
    } cases[] = {
        {"right-aligned digits", "  125", true, 1250000, 125},
        {"blanks around and a plus sign", " +7 ", true, 70000, 7},
        {"negative decimal", "-12.5", true, -125000, -12.5},
        {"decimal part only", ".5", true, 5000, 0.5},
        {"point after the digits", "5.", true, 50000, 5},
        {"thousands commas", "1,234.5", true, 12345000, 1234.5},
        {"comma without grouping", "1,000", true, 10000000, 1000},
        {"leading zeros", "007", true, 70000, 7},
        {"zero with decimals", "0.000", true, 0, 0},
        {"rounded to four decimals, ties to even down", "-0.00005", true, 0, -0.00005},
        {"rounded to four decimals, ties to even up", "0.00015", true, 2, 0.00015},
        {"above a half rounds up", "0.000051", true, 1, 0.000051},
        {"blank inside", " 12 5", false, 0, 0},
        {"all blanks", "     ", false, 0, 0},
        {"empty", "", false, 0, 0},
        {"lone point", ".", false, 0, 0},
        {"lone sign", "-", false, 0, 0},
        {"comma first", ",5", false, 0, 0},
        {"letter", "12a", false, 0, 0},
        {"exponent without digits", "1E", false, 0, 0},
        // An exponent is no part of the rule: "9e9" in a three-digit count would be nine billion.
        {"exponent", "1E3", false, 0, 0},
        {"exponent filling a count field", "9e9", false, 0, 0},
        {"lower-case exponent with sign", "25e-1", false, 0, 0},
        {"old double exponent", "1d3", false, 0, 0},
        {"exponent after blanks", "   1e5", false, 0, 0},
        {"two points", "1.2.3", false, 0, 0},
        {"full-width digits", "１２", false, 0, 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(isNumericText(text), c.numeric) << c.name;
        const auto value = numericValue(text);
        EXPECT_EQ(value.has_value(), c.numeric) << c.name;
        if (value) {
            EXPECT_EQ(value->raw(), c.raw) << c.name;
        }
        EXPECT_DOUBLE_EQ(numberOrZero(text), c.number) << c.name;
    }
}

TEST(NumericText, CurrencyRangeEnds)
{
    EXPECT_EQ(numericValue(u"922337203685477.5807")->raw(), INT64_MAX);
    EXPECT_FALSE(numericValue(u"922337203685477.5808").has_value());
    const QString huge = u'1' + QString(300, u'0');
    EXPECT_FALSE(numericValue(huge).has_value());
    EXPECT_EQ(numericValue(QStringLiteral("0.") + QString(299, u'0') + u'1')->raw(), 0);
    EXPECT_TRUE(std::isinf(numberOrZero(u'1' + QString(400, u'0'))));
}

TEST(NumericText, WholeNumbersTieToEven)
{
    struct Case
    {
        double value;
        std::int64_t whole;
    } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {-2.5001, -3}, {0.5, 0}, {7, 7}};
    for (const Case &c : cases) {
        EXPECT_EQ(wholeTiesEven(Currency::fromDouble(c.value)), c.whole) << c.value;
    }
}
