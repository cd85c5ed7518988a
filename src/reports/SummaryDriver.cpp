#include "reports/SummaryDriver.h"

#include "print/PrintMainOutput.h"
#include "print/ReportEngine.h"

using namespace Qt::StringLiterals;

namespace qmz3::reports {

print::ReportFont summaryFont()
{
    return {u"ＭＳ 明朝"_s, 90};
}

print::ReportFont titleFont()
{
    return {u"ＭＳ 明朝"_s, 120, true};
}

void addTitleRow(print::ReportSection &header, const QString &title)
{
    using print::TextAlign;
    header.addLabel(u"lblDocName"_s, 90, 45, 3300, 270, title, titleFont());
    header.addField(u"HedKoujiName"_s, 3720, 225, 5820, 240, summaryFont(), TextAlign::Center);
    header.addField(u"HedDate"_s, 10755, 225, 1590, 240, summaryFont());
    header.addField(u"HedPage"_s, 13140, 225, 1440, 240, summaryFont());
}

SummaryDriver::SummaryDriver(db::Connection &project, const print::PrintSettings &settings,
                             print::ReportCode code)
    : m_project(project), m_settings(settings), m_code(code),
      m_name(print::reportInfo(code).flagField.toString())
{}

void SummaryDriver::Initialize()
{
    setUpPage();
}

void SummaryDriver::ReportStart()
{
    if (!OpenSumData()) {
        return;
    }
    m_open = true;
    startProgress(runState(), m_name, int(recordCount()));
    if (!startTitleRow(m_project, m_settings, firstPageNumber(runState(), m_settings, m_code))) {
        return;
    }
    start();
    engine().requestLine();
}

void SummaryDriver::ReportEnd()
{
    if (m_open) {
        CloseSumData();
        m_open = false;
    }
}

} // namespace qmz3::reports
