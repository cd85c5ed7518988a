// Over generated summary tables of several sizes: the printed lines carry every row of the table
// once, in order, and every total line adds up the lines it closes (so the 小計 lines of a class
// add up to its 合計).

#include "print/PrintSettingsFixture.h"

#include "print/PageModel.h"
#include "print/PrintMainOutput.h"
#include "print/ReportLayout.h"
#include "reports/GrandSummaryReport.h"
#include "reports/MaterialCrossTab.h"
#include "reports/SummaryLines.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;
using common::Currency;

namespace {

// A printed line: its texts by the left edge of their field (twips from the print area's left).
using FieldLine = std::map<int, QString>;

// Turns each page into its printed lines below the page header. Texts are grouped by y and, within
// a line, keyed by x less the layout's left margin, so a field's text sits at its control's left
// edge. The maps keep lines in ascending y and fields in ascending x. Empty texts are dropped, and
// a later text at the same y and x replaces an earlier one.
std::vector<std::vector<FieldLine>> readFieldPages(const print::PageDocument &doc, const print::ReportLayout &layout)
{
    const int x0 = layout.leftMargin();
    // Texts above this y belong to the page header that repeats on every page, so they are left
    // out.
    const int bodyTop = layout.topMargin() + layout.findSection(print::SectionKind::PageHeader)->height();
    std::vector<std::vector<FieldLine>> pages;
    for (const print::PageModel &m : print::pageModels(doc)) {
        std::map<int, FieldLine> byY;
        for (const print::PageText &t : m.texts) {
            if (t.y >= bodyTop && !t.text.isEmpty()) {
                byY[t.y][t.x - x0] = t.text;
            }
        }
        std::vector<FieldLine> lines;
        for (auto &[y, line] : byY) {
            lines.push_back(line);
        }
        pages.push_back(lines);
    }
    return pages;
}

// Gives the level whose total caption matches exactly, or -1 for any other caption, so item and
// heading lines read as -1.
int levelOf(const QString &caption)
{
    for (int k = 0; k < reports::LevelCount; ++k) {
        if (caption == reports::totalCaption(reports::Level(k))) {
            return k;
        }
    }
    return -1;
}

// Material keys in table order: class, shop/site, kind, material, size.
struct Key
{
    // generateKeys never lowers these: bunrui runs from 1 up to at most 3, and kougen goes from 1
    // to 2 once and never back.
    int bunrui, kougen;
    QString kind, mat;
    double size;
};

// Builds count keys with two draws each, so one seed always yields the same keys. A first draw of
// 0 starts the next class (while under 3), 1 moves to kougen 2 (once), 2 or 3 starts a new kind, 4
// or 5 a new material, and 6 to 9 keep the key; a class or kougen move restarts at K0 and M0. Once
// those moves are used up, 0 and 1 start a new kind. Example: draws 0 and 7 at i = 1 give class 2,
// K0, M0, with size up by 1 + 7 % 3 = 2.
std::vector<Key> generateKeys(std::mt19937 &random, int count)
{
    std::vector<Key> keys;
    int bunrui = 1, kougen = 1, kind = 0, mat = 0;
    double size = 10;
    for (int i = 0; i < count; ++i) {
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
        // Size rises by 1 to 3 on every key, so no two keys are equal.
        size += 1 + double(random() % 3);
        keys.push_back({bunrui, kougen, u"K%1"_s.arg(kind), u"M%1"_s.arg(mat), size});
    }
    return keys;
}

class SummaryPropertiesTest : public PrintProjectTest
{
protected:
    void SetUp() override
    {
        PrintProjectTest::SetUp();
        // Each test starts with 節階基準 empty; the node summary test refills it for each size.
        exec(u"DELETE FROM \"節階基準\""_s);
    }
};

TEST_F(SummaryPropertiesTest, GrandSummaryPrintsEveryRowOnceAndAddsUp)
{
    std::mt19937 random(8);
    print::ReportLayout layout;
    reports::buildGrandSummaryLayout(layout);
    layout.centreHorizontally();
    // Field lefts come from a layout built and centred here; readFieldPages measures from this
    // same layout's left margin, so these lefts match the keys of each read line.
    const int weightX = layout.control(u"fldJyuryo"_s).left();
    const int captionX = layout.control(u"fldZaishitu"_s).left();
    const int kindX = layout.control(u"fldZaishu"_s).left();
    const int scrapX = layout.control(u"fldScrapdef1"_s).left();
    for (int n : {4, 60, 500}) {
        SCOPED_TRACE(n);
        exec(u"DELETE FROM \"大集計\""_s);
        const std::vector<Key> keys = generateKeys(random, n);
        std::vector<QString> weights;
        exec(u"BEGIN"_s);
        for (int i = 0; i < n; ++i) {
            const Key &k = keys[std::size_t(i)];
            // Weights run from 0 to 199.999. The expected text is formatted with the Weld format
            // for class 3 and Qty otherwise, so the comparison checks the format as well as the
            // value.
            const double weight = double(random() % 200000) / 1000.0;
            weights.push_back(reports::figure(Currency::fromDouble(weight), k.bunrui == 3 ? reports::fmt::Weld
                                                                                             : reports::fmt::Qty));
            insert(u"大集計"_s, {{u"キー", i + 1}, {u"大分類コード", k.bunrui}, {u"工現指示", k.kougen},
                                {u"材種コード", k.kind}, {u"材種名称", k.kind}, {u"材質継手コード", k.mat},
                                {u"材質継手名称", k.mat}, {u"サイズＡ", k.size}, {u"数量", 1},
                                {u"単重換算率", 1}, {u"重量溶接長", weight}, {u"ロス率", 3},
                                {u"所要重量", weight * 1.03}});
        }
        exec(u"COMMIT"_s);
        auto kind = reports::grandSummaryReport();
        print::ReportContext context{cn};
        auto doc = kind->run(context);
        ASSERT_TRUE(doc);
        // item counts the item lines read; sums[k] holds the printed weights since the last total
        // of level k or above; totals[k] counts level-k total lines.
        std::size_t item = 0;
        std::array<Currency, 4> sums{};
        std::array<int, 4> totals{};
        for (const auto &page : readFieldPages(*doc, layout)) {
            ASSERT_LE(page.size(), std::size_t(reports::GrandLinesPerPage));
            ASSERT_FALSE(page.empty());
            EXPECT_LT(levelOf(page.front().count(captionX) ? page.front().at(captionX) : QString()), 0)
                << "a page starts with a total";
            for (const FieldLine &l : page) {
                const QString caption = l.count(captionX) ? l.at(captionX) : QString();
                const QString weight = l.count(weightX) ? l.at(weightX) : QString();
                const int level = levelOf(caption);
                // Lines with scrap or kind text are skipped before the level check, so they count
                // as neither items nor totals.
                if (l.count(scrapX) || l.count(kindX)) {
                    continue; // the scrap line and the headings carry no item
                }
                if (level >= 0) {
                    // A total must equal the printed item weights it closes. For example, items
                    // printed 1.500 and 2.250 and then a level-0 total expect 3.750. That total
                    // clears sums[0], while higher levels keep 3.750. Summing printed values keeps
                    // rounding out of the check.
                    EXPECT_EQ(reports::printedNumber(weight), sums[std::size_t(level)]) << caption.toStdString();
                    ++totals[std::size_t(level)];
                    // A total closes every lower group as well, so all sums up to its level
                    // restart.
                    for (int k = 0; k <= level; ++k) {
                        sums[std::size_t(k)] = {};
                    }
                    continue;
                }
                ASSERT_LT(item, weights.size());
                // Items must come in insertion order; with the count check after the pages, every
                // row prints once and in order.
                EXPECT_EQ(weight, weights[item]) << "row " << item;
                ++item;
                for (Currency &s : sums) {
                    s += reports::printedNumber(weight);
                }
            }
        }
        EXPECT_EQ(item, std::size_t(n));
        int classes = 0;
        for (int i = 0; i < n; ++i) {
            // A row ends a class when it is the last or the next differs in bunrui or kougen. For
            // example, keys (1,1), (1,1), (1,2), (2,2) end three classes, so three level-3 totals
            // are expected.
            const bool last = i + 1 == n || keys[std::size_t(i)].bunrui != keys[std::size_t(i + 1)].bunrui ||
                              keys[std::size_t(i)].kougen != keys[std::size_t(i + 1)].kougen;
            classes += last;
        }
        EXPECT_EQ(totals[3], classes);
    }
}

// The node summary: each item (one row per node it occurs in) prints once on every column page,
// its row total the sum of its rows, and every column's totals add up its cells.
TEST_F(SummaryPropertiesTest, NodeSummaryPrintsEveryItemOnceAndAddsUp)
{
    std::mt19937 random(24);
    print::ReportLayout layout;
    reports::buildCrossTabLayout(layout, u"節別集計表"_s);
    layout.centreHorizontally();
    const int totalX = layout.control(u"fldJyuryo"_s).left();
    const int captionX = layout.control(u"fldZaishitu"_s).left();
    const int kindX = layout.control(u"fldZaishu"_s).left();
    std::array<int, 8> slotX{};
    for (int s = 0; s < 8; ++s) {
        slotX[std::size_t(s)] = layout.control(u"fldBui%1"_s.arg(s + 1)).left();
    }
    // Pairs of item count and node count: 3 and 5 nodes fit one page of eight node columns, while
    // 11 need two.
    for (const auto &[n, nodeCount] : {std::pair{3, 3}, std::pair{40, 5}, std::pair{200, 11}}) {
        SCOPED_TRACE(n);
        exec(u"DELETE FROM \"節別集計\""_s);
        exec(u"DELETE FROM \"節階基準\""_s);
        for (int node = 1; node <= nodeCount; ++node) {
            insert(u"節階基準"_s, {{u"キー", node}, {u"節", u"%1"_s.arg(node, 3)}});
        }
        const std::vector<Key> keys = generateKeys(random, n);
        // Per item its kilograms by node; printed in tonnes.
        std::vector<std::vector<double>> kg(std::size_t(n), std::vector<double>(std::size_t(nodeCount), 0.0));
        int key = 0;
        exec(u"BEGIN"_s);
        for (int i = 0; i < n; ++i) {
            const Key &k = keys[std::size_t(i)];
            for (int node = 1; node <= nodeCount; ++node) {
                // Node 1 always gets a row and every other node gets one half the time, so each
                // item has at least one row.
                if (node > 1 && random() % 2 == 0) {
                    continue;
                }
                // Kilograms run from 0 to 9999.9; 設計重量ｔ stores the same value in tonnes.
                const double v = double(random() % 100000) / 10.0;
                kg[std::size_t(i)][std::size_t(node - 1)] = v;
                insert(u"節別集計"_s, {{u"キー", ++key}, {u"大分類コード", k.bunrui}, {u"工現指示", k.kougen},
                                      {u"節", QString::number(node)}, {u"材種コード", k.kind},
                                      {u"材種名称", k.kind}, {u"材質継手コード", k.mat},
                                      {u"材質継手名称", k.mat}, {u"サイズＡ", k.size}, {u"設計重量㎏", v},
                                      {u"設計重量ｔ", v / 1000}});
            }
        }
        exec(u"COMMIT"_s);
        auto report = reports::nodeSummaryReport();
        print::ReportContext context{cn};
        auto doc = report->run(context);
        ASSERT_TRUE(doc);
        const auto pages = readFieldPages(*doc, layout);
        // Column pages per band of rows, nodeCount / 8 rounded up: 3 nodes give 1, 11 give 2.
        // Column page h is read as every page p with p % across == h.
        const int across = (nodeCount + 7) / 8;
        ASSERT_EQ(pages.size() % std::size_t(across), 0u);
        for (int h = 0; h < across; ++h) {
            std::size_t item = 0;
            // Sums per level: the row total and the eight slots.
            std::array<std::array<Currency, 9>, 4> sums{};
            for (std::size_t p = std::size_t(h); p < pages.size(); p += std::size_t(across)) {
                for (const FieldLine &l : pages[p]) {
                    if (l.count(kindX)) {
                        continue;
                    }
                    std::array<Currency, 9> v{};
                    v[8] = reports::printedNumber(l.count(totalX) ? l.at(totalX) : QString());
                    for (int s = 0; s < 8; ++s) {
                        const int x = slotX[std::size_t(s)];
                        v[std::size_t(s)] = reports::printedNumber(l.count(x) ? l.at(x) : QString());
                    }
                    const int level = levelOf(l.count(captionX) ? l.at(captionX) : QString());
                    if (level >= 0) {
                        // All nine figures of a total, the eight slots and the row total, must
                        // equal the sums of the item lines it closes.
                        EXPECT_EQ(v, sums[std::size_t(level)]) << "page " << p;
                        for (int k = 0; k <= level; ++k) {
                            sums[std::size_t(k)] = {};
                        }
                        continue;
                    }
                    ASSERT_LT(item, std::size_t(n));
                    // Steel and bolts in tonnes; welds print their lengths as they are.
                    const bool welds = keys[item].bunrui == 3;
                    // Welds are expected in kilograms with the Weld format and other items in
                    // tonnes with Qty, read back through printedNumber so the rounding matches the
                    // print. For example, 1234.5 kg of steel is figured as 1.2345 t.
                    const auto shown = [&](Currency kilograms) {
                        return reports::printedNumber(
                            welds ? reports::figure(kilograms, reports::fmt::Weld)
                                  : reports::figure(kilograms / Currency::fromInt(1000), reports::fmt::Qty));
                    };
                    Currency rowTotal;
                    for (int s = 0; s < 8; ++s) {
                        // Slot s of column page h shows node h * 8 + s, and slots past the last
                        // node expect a zero value. With 11 nodes, page 1 shows nodes 9 to 11 in
                        // slots 0 to 2.
                        const int node = h * 8 + s;
                        const double want = node < nodeCount ? kg[item][std::size_t(node)] : 0.0;
                        EXPECT_EQ(v[std::size_t(s)], shown(Currency::fromDouble(want)))
                            << "item " << item << " node " << node + 1;
                    }
                    // The row total sums the raw kilograms of all nodes and is formatted once, not
                    // built from the rounded cells.
                    for (double x : kg[item]) {
                        rowTotal += Currency::fromDouble(x);
                    }
                    // Only column page 0 prints the row total; later column pages expect an empty
                    // Currency.
                    EXPECT_EQ(v[8], h == 0 ? shown(rowTotal) : Currency()) << "item " << item;
                    ++item;
                    for (auto &level : sums) {
                        for (int s = 0; s < 9; ++s) {
                            level[std::size_t(s)] += v[std::size_t(s)];
                        }
                    }
                }
            }
            EXPECT_EQ(item, std::size_t(n)) << "column page " << h;
        }
    }
}

} // namespace
