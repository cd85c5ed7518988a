#include "reports/PaintSumReport.h"

#include "db/Connection.h"
#include "db/Statement.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/PrintText.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"
#include "reports/SummaryLayout.h"

using namespace Qt::StringLiterals;

namespace qmz3::reports {

namespace {

using print::ReportControl;
using print::ReportFont;
using print::TextAlign;

constexpr const print::PageGeometry &Page = print::pages::PaintSum;
constexpr int PrintWidth = Page.printWidth;
constexpr int DetailHeight = 215;
constexpr int CaptionTop = 765;
constexpr int TotalLeft = 3690;
// The rule at the left of the slots, then the rule at the right of slot k.
constexpr std::array<int, 9> SlotRules = {4875, 6090, 7290, 8520, 9735, 10950, 12165, 13365, 14580};
constexpr int MaxPartColumns = 16;

const ReportFont Font{u"ＭＳ 明朝"_s, 90};

ReportControl *ctl(print::ReportLayout &l, const QString &name)
{
    return &l.control(name);
}

} // namespace

void buildSlotCrossTabLayout(print::ReportLayout &layout, const QString &title, const QString &totalField,
                             int captionBottom, int captionUpperY, int captionLowerY)
{
    using namespace print;
    layout.setTitle(title);
    layout.setGeometry(Page);
    ReportSection &ph = layout.section(SectionKind::PageHeader, captionBottom + 60);
    addTitleRow(ph, u"（鉄骨　"_s + title + u"）"_s, 3600);
    const int mid = (CaptionTop + captionBottom) / 2 - 120;
    addMaterialHeads(ph, {u"Label2", u"Label3", u"Label4", u"Label5"}, mid, {560, 2435, 150});
    SlotColumns columns{SlotRules, 30, TotalLeft, captionBottom, captionUpperY, captionLowerY};
    addSlotHeads(ph, columns);

    ReportSection &d = layout.section(SectionKind::Detail, DetailHeight);
    addMaterialFields(d, {2400, 150, 750, 3300});
    d.addField(totalField, TotalLeft + 30, 0, SlotRules[0] - TotalLeft - 90, DetailHeight - 20, Font,
               TextAlign::Right);
    addSlotFields(d, columns);
    layout.section(SectionKind::PageFooter, 0);
}

void SlotCrossTabControls::find(print::ReportLayout &l)
{
    for (int s = 1; s <= 8; ++s) {
        const std::size_t i = std::size_t(s - 1);
        slot[i] = ctl(l, u"fldBui%1"_s.arg(s));
        slotRule[i] = ctl(l, u"dLineBui%1"_s.arg(s));
        headRule[i] = ctl(l, u"hLineBui%1"_s.arg(s));
        headU[i] = ctl(l, u"HedBuiU%1"_s.arg(s));
        headD[i] = ctl(l, u"HedBuiD%1"_s.arg(s));
    }
    detailLine = ctl(l, u"DetailLine"_s);
    headHorizontals = {ctl(l, u"hLineUp"_s), ctl(l, u"hLineDown"_s)};
    if (ReportControl *centre = l.findControl(u"hLineCenter"_s)) {
        headHorizontals.push_back(centre);
    }
}

void SlotCrossTabControls::applyHeadRules(int slotsInUse) const
{
    // The centre rule starts at the row-total column; it ends with the others.
    ColumnPages::applySlotRules({headRule.begin(), headRule.end()}, headHorizontals, slotsInUse);
}

void SlotCrossTabControls::applyDetailRules(int slotsInUse) const
{
    ColumnPages::applySlotRules({slotRule.begin(), slotRule.end()}, {detailLine}, slotsInUse);
}

QHash<int, QString> tosouNames(db::Connection &project, bool *ok)
{
    QHash<int, QString> names;
    db::Statement st = project.prepare(u"SELECT \"塗装コード\", \"塗装名称\" FROM \"物件概要３塗装\""_s);
    const bool read = st.isValid() && st.forEachRow([&] {
        if (!names.contains(int(st.integer(0)))) {
            names.insert(int(st.integer(0)), st.isNull(1) ? QString(16, u' ') : st.text(1));
        }
    });
    if (ok) {
        *ok = read;
    }
    return names;
}

// ---------------------------------------------------------------------------------------------

clsPrintBKTosouSum::clsPrintBKTosouSum(db::Connection &project, const print::PrintSettings &settings, int dataType)
    : m_project(project), m_settings(settings), m_dataType(dataType),
      m_name(dataType == 0 ? u"部位別塗装集計表"_s : u"加工別塗装集計表"_s)
{}

void clsPrintBKTosouSum::Initialize()
{
    print::ReportLayout &l = layout();
    setUpPage();
    m_ctl.find(l);
}

void clsPrintBKTosouSum::ReportStart()
{
    const QString table = m_dataType == 0 ? u"部位別塗装集計"_s : u"加工別塗装集計"_s;
    QStringList names = QStringList{u"塗装コード"_s} + MaterialColumns::names(false);
    names << u"面積"_s;
    for (int k = 1; k <= MaxPartColumns; ++k) {
        names << u"塗装面積%1"_s.arg(k);
    }
    if (!Rows.load(m_project, table, names, {}, {}, u"\"キー\""_s)) {
        readFailed(m_project);
        return;
    }
    Mat = MaterialColumns::find(Rows);
    // A painting kind closes like a class: its 合計 ends the page, the next kind starts a new one.
    Mat.bunrui = Rows.column(u"塗装コード"_s);
    m_areaColumn = Rows.column(u"面積"_s);
    m_firstCell = Rows.column(u"塗装面積1"_s);
    startProgress(runState(), m_name, Rows.size());
    const print::PrintState &state = runState();
    PrtPageNo = state.combined() ? state.PageNo : 1;
    const std::optional<QString> name = readProjectName(m_project);
    if (!name) {
        return;
    }
    m_projectName = *name;
    m_date = print::GetPrintDate(m_settings);
    bool read = false;
    m_tosouNames = tosouNames(m_project, &read);

    // One column per part (or process) in use, in table order: column k holds 塗装面積k.
    m_columns.clear();
    if (!read || !addPartColumns(m_columns, m_project, m_dataType, MaxPartColumns)) {
        readFailed(m_project);
        return;
    }
    m_columns.YokoPage = 1;
    Columns = &m_columns;
    Sums.resize(m_columns.ColCnt() + 1);
    startReport();
}

void clsPrintBKTosouSum::HeadFormat()
{
    startPage();
    // A page that opens with the totals of the kind before belongs to that kind.
    const int offset = Flags.any() ? -1 : 0;
    const int tosou = int(Rows.number(Mat.bunrui, offset).toDouble());
    engine().setPrintedPageNumber(PrtPageNo);
    print::ReportLayout &l = layout();
    ctl(l, u"HedKoujiName"_s)->setText(projectField(m_projectName));
    ctl(l, u"HedTosouName"_s)->setText(m_tosouNames.value(tosou, QString(16, u' ')));
    ctl(l, u"HedDate"_s)->setText(m_date);
    ctl(l, u"HedPage"_s)->setText(pageField(PrtPageNo));
    const bool first = m_columns.firstPage();
    ctl(l, u"HedMenseki"_s)->setText(first ? u"面　　積"_s : QString());
    ctl(l, u"HedMensekiTani"_s)->setText(first ? u"(㎡)"_s : QString());
    for (int s = 1; s <= 8; ++s) {
        const SumColInfo *c = m_columns.slot(s);
        m_ctl.headU[std::size_t(s - 1)]->setText(c ? c->CaptionU : QString());
        m_ctl.headD[std::size_t(s - 1)]->setText(c ? c->CaptionD : QString());
    }
    m_ctl.applyHeadRules(m_columns.slotsInUse());
    notePageFormatted(runState(), engine());
    ++PrtPageNo;
}

void clsPrintBKTosouSum::beginLine()
{
    m_ctl.applyDetailRules(m_columns.slotsInUse());
    m_ctl.detailLine->setVisible(false);
}

void clsPrintBKTosouSum::formatHeading()
{
    printMaterialHeading();
}

void clsPrintBKTosouSum::formatItem()
{
    print::ReportLayout &l = layout();
    printSizes();
    if (m_columns.firstPage()) {
        const QString area = figure(Rows.number(m_areaColumn), fmt::Weld);
        ctl(l, u"fldMenseki"_s)->setText(area);
        Sums.addPrinted(0, area);
    }
    for (int s = 1; s <= 8; ++s) {
        const int c = m_columns.columnOfSlot(s);
        if (c <= 0) {
            continue;
        }
        const QString text = figure(Rows.number(m_firstCell + c - 1), fmt::Weld);
        m_ctl.slot[std::size_t(s - 1)]->setText(text);
        Sums.addPrinted(c, text);
    }
    Rows.next();
}

void clsPrintBKTosouSum::formatTotal(Level level)
{
    print::ReportLayout &l = layout();
    ctl(l, u"fldZaishitu"_s)->setText(totalCaption(level));
    if (m_columns.firstPage()) {
        ctl(l, u"fldMenseki"_s)->setText(figure(Sums.at(level, 0), fmt::Weld));
    }
    for (int s = 1; s <= 8; ++s) {
        const int c = m_columns.columnOfSlot(s);
        if (c > 0) {
            m_ctl.slot[std::size_t(s - 1)]->setText(figure(Sums.at(level, c), fmt::Weld));
        }
    }
    m_columns.clearPageSums(Sums, level);
}

void clsPrintBKTosouSum::endLine(bool ruleUnder)
{
    m_ctl.detailLine->setVisible(ruleUnder);
}

// The page ends of the part sums; a painting kind's end is the class break.
bool clsPrintBKTosouSum::checkPageBreak(int mode)
{
    return rowLookAhead(mode);
}

void clsPrintBKTosouSum::ReportEnd()
{
    Rows = SummaryRows();
}

std::shared_ptr<print::ReportKind> paintSumReport(int dataType)
{
    const QString title = dataType == 0 ? u"部位別塗装集計表"_s : u"加工別塗装集計表"_s;
    return print::settingsReport<clsPrintBKTosouSum>(
        [title](print::ReportLayout &l) {
            buildSlotCrossTabLayout(l, title, u"fldMenseki"_s, 1305, 855, 1050);
            print::ReportSection &ph = l.section(print::SectionKind::PageHeader);
            ph.addLabel(u"Label1"_s, 0, 540, 900, 240, u"塗装名称"_s, Font);
            ph.addField(u"HedTosouName"_s, 900, 540, 1590, 240, Font);
            ph.addField(u"HedMenseki"_s, 3720, 855, 1125, 240, Font, TextAlign::Center);
            ph.addField(u"HedMensekiTani"_s, 3720, 1050, 1125, 240, Font, TextAlign::Right);
            l.control(u"HedZaishitu"_s).setText(u" 材　質 "_s);
        },
        dataType);
}

} // namespace qmz3::reports
