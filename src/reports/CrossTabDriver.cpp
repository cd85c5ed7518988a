#include "reports/CrossTabDriver.h"

#include "print/ReportEngine.h"

using namespace Qt::StringLiterals;

namespace qmz3::reports {

using common::Currency;

void addCrossTabFrame(print::ReportSection &header, const QString &title, int captionWidth, int printWidth,
                      const print::ReportFont &font)
{
    addTitleRow(header, title);
    header.addField(u"HedBunruiName"_s, 0, 540, captionWidth, 240, font);
    header.addLine(u"hLineUp"_s, 0, 765, printWidth, 765);
    header.addLine(u"hLineDown"_s, 0, 1480, printWidth, 1480);
    header.addLine(u"hLine1"_s, 0, 765, 0, 1480);
}

void addColumnHeadings(print::ReportSection &header, const FixedColumns &columns,
                       const print::ReportFont &font)
{
    for (int k = 1; k <= columns.count; ++k) {
        const QString n = QString::number(k);
        const int left = columns.first + columns.width * (k - 1);
        const int inner = columns.width - 2 * columns.inset;
        header.addField(u"HedBuiU"_s + n, left + columns.inset, 900, inner, 220, font,
                        print::TextAlign::Center);
        header.addField(u"HedBuiD"_s + n, left + columns.inset, 1140, inner, 220, font,
                        print::TextAlign::Center);
        header.addLine(u"hLineBui"_s + n, left + columns.width, 765, left + columns.width, 1480);
    }
}

void addColumnFigures(print::ReportSection &detail, const FixedColumns &columns,
                      const print::ReportFont &font)
{
    for (int k = 1; k <= columns.count; ++k) {
        const QString n = QString::number(k);
        const int left = columns.first + columns.width * (k - 1);
        detail.addField(u"fldBui"_s + n, left + columns.inset, 0, columns.width - 4 * columns.inset, 215,
                        font, print::TextAlign::Right);
        detail.addLine(u"dLineBui"_s + n, left + columns.width, 0, left + columns.width, 215);
    }
}

void addLineToSums(const CrossLine &line, std::vector<Currency> &sums, Currency &rowSum)
{
    addPrinted(rowSum, line.rowTotal);
    if (sums.size() < line.cells.size()) {
        sums.resize(line.cells.size());
    }
    for (std::size_t c = 0; c < line.cells.size(); ++c) {
        addPrinted(sums[c], line.cells[c]);
    }
}

void PageFiller::add(CrossLine line, int kind, const QString &caption, bool pageEndsAfter)
{
    if (!m_open) {
        m_pages.push_back({kind, caption, {}});
        m_open = true;
    }
    m_pages.back().lines.push_back(std::move(line));
    if (pageEndsAfter || int(m_pages.back().lines.size()) >= m_perPage) {
        m_open = false;
    }
}

CrossTabDriver::CrossTabDriver(db::Connection &project, const print::PrintSettings &settings,
                               print::ReportCode code, int perPage)
    : SummaryDriver(project, settings, code), m_columns(perPage)
{}

void CrossTabDriver::Initialize()
{
    SummaryDriver::Initialize();
    print::ReportLayout &l = layout();
    for (int s = 1; s <= m_columns.perPage(); ++s) {
        const QString n = QString::number(s);
        m_slots.push_back(&l.control(u"fldBui"_s + n));
        m_headU.push_back(&l.control(u"HedBuiU"_s + n));
        m_headD.push_back(l.findControl(u"HedBuiD"_s + n));
        m_headTani.push_back(l.findControl(u"HedBuiTani"_s + n));
        m_headSu.push_back(l.findControl(u"HedBuiSu"_s + n));
        m_hRules.push_back(&l.control(u"hLineBui"_s + n));
        m_dRules.push_back(&l.control(u"dLineBui"_s + n));
    }
    m_detailLine = &l.control(u"DetailLine"_s);
}

bool CrossTabDriver::loadPage()
{
    if (m_fixed.size() != std::size_t(m_fixedFields.size())) {
        m_fixed.clear();
        for (const QString &name : m_fixedFields) {
            m_fixed.push_back(&control(name));
        }
        m_rowTotal = m_rowTotalField.isEmpty() ? nullptr : &control(m_rowTotalField);
    }
    m_page = CrossPage();
    m_line = 0;
    m_havePage = nextPage(m_page) && !m_page.lines.empty();
    return m_havePage;
}

void CrossTabDriver::HeadFormat()
{
    if (!m_havePage && !loadPage()) {
        return;
    }
    placeColumns(m_page);
    fillTitleRow();
    for (int s = 0; s < m_columns.perPage(); ++s) {
        const SumColInfo *col = m_columns.slot(s + 1);
        m_headU[std::size_t(s)]->setText(col ? col->CaptionU : QString());
        if (m_headD[std::size_t(s)]) {
            m_headD[std::size_t(s)]->setText(col ? col->CaptionD : QString());
        }
        if (m_headTani[std::size_t(s)]) {
            m_headTani[std::size_t(s)]->setText(col ? u"t="_s : QString());
        }
        if (m_headSu[std::size_t(s)]) {
            m_headSu[std::size_t(s)]->setText(col && m_hasValue ? plainFigure(col->Value, false) : QString());
        }
    }
    fillHeader(m_page, m_columns.YokoPage);
    setColumnLines(true);
}

void CrossTabDriver::setColumnLines(bool header)
{
    // The slots in use keep their right rule; the horizontal rules end at the last one's.
    const int used = m_columns.slotsInUse();
    const std::vector<print::ReportControl *> &rules = header ? m_hRules : m_dRules;
    if (used == 0) {
        for (print::ReportControl *rule : rules) {
            rule->setVisible(false);
        }
        return;
    }
    std::vector<print::ReportControl *> horizontals;
    if (header) {
        for (const QString &name : m_headerRules) {
            horizontals.push_back(&control(name));
        }
    } else {
        horizontals.push_back(m_detailLine);
    }
    ColumnPages::applySlotRules(rules, horizontals, used);
}

void CrossTabDriver::DetailFormat()
{
    if (!m_havePage || m_line >= m_page.lines.size()) {
        return;
    }
    const CrossLine &line = m_page.lines[m_line];
    if (line.counted && m_columns.firstPage() && !lineStep()) {
        return;
    }
    for (std::size_t i = 0; i < m_fixed.size(); ++i) {
        m_fixed[i]->setText(i < std::size_t(line.fixed.size()) ? line.fixed[qsizetype(i)] : QString());
    }
    if (m_rowTotal) {
        m_rowTotal->setText(m_columns.firstPage() ? line.rowTotal : QString());
    }
    for (std::size_t s = 0; s < m_slots.size(); ++s) {
        const std::size_t c = std::size_t(m_columns.columnOfSlot(int(s) + 1));
        m_slots[s]->setText(c > 0 && c <= line.cells.size() ? line.cells[c - 1] : QString());
    }
    ++m_line;
    const bool pageEnds = m_line >= m_page.lines.size();
    m_detailLine->setVisible(line.ruleBelow || pageEnds);
    setColumnLines(false);
    bool more = true;
    if (pageEnds) {
        // The same lines again with the next columns, then the next vertical page.
        if (m_columns.advance()) {
            m_line = 0;
        } else {
            more = loadPage();
        }
    }
    requestNext(pageEnds, more);
}

} // namespace qmz3::reports
