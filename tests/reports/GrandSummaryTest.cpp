#include "ReportPages.h"
#include "print/PrintSettingsFixture.h"

#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"
#include "reports/GrandSummaryReport.h"

#include <functional>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;
using common::Currency;

namespace {

class GrandSummaryTest : public PrintProjectTest
{
protected:
    void SetUp() override
    {
        PrintProjectTest::SetUp();
        exec(u"DELETE FROM \"物件概要１\""_s);
        insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"試験工事"_s}});
        exec(u"DELETE FROM \"画面オプション\""_s);
        insert(u"画面オプション"_s, {{u"キー", 1}, {u"スクラップ数量", 1}, {u"スクラップ数量割合", 5}, {u"ボルト所要数量", 0}});
    }
    void item(int bunrui, int kougen, const QString &kind, const QString &kindName, const QString &mat,
              const QString &matName, double a, double qty, double unit, double weight, double loss, double required,
              double painted = 0)
    {
        insert(u"大集計"_s, {{u"キー", ++m_key},
                             {u"大分類コード", bunrui},
                             {u"工現指示", kougen},
                             {u"材種コード", kind},
                             {u"材種名称", kindName},
                             {u"材質継手コード", mat},
                             {u"材質継手名称", matName},
                             {u"サイズＡ", a},
                             {u"サイズＢ", 0},
                             {u"サイズＣ", 0},
                             {u"サイズＤ", 0},
                             {u"数量", qty},
                             {u"単重換算率", unit},
                             {u"重量溶接長", weight},
                             {u"ロス率", loss},
                             {u"所要重量", required},
                             {u"塗装有所要重量", painted}});
    }
    std::vector<ReadPage> run()
    {
        auto kind = reports::grandSummaryReport();
        return runReport(*kind, cn, printRun);
    }
    int m_key = 0;
};

TEST_F(GrandSummaryTest, SmallProjectLineByLine)
{
    item(1, 1, u"H"_s, u"Ｈ形鋼"_s, u"S"_s, u"SS400"_s, 200, 10, 49.9, 0.499, 3, 0.514);
    item(1, 1, u"H"_s, u"Ｈ形鋼"_s, u"S"_s, u"SS400"_s, 300, 20, 94, 1.88, 3, 1.9364);
    item(1, 1, u"PL"_s, u"鋼板"_s, u"0"_s, u"一般"_s, 9, 4.5, 70.65, 0.318, 5, 0.3339);
    item(2, 1, u"HT"_s, u"高力ボルト"_s, u"F"_s, u"F10T"_s, 16, 10, 0.2, 0.002, 4, 0.0021);
    item(2, 1, u"HT"_s, u"高力ボルト"_s, u"F"_s, u"F10T"_s, 16, 30, 0.2, 0.006, 4, 0.0062);
    item(2, 1, u"HT"_s, u"高力ボルト"_s, u"F"_s, u"F10T"_s, 20, 5, 0.3, 0.0015, 4, 0.0016);
    item(3, 2, u"W"_s, u"隅肉"_s, u"X"_s, u"隅肉溶接"_s, 6, 12.5, 1, 12.5, 0, 0);
    const std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 3u);

    // Page header, then the lines; the share of a material is of the class's required weight.
    const QStringList steel = {
        u"（鉄骨　大集計表）"_s,
        u"*** 試験工事 ***|PAGE-   1"_s,
        u"＊＊　鋼材　＊＊"_s,
        u"設　　　　　計"_s,
        u"ロス率(％)|所 要 重 量(ｔ)|構成率(％)"_s,
        u"材種|サイズ|(| 材　質 |)"_s,
        u"数 量(ｍ、㎡、個)|単 重(kg)|重 量(ｔ)"_s,
        u"Ｈ形鋼|(|SS400|)"_s,
        u"200.0|10.000|49.900|0.499|3.0|0.514"_s,
        u"300.0|20.000|94.000|1.880|3.0|1.936"_s,
        u" 小 計|30.000|2.379|2.450|88.0"_s,
        u" 中 計|30.000|2.379|2.450"_s,
        u"鋼板|一般"_s,
        u"9.0|4.500|70.650|0.318|5.0|0.334"_s,
        u" 小 計|4.500|0.318|0.334|12.0"_s,
        u" 中 計|4.500|0.318|0.334"_s,
        u" 合 計|2.697|2.784"_s,
        u"スクラップ数量|（|2.784|－|2.697|）　×|0.05|＝|0.004"_s,
    };
    EXPECT_EQ(pages[0].all(), steel);

    const QStringList bolts = {
        u"（鉄骨　大集計表）"_s,
        u"*** 試験工事 ***|PAGE-   2"_s,
        u"＊＊　ボルト　＊＊|工場"_s,
        u"設　　　　　計"_s,
        u"ロス率(％)|所 要 数 量（個）|所 要 重 量(ｔ)|構成率(％)"_s,
        u"材種|サイズ|(| 材　質 |)"_s,
        u"数 量(ｍ、㎡、個)|単 重(kg)|重 量(ｔ)"_s,
        u"高力ボルト|(|F10T|)"_s,
        // 10 pieces with 4 % loss round up to 11 (ボルト所要数量 0).
        u"16.0|10.000|0.200|0.002|4.0|11|0.002"_s,
        u"16.0|30.000|0.200|0.006|4.0|32|0.006"_s,
        u" 　 計|40.000|0.008|43|0.008"_s,
        u"20.0|5.000|0.300|0.002|4.0|6|0.002"_s,
        u" 　 計|5.000|0.002|6|0.002"_s,
        u" 小 計|45.000|0.010|49|0.010|100.0"_s,
        u" 中 計|45.000|0.010|49|0.010"_s,
        u" 合 計|0.010|49|0.010"_s,
    };
    EXPECT_EQ(pages[1].all(), bolts);

    const QStringList welds = {
        u"（鉄骨　大集計表）"_s,
        u"*** 試験工事 ***|PAGE-   3"_s,
        u"＊＊　溶接　＊＊|現場"_s,
        u"設　　　　　計"_s,
        u"構成率(％)"_s,
        u"材種|サイズ|(| 形　状 |)"_s,
        u"数 量(ｍ)|換 算 率|換算長(ｍ)"_s,
        u"隅肉|隅肉溶接"_s,
        u"6.0|12.500|1.000|12.50"_s,
        u" 小 計|12.500|12.50|100.0"_s,
        u" 中 計|12.500|12.50"_s,
        u" 合 計|12.500|12.50"_s,
    };
    EXPECT_EQ(pages[2].all(), welds);
}

TEST_F(GrandSummaryTest, BoltCountsRoundByTheProjectOption)
{
    struct Case
    {
        double qty, loss;
        bool halfUp;
        int count;
    };
    const Case cases[] = {{10, 4, true, 10}, {10, 4, false, 11}, {10, 5, true, 11}, {7, 0, false, 7}, {2.04, 2, false, 3}};
    for (const Case &c : cases) {
        EXPECT_EQ(reports::boltCount(Currency::fromDouble(c.qty), Currency::fromDouble(c.loss), c.halfUp),
                  Currency::fromInt(c.count))
            << c.qty << " " << c.loss << " " << c.halfUp;
    }
}

TEST_F(GrandSummaryTest, SingleClassPrintsOnlyItsClassFromItsFirstPage)
{
    item(1, 1, u"H"_s, u"Ｈ形鋼"_s, u"S"_s, u"SS400"_s, 200, 10, 49.9, 0.499, 3, 0.514);
    item(2, 1, u"HT"_s, u"高力ボルト"_s, u"F"_s, u"F10T"_s, 16, 10, 0.2, 0.002, 4, 0.0021);
    item(2, 2, u"HT"_s, u"高力ボルト"_s, u"F"_s, u"F10T"_s, 16, 10, 0.2, 0.002, 4, 0.0021);
    item(3, 2, u"W"_s, u"隅肉"_s, u"X"_s, u"隅肉溶接"_s, 6, 12.5, 1, 12.5, 0, 0);
    print::PrintSettings s = stored();
    const int i = print::codeIndex(print::ReportCode::Sum);
    s.range[std::size_t(i)] = 1;
    s.cls[std::size_t(i)] = 2;
    s.firstPage[std::size_t(i)] = 7;
    store(s);
    const std::vector<ReadPage> pages = run();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].number, 7);
    EXPECT_EQ(pages[0].lines[2].join(u'|'), u"＊＊　ボルト　＊＊|工場"_s);
    EXPECT_EQ(pages[1].lines[2].join(u'|'), u"＊＊　ボルト　＊＊|現場"_s);
    EXPECT_EQ(pages[1].lines[1].join(u'|'), u"*** 試験工事 ***|PAGE-   8"_s);
}

// Where a page ends near its foot (33 lines): a kind's totals stay together, a class's last group
// moves whole when its totals and the scrap line would pass the foot, bolts count their size
// total. Read from the pages: the lines of page 1, its last line and the first line of page 2.
TEST_F(GrandSummaryTest, PageEndsNearTheFoot)
{
    const auto steel = [&](const QString &kind, const QString &mat, int count, int size = 100) {
        for (int i = 0; i < count; ++i) {
            item(1, 1, kind, kind == u"H"_s ? u"Ｈ形鋼"_s : u"鋼板"_s, mat, mat == u"S"_s ? u"SS400"_s : u"SM490"_s,
                 size + i, 1, 10, 0.01, 3, 0.0103);
        }
    };
    const auto bolts = [&](const QString &kind, int count) {
        for (int i = 0; i < count; ++i) {
            item(2, 1, kind, kind == u"HT"_s ? u"高力ボルト"_s : u"トルシア"_s, u"F"_s, u"F10T"_s, 16, 10, 0.2, 0.002,
                 4, 0.0021);
        }
    };
    struct Case
    {
        const char *name;
        std::function<void()> fill;
        int lines;
        QString last, next; // prefixes
    };
    const Case cases[] = {
        // Heading, items on lines 2..32 ending the kind: the item on line 32 would leave 中計 for
        // the next page, so it moves there with its 小計 and 中計.
        {"a kind's last item moves with its two totals", [&] { steel(u"H"_s, u"S"_s, 31); steel(u"P"_s, u"S"_s, 1); },
         31, u"129.0|"_s, u"130.0|"_s},
        // 中計 on line 27: heading, item, 小計, 中計, 合計 and the scrap line count as seven lines.
        {"a class's last kind after line 26 starts the next page",
         [&] { steel(u"H"_s, u"S"_s, 24); steel(u"P"_s, u"S"_s, 1, 200); }, 27, u" 中 計"_s, u"鋼板|(|SS400|)"_s},
        // The item after line 29 closes the class: both move to the next page.
        {"the last item of a class moves with its totals and scrap line", [&] { steel(u"H"_s, u"S"_s, 29); }, 29,
         u"127.0|"_s, u"128.0|"_s},
        // 小計 on line 32 without a 中計 due: line 33 would take the next heading alone.
        {"a material total on line 32 ends the page", [&] { steel(u"H"_s, u"S"_s, 30); steel(u"H"_s, u"M"_s, 1, 200); },
         32, u" 小 計"_s, u"Ｈ形鋼|(|SM490|)"_s},
        // Bolts: 計 on line 29 and the class's last size after it, with 計, 小計, 中計 and 合計.
        {"bolts: the last size of a class after line 28 starts the next page",
         [&] { bolts(u"HT"_s, 27); item(2, 1, u"HT"_s, u"高力ボルト"_s, u"F"_s, u"F10T"_s, 20, 5, 0.3, 0.0015, 4, 0.0016); },
         29, u" 　 計"_s, u"20.0|"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(u"DELETE FROM \"大集計\""_s);
        c.fill();
        const std::vector<ReadPage> pages = run();
        expectPageEnd(pages, 7, c.lines, c.last, c.next);
    }
}

// The worksheet: 40 rows a page (7 header rows, 33 line rows) whether the page is full or not,
// a page break before every page but the first, numbers as numbers with their format.
TEST_F(GrandSummaryTest, WorksheetPagesOfFortyRows)
{
    for (int i = 0; i < 40; ++i) {
        item(1, 1, u"H"_s, u"Ｈ形鋼"_s, u"S"_s, u"SS400"_s, 100 + i, 1, 10, 0.01, 3, 0.0103);
    }
    item(2, 1, u"HT"_s, u"高力ボルト"_s, u"F"_s, u"F10T"_s, 16, 10, 0.2, 0.002, 4, 0.0021);
    const QString path = root.path(u"大集計.xlsx"_s);
    print::XlsxWorkbook book(path);
    ASSERT_TRUE(book.open());
    print::PrintState &state = printRun.print();
    state.OutputKbn = std::uint8_t(print::OutputDevice::Excel);
    state.XlBook = &book;
    (void)run();
    // The next report of the run takes a sheet of its own rather than write into this one.
    EXPECT_EQ(state.XlSheet, nullptr);
    state.XlBook = nullptr;
    state.XlSheet = nullptr;
    EXPECT_TRUE(state.xlHasData);
    ASSERT_TRUE(book.commit());
    EXPECT_TRUE(unzipEntry(path, u"xl/workbook.xml"_s).contains(u"name=\"大集計表\""_s));
    const QString sheet = unzipEntry(path, u"xl/worksheets/sheet1.xml"_s);
    const auto row = [&](int r) { return worksheetRow(sheet, r); };
    // Steel takes pages 1 and 2, bolts page 3.
    EXPECT_TRUE(row(1).contains(u"（鉄骨　大集計表）"_s));
    EXPECT_TRUE(row(1).contains(u"PAGE-   1"_s));
    EXPECT_TRUE(row(41).contains(u"PAGE-   2"_s));
    EXPECT_TRUE(row(81).contains(u"PAGE-   3"_s));
    EXPECT_TRUE(row(83).contains(u"＊＊　ボルト　＊＊"_s));
    EXPECT_TRUE(sheet.contains(u"<brk id=\"40\""_s));
    EXPECT_TRUE(sheet.contains(u"<brk id=\"80\""_s));
    // Row 8: the heading; row 9: the first item, its weight in L as a number.
    EXPECT_TRUE(row(8).contains(u"Ｈ形鋼"_s));
    EXPECT_TRUE(row(9).contains(u"<c r=\"L9\""_s));
    EXPECT_TRUE(row(9).contains(u"<v>0.01</v>"_s));
}

} // namespace

// With the widest figures each column prints (quantities and weights of seven whole digits, the
// full names), every caption and figure of the steel, bolt and weld pages fits its column and
// stays inside the rules and the frame.
TEST_F(GrandSummaryTest, TheWidestValuesFitTheirColumns)
{
    const QString kindName = u"鋼鋼鋼鋼鋼鋼鋼鋼"_s;
    const QString matName = u"鋼鋼鋼鋼"_s;
    for (int bunrui : {1, 2, 3}) {
        for (int kougen : {1, 2}) {
            item(bunrui, kougen, u"WW"_s, kindName, u"W"_s, matName, 9999.9, 9999999.999, 9999.999, 9999999.999,
                 99.9, 9999999.999, 9999999.999);
            item(bunrui, kougen, u"WW"_s, kindName, u"V"_s, matName, 9999.9, 1, 1, 0.001, 0, 0.001, 0.001);
        }
    }
    exec(u"UPDATE \"大集計\" SET \"サイズＢ\" = 9999.9, \"サイズＣ\" = 99.9, \"サイズＤ\" = 99.9"_s);
    auto kind = reports::grandSummaryReport();
    print::ReportContext context{cn};
    std::unique_ptr<print::PageDocument> pages = kind->run(context);
    ASSERT_TRUE(pages);
    ASSERT_GE(pages->pageCount(), 3);
    for (int p = 0; p < pages->pageCount(); ++p) {
        const QStringList faults = print::layoutFaults(*pages, p);
        EXPECT_TRUE(faults.isEmpty()) << "page " << p + 1 << ":\n" << faults.join(u'\n').toStdString();
    }
}
