#include "ReportPages.h"
#include "print/PrintSettingsFixture.h"

#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"
#include "reports/MaterialCrossTab.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::test;
using namespace Qt::StringLiterals;

namespace {

class MaterialCrossTabTest : public PrintProjectTest
{
protected:
    void SetUp() override
    {
        PrintProjectTest::SetUp();
        exec(u"DELETE FROM \"物件概要１\""_s);
        insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"試験工事"_s}});
        exec(u"DELETE FROM \"節階基準\""_s);
        exec(u"DELETE FROM \"物件概要２部位\""_s);
    }
    void nodes(int count)
    {
        for (int n = 1; n <= count; ++n) {
            insert(u"節階基準"_s, {{u"キー", n}, {u"階", QString::number(n)}, {u"節", u"%1"_s.arg(n, 3)}});
        }
    }
    // One row of 節別集計: an item in one node.
    void nodeRow(int bunrui, const QString &kind, const QString &mat, double size, int node, double kg,
                 double qty = 0, double loss = 0, int kougen = 1)
    {
        insert(u"節別集計"_s, {{u"キー", ++m_key},
                               {u"大分類コード", bunrui},
                               {u"工現指示", kougen},
                               {u"節", QString::number(node)},
                               {u"材種コード", kind},
                               {u"材種名称", u"種"_s + kind},
                               {u"材質継手コード", mat},
                               {u"材質継手名称", u"質"_s + mat},
                               {u"サイズＡ", size},
                               {u"サイズＢ", 0},
                               {u"サイズＣ", 0},
                               {u"サイズＤ", 0},
                               {u"設計数量", qty},
                               {u"設計重量㎏", kg},
                               {u"設計重量ｔ", kg / 1000},
                               {u"ロス率", loss},
                               {u"所要数量", qty * (1 + loss / 100)},
                               {u"所要重量ｔ", kg * (1 + loss / 100) / 1000},
                               {u"所要重量ｋｇ", kg * (1 + loss / 100)}});
    }
    void settings(print::ReportCode code, int unitSteel, int loss)
    {
        print::PrintSettings s = stored();
        const std::size_t i = std::size_t(print::codeIndex(code));
        s.unitSteel[i] = unitSteel;
        s.loss[i] = loss;
        store(s);
    }
    int m_key = 0;
};

TEST_F(MaterialCrossTabTest, NodeSummaryLineByLine)
{
    nodes(3);
    nodeRow(1, u"H"_s, u"S"_s, 200, 1, 100);
    nodeRow(1, u"H"_s, u"S"_s, 200, 3, 200);
    nodeRow(1, u"H"_s, u"S"_s, 300, 2, 1234.5);
    nodeRow(1, u"L"_s, u"0"_s, 50, 2, 10);
    auto kind = reports::nodeSummaryReport();
    const std::vector<ReadPage> pages = runReport(*kind, cn);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList expected = {
        u"（鉄骨　節別集計表）"_s,
        u"*** 試験工事 ***|PAGE-   1"_s,
        u"＊＊　鋼材　＊＊"_s,
        u"設計重量"_s,
        u"材種|サイズ|(| 材　質 |)"_s,
        u"(ｔ)|1節|2節|3節"_s,
        u"種H|(|質S|)"_s,
        u"200.0|0.300|0.100|0.200"_s,
        u"300.0|1.235|1.235"_s,
        u" 小 計|1.535|0.100|1.235|0.200"_s,
        u" 中 計|1.535|0.100|1.235|0.200"_s,
        u"種L|質0"_s,
        u"50.0|0.010|0.010"_s,
        u" 小 計|0.010|0.010"_s,
        u" 中 計|0.010|0.010"_s,
        u" 合 計|1.545|0.100|1.245|0.200"_s,
    };
    EXPECT_EQ(pages[0].all(), expected) << pages[0].all().join(u'\n').toStdString();
}

// By unit and loss: the captions of the row-total column, its figures and the class total.
TEST_F(MaterialCrossTabTest, NodeSummaryUnits)
{
    struct Case
    {
        const char *name;
        int unit, loss;
        QString caption, unitCaption, item, classTotal;
    };
    const Case cases[] = {
        {"t", 0, 0, u"設計重量"_s, u"(ｔ)"_s, u"200.0|1.234|1.234"_s, u" 合 計|1.234|1.234"_s},
        {"kg", 1, 0, u"設計重量"_s, u"(kg)"_s, u"200.0|1234.40|1234.40"_s, u" 合 計|1234.40|1234.40"_s},
        // Quantities: no class total (the line stays empty).
        {"quantity", 2, 0, u"設計数量"_s, u"(ｍ,㎡,個)"_s, u"200.0|12.000|12.000"_s, QString()},
        // t with loss: the weight rounded to whole kilograms, with its loss: 1234 × 1.05.
        {"t with loss", 0, 1, u"ﾛｽ込設計重量"_s, u"(ｔ)"_s, u"200.0|1.296|1.296"_s, u" 合 計|1.296|1.296"_s},
    };
    nodes(1);
    nodeRow(1, u"H"_s, u"S"_s, 200, 1, 1234.4, 12, 5);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        settings(print::ReportCode::SSum, c.unit, c.loss);
        auto kind = reports::nodeSummaryReport();
        const std::vector<ReadPage> pages = runReport(*kind, cn);
        ASSERT_EQ(pages.size(), 1u);
        const QStringList lines = pages[0].all();
        EXPECT_TRUE(lines.contains(c.caption)) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(c.unitCaption + u"|1節"_s)) << lines.join(u'\n').toStdString();
        EXPECT_TRUE(lines.contains(c.item)) << lines.join(u'\n').toStdString();
        if (c.classTotal.isEmpty()) {
            EXPECT_FALSE(lines.last().startsWith(u" 合 計"_s));
        } else {
            EXPECT_EQ(lines.last(), c.classTotal);
        }
    }
}

// Nine nodes: every page prints twice, the second time with node 9 alone and no row total.
TEST_F(MaterialCrossTabTest, NineNodesTakeTwoColumnPages)
{
    nodes(9);
    for (int n = 1; n <= 9; ++n) {
        nodeRow(1, u"H"_s, u"S"_s, 200, n, n * 100);
    }
    auto kind = reports::nodeSummaryReport();
    const std::vector<ReadPage> pages = runReport(*kind, cn);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].all().contains(u"(ｔ)|1節|2節|3節|4節|5節|6節|7節|8節"_s));
    EXPECT_TRUE(pages[0].all().contains(u"200.0|4.500|0.100|0.200|0.300|0.400|0.500|0.600|0.700|0.800"_s));
    EXPECT_TRUE(pages[1].all().contains(u"9節"_s)) << pages[1].all().join(u'\n').toStdString();
    EXPECT_TRUE(pages[1].all().contains(u"200.0|0.900"_s));
    EXPECT_TRUE(pages[1].all().contains(u" 合 計|0.900"_s));
    EXPECT_EQ(pages[1].number, 2);
}

TEST_F(MaterialCrossTabTest, PartSummaryColumnsArePartsInUse)
{
    struct Part
    {
        int code;
        const char16_t *name;
        int inUse;
    };
    const Part parts[] = {{1, u"柱", 1}, {2, u"大梁", 0}, {3, u"小梁ブレース類", 1}};
    for (const Part &p : parts) {
        insert(u"物件概要２部位"_s, {{u"部位コード", p.code}, {u"部位名称", QString::fromUtf16(p.name)}, {u"使用区分", p.inUse}});
    }
    PrintFields row = {{u"キー", 1},          {u"大分類コード", 1}, {u"工現指示", 1},  {u"材種コード", u"H"_s},
                       {u"材種名称", u"Ｈ形鋼"_s}, {u"材質継手コード", u"S"_s}, {u"材質継手名称", u"SS400"_s},
                       {u"サイズＡ", 200},       {u"設計重量ｔ", 0.75}, {u"設計重量㎏", 750},
                       {u"部位加工コード1", 1}, {u"重量ｔ1", 0.25},    {u"重量㎏1", 250},
                       {u"部位加工コード2", 3}, {u"重量ｔ2", 0.5},     {u"重量㎏2", 500}};
    insert(u"部位別集計"_s, row);
    auto kind = reports::partSummaryReport(0);
    const std::vector<ReadPage> pages = runReport(*kind, cn);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList lines = pages[0].all();
    EXPECT_EQ(lines[0], u"（鉄骨　部位別集計表）"_s);
    // A name longer than eight bytes takes two caption lines.
    EXPECT_TRUE(lines.contains(u"設計重量|柱|小梁ブレ"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"(ｔ)|ース類"_s)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"200.0|0.750|0.250|0.500"_s));
    EXPECT_EQ(lines.last(), u" 合 計|0.750|0.250|0.500"_s);
}

// Where a page of 38 lines ends near its foot, for the node summary (items of one row per node)
// and the part summary: an item moves with the next one when that one's totals would pass the
// foot, a chain's last total on line 37 ends the page, and a group that cannot finish after a
// total line starts the next page. Read from the pages: the lines of page 1, its last line and
// the first line of page 2.
TEST_F(MaterialCrossTabTest, PageEndsNearTheFoot)
{
    insert(u"物件概要２部位"_s, {{u"部位コード", 1}, {u"部位名称", u"柱"_s}, {u"使用区分", 1}});
    nodes(1);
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
        {"the item before a class's last item moves with it", {{u"H", u"S", 35, 100}}, 35, u"133.0|"_s, u"134.0|"_s},
        {"a material total on line 37 ends the page", {{u"H", u"S", 35, 100}, {u"H", u"M", 1, 200}}, 37, u" 小 計"_s,
         u"種H|(|質M|)"_s},
        {"a class's single-item kind after a 中計 on line 34 starts the next page",
         {{u"H", u"S", 31, 100}, {u"L", u"0", 1, 200}}, 34, u" 中 計"_s, u"種L|質0"_s},
    };
    for (int report = 0; report < 2; ++report) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(report == 0 ? "node summary: " : "part summary: ") + c.name);
            exec(u"DELETE FROM \"節別集計\""_s);
            exec(u"DELETE FROM \"部位別集計\""_s);
            int key = 0;
            for (const Group &g : c.groups) {
                const QString kind = QString::fromUtf16(g.kind), mat = QString::fromUtf16(g.mat);
                for (int i = 0; i < g.count; ++i) {
                    if (report == 0) {
                        nodeRow(1, kind, mat, g.size + i, 1, 1000);
                    } else {
                        insert(u"部位別集計"_s, {{u"キー", ++key},          {u"大分類コード", 1},
                                                 {u"工現指示", 1},          {u"材種コード", kind},
                                                 {u"材種名称", u"種"_s + kind}, {u"材質継手コード", mat},
                                                 {u"材質継手名称", u"質"_s + mat}, {u"サイズＡ", g.size + i},
                                                 {u"設計重量ｔ", 1},        {u"設計重量㎏", 1000},
                                                 {u"部位加工コード1", 1},   {u"重量ｔ1", 1},
                                                 {u"重量㎏1", 1000}});
                    }
                }
            }
            auto kind = report == 0 ? reports::nodeSummaryReport() : reports::partSummaryReport(0);
            const std::vector<ReadPage> pages = runReport(*kind, cn);
            expectPageEnd(pages, 6, c.lines, c.last, c.next);
        }
    }
}

// The worksheet "節別集計表": 45 rows a page (title, project, five heading rows, 38 lines), the
// nodes' captions over their columns from K, the row total in J.
TEST_F(MaterialCrossTabTest, NodeSummaryWorksheet)
{
    nodes(2);
    for (int i = 0; i < 40; ++i) {
        nodeRow(1, u"H"_s, u"S"_s, 100 + i, 1, 1000);
    }
    nodeRow(2, u"B"_s, u"F"_s, 16, 2, 500);
    const QString path = root.path(u"節別.xlsx"_s);
    print::XlsxWorkbook book(path);
    ASSERT_TRUE(book.open());
    print::PrintState &state = printRun.print();
    state.OutputKbn = std::uint8_t(print::OutputDevice::Excel);
    state.XlBook = &book;
    auto kind = reports::nodeSummaryReport();
    (void)runReport(*kind, cn, printRun);
    state.XlBook = nullptr;
    state.XlSheet = nullptr;
    EXPECT_TRUE(state.xlHasData);
    ASSERT_TRUE(book.commit());
    EXPECT_TRUE(unzipEntry(path, u"xl/workbook.xml"_s).contains(u"name=\"節別集計表\""_s));
    const QString sheet = unzipEntry(path, u"xl/worksheets/sheet1.xml"_s);
    const auto row = [&](int r) { return worksheetRow(sheet, r); };
    EXPECT_TRUE(row(1).contains(u"（鉄骨　節別集計表）"_s));
    EXPECT_TRUE(row(46).contains(u"PAGE-   2"_s));
    EXPECT_TRUE(row(91).contains(u"PAGE-   3"_s));
    EXPECT_TRUE(row(93).contains(u"＊＊　ボルト　＊＊"_s));
    EXPECT_TRUE(sheet.contains(u"<brk id=\"45\""_s));
    // Heading rows: the row-total caption in J, the node captions in K and L.
    EXPECT_TRUE(row(5).contains(u"設計重量"_s));
    EXPECT_TRUE(row(6).contains(u"1節"_s));
    EXPECT_TRUE(row(6).contains(u"<c r=\"L6\""_s));
    // The first item: its row total in J and its node 1 cell in K, 1 t each.
    EXPECT_TRUE(row(9).contains(u"<c r=\"J9\""_s));
    EXPECT_TRUE(row(9).contains(u"<c r=\"K9\""_s));
    EXPECT_TRUE(row(9).contains(u"<v>1</v>"_s));
}

} // namespace
