#include "reports/TaikaSumReport.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "print/PrintMainOutput.h"
#include "print/PrintText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qmz3::reports {

using common::Currency;
using print::TextAlign;

namespace {

constexpr int Slots = 12;
constexpr int LinesPerPage = 38;
constexpr int SlotWidth = 990;
constexpr const print::PageGeometry &Page = print::pages::TaikaSum;
constexpr int PrintWidth = Page.printWidth;

// The floor or part line of `rows[from, to)`: their areas by column.
CrossLine areaLine(const std::vector<TaikaRow> &rows, std::size_t from, std::size_t to, const QString &kai)
{
    std::vector<Currency> cells;
    for (std::size_t i = from; i < to; ++i) {
        const int c = rows[i].column;
        if (c < 1) {
            continue;
        }
        if (cells.size() < std::size_t(c)) {
            cells.resize(std::size_t(c));
        }
        cells[std::size_t(c - 1)] += rows[i].area;
    }
    CrossLine line;
    line.fixed = {QString(), kai, QString()};
    line.counted = true;
    for (const Currency &v : cells) {
        line.cells.push_back(nonZeroFigure(v, u"0.00"_s));
    }
    return line;
}

CrossLine totalLine(const QString &caption, std::vector<Currency> &sums)
{
    CrossLine line;
    line.fixed = {QString(), QString(), caption};
    for (const Currency &v : sums) {
        line.cells.push_back(nonZeroFigure(v, u"0.00"_s));
    }
    line.ruleBelow = true;
    sums.clear();
    return line;
}

} // namespace

std::vector<CrossPage> taikaPages(const std::vector<TaikaRow> &rows)
{
    std::vector<CrossPage> pages;
    if (rows.empty()) {
        return pages;
    }
    PageFiller filler(pages, LinesPerPage);
    std::vector<Currency> sums;
    Currency unused;

    // Floor pass.
    std::vector<TaikaRow> byFloor = rows;
    std::stable_sort(byFloor.begin(), byFloor.end(), [](const TaikaRow &a, const TaikaRow &b) {
        return std::tie(a.kaiCode, a.bui, a.column) < std::tie(b.kaiCode, b.bui, b.column);
    });
    std::vector<std::pair<std::size_t, std::size_t>> floors;
    for (std::size_t i = 0; i < byFloor.size();) {
        std::size_t j = i + 1;
        while (j < byFloor.size() && byFloor[j].kaiCode == byFloor[i].kaiCode) {
            ++j;
        }
        floors.push_back({i, j});
        i = j;
    }
    for (std::size_t f = 0; f < floors.size(); ++f) {
        const int lineNo = filler.nextLineNumber();
        CrossLine line = areaLine(byFloor, floors[f].first, floors[f].second, byFloor[floors[f].first].kai);
        addLineToSums(line, sums, unused);
        const bool last = f + 1 == floors.size();
        // The last floor and "合計" print together.
        const bool keepTogether = lineNo == LinesPerPage - 1 && f + 2 == floors.size();
        line.ruleBelow = last;
        filler.add(std::move(line), TaikaFloorPass, {}, keepTogether);
    }
    filler.add(totalLine(u"合計"_s, sums), TaikaFloorPass, {}, true);

    // Part pass, from a new page.
    std::size_t i = 0;
    while (i < rows.size()) {
        std::size_t partEnd = i + 1;
        while (partEnd < rows.size() && rows[partEnd].bui == rows[i].bui) {
            ++partEnd;
        }
        CrossLine heading;
        heading.fixed = {rows[i].buiName, QString(), QString()};
        heading.counted = true;
        filler.add(std::move(heading), TaikaPartPass, {});
        std::vector<std::pair<std::size_t, std::size_t>> partFloors;
        for (std::size_t k = i; k < partEnd;) {
            std::size_t m = k + 1;
            while (m < partEnd && rows[m].kaiCode == rows[k].kaiCode) {
                ++m;
            }
            partFloors.push_back({k, m});
            k = m;
        }
        for (std::size_t f = 0; f < partFloors.size(); ++f) {
            const int lineNo = filler.nextLineNumber();
            CrossLine line = areaLine(rows, partFloors[f].first, partFloors[f].second, rows[partFloors[f].first].kai);
            addLineToSums(line, sums, unused);
            const bool keepTogether = lineNo == LinesPerPage - 1 && f + 2 == partFloors.size();
            line.ruleBelow = f + 1 == partFloors.size() || keepTogether;
            filler.add(std::move(line), TaikaPartPass, {}, keepTogether);
        }
        const int lineNo = filler.nextLineNumber();
        // A one-floor part whose heading would fall on line 37 starts the next page.
        bool endsPage = lineNo == LinesPerPage - 1 || partEnd >= rows.size();
        if (!endsPage && lineNo == LinesPerPage - 2 && partEnd < rows.size()) {
            std::size_t m = partEnd + 1;
            while (m < rows.size() && rows[m].bui == rows[partEnd].bui && rows[m].kaiCode == rows[partEnd].kaiCode) {
                ++m;
            }
            endsPage = m >= rows.size() || rows[m].bui != rows[partEnd].bui;
        }
        filler.add(totalLine(u"部位計"_s, sums), TaikaPartPass, {}, endsPage);
        i = partEnd;
    }
    return pages;
}

void buildTaikaSumLayout(print::ReportLayout &layout)
{
    layout.setTitle(u"耐火被覆集計表"_s);
    layout.setGeometry(Page);
    const print::ReportFont font = summaryFont();
    print::ReportSection &ph = layout.section(print::SectionKind::PageHeader, 1480);
    addCrossTabFrame(ph, u"（鉄骨　耐火被覆集計表）"_s, 2500, PrintWidth, font);
    ph.addLine(u"hLine2"_s, 840, 765, 840, 1480);
    ph.addField(u"Label1"_s, 500, 1035, 900, 240, font, TextAlign::Center);
    ph.addLabel(u"Label2"_s, 360, 1035, 400, 240, u"階"_s, font, TextAlign::Center);
    for (int k = 1; k <= Slots; ++k) {
        const QString n = QString::number(k);
        ph.addField(u"HedBuiU"_s + n, 0, 810, 900, 220, font, TextAlign::Center);
        ph.addField(u"HedBuiD"_s + n, 0, 1020, 900, 220, font, TextAlign::Center);
        ph.addField(u"HedBuiTani"_s + n, 0, 1240, 240, 220, font);
        ph.addField(u"HedBuiSu"_s + n, 0, 1240, 600, 220, font, TextAlign::Right);
        ph.addLine(u"hLineBui"_s + n, 0, 765, 0, 1480);
    }
    print::ReportSection &detail = layout.section(print::SectionKind::Detail, 215);
    detail.addField(u"fldName"_s, 90, 0, 1740, 215, font);
    detail.addField(u"fldKai"_s, 360, 0, 460, 215, font);
    detail.addField(u"fldTotal"_s, 60, 0, 780, 215, font);
    detail.addLine(u"dLine1"_s, 0, 0, 0, 215);
    detail.addLine(u"dLine2"_s, 840, 0, 840, 215);
    for (int k = 1; k <= Slots; ++k) {
        const QString n = QString::number(k);
        detail.addField(u"fldBui"_s + n, 0, 0, 930, 215, font, TextAlign::Right);
        detail.addLine(u"dLineBui"_s + n, 0, 0, 0, 215);
    }
    detail.addLine(u"DetailLine"_s, 0, 211, PrintWidth, 211);
    layout.section(print::SectionKind::PageFooter, 0);
}

clsPrintTaikaSum::clsPrintTaikaSum(db::Connection &project, const print::PrintSettings &settings)
    : CrossTabDriver(project, settings, print::ReportCode::TaikaSum, Slots)
{
    m_fixedFields = {u"fldName"_s, u"fldKai"_s, u"fldTotal"_s};
    m_hasValue = true;
}

bool clsPrintTaikaSum::OpenSumData()
{
    db::Statement axis =
        m_project.prepare(u"SELECT \"耐火名称\", \"耐火厚\" FROM \"耐火部位階集計横軸\" ORDER BY \"横軸ＮＯ\""_s);
    if (!axis.isValid()) {
        readFailed(m_project);
        return false;
    }
    m_columns.clear();
    const bool axisRead = axis.forEachRow([&] {
        SumColInfo c;
        c.No = m_columns.ColCnt() + 1;
        print::SplitTwoLines(axis.text(0), c.CaptionU, c.CaptionD, 8);
        c.Value = Currency::fromVariant(axis.value(1)); // 耐火厚, printed under the caption
        m_columns.add(std::move(c));
    });
    db::Statement st = m_project.prepare(u"SELECT \"部位コード\", \"部位名称\", \"耐火階コード\", \"耐火階\", \"横軸ＮＯ\", "
                                         u"\"耐火面積\" FROM \"耐火部位階集計\" ORDER BY \"キー\""_s);
    if (!axisRead || !st.isValid()) {
        readFailed(m_project);
        return false;
    }
    std::vector<TaikaRow> rows;
    if (!st.forEachRow([&] {
            rows.push_back({int(st.integer(0)), st.text(1), int(st.integer(2)), st.text(3),
                            int(st.integer(4)), Currency::fromVariant(st.value(5))});
        })) {

        readFailed(m_project);
        return false;
    }
    if (rows.empty()) {
        return false;
    }
    m_rowCount = std::int64_t(rows.size());
    m_pages = taikaPages(rows);
    m_next = 0;
    return true;
}

void clsPrintTaikaSum::CloseSumData()
{
    m_pages.clear();
}

bool clsPrintTaikaSum::nextPage(CrossPage &page)
{
    if (m_next >= m_pages.size()) {
        return false;
    }
    page = std::move(m_pages[m_next++]);
    return true;
}

void clsPrintTaikaSum::placeColumns(const CrossPage &page)
{
    if (page.kind == m_placedPass) {
        return;
    }
    m_placedPass = page.kind;
    const bool parts = page.kind == TaikaPartPass;
    const int x0 = parts ? 2370 : 840;
    control(u"hLine2"_s).setLeft(x0);
    control(u"dLine2"_s).setLeft(x0);
    control(u"Label2"_s).setLeft(parts ? 1890 : 360);
    control(u"fldKai"_s).setLeft(parts ? 1890 : 360);
    control(u"fldTotal"_s).setLeft(parts ? 1890 : 60);
    for (int k = 1; k <= Slots; ++k) {
        const QString n = QString::number(k);
        const int shift = SlotWidth * (k - 1);
        control(u"HedBuiU"_s + n).setLeft((parts ? 2490 : 990) - 90 + shift);
        control(u"HedBuiD"_s + n).setLeft((parts ? 2490 : 990) - 90 + shift);
        control(u"HedBuiTani"_s + n).setLeft((parts ? 2550 : 1050) + shift);
        control(u"HedBuiSu"_s + n).setLeft((parts ? 2790 : 1290) + shift - 200);
        control(u"fldBui"_s + n).setLeft(x0 + shift + 20);
        control(u"hLineBui"_s + n).setLeft(x0 + SlotWidth * k);
        control(u"dLineBui"_s + n).setLeft(x0 + SlotWidth * k);
    }
}

void clsPrintTaikaSum::fillHeader(const CrossPage &page, int)
{
    const bool parts = page.kind == TaikaPartPass;
    control(u"HedBunruiName"_s).setText(parts ? u"＊＊　部位集計　＊＊"_s : u"＊＊　階集計　＊＊"_s);
    control(u"Label1"_s).setText(parts ? u"部位"_s : QString());
}

std::shared_ptr<print::ReportKind> taikaSumReport()
{
    return print::settingsReport<clsPrintTaikaSum>(buildTaikaSumLayout);
}

} // namespace qmz3::reports
