#include "reports/MaterialCrossTab.h"

#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/PrintText.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"
#include "reports/SummaryLayout.h"

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace qmz3::reports {

namespace {

using print::ReportControl;
using print::ReportFont;
using print::TextAlign;
using Align = print::XlsxFormat::Align;

constexpr const print::PageGeometry &Page = print::pages::Summary;
constexpr int PrintWidth = Page.printWidth;
constexpr int HeaderHeight = 1620;
constexpr int DetailHeight = 215;
constexpr int SlotLeft = 5000;
constexpr int SlotWidth = 1200;
constexpr int MaxPartColumns = 16;

const ReportFont Font{u"ＭＳ 明朝"_s, 90};

ReportControl *ctl(print::ReportLayout &l, const QString &name)
{
    return &l.control(name);
}

} // namespace

void buildCrossTabLayout(print::ReportLayout &layout, const QString &title)
{
    using namespace print;
    layout.setTitle(title);
    layout.setGeometry(Page);
    ReportSection &ph = layout.section(SectionKind::PageHeader, HeaderHeight);
    addTitleRow(ph, u"（鉄骨　"_s + title + u"）"_s, 4000);
    ph.addField(u"HedBunruiName"_s, 0, 540, 2300, 240, Font);
    ph.addField(u"HedKouGen"_s, 2325, 540, 800, 240, Font);
    addMaterialHeads(ph, {u"Label1", u"Label2", u"Label5", u"Label6"}, 1200);
    ph.addField(u"HedJyuryo"_s, 3950, 1000, 1000, 240, Font);
    ph.addField(u"HedJyuryoTani"_s, 3720, 1300, 1240, 240, Font, TextAlign::Right);
    const SlotColumns columns = evenSlotColumns(SlotLeft, SlotWidth, 3690);
    addSlotHeads(ph, columns);

    ReportSection &d = layout.section(SectionKind::Detail, DetailHeight);
    addMaterialFields(d);
    d.addField(u"fldJyuryo"_s, 3720, 0, 1240, DetailHeight - 20, Font, TextAlign::Right);
    addSlotFields(d, columns);
    layout.section(SectionKind::PageFooter, 0);
}

// ---------------------------------------------------------------------------------------------
// MaterialCrossTab

MaterialCrossTab::MaterialCrossTab(db::Connection &project, const print::PrintSettings &settings, print::ReportCode code,
                               const QString &name, const QString &table)
    : m_project(project), m_settings(settings), m_code(code), m_name(name), m_table(table)
{}

void MaterialCrossTab::Initialize()
{
    setUpPage();
    print::ReportLayout &l = layout();
    for (int s = 1; s <= 8; ++s) {
        m_slot[std::size_t(s - 1)] = ctl(l, u"fldBui%1"_s.arg(s));
        m_slotRule[std::size_t(s - 1)] = ctl(l, u"dLineBui%1"_s.arg(s));
        m_headRule[std::size_t(s - 1)] = ctl(l, u"hLineBui%1"_s.arg(s));
    }
}

int MaterialCrossTab::unitOf(int bunrui) const
{
    const std::size_t i = std::size_t(print::codeIndex(m_code));
    return bunrui == 1 ? m_settings.unitSteel[i] : bunrui == 2 ? m_settings.unitBolt[i] : 1;
}

bool MaterialCrossTab::withLoss() const
{
    return m_settings.loss[std::size_t(print::codeIndex(m_code))] == 1;
}

const QString &MaterialCrossTab::formatOf(int bunrui) const
{
    return bunrui == 3 || unitOf(bunrui) == 1 ? fmt::Weld : fmt::Qty;
}

std::pair<QString, QString> MaterialCrossTab::rowTotalCaptions(int bunrui) const
{
    if (bunrui == 3) {
        return {u"換算長"_s, u"(ｍ)"_s};
    }
    if (bunrui != 1 && bunrui != 2) {
        return {};
    }
    const bool loss = withLoss();
    switch (unitOf(bunrui)) {
    case 0:
        return {loss ? u"ﾛｽ込設計重量"_s : u"設計重量"_s, u"(ｔ)"_s};
    case 1:
        return {loss ? u"ﾛｽ込設計重量"_s : u"設計重量"_s, u"(kg)"_s};
    case 2:
        return {loss ? u"ﾛｽ込設計数量"_s : u"設計数量"_s, u"(ｍ,㎡,個)"_s};
    default:
        return {};
    }
}

void MaterialCrossTab::ReportStart()
{
    const std::size_t ci = std::size_t(print::codeIndex(m_code));
    const bool single = m_settings.range[ci] != 0;
    QStringList names = MaterialColumns::names() + valueColumns();
    QString error;
    const bool loaded = single ? Rows.load(m_project, m_table, names, u"\"大分類コード\" = ?"_s,
                                           {m_settings.cls[ci]}, u"\"キー\""_s, &error)
                               : Rows.load(m_project, m_table, names, {}, {}, u"\"キー\""_s, &error);
    if (!loaded) {
        readFailed(m_project);
        return;
    }
    Mat = MaterialColumns::find(Rows);
    if (print::XlsxSheet *sheet = takeSheet(runState(), m_name, Rows.size() > 0)) {
        m_xl = XlPager(sheet, 7, CrossTabLinesPerPage);
    }
    startProgress(runState(), m_name, Rows.size());
    if (!startTitleRow(m_project, m_settings, firstPageNumber(runState(), m_settings, m_code))) {
        return;
    }
    m_columns.clear();
    makeColumns();
    if (hasFailed()) {
        return;
    }
    m_columns.YokoPage = 1;
    Columns = &m_columns;
    Sums.resize(m_columns.ColCnt() + 1);
    if (m_xl) {
        xlSetup();
    }
    startReport();
}

void MaterialCrossTab::HeadFormat()
{
    startPage();
    const int offset = Flags.any() ? -1 : 0;
    const int bunrui = classAt(offset);
    const int kougen = int(Rows.number(Mat.kougen, offset).toDouble());
    if (m_xl) {
        xlHeader(bunrui, kougen);
        numberPage();
    } else {
        print::ReportLayout &l = layout();
        ctl(l, u"HedBunruiName"_s)->setText(classCaption(bunrui));
        ctl(l, u"HedKouGen"_s)->setText(bunrui == 2 || bunrui == 3 ? kougenCaption(kougen) : QString());
        ctl(l, u"HedZaishitu"_s)->setText(materialCaption(bunrui));
        ReportControl *cap = ctl(l, u"HedJyuryo"_s);
        ReportControl *unit = ctl(l, u"HedJyuryoTani"_s);
        cap->setLeft(3950);
        if (m_columns.firstPage()) {
            const auto [c, u] = rowTotalCaptions(bunrui);
            cap->setText(c);
            unit->setText(u);
            if ((bunrui == 1 || bunrui == 2) && withLoss()) {
                cap->setLeft(3750);
            }
        } else {
            cap->setText(QString());
            unit->setText(QString());
        }
        for (int s = 1; s <= 8; ++s) {
            const SumColInfo *c = m_columns.slot(s);
            ctl(l, u"HedBuiU%1"_s.arg(s))->setText(c ? c->CaptionU : QString());
            ctl(l, u"HedBuiD%1"_s.arg(s))->setText(c ? c->CaptionD : QString());
        }
        ColumnPages::applySlotRules({m_headRule.begin(), m_headRule.end()},
                                    {ctl(l, u"hLineUp"_s), ctl(l, u"hLineDown"_s)}, m_columns.slotsInUse());
        fillTitleRow();
    }
}

void MaterialCrossTab::beginLine()
{
    m_lineClass = classAt(Flags.any() ? -1 : 0);
    m_lineBlank = false;
    m_xlLine = XlRowCells();
    print::ReportLayout &l = layout();
    ReportControl *rule = ctl(l, u"DetailLine"_s);
    ColumnPages::applySlotRules({m_slotRule.begin(), m_slotRule.end()}, {rule}, m_columns.slotsInUse());
    rule->setVisible(false);
}

void MaterialCrossTab::formatHeading()
{
    printMaterialHeading();
    m_xlLine.text(D, Rows.text(Mat.zaisyuName));
    m_xlLine.text(I, xlMaterialText(Rows.text(Mat.zaisitu), Rows.text(Mat.zaisituName)));
}

void MaterialCrossTab::printItem(Currency rowTotal, const std::vector<Currency> &cells)
{
    print::ReportLayout &l = layout();
    const std::array<QString, 4> sizes = printSizes();
    for (int s = 0; s < 4; ++s) {
        m_xlLine.number(E + s, sizes[std::size_t(s)], fmt::Size);
    }
    const QString &format = formatOf(m_lineClass);
    if (m_columns.firstPage()) {
        const QString total = figure(rowTotal, format);
        ctl(l, u"fldJyuryo"_s)->setText(total);
        m_xlLine.number(J, total, format);
        Sums.addPrinted(0, total);
    }
    for (int s = 1; s <= 8; ++s) {
        const int c = m_columns.columnOfSlot(s);
        if (c <= 0 || c >= int(cells.size())) {
            continue;
        }
        const QString text = figure(cells[std::size_t(c)], format);
        m_slot[std::size_t(s - 1)]->setText(text);
        m_xlLine.number(J + s, text, format);
        Sums.addPrinted(c, text);
    }
}

void MaterialCrossTab::formatTotal(Level level)
{
    print::ReportLayout &l = layout();
    const int cls = m_lineClass;
    // A class printed in quantities gets no class total: the sum of unlike quantities means nothing.
    if (level == Level::Class && cls != 3 && unitOf(cls) == 2) {
        m_lineBlank = true;
        m_columns.clearPageSums(Sums, level);
        return;
    }
    const QString &format = formatOf(cls);
    ctl(l, u"fldZaishitu"_s)->setText(totalCaption(level));
    m_xlLine.text(I, totalCaption(level));
    if (m_columns.firstPage()) {
        const QString total = figure(Sums.at(level, 0), format);
        ctl(l, u"fldJyuryo"_s)->setText(total);
        m_xlLine.number(J, total, format);
    }
    for (int s = 1; s <= 8; ++s) {
        const int c = m_columns.columnOfSlot(s);
        if (c <= 0) {
            continue;
        }
        const QString text = figure(Sums.at(level, c), format);
        m_slot[std::size_t(s - 1)]->setText(text);
        m_xlLine.number(J + s, text, format);
    }
    m_columns.clearPageSums(Sums, level);
}

void MaterialCrossTab::endLine(bool ruleUnder)
{
    ctl(layout(), u"DetailLine"_s)->setVisible(ruleUnder);
    if (!m_xl) {
        return;
    }
    const int row = m_xl.nextLine();
    if (m_lineBlank) {
        return;
    }
    const int last = J + m_columns.slotsInUse();
    XlRowCells &x = m_xlLine;
    x.left(B);
    x.right(last);
    for (int c = J; c <= last; ++c) {
        x.left(c);
    }
    if (ruleUnder) {
        x.bottom(B, last);
    }
    x.write(*m_xl.sheet(), row, R);
}

void MaterialCrossTab::xlSetup()
{
    print::XlsxSheet &s = *m_xl.sheet();
    const double widths[] = {0.85, 2.75, 0.85, 3.38, 7.38, 9, 7.5, 7.38, 14.25};
    for (int c = A; c <= I; ++c) {
        s.setColumnWidth(c, c, widths[c]);
    }
    s.setColumnWidth(J, R, 13);
    s.setA4Landscape();
    constexpr double cm = 1 / 2.54;
    s.setMargins(0.5 * cm, 0.5 * cm, 2.5 * cm, 2.0 * cm);
    lxw_header_footer_options margin{};
    margin.margin = 1.3 * cm;
    worksheet_set_header_opt(s.handle(), "", &margin);
    worksheet_set_footer_opt(s.handle(), "", &margin);
    worksheet_set_print_scale(s.handle(), 80);
}

void MaterialCrossTab::xlHeader(int bunrui, int kougen)
{
    print::XlsxSheet &s = *m_xl.sheet();
    const int top = m_xl.startPage();
    const int last = J + m_columns.slotsInUse();
    XlRowCells r0;
    r0.text(B, u"（鉄骨　"_s + m_name + u"）"_s);
    r0.text(Q, m_date);
    r0.text(R, pageField(PrtPageNo));
    r0.write(s, top, R);
    XlRowCells r1;
    r1.text(J, projectField(m_projectName));
    r1.write(s, top + 1, R);
    XlRowCells h1;
    h1.text(C, classCaption(bunrui));
    if (bunrui == 2 || bunrui == 3) {
        h1.text(G, kougenCaption(kougen));
    }
    h1.write(s, top + 2, R);
    const auto box = [&](XlRowCells &r) {
        r.left(B);
        r.right(last);
        for (int c = J; c <= last; ++c) {
            r.left(c);
        }
    };
    XlRowCells h2;
    box(h2);
    h2.top(B, last);
    h2.write(s, top + 3, R);
    XlRowCells h3, h4;
    box(h3);
    box(h4);
    h3.text(D, u"材種"_s);
    h3.text(F, u"サイズ"_s);
    h3.text(I, xlMaterialCaption(bunrui));
    if (m_columns.firstPage()) {
        const auto [c, u] = rowTotalCaptions(bunrui);
        h3.text(J, c, Align::Center);
        h4.text(J, u, Align::Right);
    }
    for (int slot = 1; slot <= m_columns.slotsInUse(); ++slot) {
        const SumColInfo *c = m_columns.slot(slot);
        h3.text(J + slot, c->CaptionU, Align::Center);
        h4.text(J + slot, c->CaptionD, Align::Center);
    }
    h3.write(s, top + 4, R);
    h4.write(s, top + 5, R);
    XlRowCells h5;
    box(h5);
    h5.bottom(B, last);
    h5.write(s, top + 6, R);
}

void MaterialCrossTab::ReportEnd()
{
    m_xl.finish(runState());
    m_xl = XlPager();
    Rows = SummaryRows();
}

// ---------------------------------------------------------------------------------------------
// 節別集計表

namespace {

enum SCol { sNode = 10, sQty, sKg, sT, sLoss, sReqQty, sReqT, sReqKg };

} // namespace

clsPrintSSum::clsPrintSSum(db::Connection &project, const print::PrintSettings &settings)
    : MaterialCrossTab(project, settings, print::ReportCode::SSum, u"節別集計表"_s, u"節別集計"_s)
{}

QStringList clsPrintSSum::valueColumns() const
{
    return {u"節"_s, u"設計数量"_s, u"設計重量㎏"_s, u"設計重量ｔ"_s, u"ロス率"_s, u"所要数量"_s, u"所要重量ｔ"_s, u"所要重量ｋｇ"_s};
}

void clsPrintSSum::makeColumns()
{
    // One column per node of the criteria, in their order. A row finds its column by its node:
    // the axis table numbers the nodes that were calculated, which need not be all of them (nor
    // the blank node of a floor that belongs to none), and would put a value under another node.
    db::Statement nodes = m_project.prepare(u"SELECT \"節\" FROM \"節階基準\" GROUP BY \"節\" ORDER BY \"節\""_s);
    m_nodeColumn.clear();
    int n = 0;
    if (!nodes.isValid() || !nodes.forEachRow([&] {
            const QString node = nodes.text(0).trimmed();
            if (node.isEmpty() || m_nodeColumn.contains(node)) {
                return true;
            }
            SumColInfo info;
            info.No = ++n;
            QString line1, line2;
            print::SplitTwoLines(node, line1, line2, 8);
            info.CaptionD = line1 + u"節"_s;
            m_columns.add(info);
            m_nodeColumn.insert(node, n);
            return n < 99;
        })) {
        readFailed(m_project);
    }
}

void clsPrintSSum::formatItem()
{
    const int cls = m_lineClass;
    const int unit = unitOf(cls);
    const bool loss = withLoss();
    const int rows = itemRows(0);
    std::vector<Currency> cells(std::size_t(m_columns.ColCnt() + 1));
    Currency t;
    Currency lossRate;
    for (int r = 0; r < rows; ++r) {
        // The node value and the row total by class, unit and loss.
        int cell = sKg, total = sKg;
        if (cls == 1 || cls == 2) {
            switch (unit) {
            case 0:
                cell = loss ? sReqT : sT;
                break;
            case 1:
                cell = total = loss ? sReqKg : sKg;
                break;
            default:
                cell = loss ? sReqQty : sQty;
                total = sQty;
                break;
            }
        }
        t += Rows.number(total, r);
        lossRate = Rows.number(sLoss, r);
        const int column = m_nodeColumn.value(Rows.text(sNode, r).trimmed(), 0);
        if (column > 0 && column < int(cells.size())) {
            cells[std::size_t(column)] += Rows.number(cell, r);
        }
    }
    Currency printed = t;
    if ((cls == 1 || cls == 2) && unit == 0) {
        printed = loss ? common::RoundByMode(t, 0, 0) * (Currency::fromInt(1) + lossRate / Currency::fromInt(100)) /
                             Currency::fromInt(1000)
                       : t / Currency::fromInt(1000);
    } else if ((cls == 1 || cls == 2) && unit == 2 && loss) {
        printed = t * (Currency::fromInt(1) + lossRate / Currency::fromInt(100));
    }
    printItem(printed, cells);
    Rows.setPos(Rows.pos() + rows);
}

namespace {

// The total lines that close the group a break ends: 小計, 中計 and 合計 by level.
int closingLines(std::optional<Level> brk)
{
    return brk ? totalLinesOf(*brk, false) : 0;
}

} // namespace

// The look-ahead keeps an item with the total lines after it: before an item line from line 35
// on, the next item of the same material group must fit with its totals; after a chain's last
// total from line 33 on, the next group's heading, first item and its totals.
bool clsPrintSSum::checkPageBreak(int mode)
{
    const int last = CrossTabLinesPerPage;
    if (mode == 0) {
        if (LineCnt < 35) {
            return false;
        }
        const int next = itemRows(0);
        if (!Rows.has(next) || breakAfter(Rows, Mat, next - 1, SizeLevel::None)) {
            return false;
        }
        return LineCnt + 1 + closingLines(breakAfter(Rows, Mat, next + itemRows(next) - 1, SizeLevel::None)) > last;
    }
    if (LineCnt < 33) {
        return false;
    }
    return LineCnt + 2 + closingLines(breakAfter(Rows, Mat, itemRows(0) - 1, SizeLevel::None)) > last;
}

// ---------------------------------------------------------------------------------------------
// 部位別集計表, 加工別集計表

namespace {

// Value columns: the six row totals, then six per column family k.
enum PCol { pQty = 10, pT, pKg, pReqQty, pReqT, pReqKg, pFirst };
constexpr int PerColumn = 6;
enum PFamily { fQty, fT, fKg, fReqQty, fReqT, fReqKg };

} // namespace

clsPrintBKSum::clsPrintBKSum(db::Connection &project, const print::PrintSettings &settings, int dataType)
    : MaterialCrossTab(project, settings, dataType == 0 ? print::ReportCode::BuiSum : print::ReportCode::KakouSum,
                     dataType == 0 ? u"部位別集計表"_s : u"加工別集計表"_s,
                     dataType == 0 ? u"部位別集計"_s : u"加工別集計"_s),
      m_dataType(dataType)
{}

QStringList clsPrintBKSum::valueColumns() const
{
    QStringList n{u"設計数量"_s, u"設計重量ｔ"_s, u"設計重量㎏"_s, u"所要数量"_s, u"所要重量ｔ"_s, u"所要重量ｋｇ"_s};
    for (int k = 1; k <= MaxPartColumns; ++k) {
        const QString s = QString::number(k);
        n << u"数量"_s + s << u"重量ｔ"_s + s << u"重量㎏"_s + s << u"所要数量"_s + s << u"所要重量ｔ"_s + s
          << u"所要重量ｋｇ"_s + s;
    }
    return n;
}

bool clsPrintBKSum::checkPageBreak(int mode)
{
    return rowLookAhead(mode);
}

void clsPrintBKSum::makeColumns()
{
    // The table holds sixteen column families; parts beyond them have no figures to print.
    if (!addPartColumns(m_columns, m_project, m_dataType, MaxPartColumns)) {
        readFailed(m_project);
    }
}

void clsPrintBKSum::formatItem()
{
    const int cls = m_lineClass;
    const bool loss = withLoss();
    int total = -1, family = -1;
    if (cls == 3) {
        total = pKg;
        family = fKg;
    } else if (cls == 1 || cls == 2) {
        switch (unitOf(cls)) {
        case 0:
            total = loss ? pReqT : pT;
            family = loss ? fReqT : fT;
            break;
        case 1:
            total = loss ? pReqKg : pKg;
            family = loss ? fReqKg : fKg;
            break;
        case 2:
            total = loss ? pReqQty : pQty;
            family = loss ? fReqQty : fQty;
            break;
        default:
            break;
        }
    }
    std::vector<Currency> cells(std::size_t(m_columns.ColCnt() + 1));
    if (family >= 0) {
        for (int k = 1; k <= m_columns.ColCnt(); ++k) {
            cells[std::size_t(k)] = Rows.number(pFirst + (k - 1) * PerColumn + family);
        }
    }
    printItem(total >= 0 ? Rows.number(total) : Currency(), cells);
    Rows.next();
}

std::shared_ptr<print::ReportKind> nodeSummaryReport()
{
    return print::settingsReport<clsPrintSSum>(
        [](print::ReportLayout &l) { buildCrossTabLayout(l, u"節別集計表"_s); });
}

std::shared_ptr<print::ReportKind> partSummaryReport(int dataType)
{
    const QString title = dataType == 0 ? u"部位別集計表"_s : u"加工別集計表"_s;
    return print::settingsReport<clsPrintBKSum>(
        [title](print::ReportLayout &l) { buildCrossTabLayout(l, title); }, dataType);
}

} // namespace qmz3::reports
