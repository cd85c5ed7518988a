#include "ReportPages.h"
#include "print/PrintSettingsFixture.h"

#include "reports/KigSumReport.h"

#include <gtest/gtest.h>

#include <random>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;

namespace {

class KigSumReportTest : public PrintProjectTest
{
protected:
    void SetUp() override
    {
        PrintProjectTest::SetUp();
        exec(u"DELETE FROM \"物件概要１\""_s);
        insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"試験工事"_s}});
        exec(u"DELETE FROM \"物件概要２部位\""_s);
        for (int p = 1; p <= 6; ++p) {
            insert(u"物件概要２部位"_s, {{u"部位コード", p}, {u"部位名称", u"部位%1"_s.arg(p)}, {u"使用区分", 1}});
        }
    }
    struct Group
    {
        int bui = 1, kbn = 1, setsuKai = 1, bunrui = 1, kougen = 1;
        QString label = u"1"_s;
    };
    // The symbols of a page group with their places, numbered 1.. in order.
    void axis(const Group &g, const std::vector<std::pair<QString, int>> &symbols)
    {
        int no = 0;
        for (const auto &[symbol, places] : symbols) {
            insert(u"記号別集計横軸"_s, {{u"部位コード", g.bui}, {u"節階コード", g.setsuKai}, {u"大分類コード", g.bunrui},
                                         {u"工現指示", g.kougen}, {u"Ｃ１記号", symbol}, {u"Ｃ１倍数", places},
                                         {u"横軸ＮＯ", ++no}});
        }
    }
    // One row: a material of a group in one symbol's column; weights in kg, in t and a quantity.
    void row(const Group &g, const QString &kind, const QString &mat, double size, int column, double kg,
             double qty = 0)
    {
        insert(u"記号別集計"_s, {{u"キー", ++m_key},
                                 {u"部位コード", g.bui},
                                 {u"節階区分", g.kbn},
                                 {u"節階コード", g.setsuKai},
                                 {u"節階", g.label},
                                 {u"大分類コード", g.bunrui},
                                 {u"工現指示", g.kougen},
                                 {u"材種コード", kind},
                                 {u"材種名称", u"種"_s + kind},
                                 {u"材質継手コード", mat},
                                 {u"材質継手名称", u"質"_s + mat},
                                 {u"サイズＡ", size},
                                 {u"サイズＢ", 0},
                                 {u"サイズＣ", 0},
                                 {u"サイズＤ", 0},
                                 {u"横軸ＮＯ", column},
                                 {u"数量", qty},
                                 {u"重量ｔ", kg / 1000},
                                 {u"重量㎏", kg}});
    }
    void settings(int range, int part1, int part2, int steelUnit = 0, int boltUnit = 0)
    {
        print::PrintSettings s = stored();
        const std::size_t i = std::size_t(print::codeIndex(print::ReportCode::KigSum));
        s.range[i] = range;
        s.part1[i] = part1;
        s.part2[i] = part2;
        s.unitSteel[i] = steelUnit;
        s.unitBolt[i] = boltUnit;
        store(s);
    }
    std::vector<ReadPage> run()
    {
        auto kind = reports::kigSumReport();
        return runReport(*kind, cn, printRun);
    }
    static QString dump(const ReadPage &page) { return page.all().join(u'\n'); }
    int m_key = 0;
};

// A worked example: a page group of steel by tier with three symbols; the row total, the places
// of each symbol and their sum in the header; items whose rows lie in several columns.
TEST_F(KigSumReportTest, PageGroupLineByLine)
{
    const Group g;
    axis(g, {{u"C1"_s, 2}, {u"G1"_s, 3}, {u"B1"_s, 1}});
    row(g, u"H"_s, u"S"_s, 200, 1, 100);
    row(g, u"H"_s, u"S"_s, 200, 3, 250);
    row(g, u"H"_s, u"S"_s, 300, 2, 1234.5);
    row(g, u"L"_s, u"0"_s, 50, 1, 10);
    const std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 1u);
    const QStringList expected = {
        u"（鉄骨　記号別集計表）"_s,
        u"*** 試験工事 ***|PAGE-   1"_s,
        u"部位|部位1|(|1 節|)|＊＊　鋼材　＊＊"_s,
        u"設計重量|C1|G1|B1"_s,
        u"材種|サイズ|(| 材　質 |)"_s,
        u"(ｔ)"_s,
        u"か所|6|2|3|1"_s,
        u"種H|(|質S|)"_s,
        u"200.0|0.350|0.100|0.250"_s,
        u"300.0|1.235|1.235"_s,
        u" 小 計|1.585|0.100|1.235|0.250"_s,
        u" 中 計|1.585|0.100|1.235|0.250"_s,
        u"種L|質0"_s,
        u"50.0|0.010|0.010"_s,
        u" 小 計|0.010|0.010"_s,
        u" 中 計|0.010|0.010"_s,
        u" 合 計|1.595|0.110|1.235|0.250"_s,
    };
    EXPECT_EQ(pages[0].all(), expected) << dump(pages[0]).toStdString();
}

// Where a page of 38 lines ends near its foot, each item a material of two rows (two symbols):
// the item before a group's last item moves with it, a chain's last total on line 37 ends the
// page, a single-item kind after a 中計 on line 34 starts the next page, and a heading on line 35
// whose two items and three totals cannot follow ends the page by itself. Read from the pages:
// the lines of page 1, its last line and the first line of page 2.
TEST_F(KigSumReportTest, PageEndsNearTheFoot)
{
    struct Block
    {
        const char16_t *kind, *mat;
        int count, size;
    };
    struct Case
    {
        const char *name;
        std::vector<Block> blocks;
        int lines;
        QString last, next; // prefixes
    };
    // Heading on line 1, items from line 2.
    const Case cases[] = {
        {"the item before a group's last item moves with it", {{u"H", u"S", 35, 100}}, 35, u"133.0|"_s, u"134.0|"_s},
        {"a material total on line 37 ends the page", {{u"H", u"S", 35, 100}, {u"H", u"M", 1, 200}}, 37, u" 小 計"_s,
         u"種H|(|質M|)"_s},
        {"a single-item kind after a 中計 on line 34 starts the next page",
         {{u"H", u"S", 31, 100}, {u"L", u"0", 1, 200}}, 34, u" 中 計"_s, u"種L|質0"_s},
        {"a heading on line 35 ends the page", {{u"H", u"S", 31, 100}, {u"L", u"0", 2, 200}}, 35, u"種L|質0"_s,
         u"200.0|1.000|0.500|0.500"_s},
    };
    const Group g;
    axis(g, {{u"C1"_s, 1}, {u"G1"_s, 1}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(u"DELETE FROM \"記号別集計\""_s);
        for (const Block &b : c.blocks) {
            for (int i = 0; i < b.count; ++i) {
                for (int column = 1; column <= 2; ++column) {
                    row(g, QString::fromUtf16(b.kind), QString::fromUtf16(b.mat), b.size + i, column, 500);
                }
            }
        }
        const std::vector<ReadPage> pages = run();
        expectPageEnd(pages, 7, c.lines, c.last, c.next);
    }
}

// Every page group starts a new page with its own columns and header: another tier, a floor, a
// part not divided, bolts of the site with their shop/site caption, welds in metres.
TEST_F(KigSumReportTest, EachPageGroupOnItsOwnPage)
{
    const Group tier1;
    const Group tier2{1, 1, 2, 1, 1, u"2"_s};
    const Group floor{2, 2, 3, 1, 1, u"3F"_s};
    const Group whole{3, 3, 0, 1, 1, QString()};
    const Group bolts{3, 3, 0, 2, 2, QString()};
    const Group welds{3, 3, 0, 3, 1, QString()};
    for (const Group *g : {&tier1, &tier2, &floor, &whole, &bolts, &welds}) {
        axis(*g, {{u"X%1"_s.arg(g->bui), 1}});
        row(*g, u"H"_s, u"S"_s, 100, 1, 1500);
    }
    const std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 6u);
    const QString headers[] = {
        u"部位|部位1|(|1 節|)|＊＊　鋼材　＊＊"_s, u"部位|部位1|(|2 節|)|＊＊　鋼材　＊＊"_s,
        u"部位|部位2|(|3F 階|)|＊＊　鋼材　＊＊"_s, u"部位|部位3|＊＊　鋼材　＊＊"_s,
        u"部位|部位3|＊＊　ボルト　＊＊|現場"_s,   u"部位|部位3|＊＊　溶接　＊＊|工場"_s,
    };
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        const QStringList lines = pages[p].all();
        EXPECT_EQ(lines[2], headers[p]) << dump(pages[p]).toStdString();
        EXPECT_EQ(pages[p].number, int(p) + 1);
        EXPECT_EQ(lines.last(), p == 5 ? u" 合 計|1500.00|1500.00"_s : u" 合 計|1.500|1.500"_s);
    }
    EXPECT_TRUE(pages[5].all().contains(u"換算長|X3"_s)) << dump(pages[5]).toStdString();
    EXPECT_TRUE(pages[5].all().contains(u"材種|サイズ|(| 形　状 |)"_s));
}

// Nine symbols: every vertical page prints twice, the second time with the ninth symbol alone,
// no row total and no places sum; seventeen take three column pages with running numbers.
TEST_F(KigSumReportTest, SymbolsBeyondEightTakeColumnPages)
{
    for (int n : {9, 17}) {
        SCOPED_TRACE(n);
        exec(u"DELETE FROM \"記号別集計\""_s);
        exec(u"DELETE FROM \"記号別集計横軸\""_s);
        const Group g;
        std::vector<std::pair<QString, int>> symbols;
        for (int k = 1; k <= n; ++k) {
            symbols.push_back({u"S%1"_s.arg(k), 1});
            row(g, u"H"_s, u"S"_s, 200, k, 1000 * k);
        }
        axis(g, symbols);
        const std::vector<ReadPage> pages = run();
        const std::size_t across = n == 9 ? 2 : 3;
        ASSERT_EQ(pages.size(), across);
        EXPECT_TRUE(pages[0].all().contains(u"か所|%1|1|1|1|1|1|1|1|1"_s.arg(n))) << dump(pages[0]).toStdString();
        EXPECT_EQ(pages[1].all().last(), n == 9 ? u" 合 計|9.000"_s
                                                : u" 合 計|9.000|10.000|11.000|12.000|13.000|14.000|15.000|16.000"_s);
        const ReadPage &last = pages.back();
        EXPECT_EQ(last.number, int(across));
        EXPECT_FALSE(dump(last).contains(u"か所"_s)) << dump(last).toStdString();
        EXPECT_FALSE(dump(last).contains(u"設計重量"_s));
        EXPECT_TRUE(last.all().contains(u"S%1"_s.arg(n))) << dump(last).toStdString();
        EXPECT_EQ(last.all().last(), u" 合 計|%1.000"_s.arg(n));
    }
}

// The range: parts 5 and 3 print part 5 first; parts 3 and 5 part 3 first; one part alone.
TEST_F(KigSumReportTest, RangeOfParts)
{
    for (int bui : {3, 4, 5}) {
        const Group g{bui, 3, 0, 1, 1, QString()};
        axis(g, {{u"X"_s, 1}});
        row(g, u"H"_s, u"S"_s, 100, 1, 1000);
    }
    const auto partsPrinted = [&] {
        QStringList out;
        for (const ReadPage &p : run()) {
            out << p.all()[2].section(u'|', 1, 1);
        }
        return out;
    };
    settings(1, 5, 3);
    EXPECT_EQ(partsPrinted(), (QStringList{u"部位5"_s, u"部位3"_s}));
    settings(1, 3, 5);
    EXPECT_EQ(partsPrinted(), (QStringList{u"部位3"_s, u"部位5"_s}));
    settings(1, 4, 0);
    EXPECT_EQ(partsPrinted(), (QStringList{u"部位4"_s}));
    settings(0, 0, 0);
    EXPECT_EQ(partsPrinted(), (QStringList{u"部位3"_s, u"部位4"_s, u"部位5"_s}));
}

// Units: steel in kg prints two decimals; in quantities the 小計 and 中計 print and the 合計 line
// stays empty.
TEST_F(KigSumReportTest, SteelUnits)
{
    const Group g;
    axis(g, {{u"C1"_s, 1}});
    row(g, u"H"_s, u"S"_s, 100, 1, 1234.5, 12);
    settings(0, 0, 0, 1);
    std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].all().contains(u"(kg)"_s));
    EXPECT_EQ(pages[0].all().last(), u" 合 計|1234.50|1234.50"_s);
    settings(0, 0, 0, 2);
    pages = run();
    ASSERT_EQ(pages.size(), 1u);
    const QStringList lines = pages[0].all();
    EXPECT_TRUE(lines.contains(u"設計数量|C1"_s)) << dump(pages[0]).toStdString();
    EXPECT_TRUE(lines.contains(u"(ｍ,㎡,個)"_s));
    EXPECT_TRUE(lines.contains(u"100.0|12.000|12.000"_s));
    EXPECT_EQ(lines.last(), u" 中 計|12.000|12.000"_s);
}

// The property over generated tables: every material prints once with the sum of its rows, in
// order, and every total adds up the printed lines it closes, on every column page.
TEST_F(KigSumReportTest, EveryRowPrintsOnceAndTotalsAddUp)
{
    std::mt19937 random(107);
    for (int groups : {1, 4, 9}) {
        SCOPED_TRACE(groups);
        exec(u"DELETE FROM \"記号別集計\""_s);
        exec(u"DELETE FROM \"記号別集計横軸\""_s);
        exec(u"BEGIN"_s);
        // Per group: its symbols and materials; expected per material the row total in kg.
        std::vector<double> expectedTotals;
        double grand = 0;
        for (int gi = 0; gi < groups; ++gi) {
            const Group g{1 + gi / 3, 1, gi % 3, 1 + gi % 2, 1, QString::number(gi % 3)};
            const int symbols = 1 + int(random() % 12);
            std::vector<std::pair<QString, int>> axisRows;
            for (int s = 1; s <= symbols; ++s) {
                axisRows.push_back({u"S%1"_s.arg(s), 1});
            }
            axis(g, axisRows);
            const int materials = 1 + int(random() % 50);
            int kind = 0, mat = 0;
            for (int m = 0; m < materials; ++m) {
                if (random() % 4 == 0) {
                    ++kind;
                    mat = 0;
                } else if (random() % 3 == 0) {
                    ++mat;
                }
                double total = 0;
                for (int s = 1; s <= symbols; ++s) {
                    if (s > 1 && random() % 2 == 0) {
                        continue;
                    }
                    const double kg = double(random() % 100000 + 1) / 10.0;
                    total += kg;
                    row(g, u"K%1"_s.arg(kind), u"M%1"_s.arg(mat), 10 + m, s, kg);
                }
                expectedTotals.push_back(total);
                grand += total;
            }
        }
        exec(u"COMMIT"_s);
        settings(0, 0, 0, 1, 1); // kilograms: two decimals, exact sums
        const std::vector<ReadPage> pages = run();
        ASSERT_FALSE(pages.empty());
        // Read the first column pages: the lines with a row total.
        std::size_t item = 0;
        std::array<double, 4> sums{};
        double printedGrand = 0;
        for (const ReadPage &p : pages) {
            for (const QStringList &line : p.lines) {
                if (line.size() < 2) {
                    continue;
                }
                const QString first = line[0];
                const int level = first == u" 小 計"_s ? 1 : first == u" 中 計"_s ? 2 : first == u" 合 計"_s ? 3 : -1;
                bool isNumber = false;
                const double value = line[1].toDouble(&isNumber);
                if (level < 0) {
                    bool isSize = false;
                    first.toDouble(&isSize);
                    if (!isSize || !isNumber) {
                        continue; // headings and header lines
                    }
                    // An item line of the first column page holds size and row total; later
                    // column pages print no row total and repeat the items: skip them.
                    if (p.all().join(u'\n').contains(u"か所"_s)) {
                        ASSERT_LT(item, expectedTotals.size());
                        EXPECT_NEAR(value, expectedTotals[item], 0.005) << "item " << item;
                        ++item;
                        for (double &s : sums) {
                            s += value;
                        }
                    }
                    continue;
                }
                if (!p.all().join(u'\n').contains(u"か所"_s)) {
                    continue;
                }
                EXPECT_NEAR(value, sums[std::size_t(level)], 0.005) << "level " << level;
                if (level == 3) {
                    printedGrand += value;
                }
                for (int k = 0; k <= level; ++k) {
                    sums[std::size_t(k)] = 0;
                }
            }
        }
        EXPECT_EQ(item, expectedTotals.size());
        EXPECT_NEAR(printedGrand, grand, 0.01 * groups);
        for (std::size_t p = 0; p < pages.size(); ++p) {
            EXPECT_EQ(pages[p].number, int(p) + 1);
        }
    }
}

// Page numbers: printed alone from 1 (the stored start page counts only with a range), from the
// start page with a range, and in combined printing from the document's next page.
TEST_F(KigSumReportTest, FirstPageNumber)
{
    for (int bui : {1, 2}) {
        const Group g{bui, 3, 0, 1, 1, QString()};
        axis(g, {{u"X"_s, 1}});
        row(g, u"H"_s, u"S"_s, 100, 1, 1000);
    }
    const auto numbers = [&] {
        std::vector<int> out;
        for (const ReadPage &p : run()) {
            out.push_back(p.number);
            EXPECT_TRUE(p.all().contains(u"*** 試験工事 ***|PAGE-%1"_s.arg(p.number, 4))) << dump(p).toStdString();
        }
        return out;
    };
    print::PrintSettings s = stored();
    const std::size_t i = std::size_t(print::codeIndex(print::ReportCode::KigSum));
    s.firstPage[i] = 7;
    store(s);
    EXPECT_EQ(numbers(), (std::vector<int>{1, 2}));
    s.range[i] = 1;
    s.part1[i] = 2;
    s.part2[i] = 1;
    store(s);
    EXPECT_EQ(numbers(), (std::vector<int>{7, 8}));
    printRun.print().IsshikiFlg = 1;
    printRun.print().PageNo = 41;
    EXPECT_EQ(numbers(), (std::vector<int>{41, 42}));
}

} // namespace
