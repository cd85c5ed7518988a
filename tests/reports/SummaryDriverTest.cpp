#include "reports/SummaryLines.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::reports;
using common::Currency;
using namespace Qt::StringLiterals;

TEST(SummaryText, NumbersOfTheLines)
{
    struct Case
    {
        const char *what;
        QString got, want;
    };
    const Case cases[] = {
        {"zero prints blank", nonZeroFigure(Currency(), u"0.000"_s), u""_s},
        {"half away from zero", nonZeroFigure(Currency::fromString(u"1.0005"_s), u"0.000"_s), u"1.001"_s},
        {"a cell that rounds to zero prints its zeros", nonZeroFigure(Currency::fromString(u"0.004"_s), u"0.00"_s),
         u"0.00"_s},
        {"a material line that rounds to zero prints blank", figure(Currency::fromString(u"0.004"_s), u"0.00"_s),
         u""_s},
        {"plain whole number", plainFigure(Currency::fromInt(12)), u"12"_s},
        {"plain decimals", plainFigure(Currency::fromString(u"12.5"_s)), u"12.5"_s},
        {"plain zero blank", plainFigure(Currency()), u""_s},
        {"plain zero kept", plainFigure(Currency(), false), u"0"_s},
        {"page number right-aligned", pageField(7), u"PAGE-   7"_s},
        {"page number of four digits", pageField(1234), u"PAGE-1234"_s},
        {"a number that fits", fitOrMark(u"2345.678"_s, 9), u"2345.678"_s},
        {"a number too long is marked, never cut", fitOrMark(u"1234567.890"_s, 9), u"#########"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
}

TEST(SummaryText, TotalsAddWhatTheLinesPrint)
{
    Currency sum;
    for (const QString &t : {u"1.000"_s, u""_s, u"1.000"_s, u"2.000"_s}) {
        addPrinted(sum, t);
    }
    EXPECT_EQ(sum, Currency::fromInt(4));
}
