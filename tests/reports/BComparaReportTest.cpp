#include "ReportsFixture.h"

#include "reports/BComparaReport.h"

using namespace qmz3;
using namespace qmz3::reports;
using common::Currency;
using namespace Qt::StringLiterals;

namespace {

Currency c(const char16_t *text)
{
    return Currency::fromString(QString::fromUtf16(text));
}

class BComparaTest : public test::ReportsTest
{
protected:
    void part(int code, const QString &name, double steel, double bolt, double weld, double areaRatio = 0)
    {
        insert(u"部位別比較"_s, {{u"部位コード", code},
                                 {u"部位名称", name},
                                 {u"鋼材重量ｔ", steel},
                                 {u"ボルト重量ｔ", bolt},
                                 {u"溶接長", weld},
                                 {u"面積比鋼", areaRatio}});
    }
};

} // namespace

// The total line: sums of the stored figures, ratios from those sums, blank where a ratio cannot be
// worked out.
TEST(BComparaTotals, RatiosFromTheSums)
{
    struct Case
    {
        const char *what;
        BComparaTotalsInput in;
        std::array<QString, 11> want;
    };
    const Case cases[] = {
        {"every ratio",
         {c(u"10"), c(u"0.5"), c(u"200"), 1000.0, 5000.0, 400.0},
         {u"10.000"_s, u"0.500"_s, u"200.00"_s, u"10.00"_s, u"10.50"_s, u"2.00"_s, u"2.10"_s, u"5.00"_s, u"40.00"_s,
          u"20.00"_s, u"19.05"_s}},
        {"no floor area nor volume",
         {c(u"10"), c(u"0.5"), c(u"200"), 0.0, std::nullopt, 400.0},
         {u"10.000"_s, u"0.500"_s, u"200.00"_s, u""_s, u""_s, u""_s, u""_s, u"5.00"_s, u"40.00"_s, u"20.00"_s,
          u"19.05"_s}},
        {"no bolts",
         {c(u"10"), c(u"0"), c(u"200"), 1000.0, 5000.0, std::nullopt},
         {u"10.000"_s, u""_s, u"200.00"_s, u"10.00"_s, u"10.00"_s, u"2.00"_s, u"2.00"_s, u""_s, u""_s, u"20.00"_s,
          u"20.00"_s}},
        {"no steel",
         {c(u"0"), c(u"2"), c(u"3"), 1000.0, 1000.0, 10.0},
         {u""_s, u"2.000"_s, u"3.00"_s, u""_s, u"2.00"_s, u""_s, u"2.00"_s, u""_s, u""_s, u""_s, u"1.50"_s}},
        {"a small ratio prints 0.00, half up at two decimals",
         {c(u"1000"), c(u"0"), c(u"4"), std::nullopt, std::nullopt, 1005.0},
         {u"1000.000"_s, u""_s, u"4.00"_s, u""_s, u""_s, u""_s, u""_s, u""_s, u"1.01"_s, u"0.00"_s, u"0.00"_s}},
    };
    for (const Case &k : cases) {
        EXPECT_EQ(bComparaTotals(k.in), k.want) << k.what;
    }
}

// A worked example from the pages: one line per part in code order, blank figures for a part
// without members, the total line after the last part.
TEST_F(BComparaTest, PartLinesAndTotalLine)
{
    exec(u"UPDATE \"物件概要１\" SET \"工事名称\" = '試験', \"延床面積\" = 1000, \"延容積\" = 0"_s);
    if (cn.scalar(u"SELECT count(*) FROM \"物件概要１\""_s).value().toInt() == 0) {
        insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"試験"_s}, {u"延床面積", 1000}, {u"延容積", 0}});
    }
    part(3, u"梁"_s, 4, 0.25, 120, 4.5);
    part(1, u"柱"_s, 6, 0.25, 80);
    part(2, u"間柱"_s, 0, 0, 0);
    insert(u"計算"_s, {{u"キー", 1}, {u"大分類コード", 2}, {u"数量", 30}});
    const std::vector<print::PageModel> pages = runReport(*bComparaReport());
    ASSERT_EQ(pages.size(), 1u);
    const print::PageModel &p = pages[0];
    EXPECT_TRUE(p.contains(u"*** 試験 ***"_s));
    EXPECT_TRUE(p.contains(u"PAGE-   1"_s));
    EXPECT_TRUE(p.contains(u"1000.00"_s));
    const print::PageText *caption = p.find(u"部    位"_s);
    ASSERT_NE(caption, nullptr);
    const std::vector<QStringList> lines = linesFrom(p, caption->y + 600);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], (QStringList{u"柱"_s, u"6.000"_s, u"0.250"_s, u"80.00"_s}));
    EXPECT_EQ(lines[1], (QStringList{u"間柱"_s}));
    EXPECT_EQ(lines[2], (QStringList{u"梁"_s, u"4.000"_s, u"0.250"_s, u"120.00"_s, u"4.50"_s}));
    // 10 t of steel, 0.5 t of bolts, 200 m of welds over 1000 ㎡, no volume, 30 bolts.
    EXPECT_EQ(lines[3], (QStringList{u"合　　計"_s, u"10.000"_s, u"0.500"_s, u"200.00"_s, u"10.00"_s, u"10.50"_s,
                                     u"5.00"_s, u"3.00"_s, u"20.00"_s, u"19.05"_s}));
}

TEST_F(BComparaTest, NoPartsNoPages)
{
    EXPECT_TRUE(runReport(*bComparaReport()).empty());
}
