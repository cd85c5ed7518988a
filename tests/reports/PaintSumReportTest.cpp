#include "ReportPages.h"
#include "print/PrintSettingsFixture.h"

#include "print/PageModel.h"
#include "print/PrintMainOutput.h"
#include "reports/PaintSumReport.h"

#include <climits>
#include <set>

#include <gtest/gtest.h>

#include <random>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;

namespace {

class PaintSumReportTest : public PrintProjectTest
{
protected:
    void SetUp() override
    {
        PrintProjectTest::SetUp();
        exec(u"DELETE FROM \"物件概要１\""_s);
        insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"試験工事"_s}});
        exec(u"DELETE FROM \"物件概要２部位\""_s);
        exec(u"DELETE FROM \"物件概要３塗装\""_s);
        insert(u"物件概要３塗装"_s, {{u"塗装コード", 1}, {u"塗装名称", u"錆止め"_s}, {u"使用区分", 1}});
        insert(u"物件概要３塗装"_s, {{u"塗装コード", 2}, {u"塗装名称", u"仕上げ"_s}, {u"使用区分", 1}});
    }
    // Parts 1..n; those listed in `unused` are not in use.
    void parts(int n, std::initializer_list<int> unused = {})
    {
        for (int p = 1; p <= n; ++p) {
            const bool used = std::find(unused.begin(), unused.end(), p) == unused.end();
            insert(u"物件概要２部位"_s, {{u"部位コード", p}, {u"部位名称", u"部位%1"_s.arg(p)}, {u"使用区分", used ? 1 : 0}});
        }
    }
    // One row: a painting kind, a material and its areas by column (1..).
    void row(int tosou, const QString &kind, const QString &mat, double size, std::vector<double> areas)
    {
        QVariantList values;
        double total = 0;
        for (double a : areas) {
            total += a;
        }
        QString columns = u"\"キー\", \"塗装コード\", \"材種コード\", \"材種名称\", \"材質継手コード\", \"材質継手名称\", "
                          u"\"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", \"面積\""_s;
        values << ++m_key << tosou << kind << u"種"_s + kind << mat << u"質"_s + mat << size << 0 << 0 << 0 << total;
        for (std::size_t k = 0; k < areas.size(); ++k) {
            columns += u", \"塗装面積%1\""_s.arg(k + 1);
            values << areas[k];
        }
        QStringList marks(values.size(), u"?"_s);
        ASSERT_TRUE(cn.exec(u"INSERT INTO \"部位別塗装集計\" ("_s + columns + u") VALUES ("_s + marks.join(u", "_s) + u")"_s,
                            values))
            << cn.lastError().toStdString();
    }
    std::vector<ReadPage> run(int dataType = 0)
    {
        auto kind = reports::paintSumReport(dataType);
        return runReport(*kind, cn);
    }
    int m_key = 0;
};

// A worked example: two painting kinds, each on its own page named in the header; three parts
// in use (the unused part between them takes no column); totals add the printed cells.
TEST_F(PaintSumReportTest, KindsLineByLine)
{
    parts(4, {2});
    row(1, u"H"_s, u"S"_s, 200, {1.5, 2.25, 0});
    row(1, u"H"_s, u"S"_s, 300, {0, 1, 0.004});
    row(1, u"L"_s, u"0"_s, 50, {0, 0, 3});
    row(2, u"H"_s, u"S"_s, 200, {10, 0, 0});
    const std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 2u);
    const QStringList first = {
        u"（鉄骨　部位別塗装集計表）"_s,
        u"*** 試験工事 ***|PAGE-   1"_s,
        u"塗装名称|錆止め"_s,
        u"面　　積|部位1|部位3|部位4"_s,
        u"材種|サイズ|(| 材　質 |)"_s,
        u"(㎡)"_s,
        u"種H|(|質S|)"_s,
        u"200.0|3.75|1.50|2.25"_s,
        u"300.0|1.00|1.00"_s,
        u" 小 計|4.75|1.50|3.25"_s,
        u" 中 計|4.75|1.50|3.25"_s,
        u"種L|質0"_s,
        u"50.0|3.00|3.00"_s,
        u" 小 計|3.00|3.00"_s,
        u" 中 計|3.00|3.00"_s,
        u" 合 計|7.75|1.50|3.25|3.00"_s,
    };
    const QStringList got = pages[0].all();
    EXPECT_EQ(got, first) << got.join(u'\n').toStdString();
    EXPECT_TRUE(pages[1].all().contains(u"塗装名称|仕上げ"_s));
    EXPECT_EQ(pages[1].all().last(), u" 合 計|10.00|10.00"_s);
    EXPECT_EQ(pages[1].number, 2);
}

// Twelve parts in use: every vertical page prints twice, the second time with parts 9..12, no
// area column, and totals of those parts alone.
TEST_F(PaintSumReportTest, TwelvePartsTakeTwoColumnPages)
{
    parts(12);
    std::vector<double> areas;
    for (int k = 1; k <= 12; ++k) {
        areas.push_back(k);
    }
    row(1, u"H"_s, u"S"_s, 200, areas);
    row(2, u"H"_s, u"S"_s, 200, areas);
    const std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        SCOPED_TRACE(p);
        const QStringList lines = pages[p].all();
        EXPECT_EQ(pages[p].number, int(p) + 1);
        if (p % 2 == 0) {
            EXPECT_TRUE(lines.contains(u"面　　積|部位1|部位2|部位3|部位4|部位5|部位6|部位7|部位8"_s)) << lines.join(u'\n').toStdString();
            EXPECT_TRUE(lines.contains(u"200.0|78.00|1.00|2.00|3.00|4.00|5.00|6.00|7.00|8.00"_s));
            EXPECT_EQ(lines.last(), u" 合 計|78.00|1.00|2.00|3.00|4.00|5.00|6.00|7.00|8.00"_s);
        } else {
            EXPECT_TRUE(lines.contains(u"部位9|部位10|部位11|部位12"_s)) << lines.join(u'\n').toStdString();
            EXPECT_FALSE(lines.join(u'\n').contains(u"面　　積"_s));
            EXPECT_TRUE(lines.contains(u"200.0|9.00|10.00|11.00|12.00"_s));
            EXPECT_EQ(lines.last(), u" 合 計|9.00|10.00|11.00|12.00"_s);
        }
    }
}

// The rules of the slots: five parts show the rules of slots 1 to 5 and the horizontal rules end
// at the fifth; eight show them all.
TEST_F(PaintSumReportTest, RulesOfTheSlotsInUse)
{
    for (int n : {5, 8}) {
        SCOPED_TRACE(n);
        exec(u"DELETE FROM \"物件概要２部位\""_s);
        exec(u"DELETE FROM \"部位別塗装集計\""_s);
        parts(n);
        row(1, u"H"_s, u"S"_s, 200, std::vector<double>(std::size_t(n), 1.0));
        auto kind = reports::paintSumReport(0);
        print::ReportContext context{cn};
        const auto doc = kind->run(context);
        ASSERT_TRUE(doc);
        const std::vector<print::PageModel> pages = print::pageModels(*doc);
        ASSERT_EQ(pages.size(), 1u);
        std::set<int> verticals;
        int left = INT_MAX, right = 0;
        for (const print::PageShape &r : pages[0].shapes) {
            if (!r.box && r.width == 0) {
                verticals.insert(r.x);
                left = std::min(left, r.x);
            }
        }
        for (const print::PageShape &r : pages[0].shapes) {
            if (!r.box && r.height == 0) {
                right = std::max(right, r.x + r.width);
            }
        }
        std::set<int> relative;
        for (int x : verticals) {
            relative.insert(x - left);
        }
        const std::vector<int> slotRules = {6090, 7290, 8520, 9735, 10950, 12165, 13365, 14580};
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(relative.count(slotRules[std::size_t(k)]) == 1, k < n) << k + 1;
        }
        EXPECT_EQ(right - left, slotRules[std::size_t(n - 1)]);
    }
}

// A kind that runs over a page: 38 lines, then the rest of its items and its totals; no total
// line opens a page and the heading is not repeated.
TEST_F(PaintSumReportTest, LongKindGoesOnOverThePage)
{
    parts(1);
    for (int i = 0; i < 40; ++i) {
        row(1, u"H"_s, u"S"_s, 100 + i, {1});
    }
    const std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 2u);
    const QStringList second = pages[1].all();
    EXPECT_FALSE(second.join(u'\n').contains(u"種H"_s));
    EXPECT_FALSE(second[second.size() - 4].startsWith(u" "_s));
    EXPECT_EQ(second.last(), u" 合 計|40.00|40.00"_s);
}

// Where a page of 38 lines ends near its foot: the item before a kind's last item moves with it,
// a chain's last total on line 37 ends the page, and a painting kind's single-item kind after a
// 中計 on line 34 starts the next page. Read from the pages: the lines of page 1, its last line
// and the first line of page 2.
TEST_F(PaintSumReportTest, PageEndsNearTheFoot)
{
    parts(1);
    struct Group
    {
        const char16_t *kind, *mat;
        int count, size;
    };
    struct Case
    {
        const char *name;
        std::vector<Group> groups;
        int lines;
        QString last, next; // prefixes
    };
    // Heading on line 1, items from line 2.
    const Case cases[] = {
        {"the item before a kind's last item moves with it", {{u"H", u"S", 35, 100}}, 35, u"133.0|"_s, u"134.0|"_s},
        {"a material total on line 37 ends the page", {{u"H", u"S", 35, 100}, {u"H", u"M", 1, 200}}, 37, u" 小 計"_s,
         u"種H|(|質M|)"_s},
        {"a single-item kind after a 中計 on line 34 starts the next page",
         {{u"H", u"S", 31, 100}, {u"L", u"0", 1, 200}}, 34, u" 中 計"_s, u"種L|質0"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(u"DELETE FROM \"部位別塗装集計\""_s);
        for (const Group &g : c.groups) {
            for (int i = 0; i < g.count; ++i) {
                row(1, QString::fromUtf16(g.kind), QString::fromUtf16(g.mat), g.size + i, {1});
            }
        }
        const std::vector<ReadPage> pages = run();
        expectPageEnd(pages, 6, c.lines, c.last, c.next);
    }
}

// Over generated tables: every row prints once, in order, on the first column page, and every
// total adds up the lines it closes, on each column page; painting kinds in turn.
TEST_F(PaintSumReportTest, EveryRowPrintsOnceAndTotalsAddUp)
{
    std::mt19937 random(108);
    for (const auto &[n, partCount] : {std::pair{6, 3}, std::pair{80, 11}, std::pair{300, 16}}) {
        SCOPED_TRACE(n);
        exec(u"DELETE FROM \"部位別塗装集計\""_s);
        exec(u"DELETE FROM \"物件概要２部位\""_s);
        parts(partCount);
        exec(u"BEGIN"_s);
        // Per row its areas by part (hundredths, as printed).
        std::vector<std::vector<int>> areas;
        int tosou = 1, kind = 0, mat = 0;
        for (int i = 0; i < n; ++i) {
            const int step = int(random() % 10);
            if (i > 0 && step == 0) {
                ++tosou;
                kind = mat = 0;
            } else if (i > 0 && step <= 2) {
                ++kind;
                mat = 0;
            } else if (i > 0 && step <= 4) {
                ++mat;
            }
            std::vector<double> a(std::size_t(partCount), 0);
            std::vector<int> cents(std::size_t(partCount), 0);
            for (int k = 0; k < partCount; ++k) {
                if (k == 0 || random() % 3 == 0) {
                    cents[std::size_t(k)] = int(random() % 100000) + 1;
                    a[std::size_t(k)] = cents[std::size_t(k)] / 100.0;
                }
            }
            areas.push_back(cents);
            row(tosou, u"K%1"_s.arg(kind), u"M%1"_s.arg(mat), 10 + i, a);
        }
        exec(u"COMMIT"_s);
        const std::vector<ReadPage> pages = run();
        const int across = (partCount + 7) / 8;
        ASSERT_EQ(pages.size() % std::size_t(across), 0u);
        const QStringList captions{u" 小 計"_s, u" 中 計"_s, u" 合 計"_s};
        for (int h = 0; h < across; ++h) {
            SCOPED_TRACE(h);
            const int firstPart = h * 8;
            const int slotCount = std::min(8, partCount - firstPart);
            std::size_t item = 0;
            // Per level: the row total (first column page only) and the slots, in hundredths.
            std::array<std::array<qint64, 9>, 3> sums{};
            for (std::size_t p = std::size_t(h); p < pages.size(); p += std::size_t(across)) {
                for (const QStringList &line : pages[p].lines) {
                    const int level = int(captions.indexOf(line[0]));
                    bool isSize = false;
                    line[0].toDouble(&isSize);
                    if (level < 0 && !isSize) {
                        continue;
                    }
                    // Cells by position: the row total first on the first column page; a blank
                    // cell does not print, so rebuild what the row should show and compare.
                    QStringList printed = line.mid(1);
                    if (level < 0) {
                        ASSERT_LT(item, areas.size());
                        const std::vector<int> &a = areas[item++];
                        std::array<qint64, 9> v{};
                        QStringList want;
                        if (h == 0) {
                            for (int k = 0; k < partCount; ++k) {
                                v[8] += a[std::size_t(k)];
                            }
                            want << QString::number(v[8] / 100.0, 'f', 2);
                        }
                        for (int s = 0; s < slotCount; ++s) {
                            v[std::size_t(s)] = a[std::size_t(firstPart + s)];
                            if (v[std::size_t(s)] != 0) {
                                want << QString::number(v[std::size_t(s)] / 100.0, 'f', 2);
                            }
                        }
                        EXPECT_EQ(printed, want) << "row " << item;
                        for (auto &level : sums) {
                            for (std::size_t c = 0; c < 9; ++c) {
                                level[c] += v[c];
                            }
                        }
                        continue;
                    }
                    QStringList want;
                    const std::array<qint64, 9> &v = sums[std::size_t(level)];
                    if (h == 0) {
                        want << QString::number(v[8] / 100.0, 'f', 2);
                    }
                    for (int s = 0; s < slotCount; ++s) {
                        if (v[std::size_t(s)] != 0) {
                            want << QString::number(v[std::size_t(s)] / 100.0, 'f', 2);
                        }
                    }
                    EXPECT_EQ(printed, want) << "page " << p << " " << line.join(u'|').toStdString();
                    for (int k = 0; k <= level; ++k) {
                        sums[std::size_t(k)] = {};
                    }
                }
            }
            EXPECT_EQ(item, areas.size());
        }
    }
}

} // namespace
