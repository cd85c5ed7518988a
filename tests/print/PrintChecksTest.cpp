/*
 * Tests the print-data checks, first the two pure matching rules and then the whole check run
 * against a project database. Table-driven cases pair a description with inputs and the expected
 * result, and the description is streamed into each failed expectation. The fixture helpers write
 * rows into the project tables, and each case fills in a `PrintSettings` before `CheckPrintData`
 * reads both. A separate test drops tables to show that a failed query leaves a flag at 0 and
 * marks only the reports that depend on it.
 */
#include "PrintSettingsFixture.h"

#include "print/PrintChecks.h"

#include <functional>
#include <vector>

using namespace qmz3;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

using Flag = std::uint8_t PrintDataFlags::*;

// The cases expect a summary's part columns to match the parts in use from the front, in order.
// Extra parts in use after them still match, but a missing or shifted code does not. Unlisted
// slots of the 16-entry arrays are zero, so an empty column list matches anything.
TEST(PrintChecksRules, ColumnTest)
{
    struct Case
    {
        const char *what;
        std::array<int, 16> columns;
        std::array<int, 16> used;
        bool match;
    };
    const Case cases[] = {
        {"the same three parts", {1, 2, 3}, {1, 2, 3}, true},
        {"a fourth part after them", {1, 2, 3}, {1, 2, 3, 4}, true},
        {"a part before them", {2, 3, 4}, {1, 2, 3, 4}, false},
        {"a part taken out of use", {1, 2, 3}, {1, 3}, false},
        {"a summary of nothing", {}, {5}, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(columnsMatch(c.columns, c.used), c.match) << c.what;
    }
}

// Builds A00..A99 so the last two cases probe the search depth. The cases expect A98, the 99th
// entry, to be found, and A99, the 100th, not to be found.
TEST(PrintChecksRules, NodeTest)
{
    QStringList hundred;
    for (int i = 0; i < 100; ++i) {
        hundred << u"A"_s + QString::number(i).rightJustified(2, u'0');
    }
    struct Case
    {
        const char *what;
        QStringList summary;
        QStringList kijun;
        bool match;
    };
    // In the node rule, "0" is skipped only when a later node is known: {"0","1"} matches, but
    // {"0"} alone and {"1","0"} do not, even when "0" appears in the criteria list.
    const Case cases[] = {
        {"every node known", {u"1"_s, u"2"_s}, {u"1"_s, u"2"_s, u"3"_s}, true},
        {"a node removed since", {u"1"_s, u"4"_s}, {u"1"_s, u"2"_s}, false},
        {"the only node is 0", {u"0"_s}, {u"1"_s}, false},
        {"0 passed over before a known node", {u"0"_s, u"1"_s}, {u"1"_s}, true},
        {"0 last leaves no match", {u"1"_s, u"0"_s}, {u"0"_s, u"1"_s}, false},
        {"text compared without case", {u"r"_s}, {u"R"_s}, true},
        {"the 99th node is known", {u"A98"_s}, hundred, true},
        {"a node beyond the 99 known ones", {u"A99"_s}, hundred, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(nodesMatch(c.summary, c.kijun), c.match) << c.what;
    }
}

class PrintChecksTest : public test::PrintProjectTest
{
public:
    // Adds a row to the parts table: a part code and whether it is in use (1) or not (0).
    void part(int code, int inUse)
    {
        insert(u"物件概要２部位"_s, {{u"部位コード", code}, {u"使用区分", inUse}});
    }
    // Writes one summary row whose part or process codes go into numbered columns. For example,
    // summary(t, 1, 1, {1, 2, 3}) on a table with a class column inserts キー=1, 大分類コード=1,
    // 部位加工コード1..3 = 1, 2, 3, with one "?" placeholder per value.
    void summary(const QString &table, int key, int cls, std::initializer_list<int> codes)
    {
        QStringList columns{u"\"キー\""_s};
        QVariantList values{key};
        // Only some summary tables have a class column. The class value is sent only when the
        // column exists, so the placeholder count stays equal to the value count.
        if (cn.hasColumn(table, u"大分類コード"_s).value()) {
            columns << u"\"大分類コード\""_s;
            values << cls;
        }
        int k = 1;
        for (int code : codes) {
            columns << db::quoteIdentifier(u"部位加工コード"_s + QString::number(k++));
            values << code;
        }
        exec(u"INSERT INTO "_s + db::quoteIdentifier(table) + u" ("_s + columns.join(u',') + u") VALUES ("_s +
                 QStringList(values.size(), u"?"_s).join(u',') + u")"_s,
             values);
    }
    void kijun(int key, const QString &setsu) { insert(u"節階基準"_s, {{u"キー", key}, {u"節", setsu}}); }
    void setsuSum(int key, int cls, const QString &setsu)
    {
        insert(u"節別集計"_s, {{u"キー", key}, {u"大分類コード", cls}, {u"節", setsu}});
    }
    // Adds a calculation row. An empty `before` leaves the pre-split material text empty, which
    // the cases treat as not expanded.
    void calc(int key, int part, int setsu, int kai, const QString &before = {})
    {
        insert(u"計算"_s, {{u"キー", key},
                           {u"部位コード", part},
                           {u"節コード", setsu},
                           {u"階コード", kai},
                           {u"分解前材種", before}});
    }
};

TEST_F(PrintChecksTest, FlagsOfTheData)
{
    using R = ReportCode;
    using F = PrintDataFlags;
    struct Case
    {
        const char *what;
        std::function<void(PrintChecksTest &, PrintSettings &)> setup;
        std::vector<std::pair<Flag, int>> want;
    };
    // Each case lists only the flags it is about; flags not named in `want` are not checked for
    // that case.
    const Case cases[] = {
        {"an empty project",
         [](PrintChecksTest &, PrintSettings &) {},
         {{&F::BuiUseFlg, 0},
          {&F::ProofDataFlg, 0},
          {&F::SumDataFlg, 0},
          {&F::CalcDataFlg, 0},
          {&F::SetsuKijunFlg, 0},
          {&F::BuiSumMatchFlg, 0}}},
        {"three parts in use, the summary of the same three",
         [](PrintChecksTest &t, PrintSettings &) {
             for (int code : {1, 2, 3}) {
                 t.part(code, 1);
             }
             // Part 4 is not in use, so the parts in use are 1, 2, 3 and the summary of those
             // three matches.
             t.part(4, 0);
             t.summary(u"部位別集計"_s, 1, 1, {1, 2, 3});
         },
         {{&F::BuiUseFlg, 1}, {&F::BuiSumDataFlg, 1}, {&F::BuiSumMatchFlg, 1}}},
        {"a fourth part taken into use after them",
         [](PrintChecksTest &t, PrintSettings &) {
             for (int code : {1, 2, 3, 4}) {
                 t.part(code, 1);
             }
             // Parts 1..4 are in use and both summaries cover 1..3, so a part added after them
             // still matches.
             t.summary(u"部位別鋼材寸法集計"_s, 1, 1, {1, 2, 3});
             t.summary(u"部位別塗装集計"_s, 1, 1, {1, 2, 3});
         },
         {{&F::BuiKouSumDataFlg, 1}, {&F::BuiKouSumMatchFlg, 1}, {&F::BuiTosouSumMatchFlg, 1}}},
        {"a part taken into use before them",
         [](PrintChecksTest &t, PrintSettings &) {
             for (int code : {1, 2, 3}) {
                 t.part(code, 1);
             }
             t.summary(u"部位別集計"_s, 1, 1, {2, 3});
         },
         {{&F::BuiSumDataFlg, 1}, {&F::BuiSumMatchFlg, 0}}},
        {"the processes are tested against the processes",
         [](PrintChecksTest &t, PrintSettings &) {
             // Process 7 is in use. The process summary lists 7 and matches; the process painting
             // summary lists 6 and does not.
             t.insert(u"物件概要２加工"_s, {{u"加工コード", 7}, {u"使用区分", 1}});
             t.summary(u"加工別集計"_s, 1, 1, {7});
             t.summary(u"加工別塗装集計"_s, 1, 1, {6});
         },
         {{&F::KakouUseFlg, 1},
          {&F::KakouSumMatchFlg, 1},
          {&F::KakouTosouSumDataFlg, 1},
          {&F::KakouTosouSumMatchFlg, 0},
          {&F::KakouKouSumDataFlg, 0}}},
        {"a summary limited to the bolts has no bolt rows",
         [](PrintChecksTest &t, PrintSettings &s) {
             t.part(1, 1);
             t.summary(u"部位別集計"_s, 1, 1, {1});
             t.insert(u"大集計"_s, {{u"キー", 1}, {u"大分類コード", 1}});
             // Both the main summary and the part summary are limited to class 2, while the only
             // rows carry class 1, so neither report finds data and the unfound summary cannot
             // match.
             s.range[codeIndex(R::Sum)] = 1;
             s.cls[codeIndex(R::Sum)] = 2;
             s.range[codeIndex(R::BuiSum)] = 1;
             s.cls[codeIndex(R::BuiSum)] = 2;
         },
         {{&F::SumDataFlg, 0}, {&F::BuiSumDataFlg, 0}, {&F::BuiSumMatchFlg, 0}}},
        {"a summary limited to the steel has steel rows",
         [](PrintChecksTest &t, PrintSettings &s) {
             // Limited to class 1, the same class as the row, so the main summary reports data.
             t.insert(u"大集計"_s, {{u"キー", 1}, {u"大分類コード", 1}});
             s.range[codeIndex(R::Sum)] = 1;
             s.cls[codeIndex(R::Sum)] = 1;
         },
         {{&F::SumDataFlg, 1}}},
        {"node summary of known nodes, blanks trimmed",
         [](PrintChecksTest &t, PrintSettings &) {
             // Leading and trailing blanks on either side are expected to be ignored when node
             // names are compared.
             t.kijun(1, u" 1"_s);
             t.kijun(2, u"2 "_s);
             t.setsuSum(1, 1, u"1"_s);
             t.setsuSum(2, 1, u" 2"_s);
         },
         {{&F::SetsuKijunFlg, 1}, {&F::SSumDataFlg, 1}, {&F::SetsuMatchFlg, 1}}},
        {"node summary naming a node removed since",
         [](PrintChecksTest &t, PrintSettings &) {
             t.kijun(1, u"1"_s);
             t.setsuSum(1, 1, u"1"_s);
             t.setsuSum(2, 1, u"3"_s);
         },
         {{&F::SSumDataFlg, 1}, {&F::SetsuMatchFlg, 0}}},
        {"node summary whose only node is 0",
         [](PrintChecksTest &t, PrintSettings &) {
             t.kijun(1, u"1"_s);
             t.setsuSum(1, 1, u"0"_s);
         },
         {{&F::SSumDataFlg, 1}, {&F::SetsuMatchFlg, 0}}},
        {"node summary limited to a class without rows",
         [](PrintChecksTest &t, PrintSettings &s) {
             t.setsuSum(1, 1, u"1"_s);
             s.range[codeIndex(R::SSum)] = 1;
             s.cls[codeIndex(R::SSum)] = 3;
         },
         {{&F::SSumDataFlg, 0}}},
        {"calculation sheet ranges: part 1 by 節 2..3, part 2 by 階 1..5, a row inside",
         [](PrintChecksTest &t, PrintSettings &s) {
             // Part 1 is filtered on 節 2..3 and part 2 on 階 1..5. Row 1 (節 4) and row 2 (階 6) fall
             // outside, row 3 is part 3 and falls under neither filter, and row 4 (階 5) is inside,
             // so CalcDataFlg is 1.
             t.calc(1, 1, 4, 1);
             t.calc(2, 2, 9, 6);
             // The calculation writes blanks for a member it did not expand: no plate to print.
             t.calc(3, 3, 2, 2, u"  "_s);
             t.calc(4, 2, 9, 5);
             s.range[codeIndex(R::Calc)] = 1;
             s.part1[codeIndex(R::Calc)] = 1;
             s.part2[codeIndex(R::Calc)] = 2;
             s.calcKbn = {1, 2};
             s.calcFrom = {2, 1};
             s.calcTo = {3, 5};
         },
         {{&F::CalcDataFlg, 1}, {&F::PLMDataFlg, 0}}},
        {"calculation sheet ranges with every row outside",
         [](PrintChecksTest &t, PrintSettings &s) {
             t.calc(1, 1, 4, 1);
             t.calc(2, 2, 9, 6);
             // With every row outside the ranges, no calculation data is found. The non-blank
             // pre-split text on row 3 still sets PLMDataFlg.
             t.calc(3, 3, 2, 2, u"BH"_s);
             s.range[codeIndex(R::Calc)] = 1;
             s.part1[codeIndex(R::Calc)] = 1;
             s.part2[codeIndex(R::Calc)] = 2;
             s.calcKbn = {1, 2};
             s.calcFrom = {2, 1};
             s.calcTo = {3, 5};
         },
         {{&F::CalcDataFlg, 0}, {&F::PLMDataFlg, 1}}},
        {"symbol summary limited to the second part",
         [](PrintChecksTest &t, PrintSettings &s) {
             // The row's part code 3 equals the second part limit, so it counts.
             t.insert(u"記号別集計"_s, {{u"キー", 1}, {u"部位コード", 3}});
             s.range[codeIndex(R::KigSum)] = 1;
             s.part2[codeIndex(R::KigSum)] = 3;
         },
         {{&F::KigSumDataFlg, 1}}},
        {"symbol summary limited to a part without rows",
         [](PrintChecksTest &t, PrintSettings &s) {
             // The first part limit is 4 and the only row has part 3, so nothing is found.
             t.insert(u"記号別集計"_s, {{u"キー", 1}, {u"部位コード", 3}});
             s.range[codeIndex(R::KigSum)] = 1;
             s.part1[codeIndex(R::KigSum)] = 4;
         },
         {{&F::KigSumDataFlg, 0}}},
        {"proof list from the node criteria alone, reference list from its details",
         [](PrintChecksTest &t, PrintSettings &) {
             t.kijun(1, u"1"_s);
             // A criteria row alone is enough for the proof list; the reference list needs a
             // detail row in the registration list.
             t.insert(u"登録リスト（Ｄ９）"_s, {{u"リンクキー", 1}, {u"明細キー", 1}});
         },
         {{&F::ProofDataFlg, 1}, {&F::SanshouDataFlg, 1}}},
        {"painting and fireproofing in use, the SRC summary against the parts",
         [](PrintChecksTest &t, PrintSettings &) {
             // Painting is in use through code 2 and fireproofing has no code in use. The SRC
             // summary names part 3 while only part 2 is in use, so it does not match.
             t.insert(u"物件概要３塗装"_s, {{u"塗装コード", 1}, {u"使用区分", 0}});
             t.insert(u"物件概要３塗装"_s, {{u"塗装コード", 2}, {u"使用区分", 1}});
             t.insert(u"物件概要３耐火"_s, {{u"耐火コード", 1}, {u"使用区分", 0}});
             t.part(2, 1);
             t.insert(u"ＳＲＣ階集計"_s, {{u"大分類コード", 1}, {u"ＳＲＣ階コード", 1}, {u"部位コード1", 3}});
             t.insert(u"耐火部位階集計"_s, {{u"キー", 1}, {u"耐火コード", 1}});
         },
         {{&F::TosouUseFlg, 1},
          {&F::TaikaUseFlg, 0},
          {&F::SRCSumDataFlg, 1},
          {&F::SRCSumMatchFlg, 0},
          {&F::TaikaSumDataFlg, 1}}},
    };
    for (const Case &c : cases) {
        // Every case on a fresh copy of the tables it touches.
        for (const char16_t *table :
             {u"物件概要２部位", u"物件概要２加工", u"物件概要３塗装", u"物件概要３耐火", u"節階基準",
              u"登録リスト（Ｄ９）", u"大集計", u"部位別集計", u"加工別集計", u"部位別鋼材寸法集計",
              u"部位別塗装集計", u"加工別塗装集計", u"節別集計", u"計算", u"記号別集計", u"ＳＲＣ階集計",
              u"耐火部位階集計"}) {
            // Clears every table any case writes, so rows left by an earlier case cannot change a
            // later one's flags.
            exec(u"DELETE FROM "_s + db::quoteIdentifier(QString::fromUtf16(table)));
        }
        PrintSettings settings;
        c.setup(*this, settings);
        const PrintDataFlags flags = CheckPrintData(cn, settings);
        for (const auto &[flag, value] : c.want) {
            EXPECT_EQ(int(flags.*flag), value) << c.what;
        }
        // None of these setups should make a query fail; a failed report prints its stored failure
        // text.
        for (int code = 0; code < ReportCount; ++code) {
            EXPECT_FALSE(flags.failed(ReportCode(code)))
                << c.what << ": " << flags.failure[code].toStdString();
        }
    }
}

TEST_F(PrintChecksTest, InUseListsInKeyOrder)
{
    // Parts go in as 9, 2 and the unused 5; the in-use list is expected as {2, 9} with 5 left out.
    part(9, 1);
    part(2, 1);
    part(5, 0);
    insert(u"物件概要２加工"_s, {{u"加工コード", 3}, {u"使用区分", 1}});
    // Keys 1..3 name nodes "2", "1", "2"; the expected list holds each name once, as {"1","2"}.
    kijun(1, u"2"_s);
    kijun(2, u"1"_s);
    kijun(3, u"2"_s);
    const PrintDataFlags f = CheckPrintData(cn, PrintSettings());
    EXPECT_EQ(f.UsedBuiCode, (std::array<int, 16>{2, 9}));
    EXPECT_EQ(f.UsedKakouCode, (std::array<int, 16>{3}));
    EXPECT_EQ(f.KijunSetsuName, (QStringList{u"1"_s, u"2"_s}));
}

TEST_F(PrintChecksTest, AQueryThatFailsDoesNotCountAsPassed)
{
    using R = ReportCode;
    // Dropping these tables makes the part-summary and fireproofing queries fail.
    exec(u"DROP TABLE \"部位別集計\""_s);
    exec(u"DROP TABLE \"物件概要３耐火\""_s);
    insert(u"大集計"_s, {{u"キー", 1}, {u"大分類コード", 1}});
    PrintSettings s;
    s.range[codeIndex(R::KigSum)] = 1; // limited, but to no part
    const PrintDataFlags f = CheckPrintData(cn, s);
    // A failed query leaves its flags at 0 rather than counting as a pass.
    EXPECT_EQ(f.BuiSumDataFlg, 0);
    EXPECT_EQ(f.BuiSumMatchFlg, 0);
    EXPECT_EQ(f.TaikaUseFlg, 0);
    EXPECT_EQ(f.KigSumDataFlg, 0);
    for (R failed : {R::BuiSum, R::TaikaSum, R::KigSum}) {
        EXPECT_TRUE(f.failed(failed)) << codeIndex(failed);
    }
    // The failure text for the part summary names the table whose query failed.
    EXPECT_TRUE(f.failure[codeIndex(R::BuiSum)].contains(u"部位別集計"_s));
    // The other checks are made as usual.
    EXPECT_EQ(f.SumDataFlg, 1);
    EXPECT_FALSE(f.failed(R::Sum));
    EXPECT_FALSE(f.failed(R::KakouSum));

    // The parts cannot be walked: every report that needs them is concerned.
    exec(u"DROP TABLE \"物件概要２部位\""_s);
    const PrintDataFlags g = CheckPrintData(cn, PrintSettings());
    for (R code : {R::BuiSum, R::BuiKouSum, R::BuiTosouSum, R::SRCSum}) {
        EXPECT_TRUE(g.failed(code)) << codeIndex(code);
    }
    EXPECT_FALSE(g.failed(R::KakouKouSum));
}

} // namespace
