#include "reports/SuperSumReport.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "print/PrintMainOutput.h"
#include "print/PrintText.h"

using namespace Qt::StringLiterals;

namespace qmz3::reports {

using common::Currency;
using print::TextAlign;

namespace {

constexpr int Slots = 10;
constexpr int LinesPerPage = 38;
constexpr const print::PageGeometry &Page = print::pages::SuperSum;
constexpr int PrintWidth = Page.printWidth;
constexpr int FirstSlot = 3660;
constexpr int SlotWidth = 1092;

struct Range
{
    std::size_t from, to;
};

} // namespace

std::vector<CrossPage> superPages(const std::vector<SuperRow> &rows)
{
    // The lines of each part of each group, as ranges of rows.
    struct Part
    {
        std::vector<Range> lines;
    };
    struct Group
    {
        int kougen;
        std::vector<Part> parts;
    };
    std::vector<Group> groups;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j].kougen == rows[i].kougen && rows[j].bui == rows[i].bui &&
               rows[j].kaiCode == rows[i].kaiCode) {
            ++j;
        }
        const bool newGroup = groups.empty() || groups.back().kougen != rows[i].kougen || i == 0 ||
                              rows[i - 1].kougen != rows[i].kougen;
        if (newGroup) {
            groups.push_back({rows[i].kougen, {}});
        }
        if (newGroup || rows[i - 1].bui != rows[i].bui) {
            groups.back().parts.push_back({});
        }
        groups.back().parts.back().lines.push_back({i, j});
        i = j;
    }

    std::vector<CrossPage> pages;
    PageFiller filler(pages, LinesPerPage);
    for (const Group &g : groups) {
        std::vector<Currency> gouKei;
        Currency gouKeiRow;
        for (std::size_t p = 0; p < g.parts.size(); ++p) {
            const Part &part = g.parts[p];
            const bool lastPart = p + 1 == g.parts.size();
            CrossLine heading;
            heading.fixed = {rows[part.lines.front().from].buiName, QString(), QString()};
            heading.counted = true;
            filler.add(std::move(heading), g.kougen, {});
            std::vector<Currency> buiKei;
            Currency buiKeiRow;
            for (std::size_t k = 0; k < part.lines.size(); ++k) {
                const Range r = part.lines[k];
                std::vector<Currency> cells;
                Currency total;
                for (std::size_t i = r.from; i < r.to; ++i) {
                    const int c = rows[i].column;
                    if (c >= 1) {
                        cells.resize(std::max(cells.size(), std::size_t(c)));
                        cells[std::size_t(c - 1)] += rows[i].points;
                    }
                    total += rows[i].points;
                }
                CrossLine line;
                line.fixed = {QString(), rows[r.from].kai, QString()};
                line.counted = true;
                line.rowTotal = plainFigure(total);
                for (const Currency &v : cells) {
                    line.cells.push_back(plainFigure(v));
                }
                addLineToSums(line, buiKei, buiKeiRow);
                addLineToSums(line, gouKei, gouKeiRow);
                // Near the bottom the next line, when it closes its part or group, takes its
                // totals with it onto the next page.
                const int lineNo = filler.nextLineNumber();
                const bool lastOfPart = k + 1 == part.lines.size();
                bool nextLastOfGroup = false, nextLastOfPart = false;
                if (!lastOfPart) {
                    nextLastOfPart = k + 2 == part.lines.size();
                    nextLastOfGroup = nextLastOfPart && lastPart;
                } else if (!lastPart) {
                    nextLastOfPart = g.parts[p + 1].lines.size() == 1;
                    nextLastOfGroup = nextLastOfPart && p + 2 == g.parts.size();
                }
                const bool breakAfter = (lineNo == LinesPerPage - 2 && nextLastOfGroup) ||
                                        (lineNo == LinesPerPage - 1 && (nextLastOfPart || nextLastOfGroup));
                line.ruleBelow = lastOfPart || breakAfter;
                filler.add(std::move(line), g.kougen, {}, breakAfter);
            }
            CrossLine buiTotal;
            buiTotal.fixed = {QString(), QString(), u"部位計"_s};
            buiTotal.rowTotal = plainFigure(buiKeiRow);
            for (const Currency &v : buiKei) {
                buiTotal.cells.push_back(plainFigure(v));
            }
            buiTotal.ruleBelow = true;
            const int lineNo = filler.nextLineNumber();
            bool breakAfter = false;
            if (!lastPart) {
                const bool nextSingle = g.parts[p + 1].lines.size() == 1;
                const bool nextEndsGroup = p + 2 == g.parts.size();
                breakAfter = lineNo > LinesPerPage - 2 || (lineNo == LinesPerPage - 3 && nextSingle && nextEndsGroup) ||
                             (lineNo == LinesPerPage - 2 && nextSingle);
            }
            filler.add(std::move(buiTotal), g.kougen, {}, breakAfter);
        }
        CrossLine total;
        total.fixed = {QString(), QString(), u"合　計"_s};
        total.rowTotal = plainFigure(gouKeiRow);
        for (const Currency &v : gouKei) {
            total.cells.push_back(plainFigure(v));
        }
        total.ruleBelow = true;
        filler.add(std::move(total), g.kougen, {}, true);
    }
    return pages;
}

void buildSuperSumLayout(print::ReportLayout &layout)
{
    layout.setTitle(u"超音波集計表"_s);
    layout.setGeometry(Page);
    const print::ReportFont font = summaryFont();
    print::ReportSection &ph = layout.section(print::SectionKind::PageHeader, 1480);
    addCrossTabFrame(ph, u"（鉄骨　超音波集計表）"_s, 1200, PrintWidth, font);
    ph.addLine(u"hLine2"_s, 1890, 765, 1890, 1480);
    ph.addLine(u"hLine3"_s, 2640, 765, 2640, 1480);
    ph.addLabel(u"Label1"_s, 90, 1035, 1700, 240, u"部位"_s, font, TextAlign::Center);
    ph.addLabel(u"Label2"_s, 1890, 1035, 750, 240, u"節･階"_s, font, TextAlign::Center);
    ph.addField(u"HedKasyo"_s, 2640, 1035, 1020, 240, font, TextAlign::Center);
    const FixedColumns columns{FirstSlot, SlotWidth, Slots, 20};
    addColumnHeadings(ph, columns, font);
    ph.addLine(u"hLineKasyo"_s, FirstSlot, 765, FirstSlot, 1480);
    print::ReportSection &detail = layout.section(print::SectionKind::Detail, 215);
    detail.addField(u"fldName"_s, 90, 0, 1780, 215, font);
    detail.addField(u"fldKai"_s, 1950, 0, 650, 215, font);
    detail.addField(u"fldTotal"_s, 1950, 0, 680, 215, font);
    detail.addField(u"fldKasyo"_s, 2680, 0, 920, 215, font, TextAlign::Right);
    detail.addLine(u"dLine1"_s, 0, 0, 0, 215);
    detail.addLine(u"dLine2"_s, 1890, 0, 1890, 215);
    detail.addLine(u"dLine3"_s, 2640, 0, 2640, 215);
    detail.addLine(u"dLineKasyo"_s, FirstSlot, 0, FirstSlot, 215);
    addColumnFigures(detail, columns, font);
    detail.addLine(u"DetailLine"_s, 0, 211, PrintWidth, 211);
    layout.section(print::SectionKind::PageFooter, 0);
}

clsPrintSuperSum::clsPrintSuperSum(db::Connection &project, const print::PrintSettings &settings)
    : CrossTabDriver(project, settings, print::ReportCode::SuperSum, Slots)
{
    m_fixedFields = {u"fldName"_s, u"fldKai"_s, u"fldTotal"_s};
    m_rowTotalField = u"fldKasyo"_s;
}

bool clsPrintSuperSum::OpenSumData()
{
    db::Statement axis = m_project.prepare(u"SELECT \"材種名称\" FROM \"超音波集計横軸\" ORDER BY \"横軸ＮＯ\""_s);
    if (!axis.isValid()) {
        readFailed(m_project);
        return false;
    }
    m_columns.clear();
    const bool axisRead =
        axis.forEachRow([&] { m_columns.addNamed(m_columns.ColCnt() + 1, axis.text(0), 10); });
    db::Statement st =
        m_project.prepare(u"SELECT \"工現指示\", \"部位コード\", \"部位名称\", \"超音波節階コード\", \"超音波節階\", "
                          u"\"横軸ＮＯ\", \"超音波個所\" FROM \"超音波集計\" ORDER BY \"キー\""_s);
    if (!axisRead || !st.isValid()) {
        readFailed(m_project);
        return false;
    }
    std::vector<SuperRow> rows;
    if (!st.forEachRow([&] {
            rows.push_back({int(st.integer(0)), int(st.integer(1)), st.text(2), int(st.integer(3)),
                            st.text(4), int(st.integer(5)), Currency::fromVariant(st.value(6))});
        })) {

        readFailed(m_project);
        return false;
    }
    if (rows.empty()) {
        return false;
    }
    m_rowCount = std::int64_t(rows.size());
    m_pages = superPages(rows);
    m_next = 0;
    return true;
}

bool clsPrintSuperSum::nextPage(CrossPage &page)
{
    if (m_next >= m_pages.size()) {
        return false;
    }
    page = std::move(m_pages[m_next++]);
    return true;
}

void clsPrintSuperSum::fillHeader(const CrossPage &page, int horizontalPage)
{
    control(u"HedBunruiName"_s).setText(page.kind == 1 ? u"工場"_s : page.kind == 2 ? u"現場"_s : QString());
    control(u"HedKasyo"_s).setText(horizontalPage == 1 ? u"個所"_s : QString());
}

std::shared_ptr<print::ReportKind> superSumReport()
{
    return print::settingsReport<clsPrintSuperSum>(buildSuperSumLayout);
}

} // namespace qmz3::reports
