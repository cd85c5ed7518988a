/*
 * Tests the codec between grid rows and stored detail and header fields. encodeDetailRow turns a
 * row of GridColumns texts into values in detailColumns() order, each padded, cut or upper-cased
 * to its field's byte width. decodeDetailRow turns a stored MemberRow back into cell texts, and
 * encodeHeader maps header combo positions through SheetLists. The flag passed to encode and
 * decode selects take-off rows (true) or reference-list rows, which store blanks for the fields
 * lists lack. Widths count a double-byte character as two bytes, as the Str_ByteCut cases show.
 */
#include "sheets/SheetLists.h"
#include "sheets/SheetStore.h"

#include <gtest/gtest.h>

using namespace qmz3::sheets;

namespace {

// Builds a row of GridColumns empty texts and fills the given 1-based columns; each column must
// lie in 1..GridColumns.
QStringList row(std::initializer_list<std::pair<int, QString>> cells)
{
    QStringList r;
    for (int i = 0; i < GridColumns; ++i) {
        r << QString();
    }
    for (const auto &[column, text] : cells) {
        r[column - 1] = text;
    }
    return r;
}

// The stored row that encoded values make, as the reader hands it back.
qmz3::project::MemberRow storedRow(const QVariantList &values)
{
    // Copies the first MemberFieldCount encoded values into the fields as strings; past the list's
    // end, value(i) gives an empty QVariant and so an empty string.
    qmz3::project::MemberRow r;
    for (int i = 0; i < qmz3::project::MemberFieldCount; ++i) {
        r.fields[std::size_t(i)] = values.value(i).toString();
    }
    return r;
}

QString stored(const QVariantList &values, const char16_t *column)
{
    // Finds the value by its name in detailColumns(); an unknown name gives index -1, and value()
    // then returns an empty string.
    return values.value(detailColumns().indexOf(QString::fromUtf16(column))).toString();
}

TEST(SheetCodec, DetailFieldsAreStoredAtTheirByteWidths)
{
    // Cells are placed by 1-based grid column. Columns 5 and 6 together make サイズＡ, column 4 "h "
    // keeps its trailing space when upper-cased, and column 35 "abcdefg" is cut to the five bytes
    // of 省略記号.
    const QStringList cells = row({
        {2, QStringLiteral("柱脚")},     {3, QStringLiteral("a:SS400")}, {4, QStringLiteral("h ")},
        {5, QStringLiteral("400")},      {6, QStringLiteral("5")},       {7, QStringLiteral("200")},
        {9, QStringLiteral("8")},        {11, QStringLiteral("x")},      {12, QStringLiteral("5")},
        {13, QStringLiteral("a")},       {14, QStringLiteral("1500")},   {15, QStringLiteral("12a")},
        {16, QStringLiteral("2")},       {17, QStringLiteral("3")},      {18, QStringLiteral("list1")},
        {19, QStringLiteral(" 1:切断")}, {20, QStringLiteral("2:現場")}, {21, QStringLiteral("5")},
        {24, QStringLiteral("あり")},    {25, QStringLiteral("耐火")},   {27, QStringLiteral("b")},
        {30, QStringLiteral("r1")},      {31, QStringLiteral("なし")},   {35, QStringLiteral("abcdefg")},
        {42, QStringLiteral("12")},
    });
    const QVariantList v = encodeDetailRow(cells, true);
    struct Case
    {
        const char16_t *column;
        QString expected;
    } cases[] = {
        {u"メモ", QStringLiteral("柱脚            ")}, // padded to 16 bytes
        {u"材質継手コード", QStringLiteral("A")},      // code of the list item, upper-cased
        {u"材種コード", QStringLiteral("H ")},
        {u"サイズＡ", QStringLiteral(" 4005")}, // integer part in 4, tenth in 1
        {u"サイズＢ", QStringLiteral(" 200 ")},
        {u"サイズＣ", QStringLiteral("  8 ")},
        {u"サイズＤ", QStringLiteral("   5")}, // a non-numeric integer part is blanks
        {u"符号", QStringLiteral("a")},        // case kept
        {u"寸法Ｗ", QStringLiteral("  1500")},
        {u"寸法Ｌ", QStringLiteral("      ")}, // not numeric
        {u"個所", QStringLiteral("  2")},
        {u"倍数", QStringLiteral("  3")},
        {u"参照リスト記号", QStringLiteral("LIST1")}, // upper-cased, not padded
        {u"加工コード", QStringLiteral(" 1")},
        {u"工現指示", QStringLiteral("2")},
        {u"ＳＲＣ階", QStringLiteral(" 5")},
        {u"分解溶接有無", QStringLiteral("1")},
        {u"耐火コード", QStringLiteral(" ")}, // a double-byte first character does not fit one byte
        {u"耐火形状コード", QStringLiteral("B")},
        {u"耐火階", QStringLiteral("R1")},
        {u"塗装指示", QStringLiteral("2")},
        {u"塗装コード", QStringLiteral(" ")},
        {u"省略記号", QStringLiteral("ABCDE")},
        {u"ＳＥＱ", QStringLiteral("   12")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(stored(v, c.column), c.expected) << qPrintable(QString::fromUtf16(c.column));
    }

    // Reference-list rows have no multiplier, list symbol, process or floors of their own.
    const QVariantList d = encodeDetailRow(cells, false);
    EXPECT_EQ(stored(d, u"倍数"), QStringLiteral("   "));
    EXPECT_EQ(stored(d, u"参照リスト記号"), QStringLiteral("     "));
    EXPECT_EQ(stored(d, u"加工コード"), QStringLiteral("  "));
    EXPECT_EQ(stored(d, u"ＳＲＣ階"), QStringLiteral("  "));
    EXPECT_EQ(stored(d, u"耐火階"), QStringLiteral("  "));
}

// A floor typed in a row's ＳＲＣ階 or 耐火階, or in the header's, is stored as 節・階基準 holds its
// floors: a number right-aligned in 2, any other text upper-cased, cut to 2 bytes and left-aligned
// in 2, so "R" is "R " and matches the floor R.
TEST(SheetCodec, TypedFloorsAreStoredAsTheFloorListHoldsThem)
{
    const struct
    {
        QString typed, stored;
    } cases[] = {
        {QStringLiteral("R"), QStringLiteral("R ")},   {QStringLiteral("r"), QStringLiteral("R ")},
        {QStringLiteral("5"), QStringLiteral(" 5")},   {QStringLiteral("B1"), QStringLiteral("B1")},
        {QStringLiteral("rf1"), QStringLiteral("RF")}, {QStringLiteral("ｱ"), QStringLiteral("ｱ ")},
        {QStringLiteral("屋"), QStringLiteral("屋")},  {QStringLiteral("屋上"), QStringLiteral("屋")},
        {QString(), QStringLiteral("  ")},
    };
    SheetLists lists;
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.typed));
        // Grid columns 21 and 30 feed ＳＲＣ階 and 耐火階, so one typed text checks both. For example,
        // "rf1" becomes "RF1" and is cut to "RF", and "屋上" keeps only "屋" in its 2 bytes.
        const QVariantList v = encodeDetailRow(row({{21, c.typed}, {30, c.typed}}), true);
        EXPECT_EQ(stored(v, u"ＳＲＣ階"), c.stored);
        EXPECT_EQ(stored(v, u"耐火階"), c.stored);
        SheetDocument doc(qmz3::project::SheetKind::TakeOff);
        // An index of -1 means no list item is chosen, so encodeHeader falls back to the typed
        // text.
        doc.header.cmbSrcKai.index = -1;
        doc.header.cmbSrcKai.text = c.typed;
        const HeaderValues h = encodeHeader(doc, lists);
        EXPECT_EQ(h.values.value(h.columns.indexOf(QStringLiteral("ＳＲＣ階"))).toString(), c.stored);
    }
}

TEST(SheetCodec, DecodeSplitsSizesAndFormatsTheSequence)
{
    QStringList cells = row({{5, QStringLiteral(" 400")},
                             {6, QStringLiteral("5")},
                             {9, QStringLiteral(" 13")},
                             {18, QStringLiteral("L1")},
                             {42, QStringLiteral("7")}});
    const QVariantList v = encodeDetailRow(cells, true);
    // Decoding the encoded row must give back the cells. The 5-character サイズＡ splits into integer
    // " 400" and tenth "5", and the back indexes are 0-based, so back[4] is grid column 5.
    const QStringList back = decodeDetailRow(storedRow(v), true);
    EXPECT_EQ(back[4], QStringLiteral(" 400"));
    EXPECT_EQ(back[5], QStringLiteral("5"));
    EXPECT_EQ(back[8], QStringLiteral(" 13"));
    // Column 10 was left empty, and its tenth decodes as a single blank.
    EXPECT_EQ(back[9], QStringLiteral(" "));
    EXPECT_EQ(back[17], QStringLiteral("L1"));
    // The SEQ, stored right-aligned, comes back as plain "7".
    EXPECT_EQ(back[41], QStringLiteral("7"));
    EXPECT_TRUE(decodeDetailRow(storedRow(v), false)[17].isEmpty()) << "reference lists show no list symbol";
}

TEST(SheetCodec, ByteCutAndNumberTexts)
{
    // 鉄 and 骨 count two bytes each, so 5 bytes hold "鉄骨A", and a 1-byte width cannot hold 鉄 and
    // gives an empty string.
    EXPECT_EQ(Str_ByteCut(QStringLiteral("鉄骨AB"), 5), QStringLiteral("鉄骨A"));
    EXPECT_EQ(Str_ByteCut(QStringLiteral("鉄骨"), 3), QStringLiteral("鉄"));
    EXPECT_EQ(Str_ByteCut(QStringLiteral("鉄"), 1), QString());
    EXPECT_EQ(Str_ByteCut(QStringLiteral("ab"), 5), QStringLiteral("ab")) << "never padded";
    // The digits are kept without the point and right-aligned in width - 1: "1.500" at 7 is "1500"
    // in 6, and "12.5" at 6 is "125" in 5; zero gives blanks only.
    EXPECT_EQ(Num_ToText(QStringLiteral("1.500"), 7), QStringLiteral("  1500"));
    EXPECT_EQ(Num_ToText(QStringLiteral("0.000"), 7), QStringLiteral("      "));
    EXPECT_EQ(Num_ToText(QStringLiteral("12.5"), 6), QStringLiteral("  125"));
}

} // namespace

namespace {

TEST(SheetCodec, HeaderCodesComeFromTheListPositions)
{
    SheetLists lists;
    // Entry 0 of each list is empty or blank and the combo index picks the entry directly, so
    // cmbBui index 2 gives " 3" and cmbKai1 index 1 gives "B1".
    lists.gBuiCode = {QString(), QStringLiteral(" 1"), QStringLiteral(" 3")};
    lists.gKaiList = {QStringLiteral("  "), QStringLiteral("B1"), QStringLiteral(" 1")};
    lists.cmbSrcKai = {QString(), QStringLiteral(" 0"), QStringLiteral("B1"), QStringLiteral(" 1")};
    SheetDocument doc(qmz3::project::SheetKind::TakeOff);
    doc.header.cmbBui.index = 2;
    doc.header.cmbKai1.index = 1;
    doc.header.cmbSrcKai.index = 3; // list item k + 1 is floor k
    doc.header.imNag = QStringLiteral("12.500");
    const HeaderValues v = encodeHeader(doc, lists);
    auto value = [&](const char16_t *c) {
        return v.values.value(v.columns.indexOf(QString::fromUtf16(c))).toString();
    };
    EXPECT_EQ(value(u"部位"), QStringLiteral(" 3"));
    EXPECT_EQ(value(u"階（１）"), QStringLiteral("B1"));
    // With no index set on the second floor combo, 階（２） stores two blanks.
    EXPECT_EQ(value(u"階（２）"), QStringLiteral("  "));
    EXPECT_EQ(value(u"ＳＲＣ階"), QStringLiteral(" 1"));
    // The length "12.500" is formatted as " 12500", the same digits-without-point form as
    // Num_ToText.
    EXPECT_EQ(value(u"資料長さ"), QStringLiteral(" 12500"));
    doc.header.cmbSrcKai.index = 1;
    // Index 1 gives " 0", and last() works because ＳＲＣ階 is the final header value here.
    EXPECT_EQ(encodeHeader(doc, lists).values.last().toString(), QStringLiteral(" 0"));
}

} // namespace
