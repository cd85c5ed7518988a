#pragma once

#include "common/Currency.h"
#include "print/PrintSettings.h"
#include "print/ReportDriver.h"
#include "print/ReportLayout.h"

#include <QString>

#include <cstdint>

namespace qmz3::db {
class Connection;
}

namespace qmz3::reports {

// The print settings of the run going on, else those stored in the project.
print::PrintSettings currentSettings(db::Connection &project);

// Number texts of the summary reports. A value of 0 prints blank.
QString blankOr(common::Currency value, const QString &pattern);
// A value as the old runtime wrote it without a format (12 prints "12", 12.5 "12.5"); "" for 0
// when blankZero.
QString plainNumber(common::Currency value, bool blankZero = true);
// Adds the number a line printed (its text) to a sum; an empty text adds nothing. Totals add what
// the lines show, so a column of 1.000, 1.000 and 2.000 totals 4.000 whatever the unrounded values.
void addPrinted(common::Currency &sum, const QString &text);
// A number text for a field of `chars` characters: whole when it fits, else `chars` '#' marks, so
// that a number is never shown with its leading digits cut off.
QString fitOrMark(const QString &text, int chars);

// "PAGE-" and the number right-aligned in four characters.
QString pageText(int number);

// The title row every summary layout shares: the report's name, the project name, the date and the
// page number (lblDocName, HedKoujiName, HedDate, HedPage).
void addTitleRow(print::ReportSection &header, const QString &title);
// The fonts of the summary layouts.
print::ReportFont summaryFont();
print::ReportFont titleFont();

// What the summary and comparison reports share as drivers: the page setup of the report-class
// contract, the progress window, the first page number, the page header's title row, and the
// per-line protocol with the engine (one line per detail event; the page ends after a line when
// the report says so; no further line once the report is complete).
class SummaryDriver : public print::ReportDriver
{
public:
    SummaryDriver(db::Connection &project, print::ReportCode code);

    void Initialize() override;
    void ReportStart() final;
    void ReportEnd() override;

protected:
    // Opens the data; false when there is none (nothing is then set up and nothing prints).
    virtual bool OpenSumData() = 0;
    virtual void CloseSumData() {}
    // The rows the progress gauge counts up to.
    virtual std::int64_t recordCount() const = 0;
    // The report's own start, after the shared one.
    virtual void start() {}
    // The first printed page number: the combined document's next page, else 1.
    virtual int firstPageNumber() const;

    // Fills HedKoujiName, HedDate and HedPage, numbers the page and counts it for the page-range
    // dialog. Each page header calls it once.
    void fillTitleRow();
    // The end of a line: when another line follows, asks for it, with the page ending after this
    // one when pageEnds is set. With more false the report is complete after this line.
    void endLine(bool pageEnds, bool more);

    const QString &reportName() const { return m_name; }
    print::ReportControl &control(const QString &name) const { return layout().control(name); }

    db::Connection &m_project;
    print::PrintSettings m_settings;
    print::ReportCode m_code;
    QString m_name;
    QString m_projectName;
    QString m_date;
    int PrtPageNo = 1;

private:
    print::ReportControl *m_hedKoujiName = nullptr;
    print::ReportControl *m_hedDate = nullptr;
    print::ReportControl *m_hedPage = nullptr;
    bool m_open = false;
};

} // namespace qmz3::reports
