#include "ReportsFixture.h"

#include "reports/KComparaReport.h"

using namespace qmz3;
using namespace qmz3::reports;
using common::Currency;
using namespace Qt::StringLiterals;

namespace {

Currency c(double v)
{
    return Currency::fromDouble(v);
}

KComparaRow symbol(int bui, int setsu, int kai, int kbn, const QString &kigou, int baisu, double steelT,
                   double weld = 0)
{
    KComparaRow r;
    r.bui = bui;
    r.setsuCode = QString::number(setsu);
    r.kaiCode = QString::number(kai);
    r.setsuKaiKbn = kbn;
    r.buiName = u"部位%1"_s.arg(bui);
    r.setsu = kbn == 3 ? u"  "_s : QString::number(setsu).rightJustified(2);
    r.kai = kbn == 2 ? u"%1F"_s.arg(kai) : u"  "_s;
    r.kigou = kigou;
    r.baisu = Currency::fromInt(baisu);
    r.steelT = c(steelT);
    r.steelKg = c(steelT * 1000);
    r.bothT = c(steelT);
    r.bothKg = c(steelT * 1000);
    r.weld = c(weld);
    r.length = c(3.5);
    r.perMetre = c(60);
    return r;
}

KComparaRow partOf(const KComparaRow &s, const QString &name, double steelT)
{
    KComparaRow r = s;
    r.dataKbn = 1;
    r.kigou = u"SHOULD-NOT-SHOW"_s;
    r.bubun = name + u"   "_s;
    r.steelT = c(steelT);
    r.bothT = c(steelT);
    r.weld = c(1);
    return r;
}

std::vector<KComparaLine> allLines(const std::vector<KComparaRow> &rows, int unit = 0)
{
    KComparaLines lines(rows, unit);
    std::vector<KComparaLine> out;
    while (!lines.atEnd() && out.size() < 1000) {
        out.push_back(lines.next());
    }
    return out;
}

QStringList texts(const KComparaLine &line)
{
    QStringList out;
    for (const QString &t : line.texts) {
        if (!t.isEmpty()) {
            out << t;
        }
    }
    return out;
}

} // namespace

// A part by floor within node, a symbol of two parts, and a part without node or floor: the lines,
// the totals in their order, the group texts on a group's first line only.
TEST(KComparaLines, GroupsAndTotals)
{
    KComparaRow a = symbol(1, 1, 1, 2, u"C1"_s, 2, 1.5, 10);
    a.bubun = u"   "_s;
    std::vector<KComparaRow> rows{a,
                                  partOf(a, u"上"_s, 1.0),
                                  partOf(a, u"下"_s, 0.5),
                                  symbol(1, 1, 2, 2, u"C2"_s, 1, 0.25),
                                  symbol(2, 0, 0, 3, u"G1"_s, 3, 2.0, 4)};
    const std::vector<KComparaLine> lines = allLines(rows);
    const std::vector<QStringList> want = {
        {u"部位1"_s, u" 1"_s, u"1F"_s, u"C1"_s, u"3.500"_s, u"2"_s, u"1.500"_s, u"60.000"_s, u"1.500"_s, u"10.00"_s},
        {u"("_s, u"上"_s, u"2"_s, u")"_s, u"1.000"_s, u"1.000"_s, u"1.00"_s},
        {u"("_s, u"下"_s, u"2"_s, u")"_s, u"0.500"_s, u"0.500"_s, u"1.00"_s},
        {u"   1F 階計"_s, u"2"_s, u"1.500"_s, u"1.500"_s, u"10.00"_s, u"6.67"_s},
        {u"部位1"_s, u" 1"_s, u"2F"_s, u"C2"_s, u"3.500"_s, u"1"_s, u"0.250"_s, u"60.000"_s, u"0.250"_s},
        {u"   2F 階計"_s, u"1"_s, u"0.250"_s, u"0.250"_s},
        {u"    1 節計"_s, u"3"_s, u"1.750"_s, u"1.750"_s, u"10.00"_s, u"5.71"_s},
        {u"    部位計"_s, u"3"_s, u"1.750"_s, u"1.750"_s, u"10.00"_s, u"5.71"_s},
        {u"部位2"_s, u"  "_s, u"  "_s, u"G1"_s, u"3.500"_s, u"3"_s, u"2.000"_s, u"60.000"_s, u"2.000"_s, u"4.00"_s},
        {u"    部位計"_s, u"3"_s, u"2.000"_s, u"2.000"_s, u"4.00"_s, u"2.00"_s},
        {u"    合　計"_s, u"6"_s, u"3.750"_s, u"3.750"_s, u"14.00"_s, u"3.73"_s},
    };
    ASSERT_EQ(lines.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(texts(lines[i]), want[i]) << "line " << i + 1;
        EXPECT_EQ(lines[i].ruleBelow, i == 2 || i >= 3) << "line " << i + 1;
    }
}

// A reference length or area too long for its field is shown whole or marked, never with its
// leading digits cut off (12345.678 once printed as 2345.678).
TEST(KComparaLines, LongReferenceFiguresAreNeverCut)
{
    struct Case
    {
        double length, area;
        QString wantLength, wantArea;
    };
    const Case cases[] = {
        {12345.678, 123456.7, u"12345.678"_s, u"123456.7"_s.size() <= KComparaAreaChars ? u"123456.7"_s : u"#######"_s},
        {1234567.891, 3.25, u"#########"_s, u"3.3"_s},
        {0, 0, u""_s, u""_s},
    };
    for (const Case &k : cases) {
        KComparaRow r = symbol(1, 0, 0, 3, u"C1"_s, 1, 1);
        r.length = c(k.length);
        r.area = c(k.area);
        const std::vector<KComparaLine> lines = allLines({r});
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].texts[kShiryouL], k.wantLength);
        EXPECT_EQ(lines[0].texts[kShiryouM], k.wantArea);
    }
}

// Every field is set afresh on every line: a line whose row lacks a figure shows it blank, not the
// figure of the line before.
TEST(KComparaLines, NoFieldKeepsTheLineBefore)
{
    KComparaRow first = symbol(1, 0, 0, 3, u"C1"_s, 2, 1.5, 3);
    KComparaRow second = symbol(1, 0, 0, 3, u"C2"_s, 0, 0, 0);
    second.length = Currency();
    second.perMetre = Currency();
    const std::vector<KComparaLine> lines = allLines({first, second});
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(texts(lines[1]), (QStringList{u"C2"_s}));
}

// 33 lines a page: the 33rd line ends the page with a rule under it, data or total.
TEST(KComparaLines, ThirtyThreeLinesAPage)
{
    std::vector<KComparaRow> rows;
    for (int i = 0; i < 40; ++i) {
        rows.push_back(symbol(1, 0, 0, 3, u"C%1"_s.arg(i), 1, 1));
    }
    const std::vector<KComparaLine> lines = allLines(rows);
    ASSERT_EQ(lines.size(), 42u); // 40 symbols, 部位計, 合計
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].pageEnds, i == 32) << i;
    }
    EXPECT_TRUE(lines[32].ruleBelow);
    EXPECT_EQ(lines.back().texts[kKasyo], u"40"_s);
}

// Kilograms: two decimals, the weld ratio worked out per kg.
TEST(KComparaLines, KilogramUnit)
{
    KComparaRow r = symbol(1, 0, 0, 3, u"C1"_s, 1, 2.0, 3);
    const std::vector<KComparaLine> lines = allLines({r}, 1);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].texts[kKouzaiT], u"2000.00"_s);
    EXPECT_EQ(lines[0].texts[kYouSetuT], u""_s); // 3 / 2000 rounds to 0.00
    EXPECT_EQ(lines[2].texts[kKouBoltJyuryo], u"2000.00"_s);
}

class KComparaTest : public test::ReportsTest
{};

// From the pages: the header's unit captions and the lines under them.
TEST_F(KComparaTest, PagesShowTheLines)
{
    insert(u"記号別比較"_s, {{u"キー", 1},         {u"データ区分", 0},     {u"部位コード", 1},
                             {u"部位名称", u"柱"_s}, {u"節階区分", 3},       {u"節コード", 0},
                             {u"階コード", 0},       {u"Ｃ１記号", u"C1"_s}, {u"Ｃ１倍数", 4},
                             {u"Ｃ１長さ", 12345.678}, {u"鋼材重量ｔ", 1.25}, {u"鋼材ボルト重量ｔ", 1.25}});
    const std::vector<print::PageModel> pages = runReport(*kComparaReport());
    ASSERT_EQ(pages.size(), 1u);
    const print::PageModel &p = pages[0];
    EXPECT_TRUE(p.contains(u"（鉄骨　記号別比較表）"_s));
    EXPECT_TRUE(p.contains(u"ｔ当り"_s));
    const print::PageText *sym = p.find(u"C1"_s);
    ASSERT_NE(sym, nullptr);
    EXPECT_EQ(p.lineAt(sym->y), (QStringList{u"柱"_s, u"C1"_s, u"12345.678"_s, u"4"_s, u"1.250"_s, u"1.250"_s}));
    const std::vector<QStringList> lines = linesFrom(p, sym->y);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], (QStringList{u"    部位計"_s, u"4"_s, u"1.250"_s, u"1.250"_s}));
    EXPECT_EQ(lines[2], (QStringList{u"    合　計"_s, u"4"_s, u"1.250"_s, u"1.250"_s}));
}
