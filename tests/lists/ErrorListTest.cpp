/*
 * Runs the error-list report against a catalogue database, created fresh for each test, that holds
 * three numbered entries at levels E, W and F. findings() adds rows to エラーリスト with rising sequence
 * numbers. run() builds the report with a clsPrintErrorList reading whatever catalogue path is set
 * at that moment. The helpers turn the y of a text or rule into a 1-based detail row. The tests
 * cover how the last page is filled, the counts and origin names, a missing or unreadable
 * catalogue, and page numbers when printing combined.
 */
#include "ListsFixture.h"

#include "db/Connection.h"
#include "lists/ErrorListReport.h"
#include "print/PrintMainOutput.h"

using namespace qmz3;
using namespace qmz3::lists;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

// Detail rows start at y = 2298 and each is 215 high.
constexpr int DetailTop = 1133 + 1165; // top margin and page header
constexpr int RowHeight = 215;

int rowOf(int y)
{
    // Integer division maps any y inside a row's band to that row. y = 2298 gives row 1, 2513
    // gives row 2, and 2727 still gives row 2.
    return (y - DetailTop) / RowHeight + 1;
}

class ErrorListTest : public test::ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        catalogue = root.path(u"QMZ3/ST/TEMP/catalogue.SD3"_s);
        db::Connection c;
        ASSERT_TRUE(c.open(catalogue, db::Connection::Mode::Create));
        ASSERT_TRUE(c.execScript(u"CREATE TABLE \"エラーＦ\" (\"エラーNO\" TEXT, \"レベル\" TEXT, \"カラム\" TEXT,"
                                 u" \"メッセージ\" TEXT, \"対処\" TEXT, \"項目名\" TEXT);"
                                 u"INSERT INTO \"エラーＦ\" VALUES ('E001', 'E', '', '誤り', '直す', '材種');"
                                 u"INSERT INTO \"エラーＦ\" VALUES ('W001', 'W', '', '注意', '見る', 'サイズ');"
                                 u"INSERT INTO \"エラーＦ\" VALUES ('F001', 'F', '', '致命', '止める', '記号');"_s));
    }
    void findings(int n, const QString &kubun = u"C1"_s, const QString &number = u"E001"_s)
    {
        for (int i = 0; i < n; ++i) {
            // ＳＥＱ is the running counter right-justified to five characters, so 7 becomes '    7'.
            // m_seq keeps counting across calls and across the DELETE in one test.
            insert(u"エラーリスト"_s, {{u"区分", kubun}, {u"ＳＥＱ", QString::number(m_seq++).rightJustified(5)}, {u"エラーＮＯ", number}});
        }
    }
    std::vector<PageModel> run()
    {
        DriverReport kind(buildErrorListLayout, [this](ReportContext &context) {
            return std::make_unique<clsPrintErrorList>(context.project, context.run(), catalogue);
        });
        return runReport(kind);
    }
    // Row of a text on a page, 0 when absent.
    static int rowOfText(const PageModel &page, const QString &text)
    {
        const PageText *t = page.find(text);
        return t ? rowOf(t->y) : 0;
    }
    // Rows of the page that carry the bottom rule.
    static std::vector<int> bottomRules(const PageModel &page)
    {
        std::vector<int> rows;
        for (const PageShape &s : page.shapes) {
            // A bottom rule is a non-box shape of zero height and width 14730 that lies below the
            // detail top. This keeps header rules out.
            if (!s.box && s.height == 0 && s.width == 14730 && s.y > DetailTop) {
                rows.push_back(rowOf(s.y));
            }
        }
        return rows;
    }

    QString catalogue;
    int m_seq = 1;
};

// The closing block completes the last page to 40 rows, its bottom rule on the 40th.
TEST_F(ErrorListTest, ClosingBlockFillsTheLastPage)
{
    struct Case
    {
        int findings;
        std::size_t pages;
        int errorRow, warningRow; // on the last page
    };
    // n findings put the error count on row n + 2 while the warning count still fits by row 40, so
    // 37 fills rows 39 and 40. From 38 findings both counts move to rows 2 and 3 of a new page,
    // and 79 findings take three pages.
    const Case cases[] = {{0, 1, 2, 3}, {1, 1, 3, 4}, {37, 1, 39, 40}, {38, 2, 2, 3}, {39, 2, 2, 3}, {40, 2, 2, 3}, {79, 3, 2, 3}};
    for (const Case &c : cases) {
        exec(u"DELETE FROM \"エラーリスト\""_s);
        findings(c.findings);
        const std::vector<PageModel> pages = run();
        ASSERT_EQ(pages.size(), c.pages) << c.findings;
        const PageModel &last = pages.back();
        EXPECT_EQ(rowOfText(last, u"   ｴﾗｰ件数"_s), c.errorRow) << c.findings;
        EXPECT_EQ(rowOfText(last, u"ﾜｰﾆﾝｸﾞ件数"_s), c.warningRow) << c.findings;
        EXPECT_EQ(bottomRules(last), std::vector<int>{40}) << c.findings;
        for (std::size_t p = 0; p + 1 < pages.size(); ++p) {
            EXPECT_EQ(bottomRules(pages[p]), std::vector<int>{40}) << c.findings << " page " << p + 1;
        }
        // The closing count line prints exactly once, however many pages there are.
        EXPECT_EQ(count(pages, u"   ｴﾗｰ件数"_s), 1);
    }
}

// Errors and warnings are counted from the catalogue; a fatal finding and an unknown number print
// but count in neither; the origin's name prints on its first finding and on each page's first.
TEST_F(ErrorListTest, FindingsCountsAndOrigins)
{
    findings(1, u"A5"_s, u"E001"_s);
    findings(2, u"C1"_s, u"W001"_s);
    findings(1, u"C9"_s, u"F001"_s);
    findings(1, u"D1"_s, u"X999"_s);
    // 42 findings in all. Errors count 38: one under A5 and 37 under D9. Warnings count the two
    // under C1. F001 and X999 print but count in neither.
    findings(37, u"D9"_s, u"E001"_s); // runs over onto the second page
    const std::vector<PageModel> pages = run();
    ASSERT_EQ(pages.size(), 2u);
    const PageModel &first = pages[0];
    EXPECT_EQ(rowOfText(first, u"節階基準"_s), 1);
    EXPECT_EQ(count(pages, u"拾い"_s), 2) << "once for C1, once for C9";
    EXPECT_EQ(count(pages, u"参照ﾘｽﾄ"_s), 3) << "D1, D9 and again at the top of page 2";
    EXPECT_EQ(rowOfText(pages[1], u"参照ﾘｽﾄ"_s), 1);
    EXPECT_EQ(count(pages, u"X999"_s), 1);
    EXPECT_EQ(count(pages, u"致命"_s), 1);
    const PageText *errors = pages[1].find(u"   ｴﾗｰ件数"_s);
    ASSERT_TRUE(errors);
    EXPECT_EQ(textsAt(pages[1], errors->y), (QStringList{u"   ｴﾗｰ件数"_s, u"38"_s}));
    const PageText *warnings = pages[1].find(u"ﾜｰﾆﾝｸﾞ件数"_s);
    ASSERT_TRUE(warnings);
    EXPECT_EQ(textsAt(pages[1], warnings->y), (QStringList{u"ﾜｰﾆﾝｸﾞ件数"_s, u"2"_s}));
}

TEST_F(ErrorListTest, MissingCatalogueLeavesTheTextsOut)
{
    findings(2);
    // With no catalogue file, finding numbers still print, their texts do not, and the error count
    // reads 0.
    catalogue = root.path(u"QMZ3/ST/TEMP/none.SD3"_s);
    const std::vector<PageModel> pages = run();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(count(pages, u"E001"_s), 2);
    EXPECT_EQ(count(pages, u"誤り"_s), 0);
    const PageText *errors = pages[0].find(u"   ｴﾗｰ件数"_s);
    ASSERT_TRUE(errors);
    EXPECT_EQ(textsAt(pages[0], errors->y).value(1), u"0"_s);
}

// A catalogue that is there but cannot be read fails the report: its findings never print as
// unknown numbers in a list that passes for complete.
TEST_F(ErrorListTest, ACatalogueThatCannotBeReadFailsTheReport)
{
    findings(2);
    // Statement 0 means no fault, and this clean run also sets statementsRun(). Each statement is
    // then failed in turn, and the report must either produce no pages or print both texts.
    db::faults::failStatement(0);
    ASSERT_EQ(count(run(), u"誤り"_s), 2);
    const qint64 statements = db::faults::statementsRun();
    for (qint64 k = 1; k <= statements; ++k) {
        db::faults::failStatement(k);
        const std::vector<PageModel> pages = run();
        db::faults::failStatement(0);
        EXPECT_TRUE(pages.empty() || count(pages, u"誤り"_s) == 2) << "statement " << k;
    }
}

TEST_F(ErrorListTest, CombinedPrintingNumbersFromTheRunningPage)
{
    // With IsshikiFlg set, numbering continues from PageNo. So the two pages for 40 findings read
    // PAGE-7 and PAGE-8.
    printRun.print().IsshikiFlg = 1;
    printRun.print().PageNo = 7;
    findings(40);
    const std::vector<PageModel> pages = run();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[0].contains(u"PAGE-7   "_s));
    EXPECT_TRUE(pages[1].contains(u"PAGE-8   "_s));
}

} // namespace
