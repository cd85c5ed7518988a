#include "print/PrintText.h"

#include "common/ByteText.h"

#include <gtest/gtest.h>

using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

TEST(PrintText, LeftByteNeverEndsInHalfACharacter)
{
    struct Case
    {
        const char *what;
        QString text;
        int n;
        QString want;
    };
    const Case cases[] = {
        {"four wide then three narrow: the wide ones", u"鉄骨柱梁ABC"_s, 8, u"鉄骨柱梁"_s},
        {"narrow then four wide: the fourth would be cut", u"A鉄骨柱梁"_s, 8, u"A鉄骨柱"_s},
        {"eight bytes unchanged", u"鉄骨柱梁"_s, 8, u"鉄骨柱梁"_s},
        {"shorter unchanged", u"AB"_s, 8, u"AB"_s},
        {"half-width katakana count one byte", u"ｱｲｳｴｵｶｷｸｹ"_s, 8, u"ｱｲｳｴｵｶｷｸ"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LeftByte(c.text, c.n), c.want) << c.what;
        EXPECT_LE(qmz3::common::LenByte(LeftByte(c.text, c.n)), c.n) << c.what;
    }
}

TEST(PrintText, SplitTwoLinesPutsAStraddlingCharacterOnTheSecondLine)
{
    struct Case
    {
        const char *what;
        QString text;
        int n;
        QString line1, line2;
    };
    const Case cases[] = {
        {"eight wide characters: four and four", u"一二三四五六七八"_s, 8, u"一二三四"_s, u"五六七八"_s},
        {"a narrow letter first: the eighth wide one no longer fits", u"A一二三四五六七八"_s, 8,
         u"A一二三 "_s, u"四五六七"_s},
        {"the cut at byte 15 would split a character: a blank takes its byte", u"A一二三四C五六七八"_s, 8,
         u"A一二三 "_s, u"四C五六 "_s},
        {"eight bytes stay on the first line", u"ABCDEFGH"_s, 8, u"ABCDEFGH"_s, QString()},
        {"no straddle: split as it stands", u"AB一二三四五"_s, 8, u"AB一二三"_s, u"四五"_s},
        {"ten-byte lines of the ultrasonic summary", u"超音波探傷試験検査"_s, 10, u"超音波探傷"_s,
         u"試験検査"_s},
    };
    for (const Case &c : cases) {
        QString l1, l2;
        SplitTwoLines(c.text, l1, l2, c.n);
        EXPECT_EQ(l1, c.line1) << c.what;
        EXPECT_EQ(l2, c.line2) << c.what;
    }
}

TEST(PrintText, SplitByteWidthTellsWhetherItInsertedABlank)
{
    QString l1, l2;
    EXPECT_TRUE(SplitByteWidth(u"A一二三四"_s, 8, 16, l1, l2));
    EXPECT_FALSE(SplitByteWidth(u"一二三四五"_s, 8, 16, l1, l2));
    EXPECT_FALSE(SplitByteWidth(u"短い"_s, 8, 16, l1, l2));
}

TEST(PrintText, PadSpaceCountsCharactersAndPadsInPlace)
{
    struct Case
    {
        const char *what;
        QString text;
        int width;
        int leftFlag;
        QString want;
    };
    const Case cases[] = {
        {"page number left-aligned", u"7"_s, 4, 0, u"7   "_s},
        {"right-aligned when the flag is set", u"7"_s, 4, 1, u"   7"_s},
        {"longer text unchanged", u"12345"_s, 4, 0, u"12345"_s},
        {"wide text padded by characters", u"一二"_s, 4, 0, u"一二  "_s},
    };
    for (const Case &c : cases) {
        QString variable = c.text;
        EXPECT_EQ(PadSpace(variable, c.width, c.leftFlag), c.want) << c.what;
        EXPECT_EQ(variable, c.want) << c.what << ": the caller's text is padded too";
    }
}

TEST(PrintText, PrintDateByTypeWithEmptyParts)
{
    struct Case
    {
        const char *what;
        PrintDateParts date;
        QString want;
    };
    const Case cases[] = {
        {"type 1", {true, 1, u"2026"_s, u"12"_s, u" 5"_s}, u"2026.12. 5"_s},
        {"type 2", {true, 2, u"2026"_s, u" 1"_s, u"31"_s}, u"2026/ 1/31"_s},
        {"type 3", {true, 3, u"2026"_s, u"12"_s, u"12"_s}, u"2026年12月12日"_s},
        {"type 1, every part empty", {true, 1, {}, {}, {}}, u"    .  ."_s},
        {"type 2, day empty prints nothing for it", {true, 2, u"2026"_s, u"12"_s, {}}, u"2026/12/"_s},
        {"type 3, only the year empty", {true, 3, {}, u"12"_s, u"24"_s}, u"    年12月24日"_s},
        {"type 3, every part empty", {true, 3, {}, {}, {}}, u"    年  月  日"_s},
        {"not printed, whatever the type", {false, 3, u"2026"_s, u"12"_s, u"24"_s}, QString()},
        {"no type chosen", {true, 0, u"2026"_s, u"12"_s, u"24"_s}, QString()},
        {"unknown type", {true, 4, u"2026"_s, u"12"_s, u"24"_s}, QString()},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(formatPrintDate(c.date), c.want) << c.what;
    }
}

TEST(PrintText, PrintDateSourcesTellEmptyParts)
{
    // From the settings row a stored 0 is empty; the stored text is used as it stands.
    EXPECT_EQ(formatPrintDate(printDateFromStored(1, 1, u"2026"_s, u"0"_s, u" 5"_s)), u"2026.  . 5"_s);
    EXPECT_EQ(formatPrintDate(printDateFromStored(0, 1, u"2026"_s, u"12"_s, u" 5"_s)), QString());
    EXPECT_EQ(formatPrintDate(printDateFromStored(2, 1, u"2026"_s, u"12"_s, u" 5"_s)), QString())
        << "only 1 prints a date";
    // From a dialog's boxes: empty or 0 is empty; month and day are trimmed, the year kept as typed.
    EXPECT_EQ(formatPrintDate(printDateFromBoxes(true, 3, u"2026"_s, u"00"_s, u" 5 "_s)), u"2026年  月5日"_s);
    EXPECT_EQ(formatPrintDate(printDateFromBoxes(true, 1, u""_s, u" 7"_s, u""_s)), u"    .7."_s);
    // A box is read by the number rule of every numeric text: "0e1" is no number, so not empty.
    EXPECT_EQ(formatPrintDate(printDateFromBoxes(true, 1, u""_s, u"0e1"_s, u""_s)), u"    .0e1."_s);
}

} // namespace
