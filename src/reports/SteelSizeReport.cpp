#include "reports/SteelSizeReport.h"

#include "common/NumberText.h"
#include "db/Connection.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "reports/SummaryLayout.h"

using namespace Qt::StringLiterals;

namespace qmz3::reports {

namespace {

using print::ReportControl;
using print::ReportFont;
using print::TextAlign;

constexpr const print::PageGeometry &Page = print::pages::Summary;
constexpr int PrintWidth = Page.printWidth;
constexpr int HeaderHeight = 1620;
constexpr int DetailHeight = 215;
constexpr int SlotLeft = 6600;
constexpr int SlotWidth = 1000;
constexpr int MaxColumns = 16;

// Columns read after the key fields (which have no class here).
enum Col { cFugou = 8, cW, cL, cKg, cCount, cFirst };

const ReportFont Font{u"ＭＳ 明朝"_s, 90};

ReportControl *ctl(print::ReportLayout &l, const QString &name)
{
    return &l.control(name);
}

// A count as a plain number: no fixed decimals, blank when 0.
QString countText(Currency v)
{
    return v == Currency() ? QString() : common::numberText(v.toDouble());
}

} // namespace

PieceDimension pieceDimension(const QString &fugou, Currency w, Currency l)
{
    const bool signedPiece = !fugou.trimmed().isEmpty();
    PieceDimension d;
    if (w != Currency()) {
        d.width = common::FormatNum(signedPiece ? -w : w, fmt::Qty);
        d.times = u"X"_s;
        d.length = common::FormatNum(l, fmt::Qty);
    } else {
        d.length = common::FormatNum(signedPiece ? -l : l, fmt::Qty);
    }
    return d;
}

void buildSteelSizeLayout(print::ReportLayout &layout, const QString &title)
{
    using namespace print;
    layout.setTitle(title);
    layout.setGeometry(Page);
    ReportSection &ph = layout.section(SectionKind::PageHeader, HeaderHeight);
    addTitleRow(ph, u"（鉄骨　"_s + title + u"）"_s, 5000);
    addMaterialHeads(ph, {u"Label1", u"Label2", u"Label5", u"Label6"}, 1200, {}, u" 材　質 "_s);
    ph.addField(u"Label3"_s, 4300, 1000, 2200, 240, Font, TextAlign::Center);
    ph.addField(u"Label4"_s, 4300, 1300, 2200, 240, Font, TextAlign::Center);
    const SlotColumns columns = evenSlotColumns(SlotLeft, SlotWidth, 4200);
    addSlotHeads(ph, columns);

    ReportSection &d = layout.section(SectionKind::Detail, DetailHeight);
    const int h = DetailHeight - 20;
    addMaterialFields(d);
    d.addField(u"fldKin"_s, 1700, 0, 1000, h, Font, TextAlign::Right);
    d.addField(u"fldMul"_s, 2740, 0, 150, h, Font);
    d.addField(u"fldLong"_s, 2900, 0, 1100, h, Font, TextAlign::Right);
    d.addField(u"fldJyuryo"_s, 4250, 0, 1150, h, Font, TextAlign::Right);
    d.addField(u"fldJyuryoSu"_s, 5420, 0, 1120, h, Font, TextAlign::Right);
    addSlotFields(d, columns);
    layout.section(SectionKind::PageFooter, 0);
}

clsPrintBKKouSum::clsPrintBKKouSum(db::Connection &project, const print::PrintSettings &settings, int dataType)
    : m_project(project), m_settings(settings), m_dataType(dataType)
{}

void clsPrintBKKouSum::Initialize()
{
    setUpPage();
    print::ReportLayout &l = layout();
    for (int s = 1; s <= 8; ++s) {
        m_slot[std::size_t(s - 1)] = ctl(l, u"fldBui%1"_s.arg(s));
        m_slotRule[std::size_t(s - 1)] = ctl(l, u"dLineBui%1"_s.arg(s));
        m_headRule[std::size_t(s - 1)] = ctl(l, u"hLineBui%1"_s.arg(s));
    }
}

void clsPrintBKKouSum::ReportStart()
{
    QStringList names = MaterialColumns::names(false);
    names << u"符号"_s << u"寸法Ｗ"_s << u"寸法Ｌ"_s << u"設計重量㎏"_s << u"個所計"_s;
    for (int k = 1; k <= MaxColumns; ++k) {
        names << u"個所"_s + QString::number(k);
    }
    const QString table = m_dataType == 0 ? u"部位別鋼材寸法集計"_s : u"加工別鋼材寸法集計"_s;
    const QString name = m_dataType == 0 ? u"部位別鋼材寸法集計表"_s : u"加工別鋼材寸法集計表"_s;
    if (!Rows.load(m_project, table, names)) {
        readFailed(m_project);
        return;
    }
    Mat = MaterialColumns::find(Rows);
    startProgress(runState(), name, Rows.size());
    // The report has no range of its own: page 1, or the running number in combined printing.
    const print::PrintState &state = runState();
    if (!startTitleRow(m_project, m_settings, state.combined() ? state.PageNo : 1)) {
        return;
    }

    m_columns.clear();
    if (!addPartColumns(m_columns, m_project, m_dataType, MaxColumns)) {
        readFailed(m_project);
        return;
    }
    Columns = &m_columns;
    // Entry 0 the weight, 1 the piece count, c + 1 column c.
    Sums.resize(MaxColumns + 2);
    startReport();
}

void clsPrintBKKouSum::HeadFormat()
{
    startPage();
    print::ReportLayout &l = layout();
    const bool first = m_columns.firstPage();
    ctl(l, u"Label3"_s)->setText(first ? u"設計重量"_s : QString());
    ctl(l, u"Label4"_s)->setText(first ? u"( kg)　　( 個)"_s : QString());
    for (int s = 1; s <= 8; ++s) {
        const SumColInfo *c = m_columns.slot(s);
        ctl(l, u"HedBuiU%1"_s.arg(s))->setText(c ? c->CaptionU : QString());
        ctl(l, u"HedBuiD%1"_s.arg(s))->setText(c ? c->CaptionD : QString());
    }
    ColumnPages::applySlotRules({m_headRule.begin(), m_headRule.end()}, {ctl(l, u"hLineUp"_s), ctl(l, u"hLineDown"_s)},
                                m_columns.slotsInUse());
    fillTitleRow();
}

void clsPrintBKKouSum::beginLine()
{
    print::ReportLayout &l = layout();
    ReportControl *rule = ctl(l, u"DetailLine"_s);
    ColumnPages::applySlotRules({m_slotRule.begin(), m_slotRule.end()}, {rule}, m_columns.slotsInUse());
    rule->setVisible(false);
}

void clsPrintBKKouSum::formatHeading()
{
    printMaterialHeading();
}

void clsPrintBKKouSum::formatItem()
{
    print::ReportLayout &l = layout();
    if (firstItem()) {
        ctl(l, u"fldZaishu"_s)->setText(u"        ( 寸法 )"_s);
    }
    const PieceDimension d = pieceDimension(Rows.text(cFugou), Rows.number(cW), Rows.number(cL));
    ctl(l, u"fldKin"_s)->setText(d.width);
    ctl(l, u"fldMul"_s)->setText(d.times);
    ctl(l, u"fldLong"_s)->setText(d.length);
    if (m_columns.firstPage()) {
        const QString kg = figure(Rows.number(cKg), fmt::Weld);
        const QString count = countText(Rows.number(cCount));
        ctl(l, u"fldJyuryo"_s)->setText(kg);
        ctl(l, u"fldJyuryoSu"_s)->setText(count);
        Sums.addPrinted(0, kg);
        Sums.addPrinted(1, count);
    }
    for (int s = 1; s <= 8; ++s) {
        const int c = m_columns.columnOfSlot(s);
        if (c <= 0) {
            continue;
        }
        const QString text = countText(Rows.number(cFirst + c - 1));
        m_slot[std::size_t(s - 1)]->setText(text);
        Sums.addPrinted(c + 1, text);
    }
    Rows.next();
}

void clsPrintBKKouSum::formatTotal(Level level)
{
    print::ReportLayout &l = layout();
    ctl(l, u"fldZaishitu"_s)->setText(totalCaption(level));
    if (m_columns.firstPage()) {
        ctl(l, u"fldJyuryo"_s)->setText(figure(Sums.at(level, 0), fmt::Weld));
        ctl(l, u"fldJyuryoSu"_s)->setText(countText(Sums.at(level, 1)));
        Sums.clear(level, 0, 1);
    }
    for (int s = 1; s <= 8; ++s) {
        const int c = m_columns.columnOfSlot(s);
        if (c > 0) {
            m_slot[std::size_t(s - 1)]->setText(countText(Sums.at(level, c + 1)));
        }
    }
    if (m_columns.slotsInUse() > 0) {
        Sums.clear(level, m_columns.firstColumn() + 1, m_columns.lastColumn() + 1);
    }
}

void clsPrintBKKouSum::endLine(bool ruleUnder)
{
    ctl(layout(), u"DetailLine"_s)->setVisible(ruleUnder);
}

void clsPrintBKKouSum::ReportEnd()
{
    Rows = SummaryRows();
}

std::shared_ptr<print::ReportKind> steelSizeReport(int dataType)
{
    const QString title = dataType == 0 ? u"部位別鋼材寸法集計表"_s : u"加工別鋼材寸法集計表"_s;
    return print::settingsReport<clsPrintBKKouSum>(
        [title](print::ReportLayout &l) { buildSteelSizeLayout(l, title); }, dataType);
}

} // namespace qmz3::reports
