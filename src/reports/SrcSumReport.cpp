#include "reports/SrcSumReport.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "print/PrintMainOutput.h"
#include "print/PrintText.h"

#include <map>

using namespace Qt::StringLiterals;

namespace qmz3::reports {

using common::Currency;
using print::TextAlign;

namespace {

constexpr int Slots = 16;
constexpr int LinesPerPage = 38;
constexpr int FirstSlot = 1890;
constexpr int SlotWidth = 795;
constexpr const print::PageGeometry &Page = print::pages::SrcSum;
constexpr int PrintWidth = Page.printWidth;
static_assert(PrintWidth == FirstSlot + Slots * SlotWidth, "the page ends with the last floor's column");

CrossLine floorLine(const QString &kai, Currency design, const std::array<Currency, 16> &weights, int columns)
{
    CrossLine line;
    line.fixed = {print::PadSpace(kai, 3, 1)};
    line.counted = true;
    line.rowTotal = nonZeroFigure(design, u"0.00"_s);
    for (int i = 0; i < columns && i < Slots; ++i) {
        line.cells.push_back(nonZeroFigure(weights[std::size_t(i)], u"0.00"_s));
    }
    return line;
}

// Lays out one run of floor lines and its "合計": the next-to-last floor on line 37 takes the last
// floor and the total to the next page; the total ends its page.
void layFloors(PageFiller &filler, std::vector<CrossLine> lines, int kind)
{
    std::vector<Currency> sums;
    Currency designSum;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        addLineToSums(lines[i], sums, designSum);
        const bool keepTogether = filler.nextLineNumber() == LinesPerPage - 1 && i + 2 == lines.size();
        lines[i].ruleBelow = keepTogether || i + 1 == lines.size();
        filler.add(std::move(lines[i]), kind, {}, keepTogether);
    }
    CrossLine total;
    total.fixed = {u"合計"_s};
    total.rowTotal = nonZeroFigure(designSum, u"0.00"_s);
    for (const Currency &v : sums) {
        total.cells.push_back(nonZeroFigure(v, u"0.00"_s));
    }
    total.ruleBelow = true;
    filler.add(std::move(total), kind, {}, true);
}

} // namespace

std::vector<CrossPage> srcPages(const std::vector<SrcRow> &rows, int columns)
{
    std::vector<CrossPage> pages;
    PageFiller filler(pages, LinesPerPage);
    // First pass: each class by itself.
    for (std::size_t i = 0; i < rows.size();) {
        std::vector<CrossLine> lines;
        std::size_t j = i;
        for (; j < rows.size() && rows[j].bunrui == rows[i].bunrui; ++j) {
            lines.push_back(floorLine(rows[j].kai, rows[j].design, rows[j].weights, columns));
        }
        layFloors(filler, std::move(lines), rows[i].bunrui);
        i = j;
    }
    // Second pass: the floors summed over the classes. It always follows, whether or not the
    // first pass ended on a full page.
    struct Floor
    {
        QString kai;
        Currency design;
        std::array<Currency, 16> weights{};
    };
    std::map<std::pair<int, QString>, Floor> floors;
    for (const SrcRow &r : rows) {
        Floor &f = floors[{r.kaiCode, r.kai}];
        f.kai = r.kai;
        f.design += r.design;
        for (std::size_t k = 0; k < r.weights.size(); ++k) {
            f.weights[k] += r.weights[k];
        }
    }
    std::vector<CrossLine> lines;
    for (const auto &[key, f] : floors) {
        lines.push_back(floorLine(f.kai, f.design, f.weights, columns));
    }
    if (!lines.empty()) {
        layFloors(filler, std::move(lines), SrcSecondPass);
    }
    return pages;
}

void buildSrcSumLayout(print::ReportLayout &layout)
{
    layout.setTitle(u"ＳＲＣ階別集計表"_s);
    layout.setGeometry(Page);
    const print::ReportFont font = summaryFont();
    const print::ReportFont narrow{u"ＭＳ 明朝"_s, 80};
    print::ReportSection &ph = layout.section(print::SectionKind::PageHeader, 1480);
    addCrossTabFrame(ph, u"（鉄骨　ＳＲＣ階別集計表）"_s, 2500, PrintWidth, font);
    ph.addLine(u"hLine2"_s, 600, 765, 600, 1480);
    ph.addLine(u"hLine3"_s, FirstSlot, 765, FirstSlot, 1480);
    ph.addLabel(u"Label1"_s, 0, 1035, 600, 240, u"階"_s, font, TextAlign::Center);
    ph.addLabel(u"Label2"_s, 600, 900, 1290, 240, u"設計重量"_s, font, TextAlign::Center);
    ph.addLabel(u"Label3"_s, 600, 1140, 1290, 240, u"(ｔ)"_s, font, TextAlign::Center);
    const FixedColumns columns{FirstSlot, SlotWidth, Slots, 10};
    addColumnHeadings(ph, columns, narrow);
    print::ReportSection &detail = layout.section(print::SectionKind::Detail, 215);
    detail.addField(u"fldKai"_s, 60, 0, 500, 215, font);
    detail.addField(u"fldJyuryo"_s, 640, 0, 1200, 215, font, TextAlign::Right);
    detail.addLine(u"dLine1"_s, 0, 0, 0, 215);
    detail.addLine(u"dLine2"_s, 600, 0, 600, 215);
    detail.addLine(u"dLine3"_s, FirstSlot, 0, FirstSlot, 215);
    addColumnFigures(detail, columns, narrow);
    detail.addLine(u"DetailLine"_s, 0, 211, PrintWidth, 211);
    layout.section(print::SectionKind::PageFooter, 0);
}

clsPrintSRCSum::clsPrintSRCSum(db::Connection &project, const print::PrintSettings &settings)
    : CrossTabDriver(project, settings, print::ReportCode::SRCSum, Slots)
{
    m_fixedFields = {u"fldKai"_s};
    m_rowTotalField = u"fldJyuryo"_s;
}

bool clsPrintSRCSum::OpenSumData()
{
    db::Statement parts = m_project.prepare(
        u"SELECT \"部位名称\" FROM \"物件概要２部位\" WHERE \"使用区分\" = 1 ORDER BY \"部位コード\""_s);
    if (!parts.isValid()) {
        readFailed(m_project);
        return false;
    }
    m_columns.clear();
    const bool partsRead = parts.forEachRow([&] {
        m_columns.addNamed(m_columns.ColCnt() + 1, parts.text(0), 8);
        return m_columns.ColCnt() < Slots;
    });
    QString sql = u"SELECT \"大分類コード\", \"ＳＲＣ階コード\", \"ＳＲＣ階\", \"設計重量\""_s;
    for (int k = 1; k <= Slots; ++k) {
        sql += u", \"重量%1\""_s.arg(k);
    }
    db::Statement st = m_project.prepare(sql + u" FROM \"ＳＲＣ階集計\" ORDER BY \"大分類コード\", \"ＳＲＣ階コード\""_s);
    if (!partsRead || !st.isValid()) {
        readFailed(m_project);
        return false;
    }
    std::vector<SrcRow> rows;
    if (!st.forEachRow([&] {
            SrcRow r{
                int(st.integer(0)), int(st.integer(1)), st.text(2), Currency::fromVariant(st.value(3)), {}};
            for (int k = 0; k < Slots; ++k) {
                r.weights[std::size_t(k)] = Currency::fromVariant(st.value(4 + k));
            }
            rows.push_back(std::move(r));
        })) {

        readFailed(m_project);
        return false;
    }
    if (rows.empty()) {
        return false;
    }
    m_rowCount = std::int64_t(rows.size());
    m_pages = srcPages(rows, m_columns.ColCnt());
    m_next = 0;
    return true;
}

bool clsPrintSRCSum::nextPage(CrossPage &page)
{
    if (m_next >= m_pages.size()) {
        return false;
    }
    page = std::move(m_pages[m_next++]);
    return true;
}

void clsPrintSRCSum::fillHeader(const CrossPage &page, int)
{
    control(u"HedBunruiName"_s)
        .setText(page.kind == SrcSecondPass ? u"＊＊　合計　＊＊"_s
                 : page.kind == 1           ? u"＊＊　鋼材　＊＊"_s
                                            : u"＊＊　ボルト　＊＊"_s);
}

std::shared_ptr<print::ReportKind> srcSumReport()
{
    return print::settingsReport<clsPrintSRCSum>(buildSrcSumLayout);
}

} // namespace qmz3::reports
