#include "reports/SummaryDriver.h"

#include "common/NumberText.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "print/PrintMainState.h"
#include "print/PrintText.h"
#include "print/ReportEngine.h"
#include "print/ReportState.h"

using namespace Qt::StringLiterals;

namespace qmz3::reports {

using common::Currency;

print::PrintSettings currentSettings(db::Connection &project)
{
    if (print::printMainState().settingsOpen) {
        return print::printMainState().settings;
    }
    print::PrintSettings settings;
    QString error;
    // A project without a settings row prints with the defaults of a new project.
    (void)print::readPrintInfo(project, settings, error);
    return settings;
}

QString blankOr(Currency value, const QString &pattern)
{
    return value == Currency() ? QString() : common::FormatNum(value, pattern);
}

QString plainNumber(Currency value, bool blankZero)
{
    return blankZero && value == Currency() ? QString() : value.toString();
}

void addPrinted(Currency &sum, const QString &text)
{
    if (text.isEmpty()) {
        return;
    }
    bool ok = false;
    const Currency v = Currency::fromString(text, &ok);
    if (ok) {
        sum += v;
    }
}

QString fitOrMark(const QString &text, int chars)
{
    return text.size() <= chars ? text : QString(chars, u'#');
}

QString pageText(int number)
{
    return u"PAGE-"_s + print::PadSpace(QString::number(number), 4, 1);
}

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

SummaryDriver::SummaryDriver(db::Connection &project, print::ReportCode code)
    : m_project(project), m_settings(currentSettings(project)), m_code(code),
      m_name(print::reportInfo(code).flagField.toString())
{}

void SummaryDriver::Initialize()
{
    print::ReportLayout &l = layout();
    l.centreHorizontally();
    l.setTopMargin(1133);
    l.setBottomMargin(822);
    // The title row keeps its place on the paper whatever the margin.
    for (const char16_t *name : {u"lblDocName", u"HedKoujiName", u"HedDate", u"HedPage"}) {
        print::ReportControl &c = l.control(QString::fromUtf16(name));
        c.setLeft(609 - l.leftMargin() + c.left());
    }
    m_hedKoujiName = &l.control(u"HedKoujiName"_s);
    m_hedDate = &l.control(u"HedDate"_s);
    m_hedPage = &l.control(u"HedPage"_s);
}

int SummaryDriver::firstPageNumber() const
{
    return print::printState().combined() ? print::printState().PageNo : 1;
}

void SummaryDriver::ReportStart()
{
    if (!OpenSumData()) {
        return;
    }
    m_open = true;
    print::PrintState &state = print::printState();
    if (state.output() == print::OutputDevice::Printer || state.combined()) {
        print::printProgressDisplay().M_Start(m_name + u"印刷中"_s, QString(), std::int32_t(recordCount()), 0);
    }
    m_projectName =
        m_project.scalar(u"SELECT \"工事名称\" FROM \"物件概要１\" ORDER BY \"キー\" LIMIT 1"_s).toString();
    m_date = print::GetPrintDate(m_settings);
    PrtPageNo = firstPageNumber();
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

void SummaryDriver::fillTitleRow()
{
    m_hedKoujiName->setText(u"*** "_s + m_projectName + u" ***"_s);
    m_hedDate->setText(m_date);
    m_hedPage->setText(pageText(PrtPageNo));
    engine().setPrintedPageNumber(PrtPageNo);
    ++PrtPageNo;
    print::PrintState &state = print::printState();
    state.PageSelectFlg = -1;
    state.PageMax = engine().pageNumber();
}

void SummaryDriver::endLine(bool pageEnds, bool more)
{
    print::ReportSection &detail = layout().section(print::SectionKind::Detail);
    detail.setNewPage(more && pageEnds ? print::NewPage::After : print::NewPage::None);
    if (more) {
        engine().requestLine();
    }
}

} // namespace qmz3::reports
