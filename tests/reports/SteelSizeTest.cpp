#include "ReportPages.h"
#include "print/PrintSettingsFixture.h"

#include "reports/SteelSizeReport.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;
using common::Currency;

namespace {

class SteelSizeTest : public PrintProjectTest
{
protected:
    void SetUp() override
    {
        PrintProjectTest::SetUp();
        exec(u"DELETE FROM \"物件概要１\""_s);
        insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"試験工事"_s}});
        exec(u"DELETE FROM \"物件概要２部位\""_s);
    }
    void parts(int count)
    {
        for (int p = 1; p <= count; ++p) {
            insert(u"物件概要２部位"_s, {{u"部位コード", p}, {u"部位名称", u"部位%1"_s.arg(p)}, {u"使用区分", 1}});
        }
    }
    // A dimension row with its piece count in the given columns (column → count).
    void piece(const QString &kind, const QString &mat, double a, double b, const QString &fugou, double w, double l,
               double kg, std::vector<std::pair<int, int>> counts)
    {
        int total = 0;
        for (const auto &[c, n] : counts) {
            total += n;
        }
        exec(u"INSERT INTO \"部位別鋼材寸法集計\" (\"キー\", \"材種コード\", \"材種名称\", \"材質継手コード\", "
             "\"材質継手名称\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", \"符号\", \"寸法Ｗ\", \"寸法Ｌ\", "
             "\"設計重量㎏\", \"個所計\") VALUES (?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?)"_s,
             {++m_key, kind, u"種"_s + kind, mat, u"質"_s + mat, a, b, fugou, w, l, kg, total});
        for (const auto &[c, n] : counts) {
            exec(u"UPDATE \"部位別鋼材寸法集計\" SET \"個所%1\" = ? WHERE \"キー\" = ?"_s.arg(c), {n, m_key});
        }
    }
    std::vector<ReadPage> run()
    {
        auto kind = reports::steelSizeReport(0);
        return runReport(*kind, cn);
    }
    int m_key = 0;
};

TEST_F(SteelSizeTest, DimensionsUnderTheirSizesWithFourTotals)
{
    parts(2);
    piece(u"H"_s, u"S"_s, 200, 100, u" "_s, 600, 1200, 10, {{1, 2}});
    piece(u"H"_s, u"S"_s, 200, 100, u"A"_s, 0, 800, 5, {{2, 1}});
    piece(u"H"_s, u"S"_s, 300, 150, u" "_s, 0, 2000, 20.25, {{1, 1}, {2, 3}});
    const std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 1u);
    const QStringList expected = {
        u"（鉄骨　部位別鋼材寸法集計表）"_s,
        u"*** 試験工事 ***|PAGE-   1"_s,
        u"設計重量|部位1|部位2"_s,
        u"材種|サイズ|(| 材　質 |)"_s,
        u"( kg)　　( 個)"_s,
        u"種H|(|質S|)"_s,
        u"200.0|100.0"_s,
        u"        ( 寸法 )|600.000|X|1200.000|10.00|2|2"_s,
        u"-800.000|5.00|1|1"_s,
        u" 　 計|15.00|3|2|1"_s,
        // Every size starts again with its heading.
        u"種H|(|質S|)"_s,
        u"300.0|150.0"_s,
        u"        ( 寸法 )|2000.000|20.25|4|1|3"_s,
        u" 　 計|20.25|4|1|3"_s,
        u" 小 計|35.25|7|3|4"_s,
        u" 中 計|35.25|7|3|4"_s,
        u" 合 計|35.25|7|3|4"_s,
    };
    EXPECT_EQ(pages[0].all(), expected) << pages[0].all().join(u'\n').toStdString();
}

// Where a page of 38 lines ends near its foot: a size's last dimension row moves with the one
// before it when its four totals would pass the foot, a chain's last total from line 36 on ends
// the page, and a size that cannot finish after a total line starts the next page. Read from the
// pages: the lines of page 1, its last line and the first line of page 2.
TEST_F(SteelSizeTest, PageEndsNearTheFoot)
{
    parts(1);
    struct Case
    {
        const char *name;
        std::vector<int> sizes; // dimension rows of each size of one material
        int lines;
        QString last, next; // prefixes
    };
    // Heading on line 1, size line on line 2, dimension rows from line 3.
    const Case cases[] = {
        {"the last dimension row moves with the one before it", {33}, 34, u"1031.000|"_s, u"1032.000|"_s},
        {"a size total on line 36 ends the page", {33, 1}, 36, u" 　 計"_s, u"種H|(|質S|)"_s},
        {"the last size after a total on line 32 starts the next page", {29, 1}, 32, u" 　 計"_s, u"種H|(|質S|)"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(u"DELETE FROM \"部位別鋼材寸法集計\""_s);
        for (std::size_t s = 0; s < c.sizes.size(); ++s) {
            for (int i = 0; i < c.sizes[s]; ++i) {
                piece(u"H"_s, u"S"_s, 200 + double(s) * 100, 100, u" "_s, 0, 1000 + i, 10, {{1, 1}});
            }
        }
        const std::vector<ReadPage> pages = run();
        expectPageEnd(pages, 5, c.lines, c.last, c.next);
    }
}

TEST_F(SteelSizeTest, PieceDimensionsBySign)
{
    struct Case
    {
        const char16_t *fugou;
        double w, l;
        const char16_t *width, *times, *length;
    };
    const Case cases[] = {
        {u"", 600, 1200, u"600.000", u"X", u"1200.000"},
        {u"", 0, 1200, u"", u"", u"1200.000"},
        {u"P1", 600, 1200, u"-600.000", u"X", u"1200.000"},
        {u"P1", 0, 1200, u"", u"", u"-1200.000"},
        {u"", 600, 0, u"600.000", u"X", u"0.000"},
    };
    for (const Case &c : cases) {
        const reports::PieceDimension d =
            reports::pieceDimension(QString::fromUtf16(c.fugou), Currency::fromDouble(c.w), Currency::fromDouble(c.l));
        EXPECT_EQ(d.width, QString::fromUtf16(c.width));
        EXPECT_EQ(d.times, QString::fromUtf16(c.times));
        EXPECT_EQ(d.length, QString::fromUtf16(c.length));
    }
}

// Ten parts: every page prints twice; the second time without weight and count, with parts 9 and
// 10 in the first two slots and their totals.
TEST_F(SteelSizeTest, TenPartsTakeTwoColumnPages)
{
    parts(10);
    piece(u"H"_s, u"S"_s, 200, 100, u" "_s, 600, 1200, 10, {{1, 1}, {9, 2}, {10, 3}});
    const std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].all().contains(u"設計重量|部位1|部位2|部位3|部位4|部位5|部位6|部位7|部位8"_s));
    EXPECT_TRUE(pages[0].all().contains(u"        ( 寸法 )|600.000|X|1200.000|10.00|6|1"_s));
    const QStringList second = pages[1].all();
    EXPECT_TRUE(second.contains(u"部位9|部位10"_s)) << second.join(u'\n').toStdString();
    EXPECT_FALSE(second.contains(u"( kg)　　( 個)"_s));
    EXPECT_TRUE(second.contains(u"        ( 寸法 )|600.000|X|1200.000|2|3"_s));
    EXPECT_EQ(second.last(), u" 合 計|2|3"_s);
}

} // namespace
