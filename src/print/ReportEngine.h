#pragma once

#include "print/PageDocument.h"
#include "print/ReportLayout.h"

#include <QString>

#include <utility>

namespace qmz3::print {

class ReportDriver;

// Our banded report engine. It formats a layout page by page into a PageDocument, driven by a
// ReportDriver: page header at the top of each page (report header before it on the first page),
// a group header before the first line of each group, one Detail section per requested line, the
// group footer after the line that ends a group, the report footer after the last line, and the
// page footer at the foot of the printable area of every page. A section that does not fit in the
// rest of the page moves to the next page; a section is never split.
class ReportEngine
{
public:
    // Takes the driver for its whole life and calls its Initialize.
    ReportEngine(ReportLayout &layout, ReportDriver &driver);
    ~ReportEngine();

    ReportLayout &layout() const { return m_layout; }
    ReportDriver &driver() const { return m_driver; }

    // Formats every page synchronously ("Run"); the pages of an earlier run are dropped first.
    // False when the run was cancelled or has failed: the pages formatted until then stay.
    [[nodiscard]] bool run();
    PageDocument &pages() { return m_pages; }
    const PageDocument &pages() const { return m_pages; }

    // --- for the driver, while the engine runs ---
    // The per-line request: one more Detail line is to be formatted after the current one.
    void requestLine() { m_lineRequested = true; }
    // The line just formatted ends its group: the group footer follows it.
    void endGroup() { m_groupEndRequested = true; }
    // Stops the run after the current event; ReportEnd still runs once.
    void cancel() { m_cancelled = true; }
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }
    // The report cannot be completed (its data could not be read): the run stops after the current
    // event as a cancel does, and the cause stays with the engine until the one who ran it takes
    // it, so pages cut short are never taken for the whole report. The first cause is kept.
    void fail(const QString &cause);
    [[nodiscard]] bool failed() const { return !m_failure.isEmpty(); }
    const QString &failure() const { return m_failure; }
    QString takeFailure() { return std::exchange(m_failure, QString()); }

    // The engine's number of the page being formatted, from 1.
    int pageNumber() const { return m_pageNumber; }
    // Number printed on the first page; the pages get firstPageNumber + index unless the driver
    // sets the printed number of the current page itself.
    int firstPageNumber() const { return m_firstPageNumber; }
    void setFirstPageNumber(int number) { m_firstPageNumber = number; }
    void setPrintedPageNumber(int number);
    // The section whose event is running.
    const ReportSection *currentSection() const { return m_current; }

private:
    void startPage();
    void finishPage();
    // Formats a section through the driver's event and puts it on the page: a new page first when
    // a break is pending or the section asks for one, the next page when it does not fit. False
    // when the run was cancelled; ignoring that is right where nothing follows (isCancelled()).
    bool place(ReportSection &section, void (ReportDriver::*event)());
    void emitSection(const ReportSection &section, int y);
    int bodyBottom() const;

    ReportLayout &m_layout;
    ReportDriver &m_driver;
    PageDocument m_pages;
    PageBuilder m_builder;
    const ReportSection *m_current = nullptr;
    bool m_pageOpen = false;
    bool m_lineRequested = false;
    bool m_groupEndRequested = false;
    bool m_breakPending = false;
    bool m_cancelled = false;
    QString m_failure;
    bool m_inGroup = false;
    int m_pageNumber = 0;
    int m_firstPageNumber = 1;
    int m_printedNumber = 0;
    int m_y = 0;
    int m_bodyTop = 0; // where the page header ends
};

} // namespace qmz3::print
