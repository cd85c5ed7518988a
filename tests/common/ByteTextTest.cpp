#include "common/ByteText.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace qmz3::common;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST(ByteText, WidthsFollowCp932)
{
    struct Case
    {
        const char *name;
        const char *text;
        int bytes;
    } cases[] = {
        {"ascii", "ABC", 3},
        {"kanji", "鉄骨", 4},
        {"halfWidthKatakana", "ｱｲﾟ", 3},
        {"squareMetreAndCircledDigit", "㎡①", 4},
        {"yenSignIsTheBackslashByte", "¥", 1},
        {"unencodableLatinIsNarrowSubstitute", "é", 1},
        {"unencodableHangulIsWideSubstitute", "한", 2},
        {"beyondBmpIsOneWideSubstitute", "𠮷", 2},
        {"empty", "", 0},
    };
    for (const Case &c : cases) {
        const QString text = u8(c.text);
        EXPECT_EQ(LenByte(text), c.bytes) << c.name;
        // The width counted always equals the bytes written.
        EXPECT_EQ(toCp932(text).size(), c.bytes) << c.name;
    }
}

TEST(ByteText, Cp932RoundTripAndBadBytes)
{
    const QString text = u8("鉄骨 ｱ㎡①～－ABC髙﨑");
    EXPECT_EQ(fromCp932(toCp932(text)), text);
    EXPECT_EQ(toCp932(u8("鉄")), QByteArray("\x93\x53"));
    EXPECT_EQ(toCp932(u8("𠮷é")), QByteArray("\x81\x48?"));

    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *text;
    } cases[] = {
        {"loneLeadAtEnd", QByteArray("A\x93"), "A?"},
        {"leadWithBadTrailKeepsTrail", QByteArray("\x93 B"), "? B"},
        {"strayTrailByteOfKanji", QByteArray("\x53"), "S"},
        {"unassignedSingleByte", QByteArray("\xFD"), "?"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(fromCp932(c.bytes), u8(c.text)) << c.name;
    }
}

TEST(ByteText, MidByteCountsBytes)
{
    struct Case
    {
        const char *name;
        const char *text;
        int start;
        int length;
        const char *result;
    } cases[] = {
        {"middle", "ABCDE", 2, 3, "BCD"},
        {"pastTheEnd", "AB", 2, 5, "B"},
        {"wholeDoubleByte", "A鉄骨B", 2, 4, "鉄骨"},
        {"startsInsideDoubleByte", "鉄骨", 2, 2, "S?"},
        {"restOfText", "AB鉄", 3, -1, "鉄"},
        {"startBeyondText", "AB", 4, 2, ""},
        {"startZero", "AB", 0, 2, ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MidByte(u8(c.text), c.start, c.length), u8(c.result)) << c.name;
    }
}

TEST(ByteText, CutAndFitNeverSplitDoubleByte)
{
    struct Case
    {
        const char *name;
        const char *text;
        int width;
        const char *cut;
        const char *left;
        const char *right;
    } cases[] = {
        {"fitsExactly", "鉄骨AB", 6, "鉄骨AB", "鉄骨AB", "鉄骨AB"},
        {"cutAfterSingle", "鉄骨AB", 5, "鉄骨A", "鉄骨A", " 骨AB"},
        {"doubleByteDoesNotFit", "鉄骨", 3, "鉄", "鉄 ", " 骨"},
        {"widthZero", "A", 0, "", "", ""},
        {"padShort", "AB", 4, "AB", "AB  ", "  AB"},
        {"rightKeepsRightmostDigits", "12345", 3, "123", "123", "345"},
    };
    for (const Case &c : cases) {
        const QString text = u8(c.text);
        EXPECT_EQ(CutByteWidth(c.width, text), u8(c.cut)) << c.name;
        EXPECT_EQ(fitBytesLeft(text, c.width), u8(c.left)) << c.name;
        EXPECT_EQ(fitBytesRight(text, c.width), u8(c.right)) << c.name;
        EXPECT_EQ(LenByte(fitBytesLeft(text, c.width)), c.width) << c.name;
        EXPECT_EQ(LenByte(fitBytesRight(text, c.width)), c.width) << c.name;
    }
}

TEST(ByteText, BlankAndZeroConversions)
{
    struct Case
    {
        const char *text;
        const char *zeroToSpace;
        const char *spaceToZero;
    } cases[] = {
        {"0012", "  12", "0012"}, {"000", "   ", "000"}, {"0", " ", "0"}, {"10.0", "10.0", "10.0"},
        {" 1 2", " 1 2", "01 2"}, {"  ", "  ", "00"},    {"", "", ""},    {" 012", "  12", "0012"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZeroToSpace(u8(c.text)), u8(c.zeroToSpace)) << c.text;
        EXPECT_EQ(SpaceToZero(u8(c.text)), u8(c.spaceToZero)) << c.text;
    }
}

TEST(ByteText, NumericTextsAndValueConversions)
{
    struct Case
    {
        const char *text;
        bool numeric;
    } cases[] = {
        {"12", true}, {" 7 ", true}, {"-3.5", true}, {"1,234", true}, {"1E3", false}, {".5", true},
        {"", false},  {" ", false},  {"12a", false}, {"-", false},    {"1E", false},  {"１２", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(NumOrZero(u8(c.text)), c.numeric ? u8(c.text) : QStringLiteral("0")) << c.text;
    }
    EXPECT_EQ(NumOrZero(QVariant()), QStringLiteral("0"));
    EXPECT_EQ(NumOrZero(QVariant(2.5)), QStringLiteral("2.5"));

    EXPECT_EQ(NullToSpace(QVariant()), QStringLiteral(" "));
    EXPECT_EQ(NullToSpace(QVariant(QString())), QStringLiteral(" "));
    EXPECT_EQ(NullToSpace(QVariant(0)), QStringLiteral("0"));
    EXPECT_EQ(NullToSpace(QVariant(0.1 + 0.2)), QStringLiteral("0.3"));
    EXPECT_EQ(NullToSpace(QVariant(u8("鉄"))), u8("鉄"));

    EXPECT_TRUE(EmptyToNull(QString()).isNull());
    EXPECT_EQ(EmptyToNull(QStringLiteral(" ")), QVariant(QStringLiteral(" ")));

    EXPECT_EQ(CsvQuote(u8("a\"b")), u8("a\"\"b"));
    EXPECT_EQ(CsvQuote(u8("ab")), u8("ab"));
}

TEST(ByteText, PathPieces)
{
    struct Case
    {
        const char *path;
        const char *withSeparator;
        const char *title;
    } cases[] = {
        {"C:\\DATA", "C:\\DATA\\", "DATA"},
        {"C:\\DATA\\", "C:\\DATA\\", ""},
        {"C:\\A\\B.SD3", "C:\\A\\B.SD3\\", "B.SD3"},
        {"B.SD3", "B.SD3\\", "B.SD3"},
        {"/srv/QMZ3/ST/DATA", "/srv/QMZ3/ST/DATA/", "DATA"},
        {"/srv/DATA/物件.SD3", "/srv/DATA/物件.SD3/", "物件.SD3"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AddBackslash(u8(c.path)), u8(c.withSeparator)) << c.path;
        EXPECT_EQ(GetFileTitle(u8(c.path)), u8(c.title)) << c.path;
    }
}

TEST(ByteText, KeyCheckByMode)
{
    const int Rejected = 0;
    struct Case
    {
        int mode;
        char16_t key;
        int result;
    } cases[] = {
        {7, u'3', Rejected}, {7, u'a', Rejected}, {7, u'1', u'1'},
        {7, u'2', u'2'},     {7, u' ', u' '},     {7, 8, 8},
        {7, 13, 13},         {1, u'5', u'5'},     {1, u'A', Rejected},
        {1, 27, 27},         {2, u'z', u'z'},     {2, u'Z', u'Z'},
        {2, u'-', Rejected}, {4, u'-', u'-'},     {4, u'5', Rejected},
        {4, u' ', u' '},     {6, u'b', u'B'},     {6, u'あ', Rejected},
        {6, u'ｱ', u'ｱ'},     {6, u'-', u'-'},     {6, u'é', Rejected},
        {6, 9, 9},           {0, u'あ', u'あ'},   {3, u'x', u'x'},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(KeyCheck(c.mode, c.key), c.result) << "mode " << c.mode << " key " << int(c.key);
    }
}
