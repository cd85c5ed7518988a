#include "ReportPages.h"
#include "print/PrintSettingsFixture.h"

#include "reports/PlReports.h"

#include <gtest/gtest.h>

#include <random>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;

namespace {

class PlReportsTest : public PrintProjectTest
{
protected:
    void SetUp() override
    {
        PrintProjectTest::SetUp();
        exec(u"DELETE FROM \"物件概要１\""_s);
        insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"試験工事"_s}});
        exec(u"DELETE FROM \"物件概要２部位\""_s);
        insert(u"物件概要２部位"_s, {{u"部位コード", 1}, {u"部位名称", u"P1"_s}, {u"使用区分", 1}});
        exec(u"DELETE FROM \"物件概要２材質\""_s);
        insert(u"物件概要２材質"_s, {{u"材質コード", u"S"_s}, {u"材質名称", u"SS400"_s}, {u"使用区分", 1}});
    }
    void plsRow(int bunrui, int kougen, const QString &kind, const QString &mat, double size, double qty, double weight,
                double loss = 0, double required = 0)
    {
        insert(u"ＰＬ展開集計"_s, {{u"キー", ++m_key},      {u"大分類コード", bunrui},  {u"工現指示", kougen},
                                  {u"材種コード", kind},   {u"材種名称", u"種"_s + kind}, {u"材質継手コード", mat},
                                  {u"材質継手名称", u"質"_s + mat}, {u"サイズＡ", size},    {u"サイズＢ", 0},
                                  {u"サイズＣ", 0},        {u"サイズＤ", 0},           {u"数量", qty},
                                  {u"単重換算率", 0},     {u"重量溶接長", weight},      {u"ロス率", loss},
                                  {u"所要重量", required}});
    }
    // A plate of member `seq` (its sheet row in 拾い（Ｃ９）, or in 登録リスト（Ｄ９） with `d9`).
    void plate(int seq, int setsu, int kai, double w, int d9 = 0, int vh = 1)
    {
        insert(u"計算"_s, {{u"キー", ++m_key},      {u"部位コード", 1},        {u"垂直水平コード", vh},
                          {u"節コード", setsu},    {u"階コード", kai},       {u"Ｃ１記号", u"C%1"_s.arg(seq)},
                          {u"Ｃ１部分名称", u"柱"_s}, {u"Ｃ９ＳＥＱＮＯ", seq},  {u"Ｄ９ＳＥＱＮＯ", d9},
                          {u"メモ", u"PL"_s},       {u"大分類コード", 1},      {u"材質継手コード", u"S"_s},
                          {u"材種コード", u"P"_s},    {u"サイズＡ", 12},       {u"寸法Ｗ", w},
                          {u"寸法Ｌ", 2},           {u"個所倍数", 1},         {u"数量", w * 2},
                          {u"単重換算率", 94.2},    {u"重量溶接長", w * 2 * 94.2}, {u"分解前材種", u"BH"_s}});
    }
    // The pages of a run, and for each whether a rule runs under its last printed line (within
    // one line's height, 245 twips).
    std::vector<ReadPage> runRuled(print::ReportKind &kind, std::vector<bool> &ruled)
    {
        print::ReportContext context{cn};
        const std::unique_ptr<print::PageDocument> doc = kind.run(context);
        if (!doc) {
            return {};
        }
        for (const print::PageModel &page : print::pageModels(*doc)) {
            int lastY = 0;
            for (const print::PageText &t : page.texts) {
                lastY = t.text.isEmpty() ? lastY : std::max(lastY, t.y);
            }
            ruled.push_back(std::any_of(page.shapes.begin(), page.shapes.end(), [&](const print::PageShape &r) {
                return !r.box && r.height == 0 && r.y > lastY && r.y <= lastY + 245;
            }));
        }
        return readReportPages(*doc);
    }
    int m_key = 0;
};

// A worked example of the PL expansion summary: steel with its share per material; bolts with a
// " 　 計" after each size; every class on its own page.
TEST_F(PlReportsTest, SummaryLineByLine)
{
    plsRow(1, 1, u"P"_s, u"S"_s, 9, 10, 0.75, 3, 0.773);
    plsRow(1, 1, u"P"_s, u"T"_s, 12, 5, 0.25, 3, 0.258);
    plsRow(2, 1, u"B"_s, u"F"_s, 16, 100, 0.1, 4, 0.104);
    plsRow(2, 1, u"B"_s, u"F"_s, 20, 50, 0.2, 4, 0.208);
    plsRow(3, 2, u"W"_s, u"X"_s, 6, 12.5, 30.25);
    auto kind = reports::plsReport();
    const std::vector<ReadPage> pages = runReport(*kind, cn);
    ASSERT_EQ(pages.size(), 3u);
    const QStringList steel = pages[0].all();
    EXPECT_EQ(steel[2], u"＊＊　鋼材　＊＊"_s) << steel.join(u'\n').toStdString();
    const QStringList steelLines = steel.mid(steel.indexOf(u"種P|(|質S|)"_s));
    EXPECT_EQ(steelLines, (QStringList{
                              u"種P|(|質S|)"_s,
                              u"9.0|10.000|0.750|3.0|0.773"_s,
                              u" 小 計|10.000|0.750|0.773|75.0"_s,
                              u"種P|(|質T|)"_s,
                              u"12.0|5.000|0.250|3.0|0.258"_s,
                              u" 小 計|5.000|0.250|0.258|25.0"_s,
                              u" 中 計|15.000|1.000|1.031"_s,
                              u" 合 計|1.000|1.031"_s,
                          }))
        << steel.join(u'\n').toStdString();
    const QStringList bolts = pages[1].all();
    EXPECT_EQ(bolts[2], u"＊＊　ボルト　＊＊|工場"_s);
    EXPECT_EQ(bolts.mid(bolts.indexOf(u"種B|(|質F|)"_s)), (QStringList{
                                                              u"種B|(|質F|)"_s,
                                                              u"16.0|100.000|0.100|4.0|0.104"_s,
                                                              u" 　 計|100.000|0.100|0.104"_s,
                                                              u"20.0|50.000|0.200|4.0|0.208"_s,
                                                              u" 　 計|50.000|0.200|0.208"_s,
                                                              u" 小 計|150.000|0.300|0.312|100.0"_s,
                                                              u" 中 計|150.000|0.300|0.312"_s,
                                                              u" 合 計|0.300|0.312"_s,
                                                          }))
        << bolts.join(u'\n').toStdString();
    // Welds: lengths with two decimals, the share in the loss rate's place, the quantity on 合計.
    const QStringList welds = pages[2].all();
    EXPECT_EQ(welds[2], u"＊＊　溶接　＊＊|現場"_s);
    EXPECT_TRUE(welds.contains(u"材種|サイズ|(| 形　状 |)"_s)) << welds.join(u'\n').toStdString();
    EXPECT_TRUE(welds.contains(u"構成率(％)"_s));
    EXPECT_TRUE(welds.contains(u"数 量(ｍ)|換 算 率|換算長(ｍ)"_s));
    EXPECT_EQ(welds.mid(welds.indexOf(u"種W|質X"_s)), (QStringList{
                                                          u"種W|質X"_s,
                                                          u"6.0|12.500|30.25"_s,
                                                          u" 小 計|12.500|30.25|100.0"_s,
                                                          u" 中 計|12.500|30.25"_s,
                                                          u" 合 計|12.500|30.25"_s,
                                                      }))
        << welds.join(u'\n').toStdString();
    EXPECT_EQ(pages[2].number, 3);
}

// Shares round half up to one decimal: 12.35 % prints 12.4, 87.65 % prints 87.7; a material whose
// required weight is 0 has no share.
TEST_F(PlReportsTest, SummarySharesRoundHalfUp)
{
    plsRow(1, 1, u"P"_s, u"A"_s, 9, 1, 0.2, 3, 0.247);
    plsRow(1, 1, u"P"_s, u"B"_s, 9, 1, 1.7, 3, 1.753);
    plsRow(1, 1, u"P"_s, u"C"_s, 9, 1, 0.1, 0, 0);
    auto kind = reports::plsReport();
    const std::vector<ReadPage> pages = runReport(*kind, cn);
    ASSERT_EQ(pages.size(), 1u);
    QStringList shares;
    for (const QString &line : pages[0].all()) {
        if (line.startsWith(u" 小 計"_s)) {
            shares << line.section(u'|', 4);
        }
    }
    EXPECT_EQ(shares, (QStringList{u"12.4"_s, u"87.7"_s, QString()})) << pages[0].all().join(u'\n').toStdString();
}

// Where a summary page ends near its foot (33 lines, heading on line 1): read from the pages, the
// lines of each page, the last line of page 1 and the first of page 2; every page closes with a
// rule under its last line.
TEST_F(PlReportsTest, SummaryPageEndsNearTheFoot)
{
    struct Group
    {
        int bunrui;
        const char16_t *mat;
        int sizes, rowsPerSize;
    };
    struct Case
    {
        const char *name;
        std::vector<Group> groups;
        std::vector<int> lines; // per page
        QString last, next;     // prefixes
    };
    const Case cases[] = {
        // Items on lines 2..30; the last row would print on line 31 with three totals after it.
        {"steel: a class's last row after line 30 moves with its totals", {{1, u"S", 30, 1}}, {30, 4},
         u"37.0|29.000|"_s, u"38.0|30.000|"_s},
        {"steel: a class's last row on line 30 fills the page with its totals", {{1, u"S", 29, 1}}, {33}, u" 合 計"_s,
         QString()},
        {"steel: a 小計 on line 32 ends the page", {{1, u"S", 30, 1}, {1, u"T", 1, 1}}, {32, 5}, u" 小 計"_s,
         u"種P|(|質T|)"_s},
        {"steel: a group goes on over the page without its heading", {{1, u"S", 40, 1}}, {33, 11},
         u"40.0|32.000|"_s, u"41.0|33.000|"_s},
        // Bolts reserve a fourth total line: the class's last row after line 29 moves.
        {"bolts: a class's last row after line 29 moves with its four totals", {{2, u"F", 1, 29}}, {29, 5},
         u"9.0|28.000|"_s, u"9.0|29.000|"_s},
        // 計 on line 30; the grade's last size follows without a heading but still counts one.
        {"bolts: a grade's last size after a 計 on line 30 starts the next page",
         {{2, u"F", 1, 28}, {2, u"F", 1, 1}, {2, u"G", 1, 1}}, {30, 9}, u" 　 計"_s,
         u"10.0|29.000|"_s},
        {"bolts: a size after a 計 on line 31 fits with its own 計", {{2, u"F", 1, 29}, {2, u"F", 2, 1}},
         {33, 5}, u" 　 計"_s, u"11.0|31.000|"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(u"DELETE FROM \"ＰＬ展開集計\""_s);
        double size = 8;
        int row = 0;
        for (const Group &g : c.groups) {
            for (int s = 0; s < g.sizes; ++s) {
                ++size;
                for (int r = 0; r < g.rowsPerSize; ++r) {
                    plsRow(g.bunrui, 1, g.bunrui == 1 ? u"P"_s : u"B"_s, QString::fromUtf16(g.mat), size, ++row, 0.1, 3,
                           0.103);
                }
            }
        }
        std::vector<bool> ruled;
        const std::vector<ReadPage> pages = runRuled(*reports::plsReport(), ruled);
        ASSERT_EQ(pages.size(), c.lines.size());
        const int header = 7;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(int(pages[i].lines.size()) - header, c.lines[i]) << pages[i].all().join(u'\n').toStdString();
            EXPECT_TRUE(ruled[i]) << "page " << i + 1;
        }
        EXPECT_TRUE(pages[0].all().last().startsWith(c.last)) << pages[0].all().last().toStdString();
        if (pages.size() > 1) {
            EXPECT_TRUE(pages[1].all().at(header).startsWith(c.next)) << pages[1].all().at(header).toStdString();
        }
    }
}

// The detail keeps a member's plates together near the foot of a page: a block of four that
// would begin on line 31 begins the next page (line 30 ends this one); a block of three fits on
// lines 31 to 33; the same member on another floor is a block of its own. A block longer than a
// page goes on with its member shown again on the next page's first line. Every page closes with
// a rule under its last line.
TEST_F(PlReportsTest, DetailBlocksNearTheFootOfAPage)
{
    struct Block
    {
        int seq, kai, plates;
    };
    struct Case
    {
        const char *what;
        int singles; // single-plate members before the blocks
        std::vector<Block> blocks;
        std::vector<int> plates, members; // per page
    };
    const Case cases[] = {
        {"four plates move", 30, {{99, 1, 4}}, {30, 4}, {30, 1}},
        {"three plates fit", 30, {{99, 1, 3}}, {33}, {31}},
        {"another floor is another block", 29, {{99, 1, 1}, {99, 2, 4}}, {30, 4}, {30, 1}},
        {"a long block goes on over the page", 9, {{7, 1, 40}}, {33, 16}, {10, 1}},
        {"a block longer than a page from its top", 0, {{7, 1, 40}}, {33, 7}, {1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(u"DELETE FROM \"計算\""_s);
        for (int m = 1; m <= c.singles; ++m) {
            plate(m, 1, 1, 0.5);
        }
        for (const Block &b : c.blocks) {
            for (int p = 0; p < b.plates; ++p) {
                plate(b.seq, 1, b.kai, 0.25 + p);
            }
        }
        std::vector<bool> ruled;
        const std::vector<ReadPage> pages = runRuled(*reports::plmReport(), ruled);
        ASSERT_EQ(pages.size(), c.plates.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            int plates = 0, members = 0;
            for (const QString &line : pages[i].all()) {
                if (line.contains(u"|PL|"_s) || line.startsWith(u"PL|"_s)) {
                    // The first plate line of a page shows its member.
                    EXPECT_TRUE(plates > 0 || line.startsWith(u"P1|"_s)) << line.toStdString();
                    ++plates;
                    members += line.startsWith(u"P1|"_s) ? 1 : 0;
                }
            }
            EXPECT_EQ(plates, c.plates[i]) << pages[i].all().join(u'\n').toStdString();
            EXPECT_EQ(members, c.members[i]) << pages[i].all().join(u'\n').toStdString();
            EXPECT_TRUE(ruled[i]) << "page " << i + 1;
        }
    }
}

// The member's sheet row: from the registered list when the plate came from one, else from the
// take-off row; a member size of 0 prints "0.0"; a vertical-horizontal code 3 prints no tier.
// Rows that were not expanded (blanks in 分解前材種) do not print.
TEST_F(PlReportsTest, DetailMemberColumns)
{
    exec(u"DELETE FROM \"節階変換\""_s);
    insert(u"節階変換"_s, {{u"階コード", 2}, {u"階", u"2F"_s}, {u"節コード", 1}});
    insert(u"拾い（Ｃ９）"_s, {{u"リンクキー", 1}, {u"明細キー", 1}, {u"材種コード", u"BH"_s}, {u"サイズＡ", u" 6000"_s},
                             {u"サイズＢ", u" 2000"_s}, {u"サイズＣ", u" 120"_s}, {u"サイズＤ", u"    "_s},
                             {u"ＳＥＱ", u"    5"_s}});
    insert(u"登録リスト（Ｄ９）"_s, {{u"リンクキー", 1}, {u"明細キー", 1}, {u"材種コード", u"BT"_s},
                                  {u"サイズＡ", u" 4000"_s}, {u"サイズＢ", u" 2000"_s}, {u"サイズＣ", u"  90"_s},
                                  {u"サイズＤ", u" 160"_s}, {u"ＳＥＱ", u"    8"_s}});
    plate(5, 3, 2, 0.5);
    plate(5, 3, 2, 0.25);
    plate(6, 4, 2, 0.5, 8, 3);
    insert(u"計算"_s, {{u"キー", ++m_key}, {u"Ｃ９ＳＥＱＮＯ", 9}, {u"分解前材種", u"  "_s}, {u"メモ", u"未展開"_s}});
    auto kind = reports::plmReport();
    const std::vector<ReadPage> pages = runReport(*kind, cn);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList lines = pages[0].all();
    const qsizetype first = lines.indexOf(QRegularExpression(u"^P1\\|3\\|2F\\|C5.*"_s));
    ASSERT_GE(first, 0) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[first], u"P1|3|2F|C5|柱|BH|600.0|200.0|12.0|0.0|PL|SS400|P|12.0|0.500|2.000|1|1.000|94.200|94.20"_s);
    EXPECT_EQ(lines[first + 1], u"PL|SS400|P|12.0|0.250|2.000|1|0.500|94.200|47.10"_s);
    EXPECT_EQ(lines[first + 2], u"P1|2F|C6|柱|BT|400.0|200.0|9.0|16.0|PL|SS400|P|12.0|0.500|2.000|1|1.000|94.200|94.20"_s);
    EXPECT_FALSE(lines.join(u'\n').contains(u"未展開"_s));
}

// Over generated tables: every row prints once, in order, and every total line adds up the
// weights of the lines it closes (bolts with their size totals, welds with their lengths). No
// page holds more than 33 lines, opens with a total line or ends with a heading.
TEST_F(PlReportsTest, SummaryPrintsEveryRowOnceAndAddsUp)
{
    std::mt19937 random(114);
    for (int n : {5, 60, 400}) {
        SCOPED_TRACE(n);
        exec(u"DELETE FROM \"ＰＬ展開集計\""_s);
        exec(u"BEGIN"_s);
        std::vector<double> weights;
        int bunrui = 1, kougen = 1, kind = 0, mat = 0;
        double size = 6;
        for (int i = 0; i < n; ++i) {
            const int step = int(random() % 12);
            if (i > 0 && step == 0 && bunrui < 3) {
                ++bunrui;
                kind = mat = 0;
            } else if (i > 0 && step == 1 && kougen == 1 && bunrui > 1) {
                kougen = 2;
                kind = mat = 0;
            } else if (i > 0 && step <= 3) {
                ++kind;
                mat = 0;
            } else if (i > 0 && step <= 5) {
                ++mat;
            }
            size += 1 + double(random() % 2);
            const double weight = double(random() % 100000 + 1) / (bunrui == 3 ? 100.0 : 1000.0);
            weights.push_back(weight);
            insert(u"ＰＬ展開集計"_s, {{u"キー", ++m_key}, {u"大分類コード", bunrui}, {u"工現指示", kougen},
                                      {u"材種コード", u"K%1"_s.arg(kind)}, {u"材種名称", u"K%1"_s.arg(kind)},
                                      {u"材質継手コード", u"M%1"_s.arg(mat)}, {u"材質継手名称", u"M%1"_s.arg(mat)},
                                      {u"サイズＡ", size}, {u"サイズＢ", 0}, {u"サイズＣ", 0}, {u"サイズＤ", 0},
                                      {u"数量", 1}, {u"単重換算率", 1}, {u"重量溶接長", weight}, {u"ロス率", 3},
                                      {u"所要重量", weight * 1.03}});
        }
        exec(u"COMMIT"_s);
        auto report = reports::plsReport();
        const std::vector<ReadPage> pages = runReport(*report, cn);
        std::size_t item = 0;
        std::array<double, 4> sums{};
        const QStringList captions{u" 　 計"_s, u" 小 計"_s, u" 中 計"_s, u" 合 計"_s};
        for (const ReadPage &p : pages) {
            const bool welds = p.all().join(u'\n').contains(u"溶接"_s);
            const std::size_t header = 7;
            ASSERT_GT(p.lines.size(), header);
            EXPECT_LE(p.lines.size() - header, 33u);
            EXPECT_FALSE(captions.contains(p.lines[header][0])) << p.all().join(u'\n').toStdString();
            EXPECT_FALSE(p.lines.back()[0].startsWith(u'K')) << p.all().join(u'\n').toStdString();
            for (const QStringList &line : p.lines) {
                const int level = int(captions.indexOf(line[0]));
                if (level >= 0) {
                    // 合計: no quantity, except for welds.
                    const int at = level == 3 && !welds ? 1 : 2;
                    ASSERT_GT(line.size(), at) << line.join(u'|').toStdString();
                    EXPECT_NEAR(line[at].toDouble(), sums[std::size_t(level)], 0.0005) << line.join(u'|').toStdString();
                    for (int k = 0; k <= level; ++k) {
                        sums[std::size_t(k)] = 0;
                    }
                    continue;
                }
                bool isSize = false;
                line[0].toDouble(&isSize);
                if (!isSize || line.size() < 4) {
                    continue;
                }
                ASSERT_LT(item, weights.size());
                const double w = line[3].toDouble();
                EXPECT_NEAR(w, weights[item], 0.0005) << "row " << item;
                ++item;
                for (double &s : sums) {
                    s += w;
                }
            }
        }
        EXPECT_EQ(item, weights.size());
        for (std::size_t i = 0; i < pages.size(); ++i) {
            EXPECT_EQ(pages[i].number, int(i) + 1);
        }
    }
}

// Every plate prints once, in order; no page holds more than 33 of them.
TEST_F(PlReportsTest, DetailPrintsEveryPlateOnce)
{
    std::mt19937 random(115);
    exec(u"BEGIN"_s);
    int plates = 0;
    for (int member = 1; member <= 120; ++member) {
        const int count = 1 + int(random() % 12);
        for (int p = 0; p < count; ++p) {
            plate(member, 1, 1 + int(random() % 2), 0.001 * ++plates);
        }
    }
    exec(u"COMMIT"_s);
    auto kind = reports::plmReport();
    const std::vector<ReadPage> pages = runReport(*kind, cn);
    int seen = 0;
    for (const ReadPage &p : pages) {
        int onPage = 0;
        for (const QStringList &line : p.lines) {
            const qsizetype at = line.indexOf(u"PL"_s);
            if (at < 0 || at + 4 >= line.size()) {
                continue;
            }
            ++onPage;
            ++seen;
            EXPECT_EQ(line[at + 4], QString::number(0.001 * seen, 'f', 3)) << line.join(u'|').toStdString();
        }
        EXPECT_LE(onPage, 33);
    }
    EXPECT_EQ(seen, plates);
}

} // namespace
