#include "print/ReportEngine.h"

#include "print/ReportDriver.h"

namespace qmz3::print {

ReportEngine::ReportEngine(ReportLayout &layout, ReportDriver &driver) : m_layout(layout), m_driver(driver)
{
    m_driver.m_engine = this;
    m_driver.Initialize();
}

ReportEngine::~ReportEngine()
{
    if (m_driver.m_engine == this) {
        m_driver.m_engine = nullptr;
    }
}

void ReportEngine::fail(const QString &cause)
{
    if (m_failure.isEmpty()) {
        m_failure = cause.isEmpty() ? QStringLiteral("?") : cause;
    }
    m_cancelled = true;
}

void ReportEngine::setPrintedPageNumber(int number)
{
    m_printedNumber = number;
}

int ReportEngine::bodyBottom() const
{
    const ReportSection *footer = m_layout.findSection(SectionKind::PageFooter);
    return m_layout.paperHeight() - m_layout.bottomMargin() - (footer ? footer->height() : 0);
}

void ReportEngine::emitSection(const ReportSection &section, int y)
{
    const int x0 = m_layout.leftMargin();
    for (const ReportControl &c : section.controls()) {
        if (!c.isVisible()) {
            continue;
        }
        const int x = x0 + c.left();
        const int top = y + c.top();
        switch (c.kind()) {
        case ControlKind::Label:
            m_builder.text(x, top, c.width(), c.height(), c.font(), c.alignment(), c.text(), true);
            break;
        case ControlKind::Field:
            m_builder.text(x, top, c.width(), c.height(), c.font(), c.alignment(), c.text(), false);
            break;
        case ControlKind::Line:
            m_builder.line(x, top, x + c.width(), top + c.height(), c.lineWidth());
            break;
        case ControlKind::Box:
            m_builder.box(x, top, c.width(), c.height(), c.lineWidth());
            break;
        case ControlKind::CheckBox:
            m_builder.checkBox(x, top, c.width(), c.height(), c.font(), c.isChecked(), c.text(),
                               c.lineWidth());
            break;
        }
    }
}

void ReportEngine::startPage()
{
    ++m_pageNumber;
    m_printedNumber = m_firstPageNumber + m_pageNumber - 1;
    m_pageOpen = true;
    m_breakPending = false;
    m_y = m_layout.topMargin();
    if (ReportSection *header = m_layout.findSection(SectionKind::PageHeader)) {
        m_current = header;
        m_driver.HeadFormat();
        if (header->isVisible()) {
            emitSection(*header, m_y);
            m_y += header->height();
        }
    }
    m_bodyTop = m_y;
    ReportSection *groupHeader = m_layout.findSection(SectionKind::GroupHeader);
    if (m_inGroup && groupHeader && groupHeader->repeatsOnEachPage() && !m_cancelled) {
        m_current = groupHeader;
        m_driver.GroupHeader();
        if (groupHeader->isVisible()) {
            emitSection(*groupHeader, m_y);
            m_y += groupHeader->height();
        }
    }
}

void ReportEngine::finishPage()
{
    if (ReportSection *footer = m_layout.findSection(SectionKind::PageFooter)) {
        m_current = footer;
        m_driver.FootFormat();
        if (footer->isVisible()) {
            emitSection(*footer, m_layout.paperHeight() - m_layout.bottomMargin() - footer->height());
        }
    }
    m_pages.addPage(m_builder.take(), m_printedNumber, m_layout.paperWidth(), m_layout.paperHeight());
    m_pageOpen = false;
    m_breakPending = false;
}

bool ReportEngine::place(ReportSection &section, void (ReportDriver::*event)())
{
    const bool before = section.newPage() == NewPage::Before || section.newPage() == NewPage::BeforeAfter;
    if (m_pageOpen && (m_breakPending || (before && m_y > m_bodyTop))) {
        finishPage();
    }
    if (!m_pageOpen) {
        startPage();
    }
    m_current = &section;
    (m_driver.*event)();
    if (m_cancelled) {
        return false;
    }
    if (!section.isVisible()) {
        return true;
    }
    if (m_y + section.height() > bodyBottom() && m_y > m_bodyTop) {
        finishPage();
        startPage();
        m_current = &section;
    }
    emitSection(section, m_y);
    m_y += section.height();
    const NewPage np = section.newPage();
    if (np == NewPage::After || np == NewPage::BeforeAfter) {
        m_breakPending = true;
    }
    return true;
}

bool ReportEngine::run()
{
    m_pages.clear();
    m_pages.setTitle(m_layout.title());
    m_builder.take();
    m_pageOpen = false;
    m_lineRequested = false;
    m_groupEndRequested = false;
    m_breakPending = false;
    m_cancelled = false;
    m_inGroup = false;
    m_pageNumber = 0;
    m_current = nullptr;
    m_driver.m_reportEndDone = false;
    m_driver.m_lineCount = 0;

    m_driver.ReportStart();
    ReportSection *reportHeader = m_layout.findSection(SectionKind::ReportHeader);
    ReportSection *groupHeader = m_layout.findSection(SectionKind::GroupHeader);
    ReportSection *groupFooter = m_layout.findSection(SectionKind::GroupFooter);
    ReportSection &detail = m_layout.section(SectionKind::Detail);
    if (!m_cancelled && reportHeader) {
        place(*reportHeader, &ReportDriver::reportHeaderFormat);
    }
    while (m_lineRequested && !m_cancelled) {
        m_lineRequested = false;
        if (!m_inGroup) {
            // A group band never stands alone at the foot of a page: it goes over with its first line.
            if (groupHeader && groupHeader->height() > 0 && m_pageOpen && m_y > m_bodyTop &&
                m_y + groupHeader->height() + detail.height() > bodyBottom()) {
                m_breakPending = true;
            }
            if (groupHeader && !place(*groupHeader, &ReportDriver::GroupHeader)) {
                break;
            }
            m_inGroup = true;
        }
        m_groupEndRequested = false;
        if (!place(detail, &ReportDriver::DetailFormat)) {
            break;
        }
        if (m_groupEndRequested) {
            m_inGroup = false;
            if (groupFooter && !place(*groupFooter, &ReportDriver::FootFormat)) {
                break;
            }
        }
    }
    if (!m_cancelled) {
        if (m_inGroup && groupFooter) {
            m_inGroup = false;
            place(*groupFooter, &ReportDriver::FootFormat);
        }
        if (ReportSection *reportFooter = m_layout.findSection(SectionKind::ReportFooter);
            reportFooter && !m_cancelled && m_pageNumber > 0) {
            place(*reportFooter, &ReportDriver::reportFooterFormat);
        }
    }
    if (m_pageOpen) {
        if (m_cancelled) {
            m_builder.take(); // an unfinished page is dropped
            m_pageOpen = false;
        } else {
            finishPage();
        }
    }
    m_current = nullptr;
    m_driver.endReportOnce();
    return !m_cancelled && !failed();
}

} // namespace qmz3::print
