/*
 * Checks the counts estimated before printing: calculation sheet pages per sheet group and within
 * the chosen parts and 節/階 ranges, proof list lines within a SEQ range, proof and node-criteria
 * list pages, and the direct-print page limit with its message. The fixture fills the project
 * tables against the shared connection. group() adds calculation rows with ascending keys. sheet()
 * adds a C1 header with its linked C9 detail rows. Each estimate then reads those tables with a
 * PrintSettings value.
 */
#include "PrintSettingsFixture.h"

#include "print/PageEstimate.h"

#include <vector>

using namespace qmz3;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

class PageEstimateTest : public test::PrintProjectTest
{
protected:
    // Calculated rows of one sheet group.
    void group(int part, int setsu, int kai, int sheet, int rows)
    {
        for (int i = 0; i < rows; ++i) {
            insert(u"計算"_s, {{u"キー", ++m_key},
                               {u"部位コード", part},
                               {u"節コード", setsu},
                               {u"階コード", kai},
                               {u"Ｃ１ＳＥＱＮＯ", sheet}});
        }
    }
    // Fails the test when no count comes back, and returns -1 so the caller's comparison fails
    // too.
    std::int64_t keisanPages(const PrintSettings &s)
    {
        QString error;
        const auto pages = GetKeisanPageCnt(cn, s, error);
        EXPECT_TRUE(pages.has_value()) << error.toStdString();
        return pages.value_or(-1);
    }
    // Right-aligns n in five characters, e.g. 9 becomes four spaces then 9, the form the SEQ texts
    // are inserted in.
    static QString seq(int n) { return u"%1"_s.arg(n, 5); }
    // Detail keys restart at 1 for each sheet; the header's SEQ and every row's SEQ are set by the
    // caller, so a test controls where each sheet's SEQ range lies.
    void sheet(int key, int order, int headerSeq, std::initializer_list<int> rowSeqs)
    {
        insert(u"拾い（Ｃ１）"_s, {{u"キー", key}, {u"出力順キー", order}, {u"ＳＥＱ", seq(headerSeq)}});
        int detail = 0;
        for (int s : rowSeqs) {
            insert(u"拾い（Ｃ９）"_s, {{u"リンクキー", key}, {u"明細キー", ++detail}, {u"ＳＥＱ", seq(s)}});
        }
    }

    int m_key = 0;
};

TEST_F(PageEstimateTest, CalculationSheetPagesPerSheetGroup)
{
    struct Case
    {
        const char *what;
        std::vector<int> groups; // rows per sheet group
        std::int64_t pages;
    };
    // At 36 lines a page, 123 rows need 4 pages (36 + 36 + 36 + 15) and 37 need 2; every group
    // starts a page of its own, so three one-row groups take 3.
    const Case cases[] = {
        {"123 rows", {123}, 4}, {"36 rows", {36}, 1},
        {"37 rows", {37}, 2},   {"three groups of one row", {1, 1, 1}, 3},
        {"no rows", {}, 0},
    };
    for (const Case &c : cases) {
        exec(u"DELETE FROM \"計算\""_s);
        int sheetNo = 0;
        for (int rows : c.groups) {
            group(1, 1, 1, ++sheetNo, rows);
        }
        EXPECT_EQ(keisanPages(PrintSettings()), c.pages) << c.what;
    }
}

TEST_F(PageEstimateTest, CalculationSheetWithinItsRange)
{
    group(1, 1, 1, 1, 40); // part 1, 節 1: 2 pages
    group(1, 2, 3, 2, 10); // part 1, 節 2: 1 page
    group(2, 1, 4, 3, 73); // part 2, 階 4: 3 pages
    group(2, 1, 7, 4, 5);  // part 2, 階 7: 1 page
    group(3, 1, 1, 5, 1);  // part 3: never in range
    PrintSettings s;
    // With no range every group counts: 2 + 1 + 3 + 1 + 1 = 8.
    EXPECT_EQ(keisanPages(s), 8);

    const int calc = codeIndex(ReportCode::Calc);
    s.range[calc] = 1;
    s.part2[calc] = 2; // only part 2 chosen: only its query runs
    EXPECT_EQ(keisanPages(s), 4);
    // Kind 2 limits part 2 by 階, here 4..6, which keeps only the 73-row group: 3 pages.
    s.calcKbn = {0, 2};
    s.calcFrom = {0, 4};
    s.calcTo = {0, 6};
    EXPECT_EQ(keisanPages(s), 3);
    // Part 1 limited by 節 2..9 adds the 10-row group's single page to those 3.
    s.part1[calc] = 1;
    s.calcKbn[0] = 1;
    s.calcFrom[0] = 2;
    s.calcTo[0] = 9;
    EXPECT_EQ(keisanPages(s), 4);
}

TEST_F(PageEstimateTest, ProofListLinesWithinTheSeqRange)
{
    // Sheets in output order A (SEQ 1..5), C (6..8), B (9..12).
    sheet(1, 1, 1, {2, 3, 4, 5});
    // Inserted out of output order, so the SEQ ranges must follow 出力順キー, not the key: key 3 comes
    // second and key 2 last.
    sheet(2, 3, 9, {10, 11, 12});
    sheet(3, 2, 6, {7, 8});
    PrintSettings s;
    s.range[codeIndex(ReportCode::ProofList)] = 1;
    s.proofPart = 2;
    struct Case
    {
        const char *what;
        int from, to;
        std::int64_t lines;
    };
    // Every SEQ in range is one line, header or detail; 4..11 takes A's rows 4 and 5, all of C (6,
    // 7, 8) and B's 9, 10 and 11, 8 in all.
    const Case cases[] = {
        {"a header to the same header: that header line", 6, 6, 1},
        {"the third row of A to the second row of B", 4, 11, 8},
        {"everything", 1, 99999, 12},
        {"from a header to a row of the same sheet", 9, 10, 2},
        {"start after the last row", 100, 200, 0},
        {"end before the first row", 0, 0, 0},
    };
    for (const Case &c : cases) {
        s.seqFrom[1] = c.from;
        s.seqTo[1] = c.to;
        QString error;
        EXPECT_EQ(GetProofLineCnt(cn, s, 1, error).value_or(-1), c.lines) << c.what << error.toStdString();
    }
}

TEST_F(PageEstimateTest, ProofAndReferenceListPages)
{
    for (int k = 1; k <= 40; ++k) {
        insert(u"登録リスト（Ｄ９）"_s, {{u"リンクキー", 1}, {u"明細キー", k}});
    }
    insert(u"登録リスト（Ｄ１）"_s, {{u"キー", 1}, {u"出力順キー", 1}});
    insert(u"節階基準"_s, {{u"キー", 1}});
    PrintSettings s;
    QString error;
    // The 40 detail lines plus their header make 41 lines, which run onto a second page.
    EXPECT_EQ(GetProofPageCnt(cn, s, 1, error).value_or(-1), 2) << "41 lines";
    EXPECT_EQ(GetProofPageCnt(cn, s, 0, error).value_or(-1), 1) << "the node criteria row alone";
    s.range[codeIndex(ReportCode::ProofList)] = 1;
    s.proofPart = 1;
    EXPECT_EQ(GetProofPageCnt(cn, s, 0, error).value_or(-1), 3) << "the node criteria list: 96 lines";
    s.proofPart = 0;
    EXPECT_EQ(GetProofPageCnt(cn, s, 0, error).value_or(-1), 0);

    // With the node criteria table gone the read fails, so the count is empty and the error text
    // is set.
    exec(u"DROP TABLE \"節階基準\""_s);
    s.range[codeIndex(ReportCode::ProofList)] = 0;
    EXPECT_FALSE(GetProofPageCnt(cn, s, 0, error).has_value()) << "a table that cannot be read";
    EXPECT_FALSE(error.isEmpty());
}

TEST(PageLimit, FiveHundredPagesStillPrint)
{
    // 500 is the largest page count that may still go straight to the printer.
    EXPECT_FALSE(exceedsDirectPrintLimit(500));
    EXPECT_TRUE(exceedsDirectPrintLimit(501));
    EXPECT_EQ(pageLimitTitle(ReportCode::Calc), u"計算書 頁数ﾁｪｯｸ"_s);
    EXPECT_EQ(pageLimitMessage(ReportCode::Calc, 501),
              u"計算書の印刷頁数が500頁を超えた場合､直接印刷することができません。\r"
              u"計算書を印刷する場合､一度､ﾌﾟﾚﾋﾞｭｰ画面に表示してからﾂｰﾙﾊﾞｰの｢印刷｣\r"
              u"をｸﾘｯｸして下さい。\r計算書印刷頁数：  501"_s);
    EXPECT_EQ(pageLimitTitle(ReportCode::SanshouList), u"参照リスト 頁数ﾁｪｯｸ"_s);
}

} // namespace
