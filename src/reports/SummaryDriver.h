#pragma once

// The drivers of the summary reports whose lines are not the material rows of the line engine: the
// part and symbol comparisons (one line per row of their table) and the cross-tabs that work out a
// vertical page at a time (CrossTabDriver.h). They share the engine's page set-up, title row, line
// protocol, number formats and print-run helpers (SummaryLines.h); this layer adds the start of
// their run: open the data, the progress window, the first page number.

#include "print/PrintSettings.h"
#include "print/ReportLayout.h"
#include "reports/SummaryLines.h"

#include <QString>

#include <cstdint>

namespace qmz3::db {
class Connection;
}

namespace qmz3::reports {

// The title row these layouts share: the report's name, the project name, the date and the page
// number (lblDocName, HedKoujiName, HedDate, HedPage).
void addTitleRow(print::ReportSection &header, const QString &title);
// The fonts of these layouts.
print::ReportFont summaryFont();
print::ReportFont titleFont();

class SummaryDriver : public SummaryPageDriver
{
public:
    SummaryDriver(db::Connection &project, const print::PrintSettings &settings, print::ReportCode code);

    void Initialize() override;
    void ReportStart() final;
    void ReportEnd() override;

protected:
    // Opens the data; false when there is none (nothing is then set up and nothing prints).
    [[nodiscard]] virtual bool OpenSumData() = 0;
    virtual void CloseSumData() {}
    // The rows the progress gauge counts up to.
    virtual std::int64_t recordCount() const = 0;
    // The report's own start, after the shared one.
    virtual void start() {}

    const QString &reportName() const { return m_name; }
    print::ReportControl &control(const QString &name) const { return layout().control(name); }

    db::Connection &m_project;
    print::PrintSettings m_settings;
    print::ReportCode m_code;
    QString m_name;

private:
    bool m_open = false;
};

} // namespace qmz3::reports
