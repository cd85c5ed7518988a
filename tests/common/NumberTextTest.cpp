#include "common/NumberText.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace qmz3::common;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(NumberText, FormatNumRoundsHalfAwayAfter15Digits)
{
    struct Case
    {
        const char *name;
        double value;
        const char *pattern;
        const char *text;
    } cases[] = {
        {"halfUpNotBankers", 8.25, "0000.0", "0008.3"},
        {"binaryBelowHalfStillRoundsUp", 2.675, "0.00", "2.68"},
        {"sumNoiseGone", 0.1 + 0.2, "0.0000000000000000", "0.3000000000000000"},
        {"halfAwayFromZeroNegative", -2.5, "0", "-3"},
        {"carryIntoNewDigit", 9.995, "0.00", "10.00"},
        {"optionalIntegerDigits", 0.5, "##0.000", "0.500"},
        {"grouping", 1234567.5, "#,##0", "1,234,568"},
        {"groupingSmall", 999, "#,##0", "999"},
        {"optionalDecimalsDropZeros", 1.5, "0.##", "1.5"},
        {"pointKeptWithoutDecimals", 1, "#.##", "1."},
        {"onlyHashesShowNothingForZero", 0, "###", ""},
        {"negativeRoundingToZeroHasNoSign", -0.004, "0.00", "0.00"},
        {"integerPatternRounds", 12.5, "0", "13"},
        {"literalSuffix", 12.34, "0.0%", "12.3%"},
        {"largeValue", 123456789012345.0, "0", "123456789012345"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatNum(c.value, u8(c.pattern)), u8(c.text)) << c.name;
    }
    // Currency is exact: 2.675 really is a half there.
    EXPECT_EQ(FormatNum(Currency::fromString(QStringLiteral("2.675")), QStringLiteral("0.00")), u8("2.68"));
    EXPECT_EQ(FormatNum(Currency::fromString(QStringLiteral("-1234.5")), QStringLiteral("#,##0")),
              u8("-1,235"));
}

TEST(NumberText, NumberTextAsTheOldRuntimeWroteIt)
{
    struct Case
    {
        double value;
        const char *text;
    } cases[] = {
        {0, "0"},
        {12.5, "12.5"},
        {0.5, "0.5"},
        {-3, "-3"},
        {100.05, "100.05"},
        {0.1 + 0.2, "0.3"},
        {1e15, "1E+15"},
        {0.0001, "0.0001"},
        {0.000015, "1.5E-05"},
        {123456789012345.0, "123456789012345"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(numberText(c.value), u8(c.text)) << c.value;
    }
}

TEST(NumberText, FieldAndPictureOfTypedNumbers)
{
    struct Case
    {
        const char *name;
        QVariant typed;
        int i;
        int d;
        const char *field;
        const char *picture;
    } cases[] = {
        {"decimals", 12.5, 3, 3, " 125  ", "12.500"},
        {"zerosBecomeBlanks", 100.05, 3, 3, "1   5 ", "100.050"},
        {"integerDigitsBeyondIDropped", 12345.6, 3, 3, "3456  ", "345.600"},
        {"wholeNumber", 7, 3, 3, "  7   ", "7.000"},
        {"oneDecimal", 123.4, 4, 1, " 1234", "123.4"},
        {"decimalsCutNotRounded", 1.23456, 3, 3, "  1234", "1.234"},
        {"belowOne", 0.5, 3, 3, "   5  ", "0.500"},
        {"typedText", QVariant(QStringLiteral("12.5")), 3, 3, " 125  ", "12.500"},
        {"zero", 0, 4, 1, "     ", "0.0"},
    };
    for (const Case &c : cases) {
        const QVariant field = FormatNumField(c.typed, c.i, c.d);
        EXPECT_EQ(field.toString(), u8(c.field)) << c.name;
        EXPECT_EQ(FormatNumPic(field.toString(), c.i, c.d), u8(c.picture)) << c.name;
    }
    EXPECT_TRUE(FormatNumField(QVariant(), 3, 3).isNull());
}

TEST(NumberText, DisplayOfStoredTexts)
{
    struct Case
    {
        const char *name;
        const char *stored;
        int i;
        int d;
        const char *shown;
    } cases[] = {
        {"full", " 12500", 3, 3, " 12.500"},
        {"allBlank", "      ", 3, 3, "  0.000"},
        {"blankIntegerBlanksInDecimalsKept", "    12", 3, 3, "  0. 12"},
        {"oneDecimal", " 1234", 4, 1, " 123.4"},
        {"shortTextRightAligned", "5", 4, 1, "   0.5"},
        {"noDecimals", "  7", 3, 0, "  7"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FormatNumDsp(u8(c.stored), c.i, c.d), u8(c.shown)) << c.name;
    }
}

TEST(NumberText, SizeTextsReadWithOneImpliedDecimal)
{
    struct Case
    {
        const char *text;
        const char *value;
    } cases[] = {
        {" 12 5", "120.5"}, {"12345", "1234.5"}, {"  300", "30"}, {"     ", "0"},
        {"12a45", "0"},     {"", "0"},           {"   1", "0.1"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CnvSizeVal(u8(c.text)).toString(), u8(c.value)) << c.text;
    }
}
