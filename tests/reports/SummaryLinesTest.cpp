#include "LineTester.h"

#include "common/NumberText.h"
#include "common/Progress.h"
#include "print/ReportState.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;
using reports::SizeLevel;

namespace {

class SummaryLinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        common::setProgress(&progress);
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(cn.open(dir.filePath(u"t.db"_s), db::Connection::Mode::Create));
    }
    void TearDown() override { common::setProgress(nullptr); }

    common::SilentProgress progress;
    QTemporaryDir dir;
    db::Connection cn;
};

// A line as "kind|mat|size|total|slot1..": trailing empty parts dropped.
QString show(const TestLine &l)
{
    QStringList parts{l.kind, l.mat, l.size, l.total};
    for (const QString &s : l.cells) {
        parts << s;
    }
    while (!parts.isEmpty() && parts.last().isEmpty()) {
        parts.removeLast();
    }
    return parts.join(u'|');
}

std::vector<QStringList> shown(const std::vector<TestPage> &pages)
{
    std::vector<QStringList> out;
    for (const TestPage &p : pages) {
        QStringList lines;
        for (const TestLine &l : p.lines) {
            lines << show(l);
        }
        out.push_back(lines);
    }
    return out;
}

TestRow row(int bunrui, const char16_t *kind, const char16_t *mat, double size, std::vector<double> values,
            int kougen = 1)
{
    return {bunrui, kougen, QString::fromUtf16(kind), QString::fromUtf16(mat), size, std::move(values)};
}

TEST_F(SummaryLinesTest, SmallTableLineByLine)
{
    writeRows(cn,
              {row(1, u"A", u"x", 100, {1}), row(1, u"A", u"x", 200, {2}), row(1, u"A", u"y", 300, {4}),
               row(1, u"B", u"z", 400, {8}), row(2, u"M", u"f", 16, {0.5}), row(2, u"M", u"f", 16, {0.25}),
               row(2, u"M", u"f", 20, {1})},
              1);
    auto run = runTester(cn, 1, 33, SizeLevel::BoltSizeA);
    const std::vector<QStringList> expected = {
        {u"種A|質x"_s, u"||100.0|1.000|1.000"_s, u"||200.0|2.000|2.000"_s, u"| 小 計||3.000|3.000"_s,
         u"種A|質y"_s, u"||300.0|4.000|4.000"_s, u"| 小 計||4.000|4.000"_s, u"| 中 計||7.000|7.000"_s,
         u"種B|質z"_s, u"||400.0|8.000|8.000"_s, u"| 小 計||8.000|8.000"_s, u"| 中 計||8.000|8.000"_s,
         u"| 合 計||15.000|15.000"_s},
        {u"種M|質f"_s, u"||16.0|0.500|0.500"_s, u"||16.0|0.250|0.250"_s, u"| 　 計||0.750|0.750"_s,
         u"||20.0|1.000|1.000"_s, u"| 　 計||1.000|1.000"_s, u"| 小 計||1.750|1.750"_s,
         u"| 中 計||1.750|1.750"_s, u"| 合 計||1.750|1.750"_s},
    };
    EXPECT_EQ(shown(run->pages), expected);
    ASSERT_EQ(run->pages.size(), 2u);
    EXPECT_EQ(run->pages[0].page, u"PAGE-   1"_s);
    EXPECT_EQ(run->pages[1].page, u"PAGE-   2"_s);
}

// Where pages end: a group's last item keeps its total lines, a heading keeps its first item.
TEST_F(SummaryLinesTest, PageEndsKeepGroupsWithTheirTotals)
{
    struct Case
    {
        const char *name;
        int linesPerPage;
        std::vector<TestRow> rows;
        std::vector<QStringList> expected;
    };
    const std::vector<Case> cases = {
        {"last item moves with its two totals",
         6,
         {row(1, u"A", u"x", 1, {1}), row(1, u"A", u"x", 2, {1}), row(1, u"A", u"x", 3, {1}),
          row(1, u"A", u"x", 4, {1}), row(1, u"B", u"y", 5, {1})},
         {{u"種A|質x"_s, u"||1.0|1.000|1.000"_s, u"||2.0|1.000|1.000"_s, u"||3.0|1.000|1.000"_s},
          {u"||4.0|1.000|1.000"_s, u"| 小 計||4.000|4.000"_s, u"| 中 計||4.000|4.000"_s},
          {u"種B|質y"_s, u"||5.0|1.000|1.000"_s, u"| 小 計||1.000|1.000"_s, u"| 中 計||1.000|1.000"_s,
           u"| 合 計||5.000|5.000"_s}}},
        {"a full page ends on its last line",
         4,
         {row(1, u"A", u"x", 1, {1}), row(1, u"A", u"x", 2, {1}), row(1, u"A", u"x", 3, {1}),
          row(1, u"A", u"x", 4, {1}), row(1, u"A", u"x", 5, {1}), row(1, u"A", u"y", 6, {1}),
          row(1, u"A", u"y", 7, {1})},
         {{u"種A|質x"_s, u"||1.0|1.000|1.000"_s, u"||2.0|1.000|1.000"_s, u"||3.0|1.000|1.000"_s},
          {u"||4.0|1.000|1.000"_s, u"||5.0|1.000|1.000"_s, u"| 小 計||5.000|5.000"_s},
          {u"種A|質y"_s, u"||6.0|1.000|1.000"_s},
          {u"||7.0|1.000|1.000"_s, u"| 小 計||2.000|2.000"_s, u"| 中 計||7.000|7.000"_s,
           u"| 合 計||7.000|7.000"_s}}},
        {"shop and site are two classes, each from a new page",
         33,
         {row(2, u"M", u"f", 16, {1}, 1), row(2, u"M", u"f", 16, {2}, 2)},
         {{u"種M|質f"_s, u"||16.0|1.000|1.000"_s, u"| 　 計||1.000|1.000"_s, u"| 小 計||1.000|1.000"_s,
           u"| 中 計||1.000|1.000"_s, u"| 合 計||1.000|1.000"_s},
          {u"種M|質f"_s, u"||16.0|2.000|2.000"_s, u"| 　 計||2.000|2.000"_s, u"| 小 計||2.000|2.000"_s,
           u"| 中 計||2.000|2.000"_s, u"| 合 計||2.000|2.000"_s}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeRows(cn, c.rows, 1);
        auto run = runTester(cn, 1, c.linesPerPage, SizeLevel::BoltSizeA);
        EXPECT_EQ(shown(run->pages), c.expected);
    }
}

// Twenty columns on pages of eight: every page of lines prints three times, the row total and
// its captions on the first only, each column's totals on its own page.
TEST_F(SummaryLinesTest, TwentyColumnsAcrossThreeColumnPages)
{
    std::vector<double> a(20), b(20);
    for (int k = 0; k < 20; ++k) {
        a[std::size_t(k)] = k + 1;
        b[std::size_t(k)] = (k + 1) * 0.5;
    }
    writeRows(cn, {row(1, u"A", u"x", 1, a), row(1, u"A", u"x", 2, b)}, 20);
    auto run = runTester(cn, 20, 33, SizeLevel::None);
    ASSERT_EQ(run->pages.size(), 3u);
    const std::array<QString, 8> captions3 = {u"列17"_s, u"列18"_s, u"列19"_s, u"列20"_s, {}, {}, {}, {}};
    EXPECT_EQ(run->pages[0].captions[0], u"列1"_s);
    EXPECT_EQ(run->pages[1].captions[7], u"列16"_s);
    EXPECT_EQ(run->pages[2].captions, captions3);
    const std::vector<QStringList> expected = {
        {u"種A|質x"_s,
         u"||1.0|210.000|1.000|2.000|3.000|4.000|5.000|6.000|7.000|8.000"_s,
         u"||2.0|105.000|0.500|1.000|1.500|2.000|2.500|3.000|3.500|4.000"_s,
         u"| 小 計||315.000|1.500|3.000|4.500|6.000|7.500|9.000|10.500|12.000"_s,
         u"| 中 計||315.000|1.500|3.000|4.500|6.000|7.500|9.000|10.500|12.000"_s,
         u"| 合 計||315.000|1.500|3.000|4.500|6.000|7.500|9.000|10.500|12.000"_s},
        {u"種A|質x"_s,
         u"||1.0||9.000|10.000|11.000|12.000|13.000|14.000|15.000|16.000"_s,
         u"||2.0||4.500|5.000|5.500|6.000|6.500|7.000|7.500|8.000"_s,
         u"| 小 計|||13.500|15.000|16.500|18.000|19.500|21.000|22.500|24.000"_s,
         u"| 中 計|||13.500|15.000|16.500|18.000|19.500|21.000|22.500|24.000"_s,
         u"| 合 計|||13.500|15.000|16.500|18.000|19.500|21.000|22.500|24.000"_s},
        {u"種A|質x"_s, u"||1.0||17.000|18.000|19.000|20.000"_s, u"||2.0||8.500|9.000|9.500|10.000"_s,
         u"| 小 計|||25.500|27.000|28.500|30.000"_s, u"| 中 計|||25.500|27.000|28.500|30.000"_s,
         u"| 合 計|||25.500|27.000|28.500|30.000"_s},
    };
    EXPECT_EQ(shown(run->pages), expected);
}

// With two column pages, the lines of the first page print on pages 1 and 2, the next lines on
// pages 3 and 4; the second pass starts and ends with the same rows, also mid-group.
TEST_F(SummaryLinesTest, ColumnPagesRepeatTheSameLines)
{
    std::vector<TestRow> rows;
    for (int i = 0; i < 7; ++i) {
        rows.push_back(row(1, u"A", u"x", i + 1, std::vector<double>(9, 1)));
    }
    writeRows(cn, rows, 9);
    auto run = runTester(cn, 9, 5, SizeLevel::None);
    ASSERT_EQ(run->pages.size() % 2, 0u);
    ASSERT_GE(run->pages.size(), 4u);
    for (std::size_t p = 0; p + 1 < run->pages.size(); p += 2) {
        SCOPED_TRACE(p);
        const auto &a = run->pages[p].lines;
        const auto &b = run->pages[p + 1].lines;
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].kind + a[i].mat + a[i].size, b[i].kind + b[i].mat + b[i].size);
            EXPECT_TRUE(b[i].total.isEmpty());
            EXPECT_EQ(b[i].cells[0], a[i].cells[0]); // column 9 carries the values of column 1
            EXPECT_TRUE(b[i].cells[1].isEmpty());
        }
        EXPECT_EQ(run->pages[p + 1].captions[0], u"列9"_s);
    }
    EXPECT_EQ(run->pages[1].lines[1].size, u"1.0"_s);
    EXPECT_EQ(run->pages[3].lines[0].size, run->pages[2].lines[0].size);
}

// Generated tables of several sizes: every row prints once (on every column page), every total
// line adds up the lines it closes, no page holds more than its lines, a class total ends its page,
// and with room for a group's block no page starts with a total or ends with a heading.
TEST_F(SummaryLinesTest, GeneratedTablesPrintEveryRowOnceAndAddUp)
{
    std::mt19937 random(17);
    const int sizes[] = {1, 5, 40, 300};
    const int linesPerPage[] = {4, 7, 12, 33};
    const int columnCounts[] = {1, 9, 20};
    for (int n : sizes) {
        for (int lpp : linesPerPage) {
            for (int columns : columnCounts) {
                SCOPED_TRACE(QStringLiteral("rows %1, lines %2, columns %3").arg(n).arg(lpp).arg(columns).toStdString());
                // Rows in material order: class, shop/site, kind, material, size.
                std::vector<TestRow> rows;
                int bunrui = 1, kougen = 1, kind = 0, mat = 0;
                double size = 10;
                for (int i = 0; i < n; ++i) {
                    const int step = int(random() % 10);
                    if (i > 0 && step == 0 && bunrui < 3) {
                        ++bunrui;
                        kind = mat = 0;
                    } else if (i > 0 && step == 1 && kougen == 1) {
                        kougen = 2;
                        kind = mat = 0;
                    } else if (i > 0 && step <= 3) {
                        ++kind;
                        mat = 0;
                    } else if (i > 0 && step <= 5) {
                        ++mat;
                    }
                    size += (random() % 3 == 0) ? 2 : 0;
                    std::vector<double> values;
                    for (int k = 0; k < columns; ++k) {
                        values.push_back(random() % 4 == 0 ? 0.0 : double(random() % 100000) / 1000.0);
                    }
                    rows.push_back({bunrui, kougen, QString(QChar(u'A' + kind % 26)), QString(QChar(u'a' + mat % 26)),
                                    size, values});
                }
                writeRows(cn, rows, columns);
                auto run = runTester(cn, columns, lpp, SizeLevel::BoltSizeA);
                const int across = columns <= 8 ? 1 : (columns + 7) / 8;
                ASSERT_EQ(run->pages.size() % std::size_t(across), 0u);

                // The total lines each level must get: one per group that ends.
                std::array<int, 4> groups{};
                for (std::size_t i = 0; i < rows.size(); ++i) {
                    const TestRow &a = rows[i];
                    const TestRow *b = i + 1 < rows.size() ? &rows[i + 1] : nullptr;
                    const bool cls = !b || a.bunrui != b->bunrui || a.kougen != b->kougen;
                    const bool kind = cls || a.zaisyu != b->zaisyu;
                    const bool mat = kind || a.zaisitu != b->zaisitu;
                    const bool size = a.bunrui == 2 && (mat || a.sizeA != b->sizeA);
                    groups[0] += size;
                    groups[1] += mat;
                    groups[2] += kind;
                    groups[3] += cls;
                }

                // Every line of every page, with the column it shows in each slot.
                for (int h = 0; h < across; ++h) {
                    std::size_t item = 0;
                    std::array<int, 4> totals{};
                    // Running sums per level, per slot (and the row total).
                    std::array<std::array<Currency, 9>, 4> sums{};
                    for (std::size_t p = std::size_t(h); p < run->pages.size(); p += std::size_t(across)) {
                        const TestPage &page = run->pages[p];
                        ASSERT_LE(int(page.lines.size()), lpp);
                        ASSERT_FALSE(page.lines.empty());
                        if (lpp >= 7) {
                            EXPECT_FALSE(page.lines.front().isTotal()) << "page " << p;
                            EXPECT_FALSE(page.lines.back().isHeading()) << "page " << p;
                        }
                        for (std::size_t li = 0; li < page.lines.size(); ++li) {
                            const TestLine &l = page.lines[li];
                            const auto values = [&](const TestLine &x) {
                                std::array<Currency, 9> v{};
                                v[8] = reports::printedNumber(x.total);
                                for (int s = 0; s < 8; ++s) {
                                    v[std::size_t(s)] = reports::printedNumber(x.cells[std::size_t(s)]);
                                }
                                return v;
                            };
                            if (l.isItem()) {
                                ASSERT_LT(item, rows.size());
                                const TestRow &r = rows[item++];
                                EXPECT_EQ(l.size, reports::figure(Currency::fromDouble(r.sizeA), reports::fmt::Size));
                                const auto v = values(l);
                                for (int s = 0; s < 8; ++s) {
                                    const int c = h * 8 + s;
                                    const double want = c < columns ? r.values[std::size_t(c)] : 0.0;
                                    EXPECT_EQ(v[std::size_t(s)], Currency::fromDouble(want)) << "item " << item;
                                }
                                for (auto &level : sums) {
                                    for (int s = 0; s < 9; ++s) {
                                        level[std::size_t(s)] += v[std::size_t(s)];
                                    }
                                }
                            } else if (l.isTotal()) {
                                int level = -1;
                                for (int k = 0; k < 4; ++k) {
                                    if (l.mat == reports::totalCaption(reports::Level(k))) {
                                        level = k;
                                    }
                                }
                                ASSERT_GE(level, 0) << l.mat.toStdString();
                                ++totals[std::size_t(level)];
                                EXPECT_EQ(values(l), sums[std::size_t(level)]) << "page " << p << " line " << li;
                                for (int k = 0; k <= level; ++k) {
                                    sums[std::size_t(k)] = {};
                                }
                                if (level == 3) {
                                    EXPECT_EQ(li + 1, page.lines.size()) << "a class total ends its page";
                                }
                            }
                        }
                    }
                    EXPECT_EQ(item, rows.size()) << "column page " << h;
                    EXPECT_EQ(totals, groups) << "column page " << h;
                }
            }
        }
    }
}

} // namespace
