#include "lists/ErrorListReport.h"

#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/FetchRow.h"
#include "lists/ListFrame.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qmz3::lists {

using namespace print;

QString errorOriginName(const QString &kubun)
{
    if (kubun == u"A5"_s) {
        return u"節階基準"_s;
    }
    if (kubun == u"A7"_s) {
        return u"材種ﾏｽﾀｰ"_s;
    }
    if (kubun == u"C1"_s || kubun == u"C9"_s) {
        return u"拾い"_s;
    }
    if (kubun == u"D1"_s || kubun == u"D9"_s) {
        return u"参照ﾘｽﾄ"_s;
    }
    return {};
}

void buildErrorListLayout(ReportLayout &layout)
{
    layout.setTitle(u"エラーリスト"_s);
    const ReportFont font{u"ＭＳ 明朝"_s, 90};
    const ReportFont small{u"ＭＳ 明朝"_s, 80};
    ReportSection &ph = layout.section(SectionKind::PageHeader, 1165);
    addListHeader(ph, u"（鉄骨　エラーリスト）"_s, 2415);
    ph.addLine(u"hLineTop"_s, 0, 765, 14730, 765);
    ph.addLine(u"hLineLeft"_s, 0, 765, 0, 1165);
    ph.addLine(u"hLineRight"_s, 14730, 765, 14730, 1165);
    ph.addLabel(u"lblKbn"_s, 60, 855, 420, 270, u"区分"_s, font);
    ph.addLabel(u"lblSeq"_s, 1260, 855, 480, 240, u"SEQ"_s, font);
    ph.addLabel(u"lblField"_s, 1890, 855, 2400, 270, u"項目名"_s, font);
    ph.addLabel(u"Label4"_s, 4320, 855, 420, 240, u"ﾚﾍﾞﾙ"_s, font);
    ph.addLabel(u"lblErrNo"_s, 4800, 855, 585, 270, u"ｴﾗｰNo."_s, font);
    ph.addLabel(u"lblErrMsg"_s, 5490, 855, 4560, 240, u"ｴﾗｰﾒｯｾｰｼﾞ"_s, font);
    ph.addLabel(u"lblErrEdit"_s, 10080, 855, 4560, 270, u"ｴﾗｰ対処"_s, font);

    ReportSection &d = layout.section(SectionKind::Detail, 215);
    d.addField(u"fldKbnMei"_s, 60, 0, 810, 210, small);
    d.addField(u"fldKbn"_s, 950, 0, 210, 210, small);
    d.addField(u"fldSeq"_s, 1240, 0, 490, 210, small, TextAlign::Right);
    d.addField(u"fldField"_s, 1890, 0, 2400, 210, small);
    d.addField(u"fldLevel"_s, 4320, 0, 420, 210, small, TextAlign::Center);
    d.addField(u"fldErrNo"_s, 4800, 0, 585, 210, small);
    d.addField(u"fldErrMsg"_s, 5490, 0, 4560, 210, small);
    d.addField(u"fldErrEdit"_s, 10080, 0, 4560, 210, small);
    d.addField(u"fldW_E_Msg"_s, 1890, 0, 1020, 210, small);
    d.addField(u"fldW_E_Cnt"_s, 3570, 0, 570, 210, small, TextAlign::Right);
    d.addLine(u"dlineLeft"_s, 0, 0, 0, 215);
    d.addLine(u"dlineRight"_s, 14730, 0, 14730, 215);
    d.addLine(u"dlineBottom"_s, 0, 210, 14730, 210);
    layout.section(SectionKind::PageFooter, 0);
}

clsPrintErrorList::clsPrintErrorList(db::Connection &project, const PrintMainState &run, const QString &catalogue)
    : m_project(project), m_run(run), m_cataloguePath(catalogue)
{}

void clsPrintErrorList::Initialize()
{
    ReportLayout &l = layout();
    placeListHeader(l, 500);
    m_kbnMei = &l.control(u"fldKbnMei"_s);
    m_kbn = &l.control(u"fldKbn"_s);
    m_seq = &l.control(u"fldSeq"_s);
    m_field = &l.control(u"fldField"_s);
    m_level = &l.control(u"fldLevel"_s);
    m_errNo = &l.control(u"fldErrNo"_s);
    m_msg = &l.control(u"fldErrMsg"_s);
    m_edit = &l.control(u"fldErrEdit"_s);
    m_weMsg = &l.control(u"fldW_E_Msg"_s);
    m_weCnt = &l.control(u"fldW_E_Cnt"_s);
    m_bottom = &l.control(u"dlineBottom"_s);
}

bool clsPrintErrorList::loadCatalogue()
{
    // Without the catalogue file the findings print without their texts; a catalogue that is
    // there but cannot be read fails the report, as its findings would print as unknown numbers.
    if (!QFileInfo(m_cataloguePath).isFile()) {
        return true;
    }
    db::Connection cn;
    if (!cn.open(m_cataloguePath, db::Connection::Mode::ReadOnly)) {
        readFailed(cn);
        return false;
    }
    db::Statement st =
        cn.prepare(u"SELECT \"エラーNO\", \"項目名\", \"レベル\", \"メッセージ\", \"対処\" FROM \"エラーＦ\""_s);
    if (!st.forEachRow([&] {
            // The catalogue's key compares without regard to case.
            const QString key = st.text(0).toUpper();
            if (!m_catalogue.contains(key)) {
                m_catalogue.insert(key, {st.text(1), st.text(2), st.text(3), st.text(4)});
            }
        })) {
        readFailed(cn);
        return false;
    }
    return true;
}

void clsPrintErrorList::ReportStart()
{
    PrintState &state = runState();
    m_rows = m_project.prepare(u"SELECT \"区分\", \"ＳＥＱ\", \"エラーＮＯ\" FROM \"エラーリスト\""
                               u" ORDER BY \"区分\", \"ＳＥＱ\", \"エラーＮＯ\""_s);
    if (!m_rows.isValid()) {
        readFailed(m_project);
        return;
    }
    const db::Lookup<QVariant> rows = m_project.scalar(u"SELECT count(*) FROM \"エラーリスト\""_s);
    const std::int64_t count = rows.failed() ? 0 : rows.value().toLongLong();
    if (rows.failed() || !fetchRow(m_rows, m_hasRow)) {
        m_hasRow = false;
        readFailed(m_project);
        return;
    }
    if (!loadCatalogue()) {
        return;
    }
    if (followsProgress(state)) {
        printProgressDisplay(state).M_Start(u"エラーリスト印刷中"_s, QString(), std::int32_t(count), 0);
    }
    m_pageNumber = state.combined() ? state.PageNo : 1;
    engine().setFirstPageNumber(m_pageNumber);
    m_newSection = false;
    m_prevOrigin.clear();
    m_end = false;
    m_rowsOnPage = 0;
    m_errors = m_warnings = 0;
    for (int &s : m_step) {
        s = 1;
    }
    const std::optional<QString> title = projectTitle(*this, m_project);
    if (!title) {
        return;
    }
    m_projectTitle = *title;
    if (!listPrintDate(*this, m_run, m_project, false, m_date)) {
        return;
    }
    engine().requestLine();
}

void clsPrintErrorList::HeadFormat()
{
    ReportLayout &l = layout();
    l.control(u"HedKoujiName"_s).setText(m_projectTitle);
    l.control(u"HedDate"_s).setText(m_date);
    l.control(u"HedPage"_s).setText(pageText(m_pageNumber));
    ++m_pageNumber;
    m_newSection = true;
    PrintState &state = runState();
    state.pagesNumbered = true;
    state.PageMax = engine().pageNumber();
}

void clsPrintErrorList::show(RowKind kind)
{
    for (ReportControl *c : {m_kbnMei, m_kbn, m_seq, m_field, m_level, m_errNo, m_msg, m_edit, m_weMsg, m_weCnt}) {
        c->setText(QString());
    }
    const bool finding = kind == RowKind::Finding;
    for (ReportControl *c : {m_kbnMei, m_kbn, m_seq, m_field, m_level, m_errNo, m_msg, m_edit}) {
        c->setVisible(finding);
    }
    m_weMsg->setVisible(kind == RowKind::Count);
    m_weCnt->setVisible(kind == RowKind::Count);
    m_bottom->setVisible(false);
}

void clsPrintErrorList::rowStep()
{
    ++m_rowsOnPage;
    if (m_rowsOnPage >= ErrorRowsPerPage) {
        layout().section(SectionKind::Detail).setNewPage(NewPage::After);
        m_bottom->setVisible(true);
        m_rowsOnPage = 0;
    }
}

void clsPrintErrorList::DetailFormat()
{
    ReportSection &detail = layout().section(SectionKind::Detail);
    detail.setNewPage(NewPage::None);
    if (!m_end && m_hasRow) {
        if (!lineStep()) {
            return;
        }
        show(RowKind::Finding);
        rowStep();
        const QString origin = m_rows.text(0);
        if (origin != m_prevOrigin) {
            m_newSection = true;
        }
        m_kbnMei->setText(m_newSection ? errorOriginName(origin) : QString());
        m_kbn->setText(origin);
        m_seq->setText(m_rows.text(1));
        const QString number = m_rows.text(2);
        m_errNo->setText(number);
        const auto at = m_catalogue.constFind(number.toUpper());
        if (at != m_catalogue.cend()) {
            m_field->setText(at->field);
            m_level->setText(at->level);
            m_msg->setText(at->message);
            m_edit->setText(at->remedy);
            if (at->level == u"E"_s) {
                ++m_errors;
            } else if (at->level == u"W"_s) {
                ++m_warnings;
            }
        }
        m_prevOrigin = origin;
        m_newSection = false;
        if (!fetchRow(m_rows, m_hasRow)) {

            readFailed(m_project);
            return;
        }
        engine().requestLine();
        return;
    }
    if (!m_end) {
        m_end = true;
        const int r = m_rowsOnPage;
        if (r < 38) {
            m_blankBefore = 1;
            m_blankAfter = 37 - r;
        } else {
            m_blankBefore = 41 - r;
            m_blankAfter = 37;
        }
    }
    // The closing block: blank rows, the two counts, blank rows to the 40th.
    if (m_step[0] <= m_blankBefore) {
        show(RowKind::Empty);
        rowStep();
        ++m_step[0];
        engine().requestLine();
    } else if (m_step[1] == 1) {
        show(RowKind::Count);
        m_weMsg->setText(u"   ｴﾗｰ件数"_s);
        m_weCnt->setText(QString::number(m_errors));
        ++m_rowsOnPage;
        ++m_step[1];
        engine().requestLine();
    } else if (m_step[2] == 1) {
        show(RowKind::Count);
        m_weMsg->setText(u"ﾜｰﾆﾝｸﾞ件数"_s);
        m_weCnt->setText(QString::number(m_warnings));
        ++m_rowsOnPage;
        ++m_step[2];
        m_bottom->setVisible(m_blankAfter == 0);
        if (m_blankAfter > 0) {
            engine().requestLine();
        }
    } else if (m_step[3] <= m_blankAfter) {
        show(RowKind::Empty);
        ++m_rowsOnPage;
        m_bottom->setVisible(m_step[3] == m_blankAfter);
        ++m_step[3];
        if (m_step[3] <= m_blankAfter) {
            engine().requestLine();
        }
    }
}

void clsPrintErrorList::ReportEnd()
{
    ListRowsDriver::ReportEnd();
    m_catalogue.clear();
}

std::shared_ptr<ReportKind> errorListReport()
{
    return std::make_shared<DriverReport>(buildErrorListLayout, [](ReportContext &context) {
        return std::make_unique<clsPrintErrorList>(context.project, context.run(),
                                                   common::mstFile(u"鉄骨エラーファイル.SD3"_s));
    });
}

} // namespace qmz3::lists
