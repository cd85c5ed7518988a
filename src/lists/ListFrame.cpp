#include "lists/ListFrame.h"

#include "db/Connection.h"
#include "db/FetchRow.h"
#include "print/PrintMainState.h"
#include "print/PrintText.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"

using namespace Qt::StringLiterals;

namespace qmz3::lists {

using namespace print;

void addListHeader(ReportSection &header, const QString &docName, int docNameWidth)
{
    const ReportFont font{u"ＭＳ 明朝"_s, 90};
    header.addLabel(u"lblDocName"_s, 90, 45, docNameWidth, 210, docName, {u"ＭＳ 明朝"_s, 100, true});
    header.addField(u"HedKoujiName"_s, 3720, 225, 5820, 270, font, TextAlign::Center);
    header.addField(u"HedDate"_s, 10755, 225, 1590, 270, font);
    header.addField(u"HedPage"_s, 13140, 225, 1590, 270, font);
}

void placeListHeader(ReportLayout &layout, int bottomMargin)
{
    layout.setGeometry(ListPage);
    layout.centreHorizontally();
    layout.setTopMargin(1133);
    layout.setBottomMargin(bottomMargin);
    for (const char16_t *name : {u"HedKoujiName", u"HedDate", u"HedPage", u"lblDocName"}) {
        if (ReportControl *c = layout.findControl(QString::fromUtf16(name))) {
            c->setLeft(609 - layout.leftMargin() + c->left());
        }
    }
}

int listBottomMargin(const ReportLayout &layout)
{
    return layout.paperHeight() - 11082;
}

std::optional<QString> projectTitle(ReportDriver &driver, db::Connection &project)
{
    const std::optional<QString> name = driver.readProjectName(project);
    if (!name) {
        return std::nullopt;
    }
    return u"*** "_s + *name + u" ***"_s;
}

bool listPrintDate(ReportDriver &driver, const PrintMainState &run, db::Connection &cn, bool master, QString &date)
{
    const PrintState &state = run.print();
    if (master || state.masterList != MasterList::None) {
        date = GetPrintDate(run);
        return true;
    }
    PrintSettings settings;
    QString error;
    if (!runPrintSettings(run, cn, settings, error)) {
        driver.fail(error);
        return false;
    }
    date = GetPrintDate(settings);
    return true;
}

QString pageText(std::int64_t number)
{
    return u"PAGE-"_s + PadSpace(QString::number(number), 4, 0);
}

bool followsProgress(const PrintState &state)
{
    return state.combined() || state.output() == OutputDevice::Printer;
}

void ListRowsDriver::ReportEnd()
{
    m_rows = db::Statement();
    m_hasRow = false;
}

bool ListRowsDriver::openRows(db::Connection &cn, const QString &sql, const QVariantList &params)
{
    m_rowsSource = &cn;
    m_rows = cn.prepare(sql);
    if (m_rows.isValid()) {
        m_rows.bindAll(params);
    }
    if (!m_rows.isValid() || !fetchRow(m_rows, m_hasRow)) {
        m_hasRow = false;
        readFailed(cn);
        return false;
    }
    return true;
}

void ListRowsDriver::nextRow(const std::function<bool()> &groupEnds)
{
    if (!fetchRow(m_rows, m_hasRow) && m_rowsSource) {
        readFailed(*m_rowsSource);
        return;
    }
    if (m_hasRow) {
        if (groupEnds()) {
            engine().endGroup();
        }
        engine().requestLine();
    }
}

} // namespace qmz3::lists
