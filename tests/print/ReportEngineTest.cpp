#include "print/ReportEngine.h"
#include "common/Progress.h"
#include "print/PageModel.h"
#include "print/PageRange.h"
#include "print/ReportDriver.h"
#include "print/ReportState.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <vector>

using namespace qmz3;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

// Heights chosen so that a page body holds exactly five detail lines.
constexpr int HeaderH = 500, DetailH = 200, FooterH = 300, GroupH = 300;
constexpr int Top = 1133, Bottom = 822;

struct Row
{
    QString group;
    QString text;
    bool breakAfter = false;
};

// A report as the real ones are written: reads its rows one per Detail event, asks for the next
// line while rows remain, ends a group when the next row's group differs, and prints page numbers
// from the engine's first page number.
class FakeDriver : public ReportDriver
{
public:
    explicit FakeDriver(std::vector<Row> rows) : m_rows(std::move(rows)) {}

    void Initialize() override { ++initialized; }
    void ReportStart() override
    {
        m_next = 0;
        m_total = 0;
        if (!m_rows.empty()) {
            engine().requestLine();
        }
    }
    void HeadFormat() override
    {
        const int printed = engine().firstPageNumber() + engine().pageNumber() - 1;
        layout().control(u"HedPage"_s).setText(u"PAGE-"_s + QString::number(printed));
        ++heads;
    }
    void GroupHeader() override { layout().control(u"GrpName"_s).setText(m_rows[m_next].group); }
    void DetailFormat() override
    {
        if (!lineStep()) {
            return;
        }
        const Row &row = m_rows[m_next++];
        layout().control(u"fldText"_s).setText(row.text);
        ++m_total;
        layout().section(SectionKind::Detail).setNewPage(row.breakAfter ? NewPage::After : NewPage::None);
        if (m_next < m_rows.size()) {
            engine().requestLine();
            if (m_rows[m_next].group != row.group) {
                engine().endGroup();
            }
        }
    }
    void FootFormat() override
    {
        if (engine().currentSection()->kind() == SectionKind::GroupFooter) {
            layout().control(u"FotTotal"_s).setText(u"計"_s + QString::number(m_total));
            m_total = 0;
        } else {
            layout().control(u"FotPage"_s).setText(u"footer"_s);
        }
    }
    void ReportEnd() override { ++ends; }

    int initialized = 0, heads = 0, ends = 0;

private:
    std::vector<Row> m_rows;
    std::size_t m_next = 0;
    int m_total = 0;
};

// bodyLines: how many detail lines fit between the page header and the page footer.
void buildLayout(ReportLayout &layout, bool groups, int bodyTwips = 5 * DetailH)
{
    layout.setTitle(u"テスト帳票"_s);
    layout.setPaperSize(A4LongTwips, Top + HeaderH + bodyTwips + FooterH + Bottom);
    layout.setTopMargin(Top);
    layout.setBottomMargin(Bottom);
    layout.setPrintWidth(15000);
    layout.centreHorizontally();
    ReportSection &ph = layout.section(SectionKind::PageHeader, HeaderH);
    ph.addLabel(u"lblDocName"_s, 90, 0, 3000, 240, u"（鉄骨　計算書）"_s);
    ph.addField(u"HedPage"_s, 13140, 0, 1500, 240);
    if (groups) {
        layout.section(SectionKind::GroupHeader, GroupH).addField(u"GrpName"_s, 0, 0, 3000, 240);
    }
    ReportSection &detail = layout.section(SectionKind::Detail, DetailH);
    detail.addField(u"fldText"_s, 100, 0, 4000, 200);
    detail.addLine(u"Line1"_s, 0, 199, 15000, 199);
    if (groups) {
        layout.section(SectionKind::GroupFooter, GroupH)
            .addField(u"FotTotal"_s, 8000, 0, 2000, 240, {}, TextAlign::Right);
    }
    layout.section(SectionKind::PageFooter, FooterH).addField(u"FotPage"_s, 0, 0, 2000, 240);
}

std::vector<Row> rows(int n, const QString &group = u"A"_s)
{
    std::vector<Row> out;
    for (int i = 1; i <= n; ++i) {
        out.push_back({group, u"行"_s + QString::number(i)});
    }
    return out;
}

// The detail texts of each page ("行n"), in order.
std::vector<QStringList> detailTexts(const PageDocument &pages)
{
    std::vector<QStringList> out;
    for (const PageModel &page : pageModels(pages)) {
        QStringList lines;
        for (const QString &t : page.allTexts()) {
            if (t.startsWith(u"行"_s)) {
                lines << t;
            }
        }
        out.push_back(lines);
    }
    return out;
}

class ReportEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        common::setProgress(&m_progress);
    }
    void TearDown() override { common::setProgress(nullptr); }
    common::SilentProgress m_progress;
};

} // namespace

TEST_F(ReportEngineTest, PaginatesByLinesPerPageAndForcedBreaks)
{
    struct Case
    {
        const char *name;
        int rows;
        std::vector<int> breaksAfter; // 1-based rows with a new page after them
        std::vector<int> perPage;
    };
    const std::vector<Case> cases = {
        {"under one page", 3, {}, {3}},
        {"exactly one page", 5, {}, {5}},
        {"overflow", 12, {}, {5, 5, 2}},
        {"forced breaks", 8, {2, 4}, {2, 2, 4}},
        {"break on the last line adds no page", 4, {4}, {4}},
        {"break then overflow", 9, {1}, {1, 5, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ReportLayout layout;
        buildLayout(layout, false);
        std::vector<Row> data = rows(c.rows);
        for (int b : c.breaksAfter) {
            data[std::size_t(b - 1)].breakAfter = true;
        }
        FakeDriver driver(data);
        ReportEngine engine(layout, driver);
        ASSERT_TRUE(engine.run());
        const auto pages = detailTexts(engine.pages());
        ASSERT_EQ(pages.size(), c.perPage.size());
        int next = 1;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            QStringList expected;
            for (int i = 0; i < c.perPage[p]; ++i) {
                expected << u"行"_s + QString::number(next++);
            }
            EXPECT_EQ(pages[p], expected) << "page " << p + 1;
            // Every page carries its header at the top margin and its footer at the foot.
            const PageModel model = pageModel(engine.pages(), int(p));
            ASSERT_NE(model.find(u"（鉄骨　計算書）"_s), nullptr);
            EXPECT_EQ(model.find(u"（鉄骨　計算書）"_s)->y, Top);
            ASSERT_NE(model.find(u"footer"_s), nullptr);
            EXPECT_EQ(model.find(u"footer"_s)->y, layout.paperHeight() - Bottom - FooterH);
        }
        EXPECT_EQ(driver.heads, int(c.perPage.size()));
        EXPECT_EQ(driver.ends, 1);
        EXPECT_EQ(driver.initialized, 1);
    }
}

TEST_F(ReportEngineTest, DetailLinesStackBelowThePageHeaderAtTheLayoutsPositions)
{
    ReportLayout layout;
    buildLayout(layout, false);
    FakeDriver driver(rows(2));
    ReportEngine engine(layout, driver);
    ASSERT_TRUE(engine.run());
    const PageModel page = pageModel(engine.pages(), 0);
    const int left = layout.leftMargin();
    ASSERT_NE(page.find(u"行1"_s), nullptr);
    EXPECT_EQ(page.find(u"行1"_s)->x, left + 100);
    EXPECT_EQ(page.find(u"行1"_s)->y, Top + HeaderH);
    EXPECT_EQ(page.find(u"行2"_s)->y, Top + HeaderH + DetailH);
    EXPECT_EQ(page.find(u"PAGE-1"_s)->x, left + 13140);
    // One rule per line.
    EXPECT_EQ(page.shapes.size(), 2u);
}

TEST_F(ReportEngineTest, GroupsGetHeaderAndFooterAndAFooterThatDoesNotFitMovesOn)
{
    // Body: group header + 5 lines + 100 twips; a footer of 300 then needs the next page.
    ReportLayout layout;
    buildLayout(layout, true, GroupH + 5 * DetailH + 100);
    std::vector<Row> data = rows(5, u"G1"_s);
    for (Row r : rows(2, u"G2"_s)) {
        r.text += u"b"_s;
        data.push_back(r);
    }
    FakeDriver driver(data);
    ReportEngine engine(layout, driver);
    ASSERT_TRUE(engine.run());
    const auto models = pageModels(engine.pages());
    ASSERT_EQ(models.size(), 2u);
    EXPECT_TRUE(models[0].contains(u"G1"_s));
    EXPECT_FALSE(models[0].contains(u"計5"_s));
    // Page 2 starts with the footer of G1 right under the page header, then group G2.
    ASSERT_NE(models[1].find(u"計5"_s), nullptr);
    EXPECT_EQ(models[1].find(u"計5"_s)->y, Top + HeaderH);
    EXPECT_EQ(models[1].find(u"G2"_s)->y, Top + HeaderH + GroupH);
    EXPECT_EQ(models[1].find(u"行1b"_s)->y, Top + HeaderH + 2 * GroupH);
    ASSERT_NE(models[1].find(u"計2"_s), nullptr);
    EXPECT_EQ(models[1].allTexts().filter(u"PAGE-"_s), QStringList{u"PAGE-2"_s});
}

TEST_F(ReportEngineTest, PagesAreNumberedFromTheFirstPageNumber)
{
    ReportLayout layout;
    buildLayout(layout, false);
    FakeDriver driver(rows(11));
    ReportEngine engine(layout, driver);
    engine.setFirstPageNumber(7);
    ASSERT_TRUE(engine.run());
    const auto models = pageModels(engine.pages());
    ASSERT_EQ(models.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(models[std::size_t(i)].printedNumber, 7 + i);
        EXPECT_TRUE(models[std::size_t(i)].contains(u"PAGE-"_s + QString::number(7 + i)));
    }
    // A second run of the same engine starts afresh.
    ASSERT_TRUE(engine.run());
    EXPECT_EQ(engine.pages().pageCount(), 3);
    EXPECT_EQ(driver.ends, 2);
}

TEST_F(ReportEngineTest, CombinedDocumentRunsPageNumbersOnAcrossReports)
{
    PageDocument combined;
    combined.setTitle(u"一式印刷"_s);
    int pageNo = 1;
    const std::vector<int> reportRows = {7, 3, 12};
    for (std::size_t r = 0; r < reportRows.size(); ++r) {
        ReportLayout layout;
        buildLayout(layout, false);
        std::vector<Row> data = rows(reportRows[r]);
        for (Row &row : data) {
            row.text = u"行"_s + QString::number(r) + u"-"_s + row.text.mid(1);
        }
        FakeDriver driver(data);
        ReportEngine engine(layout, driver);
        engine.setFirstPageNumber(pageNo);
        ASSERT_TRUE(engine.run());
        for (int j = 0; j < engine.pages().pageCount(); ++j) {
            combined.appendPage(engine.pages(), j);
            ++pageNo;
        }
    }
    ASSERT_EQ(combined.pageCount(), 2 + 1 + 3);
    const auto models = pageModels(combined);
    for (int i = 0; i < combined.pageCount(); ++i) {
        EXPECT_EQ(models[std::size_t(i)].printedNumber, i + 1);
        EXPECT_TRUE(models[std::size_t(i)].contains(u"PAGE-"_s + QString::number(i + 1)));
    }
    EXPECT_TRUE(models[2].contains(u"行1-1"_s));
    EXPECT_TRUE(models[5].contains(u"行2-12"_s));
    EXPECT_EQ(offeredRange(combined).from, 1);
    EXPECT_EQ(offeredRange(combined).to, 6);
}

// Pages are asked for counted from the document's first page, whatever their header prints.
TEST_F(ReportEngineTest, PageRangesCountFromTheFirstPage)
{
    PageDocument doc;
    for (int n = 7; n <= 11; ++n) {
        doc.addPage({}, n);
    }
    struct Case
    {
        int from, to;
        int first, last; // -1: no page
    };
    const std::vector<Case> cases = {
        {1, 5, 0, 4},   {2, 3, 1, 2},    {3, 2, 1, 2},   {5, 5, 4, 4},   {1, 1, 0, 0},   {0, 2, -1, -1},
        {4, 9, -1, -1}, {7, 11, -1, -1}, {5, 6, -1, -1}, {6, 5, -1, -1}, {6, 6, -1, -1}, {0, 0, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        const auto range = indexRange(doc, {c.from, c.to});
        if (c.first < 0) {
            EXPECT_FALSE(range);
        } else {
            ASSERT_TRUE(range);
            EXPECT_EQ(range->first, c.first);
            EXPECT_EQ(range->last, c.last);
        }
    }
    EXPECT_EQ(offeredRange(doc).from, 1);
    EXPECT_EQ(offeredRange(doc).to, 5);
}

namespace {
// Sets the cancel flag once the run has shown a given number of progress steps, as a click on
// 中止 between two lines would.
class CancellingProgress : public common::SilentProgress
{
public:
    int cancelAfter = 0;
    int steps = 0;
    void processEvents() override
    {
        if (++steps == cancelAfter) {
            CancelFlag = 1;
        }
    }
};
} // namespace

TEST_F(ReportEngineTest, CancelStopsBetweenLinesKeepsFinishedPagesAndEndsOnce)
{
    CancellingProgress progress;
    progress.cancelAfter = 7;
    progress.M_Start(u"テスト帳票印刷中"_s, QString(), 20, 0);
    common::setProgress(&progress);
    PrintState run;
    run.OutputKbn = std::uint8_t(OutputDevice::Printer);
    ReportLayout layout;
    buildLayout(layout, false);
    FakeDriver driver(rows(20));
    driver.setRunState(run);
    ReportEngine engine(layout, driver);
    EXPECT_FALSE(engine.run());
    EXPECT_TRUE(engine.isCancelled());
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(driver.ends, 1);
    EXPECT_EQ(driver.linesCounted(), 7);
    // Page 1 (lines 1-5) is complete; the page that was being formatted is dropped.
    ASSERT_EQ(engine.pages().pageCount(), 1);
    EXPECT_EQ(detailTexts(engine.pages())[0].size(), 5);
    EXPECT_EQ(progress.value, 6); // 7 × 0.9 rounded
}

TEST_F(ReportEngineTest, ScreenPreviewNeitherTestsCancelNorCountsLines)
{
    common::progress().CancelFlag = 1;
    ReportLayout layout;
    buildLayout(layout, false);
    FakeDriver driver(rows(6));
    ReportEngine engine(layout, driver);
    EXPECT_TRUE(engine.run());
    EXPECT_EQ(engine.pages().pageCount(), 2);
    EXPECT_EQ(driver.linesCounted(), 0);
    EXPECT_FALSE(driver.runState().cancelled);
}

TEST_F(ReportEngineTest, AReportWithoutLinesHasNoPages)
{
    ReportLayout layout;
    buildLayout(layout, true);
    FakeDriver driver({});
    ReportEngine engine(layout, driver);
    EXPECT_TRUE(engine.run());
    EXPECT_EQ(engine.pages().pageCount(), 0);
    EXPECT_EQ(driver.ends, 1);
}

TEST_F(ReportEngineTest, HiddenControlsAndSectionsLeaveNothingOnThePage)
{
    ReportLayout layout;
    buildLayout(layout, false);
    layout.control(u"lblDocName"_s).setVisible(false);
    layout.section(SectionKind::PageFooter).setVisible(false);
    FakeDriver driver(rows(1));
    ReportEngine engine(layout, driver);
    ASSERT_TRUE(engine.run());
    const PageModel page = pageModel(engine.pages(), 0);
    EXPECT_EQ(page.allTexts(), (QStringList{u"PAGE-1"_s, u"行1"_s}));
}

TEST_F(ReportEngineTest, SpilledPagesReadBackAsTheyWereWritten)
{
    ReportLayout layout;
    buildLayout(layout, false);
    FakeDriver driver(rows(200));
    ReportEngine engine(layout, driver);
    ASSERT_TRUE(engine.run());
    PageDocument spilled;
    spilled.setMemoryBudget(1024);
    spilled.appendPages(engine.pages());
    EXPECT_FALSE(engine.pages().hasSpilled());
    EXPECT_TRUE(spilled.hasSpilled());
    EXPECT_LT(spilled.memoryBytes(), 2048);
    ASSERT_EQ(spilled.pageCount(), 40);
    for (int i = 0; i < spilled.pageCount(); ++i) {
        EXPECT_EQ(spilled.displayList(i), engine.pages().displayList(i)) << "page " << i;
    }
    EXPECT_TRUE(pageModel(spilled, 39).contains(u"行200"_s));
}
