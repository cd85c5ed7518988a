#include "ReportsFixture.h"

#include "reports/SrcSumReport.h"
#include "reports/SuperSumReport.h"
#include "reports/TaikaSumReport.h"

using namespace qmz3;
using namespace qmz3::reports;
using common::Currency;
using namespace Qt::StringLiterals;

namespace {

// The fixed texts and cells of a page's lines, one string per line ("|" between fields).
QStringList describe(const CrossPage &page)
{
    QStringList out;
    for (const CrossLine &l : page.lines) {
        QStringList parts = l.fixed;
        parts << l.rowTotal;
        for (const QString &c : l.cells) {
            parts << c;
        }
        while (!parts.isEmpty() && parts.back().isEmpty()) {
            parts.removeLast();
        }
        out << parts.join(u'|');
    }
    return out;
}

std::vector<int> lineCounts(const std::vector<CrossPage> &pages)
{
    std::vector<int> out;
    for (const CrossPage &p : pages) {
        out.push_back(int(p.lines.size()));
    }
    return out;
}

std::vector<TaikaRow> taikaFloors(int parts, int floorsPerPart, int columns = 1)
{
    std::vector<TaikaRow> rows;
    for (int b = 1; b <= parts; ++b) {
        for (int f = 1; f <= floorsPerPart; ++f) {
            for (int c = 1; c <= columns; ++c) {
                rows.push_back({b, u"部位%1"_s.arg(b), f, u"%1F"_s.arg(f), c, Currency::fromInt(1)});
            }
        }
    }
    return rows;
}

} // namespace

// A worked example of the fireproofing summary: the floor pass sums every part, the part pass
// closes each part with its own total, and starts on a new page.
TEST(TaikaPages, FloorPassThenPartPass)
{
    std::vector<TaikaRow> rows = {
        {1, u"柱"_s, 1, u"1F"_s, 1, Currency::fromString(u"1.5"_s)},
        {1, u"柱"_s, 2, u"2F"_s, 2, Currency::fromString(u"2.004"_s)},
        {2, u"梁"_s, 1, u"1F"_s, 1, Currency::fromString(u"0.5"_s)},
        {2, u"梁"_s, 1, u"1F"_s, 2, Currency::fromString(u"0.004"_s)},
    };
    const std::vector<CrossPage> pages = taikaPages(rows);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].kind, TaikaFloorPass);
    EXPECT_EQ(describe(pages[0]), (QStringList{u"|1F|||2.00|0.00"_s, u"|2F||||2.00"_s, u"||合計||2.00|2.00"_s}));
    EXPECT_EQ(pages[1].kind, TaikaPartPass);
    EXPECT_EQ(describe(pages[1]), (QStringList{u"柱"_s, u"|1F|||1.50"_s, u"|2F||||2.00"_s, u"||部位計||1.50|2.00"_s,
                                               u"梁"_s, u"|1F|||0.50|0.00"_s, u"||部位計||0.50"_s}));
}

// Page ends: 38 lines; on line 37 the next-to-last floor (of the pass, or of its part) takes the
// last one and the total to the next page; a one-floor part whose heading would fall on line 37
// starts a new page.
TEST(TaikaPages, TotalsNeverOpenAPage)
{
    struct Case
    {
        const char *what;
        std::vector<TaikaRow> rows;
        std::vector<int> want;
    };
    std::vector<TaikaRow> oneFloorParts = taikaFloors(1, 34);
    for (const TaikaRow &r : taikaFloors(2, 1)) {
        oneFloorParts.push_back({r.bui + 1, r.buiName, 99 + r.bui, u"X"_s, 1, r.area});
    }
    const Case cases[] = {
        // Floor pass: 38 floors, then 合計; the part pass: heading, 38 floors, 部位計.
        {"38 floors", taikaFloors(1, 38), {37, 2, 38, 2}},
        {"37 floors fill the page with the total", taikaFloors(1, 37), {38, 37, 2}},
        {"36 floors", taikaFloors(1, 36), {37, 38}},
        // Part pass: 34 floors end with 部位計 on line 36; the next part has one floor.
        {"one-floor part after line 36", oneFloorParts, {37, 36, 6}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(lineCounts(taikaPages(c.rows)), c.want) << c.what;
    }
}

// Ultrasonic: per shop/site group a page run ending with "合　計"; plain numbers.
TEST(SuperPages, GroupsPartsAndTotals)
{
    const std::vector<SuperRow> rows = {
        {1, 1, u"柱"_s, 1, u"1節"_s, 1, Currency::fromInt(3)}, {1, 1, u"柱"_s, 1, u"1節"_s, 2, Currency::fromInt(2)},
        {1, 1, u"柱"_s, 2, u"2節"_s, 2, Currency::fromInt(1)}, {1, 2, u"梁"_s, 1, u"1F"_s, 1, Currency::fromInt(4)},
        {2, 1, u"柱"_s, 1, u"1節"_s, 1, Currency::fromInt(7)},
    };
    const std::vector<CrossPage> pages = superPages(rows);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].kind, 1);
    EXPECT_EQ(describe(pages[0]), (QStringList{u"柱"_s, u"|1節||5|3|2"_s, u"|2節||1||1"_s, u"||部位計|6|3|3"_s,
                                               u"梁"_s, u"|1F||4|4"_s, u"||部位計|4|4"_s, u"||合　計|10|7|3"_s}));
    EXPECT_EQ(pages[1].kind, 2);
    EXPECT_EQ(describe(pages[1]), (QStringList{u"柱"_s, u"|1節||7|7"_s, u"||部位計|7|7"_s, u"||合　計|7|7"_s}));
}

// SRC: each class, then the second pass over the summed floors.
TEST(SrcPages, ClassesThenTheSummedFloors)
{
    std::vector<SrcRow> rows;
    for (int b = 1; b <= 2; ++b) {
        for (int f = 1; f <= 2; ++f) {
            SrcRow r{b, f, u"%1"_s.arg(f), Currency::fromInt(b * f), {}};
            r.weights[0] = Currency::fromInt(b);
            r.weights[1] = Currency::fromString(u"0.005"_s);
            rows.push_back(r);
        }
    }
    const std::vector<CrossPage> pages = srcPages(rows, 2);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].kind, 1);
    EXPECT_EQ(describe(pages[0]), (QStringList{u"  1|1.00|1.00|0.01"_s, u"  2|2.00|1.00|0.01"_s, u"合計|3.00|2.00|0.02"_s}));
    EXPECT_EQ(pages[1].kind, 2);
    EXPECT_EQ(pages[2].kind, SrcSecondPass);
    EXPECT_EQ(describe(pages[2]), (QStringList{u"  1|3.00|3.00|0.01"_s, u"  2|6.00|3.00|0.01"_s, u"合計|9.00|6.00|0.02"_s}));
}

// The second pass follows also when the first pass ends exactly at the foot of a page (37 floors
// and the total fill 38 lines), and when the next-to-last floor falls on line 37.
TEST(SrcPages, SecondPassFollowsAFullPage)
{
    for (int floors : {37, 38}) {
        std::vector<SrcRow> rows;
        for (int f = 1; f <= floors; ++f) {
            rows.push_back({1, f, QString::number(f), Currency::fromInt(1), {}});
        }
        const std::vector<CrossPage> pages = srcPages(rows, 0);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages.back().kind, SrcSecondPass) << floors;
        const std::vector<int> want = floors == 37 ? std::vector<int>{38, 38} : std::vector<int>{37, 2, 37, 2};
        EXPECT_EQ(lineCounts(pages), want) << floors;
    }
}

namespace {

class CrossTabReportTest : public test::ReportsTest
{
protected:
    // The pages, with the texts of the slot captions and cells as lists.
    std::vector<print::PageModel> pagesOf(std::shared_ptr<print::ReportKind> kind) { return runReport(*kind); }
};

} // namespace

// Column pages of the fireproofing summary with 13 types: every vertical page prints twice, the
// second time with column 13 alone; the last page of the report too (its columns beyond the
// twelfth once went missing when the data ended there).
TEST_F(CrossTabReportTest, FireproofingColumnsBeyondTheTwelfthPrint)
{
    for (int c = 1; c <= 13; ++c) {
        insert(u"耐火部位階集計横軸"_s, {{u"耐火コード", c}, {u"耐火厚", 20 + c}, {u"横軸ＮＯ", c}, {u"耐火名称", u"耐火%1"_s.arg(c)}});
    }
    int key = 0;
    for (int b = 1; b <= 2; ++b) {
        for (int c = 1; c <= 13; ++c) {
            insert(u"耐火部位階集計"_s, {{u"キー", ++key}, {u"部位コード", b}, {u"部位名称", u"部位%1"_s.arg(b)},
                                         {u"耐火階コード", 1}, {u"耐火階", u"1F"_s}, {u"横軸ＮＯ", c},
                                         {u"耐火面積", c + b * 100}});
        }
    }
    const std::vector<print::PageModel> pages = pagesOf(taikaSumReport());
    // Floor pass and part pass, each printed with columns 1-12 and then 13.
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        EXPECT_EQ(pages[p].printedNumber, int(p) + 1);
        const bool second = p % 2 == 1;
        EXPECT_EQ(pages[p].contains(u"耐火13"_s), second);
        EXPECT_EQ(pages[p].contains(u"耐火1"_s), !second);
        EXPECT_EQ(pages[p].contains(u"33"_s), second); // 耐火厚 of column 13
        EXPECT_EQ(pages[p].contains(p < 2 ? u"＊＊　階集計　＊＊"_s : u"＊＊　部位集計　＊＊"_s), true);
    }
    // Column 13 of part 2 (213) on the last page, its floor sum (113 + 213) in the floor pass.
    EXPECT_TRUE(pages[1].contains(u"326.00"_s));
    EXPECT_TRUE(pages[3].contains(u"213.00"_s));
    EXPECT_TRUE(pages[3].contains(u"部位計"_s));
    EXPECT_FALSE(pages[2].contains(u"213.00"_s));
}

// Ultrasonic with 11 material columns: the second print of each page shows column 11 alone and
// no row total; that also holds on the report's last page.
TEST_F(CrossTabReportTest, UltrasonicColumnsBeyondTheTenthPrint)
{
    for (int c = 1; c <= 11; ++c) {
        insert(u"超音波集計横軸"_s, {{u"材種コード", u"K%1"_s.arg(c)}, {u"横軸ＮＯ", c}, {u"材種名称", u"材種%1"_s.arg(c)}});
    }
    int key = 0;
    for (int c = 1; c <= 11; ++c) {
        insert(u"超音波集計"_s, {{u"キー", ++key}, {u"工現指示", 2}, {u"部位コード", 1}, {u"部位名称", u"柱"_s},
                                 {u"超音波節階コード", 1}, {u"超音波節階", u"1節"_s}, {u"横軸ＮＯ", c},
                                 {u"超音波個所", c == 11 ? 50 : 1}});
    }
    const std::vector<print::PageModel> pages = pagesOf(superSumReport());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].contains(u"現場"_s));
    EXPECT_TRUE(pages[0].contains(u"個所"_s));
    EXPECT_TRUE(pages[0].contains(u"60"_s)); // row total
    EXPECT_FALSE(pages[0].contains(u"50"_s));
    EXPECT_TRUE(pages[1].contains(u"材種11"_s));
    EXPECT_TRUE(pages[1].contains(u"50"_s));
    EXPECT_FALSE(pages[1].contains(u"個所"_s));
    EXPECT_FALSE(pages[1].contains(u"60"_s));
    EXPECT_TRUE(pages[1].contains(u"合　計"_s));
}

// The SRC summary from the pages: the part captions, the class pages, then the summed floors.
TEST_F(CrossTabReportTest, SrcFloorSummaryPages)
{
    insert(u"物件概要２部位"_s, {{u"部位コード", 1}, {u"部位名称", u"柱"_s}, {u"使用区分", 1}});
    insert(u"物件概要２部位"_s, {{u"部位コード", 2}, {u"部位名称", u"使わない"_s}, {u"使用区分", 0}});
    insert(u"物件概要２部位"_s, {{u"部位コード", 3}, {u"部位名称", u"梁"_s}, {u"使用区分", 1}});
    insert(u"ＳＲＣ階集計"_s, {{u"大分類コード", 1}, {u"ＳＲＣ階コード", 1}, {u"ＳＲＣ階", u"1F"_s}, {u"設計重量", 3},
                               {u"重量1", 1}, {u"重量2", 2}});
    insert(u"ＳＲＣ階集計"_s, {{u"大分類コード", 2}, {u"ＳＲＣ階コード", 1}, {u"ＳＲＣ階", u"1F"_s}, {u"設計重量", 0.5},
                               {u"重量2", 0.5}});
    const std::vector<print::PageModel> pages = pagesOf(srcSumReport());
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[0].contains(u"＊＊　鋼材　＊＊"_s));
    EXPECT_TRUE(pages[1].contains(u"＊＊　ボルト　＊＊"_s));
    EXPECT_TRUE(pages[2].contains(u"＊＊　合計　＊＊"_s));
    for (const print::PageModel &p : pages) {
        EXPECT_TRUE(p.contains(u"柱"_s));
        EXPECT_TRUE(p.contains(u"梁"_s));
        EXPECT_FALSE(p.contains(u"使わない"_s));
    }
    const print::PageText *floor = pages[2].find(u" 1F"_s);
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(pages[2].lineAt(floor->y), (QStringList{u" 1F"_s, u"3.50"_s, u"1.00"_s, u"2.50"_s}));
    EXPECT_EQ(pages[2].printedNumber, 3);
}
