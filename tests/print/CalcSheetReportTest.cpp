#include "PrintSettingsFixture.h"

#include "common/Progress.h"
#include "print/CalcSheetReport.h"
#include "print/PageModel.h"
#include "print/PrintMainOutput.h"
#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"

#include <QProcess>

#include <sqlite3.h>

#include <vector>

using namespace qmz3;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

constexpr int Calc = codeIndex(ReportCode::Calc);

class CalcSheetTest : public test::PrintProjectTest
{
protected:
    struct Line
    {
        int part = 1, setsu = 1, kai = 1, sheet = 1;
        int bunrui = 1;
        double weight = 0;
        double paint = 0;
        int ultrasonic = 0;
    };
    // Rows of one sheet group, their memo "r<n>" numbering every row of the project.
    void group(const Line &line, int rows)
    {
        for (int i = 0; i < rows; ++i) {
            ++m_key;
            insert(u"計算"_s, {{u"キー", m_key},
                               {u"部位コード", line.part},
                               {u"節コード", line.setsu},
                               {u"階コード", line.kai},
                               {u"Ｃ１ＳＥＱＮＯ", line.sheet},
                               {u"Ｃ１記号", u"C%1"_s.arg(line.sheet)},
                               {u"大分類コード", line.bunrui},
                               {u"メモ", u"r%1"_s.arg(m_key)},
                               {u"重量溶接長", line.weight},
                               {u"塗装面積", line.paint},
                               {u"超音波数量", line.ultrasonic}});
        }
    }
    std::vector<PageModel> run()
    {
        ReportContext context{cn, printRun};
        std::unique_ptr<PageDocument> pages = calcSheetReport()->run(context);
        return pages ? pageModels(*pages) : std::vector<PageModel>{};
    }
    // The memos of a page's detail lines, top to bottom.
    static QStringList memos(const PageModel &page)
    {
        QStringList out;
        for (const QString &t : page.allTexts()) {
            if (t.startsWith(u'r') && t.size() > 1 && t.at(1).isDigit()) {
                out << t;
            }
        }
        return out;
    }
    // The footer's six totals (empty texts included), read from the footer line.
    static QStringList footer(const PageModel &page)
    {
        const PageText *steel = page.find(u"鋼材計"_s);
        if (!steel) {
            return {};
        }
        return page.lineAt(steel->y);
    }

    int m_key = 0;
};

// The paging of the sheet groups: 36 lines a page, a new page for every group, the totals in the
// footer of a group's last page only.
TEST_F(CalcSheetTest, PagesFollowTheSheetGroups)
{
    struct Case
    {
        const char *what;
        std::vector<int> groups;               // rows per group, each its own C1 sheet
        std::vector<int> linesPerPage;         // detail lines with data on each page
        std::vector<bool> totalsOnPage;        // whether the footer shows the totals
        std::vector<QString> firstMemoOnPage;
    };
    const Case cases[] = {
        {"a group of 40 rows", {40}, {36, 4}, {false, true}, {u"r1"_s, u"r37"_s}},
        {"exactly 36 rows, then a group of 2", {36, 2}, {36, 2}, {true, true}, {u"r1"_s, u"r37"_s}},
        {"a short group starts a new page", {3, 2}, {3, 2}, {true, true}, {u"r1"_s, u"r4"_s}},
        {"73 rows over three pages", {73}, {36, 36, 1}, {false, false, true}, {u"r1"_s, u"r37"_s, u"r73"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(u"DELETE FROM \"計算\""_s);
        m_key = 0;
        int sheet = 0;
        for (int rows : c.groups) {
            group({.sheet = ++sheet, .weight = 1.5}, rows);
        }
        const std::vector<PageModel> pages = run();
        ASSERT_EQ(pages.size(), c.linesPerPage.size());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const QStringList lines = memos(pages[p]);
            EXPECT_EQ(lines.size(), c.linesPerPage[p]);
            EXPECT_EQ(lines.value(0), c.firstMemoOnPage[p]);
            EXPECT_EQ(pages[p].contains(u"鋼材計"_s), c.totalsOnPage[p]);
            EXPECT_EQ(pages[p].printedNumber, int(p) + 1);
            EXPECT_TRUE(pages[p].contains(u"PAGE-%1"_s.arg(p + 1).leftJustified(9)));
        }
    }
}

TEST_F(CalcSheetTest, ContinuedGroupRepeatsItsHeader)
{
    group({.part = 2, .setsu = 4, .kai = 3, .sheet = 7}, 40);
    insert(u"物件概要２部位"_s, {{u"部位コード", 2}, {u"部位名称", u"柱"_s}});
    insert(u"節階変換"_s, {{u"階コード", 3}, {u"階", u"3F"_s}});
    const std::vector<PageModel> pages = run();
    ASSERT_EQ(pages.size(), 2u);
    for (const PageModel &page : pages) {
        EXPECT_TRUE(page.contains(u"柱"_s));
        EXPECT_TRUE(page.contains(u"4"_s));
        EXPECT_TRUE(page.contains(u"3F"_s));
        EXPECT_TRUE(page.contains(u"C7"_s));
    }
}

// The totals of a group: weights by class, areas as printed (rounded to two decimals), counts.
TEST_F(CalcSheetTest, FooterShowsTheGroupTotals)
{
    // One sheet group of exactly 36 rows, then a group of one row on sheet 2.
    group({.bunrui = 1, .weight = 10.255, .paint = 1.234, .ultrasonic = 2}, 30);
    group({.bunrui = 2, .weight = 0.5}, 4);
    group({.bunrui = 3, .weight = 2.25}, 2);
    exec(u"INSERT INTO \"計算\" (\"キー\", \"部位コード\", \"節コード\", \"階コード\", \"Ｃ１ＳＥＱＮＯ\", "
         u"\"大分類コード\", \"メモ\", \"重量溶接長\") VALUES (99, 1, 1, 1, 2, 1, 'r99', 7)"_s);
    const std::vector<PageModel> pages = run();
    ASSERT_EQ(pages.size(), 2u);
    // Page 1: 30 steel rows (kg 307.65 = 30 × 10.255), painting 30 × 1.23 (not 30 × 1.234), 60
    // ultrasonic counts; bolts 4 × 0.5, welds 2 × 2.25 m.
    EXPECT_EQ(memos(pages[0]).size(), 36);
    EXPECT_EQ(footer(pages[0]), (QStringList{u"鋼材計"_s, u"307.65"_s, u"kg"_s, u"ボルト計"_s, u"2.00"_s, u"kg"_s,
                                             u"溶接計"_s, u"4.50"_s, u"ｍ"_s, u"塗装計"_s, u"36.90"_s, u"㎡"_s,
                                             u"耐火被覆計"_s, u"㎡"_s, u"超音波計"_s, u"60"_s, u"個所"_s}));
    // The totals were cleared: the next group shows its own.
    EXPECT_EQ(footer(pages[1]), (QStringList{u"鋼材計"_s, u"7.00"_s, u"kg"_s, u"ボルト計"_s, u"kg"_s, u"溶接計"_s,
                                             u"ｍ"_s, u"塗装計"_s, u"㎡"_s, u"耐火被覆計"_s, u"㎡"_s, u"超音波計"_s,
                                             u"個所"_s}));
}

TEST_F(CalcSheetTest, LineShowsSignedSizesAndNames)
{
    insert(u"継手コード名称"_s, {{u"継手コード", 5}, {u"継手名称", u"突合せ"_s}});
    insert(u"物件概要２加工"_s, {{u"加工コード", 2}, {u"加工名称", u"柱梁仕口加工品"_s}});
    const auto row = [&](int key, const QString &fugou, double w, double l, int bunrui) {
        insert(u"計算"_s, {{u"キー", key}, {u"部位コード", 1}, {u"節コード", 1}, {u"階コード", 1},
                           {u"Ｃ１ＳＥＱＮＯ", 1}, {u"メモ", u"r%1"_s.arg(key)}, {u"符号", fugou},
                           {u"寸法Ｗ", w}, {u"寸法Ｌ", l}, {u"大分類コード", bunrui},
                           {u"材質継手コード", u"5"_s}, {u"加工コード", 2}, {u"工現指示", 2}});
    };
    row(1, u"-"_s, 0.3, 2.5, 1);
    row(2, u"-"_s, 0, 2.5, 1);
    row(3, u" "_s, 0.3, 2.5, 3);
    const std::vector<PageModel> pages = run();
    ASSERT_EQ(pages.size(), 1u);
    const auto line = [&](const QString &memo) {
        const PageText *t = pages[0].find(memo);
        return t ? pages[0].lineAt(t->y) : QStringList();
    };
    // 加工 is cut at 8 bytes; 工現 2 is 現; the blank 材質 name of an unknown grade stays blank.
    // Names that are not found print as blanks (painting and fire-proofing here).
    const QString b8(8, u' ');
    EXPECT_EQ(line(u"r1"_s), (QStringList{u"r1"_s, u"柱梁仕口"_s, u"現"_s, b8, u"-0.300"_s, u"2.500"_s, b8, b8}));
    EXPECT_EQ(line(u"r2"_s), (QStringList{u"r2"_s, u"柱梁仕口"_s, u"現"_s, b8, u"-2.500"_s, b8, b8}));
    // A weld row names its joint.
    EXPECT_EQ(line(u"r3"_s), (QStringList{u"r3"_s, u"柱梁仕口"_s, u"現"_s, u"突合せ"_s, u"0.300"_s, u"2.500"_s, b8, b8}));
}

// A part taken off without sections shows no 節 in the header.
TEST_F(CalcSheetTest, PartWithoutSectionsShowsNoSection)
{
    insert(u"計算"_s, {{u"キー", 1}, {u"部位コード", 1}, {u"節コード", 8}, {u"階コード", 1}, {u"Ｃ１ＳＥＱＮＯ", 1},
                       {u"垂直水平コード", 3}, {u"メモ", u"r1"_s}});
    const std::vector<PageModel> pages = run();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].contains(u"8"_s));
}

TEST_F(CalcSheetTest, RangeStartsAtTheFirstPageNumber)
{
    group({.part = 3}, 1);
    PrintSettings s;
    s.range[Calc] = 1;
    s.part1[Calc] = 3;
    s.firstPage[Calc] = 41;
    store(s);
    const std::vector<PageModel> pages = run();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].printedNumber, 41);
    EXPECT_TRUE(pages[0].contains(u"PAGE-41  "_s));
}

TEST_F(CalcSheetTest, NoRowsNoPages)
{
    group({.part = 3}, 2);
    PrintSettings s;
    s.range[Calc] = 1;
    s.part1[Calc] = 4;
    store(s);
    EXPECT_TRUE(run().empty());
}

// A row read that fails in the middle of the sheet (the file cannot be read further) fails the
// report with the cause; the sheet does not end short as if its rows had ended.
TEST_F(CalcSheetTest, AReadErrorMidSheetFailsTheReport)
{
    group({}, 45);
    // Printer output steps the progress display once a line; from the tenth line on, every step
    // of the database is interrupted.
    struct Interrupting : common::SilentProgress
    {
        int lines = 0;
        void processEvents() override { ++lines; }
    } display;
    common::setProgress(&display);
    printRun.print().OutputKbn = std::uint8_t(OutputDevice::Printer);
    sqlite3_progress_handler(
        cn.handle(), 1, [](void *p) { return static_cast<Interrupting *>(p)->lines >= 10 ? 1 : 0; },
        &display);
    ReportContext context{cn, printRun};
    const std::unique_ptr<PageDocument> pages = calcSheetReport()->run(context);
    sqlite3_progress_handler(cn.handle(), 0, nullptr, nullptr);
    common::setProgress(&progress);
    EXPECT_EQ(pages, nullptr);
    EXPECT_EQ(display.lines, 10) << "the read failed mid-sheet";
    EXPECT_TRUE(context.failure.startsWith(u"帳票のデータを読み込めませんでした。"_s))
        << context.failure.toStdString();
}

// Which rows of 計算 the settings select, and in which order.
TEST_F(CalcSheetTest, SelectionByPartsAndRanges)
{
    // Parts 3 and 5, 節 1..3, 階 1..2.
    int key = 0;
    for (int part : {3, 5}) {
        for (int setsu = 1; setsu <= 3; ++setsu) {
            for (int kai = 1; kai <= 2; ++kai) {
                insert(u"計算"_s, {{u"キー", ++key}, {u"部位コード", part}, {u"節コード", setsu},
                                   {u"階コード", kai}, {u"Ｃ１ＳＥＱＮＯ", 1}});
            }
        }
    }
    struct Part
    {
        int code = 0, kbn = 0, from = 0, to = 0;
    };
    struct Case
    {
        const char *what;
        int range;
        Part p1, p2;
        QString rows; // part.節.階 of the selected rows in order
    };
    const Case cases[] = {
        {"whole table", 0, {5}, {}, u"311 312 321 322 331 332 511 512 521 522 531 532"_s},
        {"one part", 1, {5}, {}, u"511 512 521 522 531 532"_s},
        {"part 2 only", 1, {}, {3}, u"311 312 321 322 331 332"_s},
        {"part 5 before part 3", 1, {5}, {3}, u"511 512 521 522 531 532 311 312 321 322 331 332"_s},
        {"part 3 before part 5", 1, {3}, {5}, u"311 312 321 322 331 332 511 512 521 522 531 532"_s},
        {"節 range", 1, {5, 1, 2, 3}, {}, u"521 522 531 532"_s},
        {"階 range", 1, {3, 2, 2, 2}, {}, u"312 322 332"_s},
        {"both with ranges", 1, {5, 1, 1, 1}, {3, 2, 1, 1}, u"511 512 311 321 331"_s},
        {"other 区分: no range", 1, {3, 7, 2, 2}, {}, u"311 312 321 322 331 332"_s},
        {"range without a part", 1, {}, {}, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PrintSettings s;
        s.range[Calc] = c.range;
        s.part1[Calc] = c.p1.code;
        s.part2[Calc] = c.p2.code;
        s.calcKbn = {c.p1.kbn, c.p2.kbn};
        s.calcFrom = {c.p1.from, c.p2.from};
        s.calcTo = {c.p1.to, c.p2.to};
        const CalcSheetSelection sel = calcSheetSelection(s);
        // The settings' values reach the database as parameters only.
        for (int v : {3, 5, 7}) {
            EXPECT_FALSE(sel.where.contains(QString::number(v))) << sel.where.toStdString();
        }
        db::Statement st = cn.prepare(u"SELECT \"部位コード\", \"節コード\", \"階コード\" FROM \"計算\""_s + sel.where +
                                      sel.orderBy);
        ASSERT_TRUE(st.isValid()) << cn.lastError().toStdString();
        st.bindAll(sel.params);
        QStringList rows;
        EXPECT_TRUE(st.forEachRow([&] {
            rows << u"%1%2%3"_s.arg(st.integer(0)).arg(st.integer(1)).arg(st.integer(2));
        })) << qPrintable(st.errorText());
        EXPECT_EQ(rows.join(u' '), c.rows);
    }
}

// The workbook run: 52 worksheet rows a page, a page break before every page but the first, the
// totals in the footer rows of the group's last page.
TEST_F(CalcSheetTest, WorksheetPagesAndTotals)
{
    group({.weight = 1.5, .paint = 0.25}, 40);
    const QString path = root.path(u"計算書.xlsx"_s);
    XlsxWorkbook book(path);
    ASSERT_TRUE(book.open());
    PrintState &state = printRun.print();
    state.OutputKbn = std::uint8_t(OutputDevice::Excel);
    state.XlBook = &book;
    const std::vector<PageModel> pages = run();
    state.XlBook = nullptr;
    state.XlSheet = nullptr;
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_TRUE(state.xlHasData);
    EXPECT_EQ(state.XlRow, 104);
    ASSERT_TRUE(book.commit());

    const auto unzip = [&](const QString &entry) {
        QProcess p;
        p.start(u"unzip"_s, {u"-p"_s, path, entry});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_TRUE(unzip(u"xl/workbook.xml"_s).contains(u"name=\"計算書\""_s));
    const QString sheet = unzip(u"xl/worksheets/sheet1.xml"_s);
    const auto row = [&](int r) {
        const qsizetype from = sheet.indexOf(u"<row r=\"%1\""_s.arg(r));
        return from < 0 ? QString() : sheet.mid(from, sheet.indexOf(u"</row>"_s, from) - from);
    };
    // One manual break, before row 53.
    EXPECT_TRUE(sheet.contains(u"<brk id=\"52\""_s)) << sheet.right(600).toStdString();
    EXPECT_EQ(sheet.count(u"<brk "_s), 1);
    // Page headers in rows 1 and 53; the first detail line in row 14 with its weight as a number.
    EXPECT_TRUE(row(1).contains(u"PAGE-1"_s));
    EXPECT_TRUE(row(53).contains(u"PAGE-2"_s));
    EXPECT_TRUE(row(14).contains(u"r1"_s));
    EXPECT_TRUE(row(14).contains(u"<c r=\"R14\""_s));
    EXPECT_TRUE(row(14).contains(u"<v>1.5</v>"_s));
    // The first page's footer carries no totals, the second's the group's: 40 × 1.5 kg, 40 × 0.25 ㎡.
    EXPECT_FALSE(row(51).contains(u"鋼材計"_s));
    EXPECT_TRUE(row(103).contains(u"鋼材計"_s));
    EXPECT_TRUE(row(103).contains(u"<c r=\"F103\""_s));
    EXPECT_TRUE(row(103).contains(u"<v>60</v>"_s));
    EXPECT_TRUE(row(103).contains(u"<v>10</v>"_s));
}

// A total too wide for its field is never shown with its leading digits cut off.
TEST(CalcSheetFooter, TotalsShowWholeOrMarked)
{
    using common::Currency;
    struct Case
    {
        Currency total;
        int decimals;
        QString text;
    };
    const Case cases[] = {
        {Currency(), 2, QString()},
        {Currency::fromString(u"1234.5"_s), 2, u"1234.50"_s},
        {Currency::fromString(u"12345678.9"_s), 2, u"12345678.90"_s}, // eleven characters: shown whole
        {Currency::fromString(u"-1000000"_s), 2, u"-1000000.00"_s},
        {Currency::fromString(u"99999999999.99"_s), 2, u"99999999999.99"_s},
        {Currency::fromString(u"100000000000"_s), 2, u"##############"_s},
        {Currency::fromInt(1234567890), 0, u"1234567890"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(calcFooterTotal(c.total, c.decimals, CalcFooterTotalChars), c.text) << c.total.toString().toStdString();
    }
}

} // namespace

// Every text of the sheet fits its column and stays clear of the rules and of its neighbours, with
// the widest value each column can hold: names of their full 8 bytes, codes and counts of their
// full input width, sizes A and B of five places and C and D (plate thicknesses) of two whole
// digits, lengths and figures at the widest the take-off produces.
TEST_F(CalcSheetTest, TheWidestValuesFitTheirColumns)
{
    const QString name8 = u"鋼鋼鋼鋼"_s;
    insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼"_s}});
    insert(u"物件概要２部位"_s, {{u"部位コード", 1}, {u"部位名称", name8}});
    insert(u"節階変換"_s, {{u"階コード", 1}, {u"階", u"99"_s}});
    insert(u"物件概要２加工"_s, {{u"加工コード", 1}, {u"加工名称", name8}});
    insert(u"物件概要２材質"_s, {{u"材質コード", u"A"_s}, {u"材質名称", name8}});
    insert(u"物件概要３塗装"_s, {{u"塗装コード", 1}, {u"塗装名称", name8}});
    insert(u"物件概要３耐火"_s, {{u"耐火コード", 1}, {u"耐火名称", name8}});
    for (int kougen : {1, 2}) {
        insert(u"計算"_s, {{u"キー", kougen},
                           {u"部位コード", 1},
                           {u"節コード", 99},
                           {u"階コード", 1},
                           {u"Ｃ１ＳＥＱＮＯ", 1},
                           {u"Ｃ１記号", u"ＷＷＷＷＷＷＷＷ"_s},
                           {u"Ｃ１部分名称", u"ＷＷＷＷＷＷＷＷ"_s},
                           {u"Ｃ１倍数", 999},
                           {u"大分類コード", 1},
                           {u"メモ", u"ＷＷＷＷＷＷＷＷ"_s},
                           {u"加工コード", 1},
                           {u"工現指示", kougen},
                           {u"材質継手コード", u"A"_s},
                           {u"材種コード", u"BH"_s},
                           {u"サイズＡ", 99999},
                           {u"サイズＢ", 99999},
                           {u"サイズＣ", 99.9},
                           {u"サイズＤ", 99.9},
                           {u"符号", u"-"_s},
                           {u"寸法Ｗ", 999.999},
                           {u"寸法Ｌ", 999.999},
                           {u"個所", 999},
                           {u"倍数", 999},
                           {u"数量", 99999.999},
                           {u"単重換算率", 9999.999},
                           {u"重量溶接長", 9999999.99},
                           {u"塗装コード", 1},
                           {u"単位面積", 999.999},
                           {u"塗装面積", 99999.99},
                           {u"耐火コード", 1},
                           {u"耐火厚", 999},
                           {u"耐火面積", 99999.99},
                           {u"超音波数量", 999}});
    }
    ReportContext context{cn};
    std::unique_ptr<PageDocument> pages = calcSheetReport()->run(context);
    ASSERT_TRUE(pages);
    ASSERT_GT(pages->pageCount(), 0);
    EXPECT_TRUE(pageModel(*pages, 0).contains(u"工"_s));
    for (int p = 0; p < pages->pageCount(); ++p) {
        const QStringList faults = layoutFaults(*pages, p);
        EXPECT_TRUE(faults.isEmpty()) << "page " << p + 1 << ":\n" << faults.join(u'\n').toStdString();
    }
}
