#include "reports/KigSumReport.h"

#include "common/NumberText.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace qmz3::reports {

namespace {

using print::ReportControl;
using print::ReportFont;
using print::TextAlign;

const ReportFont Font{u"ＭＳ 明朝"_s, 90};

ReportControl *ctl(print::ReportLayout &l, const QString &name)
{
    return &l.control(name);
}

QString plainNumber(Currency v)
{
    return common::numberText(v.toDouble());
}

} // namespace

clsPrintKigSum::clsPrintKigSum(db::Connection &project, const print::PrintSettings &settings)
    : m_project(project), m_settings(settings)
{}

void clsPrintKigSum::Initialize()
{
    print::ReportLayout &l = layout();
    setUpPage();
    m_ctl.find(l);
}

std::vector<KigPageGroup> clsPrintKigSum::pageGroups(db::Connection &project,
                                                     const print::PrintSettings &settings, bool *ok)
{
    if (ok) {
        *ok = true;
    }
    const std::size_t ci = std::size_t(print::codeIndex(print::ReportCode::KigSum));
    const bool ranged = settings.range[ci] != 0;
    const int part1 = settings.part1[ci];
    const int part2 = settings.part2[ci];
    QString where;
    QVariantList params;
    if (ranged) {
        QStringList parts;
        for (int p : {part1, part2}) {
            if (p != 0) {
                parts << u"\"部位コード\" = ?"_s;
                params << p;
            }
        }
        if (parts.isEmpty()) {
            return {}; // a range without a part selects nothing
        }
        where = u" WHERE "_s + parts.join(u" OR "_s);
    }
    db::Statement st = project.prepare(
        u"SELECT \"部位コード\", \"節階コード\", \"大分類コード\", \"工現指示\", Min(\"節階区分\"), Min(\"節階\"), "
        u"Min(\"キー\"), Max(\"キー\"), Count(*) FROM \"記号別集計\""_s +
        where + u" GROUP BY \"部位コード\", \"節階コード\", \"大分類コード\", \"工現指示\""_s);
    st.bindAll(params);
    std::vector<KigPageGroup> groups;
    if (!st.isValid() || !st.forEachRow([&] {
            KigPageGroup g;
            g.bui = int(st.integer(0));
            g.setsuKai = int(st.integer(1));
            g.bunrui = int(st.integer(2));
            g.kougen = int(st.integer(3));
            g.setsuKaiKbn = int(st.integer(4));
            g.setsuKaiLabel = st.text(5);
            g.firstKey = st.integer(6);
            g.lastKey = st.integer(7);
            g.rows = int(st.integer(8));
            groups.push_back(g);
        })) {
        if (ok) {
            *ok = false;
        }
        return {};
    }
    // In キー order; with two parts of a range the first one chosen prints first.
    const auto rank = [&](const KigPageGroup &g) { return ranged && part2 != 0 && g.bui == part2 && part1 != part2 ? 1 : 0; };
    std::stable_sort(groups.begin(), groups.end(), [&](const KigPageGroup &a, const KigPageGroup &b) {
        return std::pair(rank(a), a.firstKey) < std::pair(rank(b), b.firstKey);
    });
    return groups;
}

bool clsPrintKigSum::loadGroup(std::size_t index)
{
    m_group = index;
    const KigPageGroup &g = m_groups[index];
    QStringList names = MaterialColumns::names();
    names << u"横軸ＮＯ"_s << u"数量"_s << u"重量ｔ"_s << u"重量㎏"_s;
    // The rows of one group stand together in キー order: the key range finds them on the index.
    if (!Rows.load(m_project, u"記号別集計"_s, names,
                   u"\"キー\" BETWEEN ? AND ? AND \"部位コード\" = ? AND \"節階コード\" = ? AND \"大分類コード\" = ? "
                   u"AND \"工現指示\" = ?"_s,
                   {g.firstKey, g.lastKey, g.bui, g.setsuKai, g.bunrui, g.kougen}, u"\"キー\""_s)) {
        readFailed(m_project);
        return false;
    }
    Mat = MaterialColumns::find(Rows);
    m_axisCol = Rows.column(u"横軸ＮＯ"_s);
    m_qtyCol = Rows.column(u"数量"_s);
    m_tCol = Rows.column(u"重量ｔ"_s);
    m_kgCol = Rows.column(u"重量㎏"_s);

    // The group's symbols, in 横軸ＮＯ order, with their number of places.
    m_columns.clear();
    m_columnOf.clear();
    db::Statement axis = m_project.prepare(
        u"SELECT \"横軸ＮＯ\", \"Ｃ１記号\", \"Ｃ１倍数\" FROM \"記号別集計横軸\" WHERE \"部位コード\" = ? AND "
        u"\"節階コード\" = ? AND \"大分類コード\" = ? AND \"工現指示\" = ? ORDER BY \"横軸ＮＯ\""_s);
    axis.bindAll({g.bui, g.setsuKai, g.bunrui, g.kougen});
    if (!axis.isValid() || !axis.forEachRow([&] {
            SumColInfo info;
            info.No = int(axis.integer(0));
            info.CaptionU = axis.text(1);
            info.Value = Currency::fromInt(axis.integer(2));
            m_columns.add(info);
            m_columnOf.insert(info.No, m_columns.ColCnt());
        })) {
        readFailed(m_project);
        return false;
    }
    m_columns.YokoPage = 1;
    Sums.resize(m_columns.ColCnt() + 1);

    const int unit = unitOf(g.bunrui);
    const int valueCol = g.bunrui == 3 || unit == 1 ? m_kgCol : unit == 0 ? m_tCol : m_qtyCol;
    const int n = Rows.size();
    m_itemRows.assign(std::size_t(n), 1);
    m_rowColumn.assign(std::size_t(n), 0);
    m_rowValue.assign(std::size_t(n), Currency());
    for (int i = 0; i < n; ++i) {
        m_rowColumn[std::size_t(i)] = m_columnOf.value(int(Rows.number(m_axisCol, i).toDouble()), 0);
        m_rowValue[std::size_t(i)] = Rows.number(valueCol, i);
    }
    for (int i = n - 2; i >= 0; --i) {
        if (sameItem(Rows, Mat, i)) {
            m_itemRows[std::size_t(i)] = m_itemRows[std::size_t(i) + 1] + 1;
        }
    }
    return true;
}

int clsPrintKigSum::itemRows(int offset) const
{
    const int at = Rows.pos() + offset;
    return at >= 0 && at < int(m_itemRows.size()) ? m_itemRows[std::size_t(at)] : 0;
}

bool clsPrintKigSum::extraDue() const
{
    return Rows.atEnd() && m_group + 1 < m_groups.size();
}

void clsPrintKigSum::ReportStart()
{
    const print::ReportCode code = print::ReportCode::KigSum;
    const std::size_t ci = std::size_t(print::codeIndex(code));
    SteelUnit = m_settings.unitSteel[ci];
    BoltUnit = m_settings.unitBolt[ci];
    bool read = false;
    m_groups = pageGroups(m_project, m_settings, &read);
    if (!read) {
        readFailed(m_project);
        return;
    }
    if (m_groups.empty() || !loadGroup(0)) {
        return;
    }
    int rows = 0;
    for (const KigPageGroup &g : m_groups) {
        rows += g.rows;
    }
    startProgress(runState(), u"記号別集計表"_s, rows);
    PrtPageNo = firstPageNumber(runState(), m_settings, code);
    const std::optional<QString> name = readProjectName(m_project);
    if (!name) {
        return;
    }
    m_projectName = *name;
    m_date = print::GetPrintDate(m_settings);
    m_partNames.clear();
    db::Statement parts = m_project.prepare(u"SELECT \"部位コード\", \"部位名称\" FROM \"物件概要２部位\""_s);
    if (!parts.isValid() || !parts.forEachRow([&] {
            if (!m_partNames.contains(int(parts.integer(0)))) {
                m_partNames.insert(int(parts.integer(0)),
                                   parts.isNull(1) ? QString(16, u' ') : parts.text(1));
            }
        })) {
        readFailed(m_project);
        return;
    }
    Columns = &m_columns;
    startReport();
}

int clsPrintKigSum::unitOf(int bunrui) const
{
    return bunrui == 1 ? SteelUnit : bunrui == 2 ? BoltUnit : 1;
}

const QString &clsPrintKigSum::formatOf(int bunrui) const
{
    return bunrui == 3 || unitOf(bunrui) == 1 ? fmt::Weld : fmt::Qty;
}

void clsPrintKigSum::HeadFormat()
{
    // The group's last page printed with every group of columns: the next group begins.
    if (Rows.atEnd() && !Flags.any() && m_columns.firstPage()) {
        std::size_t next = m_group + 1;
        while (next < m_groups.size() && (!loadGroup(next) || Rows.atEnd())) {
            ++next;
        }
    }
    startPage();
    const KigPageGroup &g = m_groups[m_group];
    engine().setPrintedPageNumber(PrtPageNo);
    print::ReportLayout &l = layout();
    ctl(l, u"HedKoujiName"_s)->setText(projectField(m_projectName));
    ctl(l, u"HedBuiName"_s)->setText(m_partNames.value(g.bui, QString(16, u' ')));
    const bool divided = g.setsuKaiKbn == 1 || g.setsuKaiKbn == 2;
    ctl(l, u"HedParenthesesL"_s)->setText(divided ? u"("_s : QString());
    ctl(l, u"HedParenthesesR"_s)->setText(divided ? u")"_s : QString());
    ctl(l, u"HedSetuKai"_s)->setText(divided ? g.setsuKaiLabel + (g.setsuKaiKbn == 1 ? u" 節"_s : u" 階"_s) : QString());
    ctl(l, u"HedBunruiName"_s)->setText(classCaption(g.bunrui));
    ctl(l, u"HedKouGen"_s)->setText(g.bunrui == 2 || g.bunrui == 3 ? kougenCaption(g.kougen) : QString());
    ctl(l, u"HedZaishitu"_s)->setText(materialCaption(g.bunrui));
    QString caption, unit, places, placesSum;
    if (m_columns.firstPage()) {
        const int u = unitOf(g.bunrui);
        if (g.bunrui == 3) {
            caption = u"換算長"_s;
            unit = u"(ｍ)"_s;
        } else if (g.bunrui == 1 || g.bunrui == 2) {
            caption = u == 2 ? u"設計数量"_s : u"設計重量"_s;
            unit = u == 0 ? u"(ｔ)"_s : u == 1 ? u"(kg)"_s : u"(ｍ,㎡,個)"_s;
        }
        places = u"か所"_s;
        Currency sum;
        for (int c = 1; c <= m_columns.ColCnt(); ++c) {
            sum += m_columns.column(c)->Value;
        }
        placesSum = plainNumber(sum);
    }
    ctl(l, u"HedJyuryo"_s)->setText(caption);
    ctl(l, u"HedJyuryoTani"_s)->setText(unit);
    ctl(l, u"HedJyuryoName"_s)->setText(places);
    ctl(l, u"HedJyuryoSu"_s)->setText(placesSum);
    ctl(l, u"HedDate"_s)->setText(m_date);
    ctl(l, u"HedPage"_s)->setText(pageField(PrtPageNo));
    for (int s = 1; s <= 8; ++s) {
        const SumColInfo *c = m_columns.slot(s);
        m_ctl.headU[std::size_t(s - 1)]->setText(c ? c->CaptionU : QString());
        m_ctl.headD[std::size_t(s - 1)]->setText(c ? plainNumber(c->Value) : QString());
    }
    m_ctl.applyHeadRules(m_columns.slotsInUse());
    notePageFormatted(runState(), engine());
    ++PrtPageNo;
}

void clsPrintKigSum::beginLine()
{
    m_lineBlank = false;
    m_ctl.applyDetailRules(m_columns.slotsInUse());
    m_ctl.detailLine->setVisible(false);
}

bool clsPrintKigSum::checkPageBreak(int mode)
{
    return lookAheadBreak(mode, LineCnt);
}

// Reads the break after the material at hand and, before an item, the one after the next
// material; each break ends the page from its own line on.
bool clsPrintKigSum::lookAheadBreak(int mode, int n) const
{
    const int c = LineCnt;
    if (c < 33 || (mode == 0 && c < 35)) {
        return false;
    }
    const int rows = itemRows(0);
    const std::optional<Level> first = breakAfter(Rows, Mat, rows - 1, SizeLevel::None);
    if (mode == 1) {
        if (!first) {
            return false;
        }
        return *first == Level::Class ? c >= 34 : *first == Level::Kind ? c >= 35 : c >= 36;
    }
    if (first) {
        return *first == Level::Class ? false : *first == Level::Kind ? n >= 37 : n >= 38;
    }
    const int m = n + 1;
    if (m > SlotCrossTabLinesPerPage) {
        return false;
    }
    const std::optional<Level> second = breakAfter(Rows, Mat, rows + itemRows(rows) - 1, SizeLevel::None);
    if (!second) {
        return false;
    }
    return *second == Level::Class ? true : *second == Level::Kind ? m >= 37 : m == 38;
}

void clsPrintKigSum::formatHeading()
{
    // The look-ahead runs before a heading line too, counting the item line that must follow it.
    if (lookAheadBreak(0, LineCnt + 1)) {
        BreakFlg = true;
    }
    printMaterialHeading();
}

void clsPrintKigSum::formatItem()
{
    print::ReportLayout &l = layout();
    const QString &format = formatOf(m_groups[m_group].bunrui);
    printSizes();
    // The material's rows, one per symbol, stand together in column order.
    const int first = Rows.pos();
    const int rows = itemRows(0);
    const auto cellOf = [&](int column) {
        Currency v;
        for (int r = first; r < first + rows; ++r) {
            if (m_rowColumn[std::size_t(r)] == column) {
                v += m_rowValue[std::size_t(r)];
            }
        }
        return v;
    };
    if (m_columns.firstPage()) {
        Currency total;
        for (int r = first; r < first + rows; ++r) {
            total += m_rowValue[std::size_t(r)];
        }
        const QString text = figure(total, format);
        ctl(l, u"fldJyuryo"_s)->setText(text);
        Sums.addPrinted(0, text);
    }
    // The rows of the page's columns: from the first row at or after its first column.
    const auto begin = m_rowColumn.begin() + first;
    const auto end = begin + rows;
    const bool ordered = std::is_sorted(begin, end);
    for (int s = 1; s <= 8; ++s) {
        const int c = m_columns.columnOfSlot(s);
        if (c <= 0) {
            continue;
        }
        Currency v;
        if (ordered) {
            for (auto it = std::lower_bound(begin, end, c); it != end && *it == c; ++it) {
                v += m_rowValue[std::size_t(it - m_rowColumn.begin())];
            }
        } else {
            v = cellOf(c);
        }
        const QString text = figure(v, format);
        m_ctl.slot[std::size_t(s - 1)]->setText(text);
        Sums.addPrinted(c, text);
    }
    Rows.setPos(Rows.pos() + rows);
}

void clsPrintKigSum::formatTotal(Level level)
{
    const int bunrui = m_groups[m_group].bunrui;
    if (level == Level::Class) {
        // Every page group ends its page with its 合計.
        endPageHere();
        // Quantities of unlike units do not add up: the class total of a class printed in
        // quantities stays an empty line.
        if (bunrui != 3 && unitOf(bunrui) == 2) {
            m_lineBlank = true;
            m_columns.clearPageSums(Sums, level);
            return;
        }
    }
    print::ReportLayout &l = layout();
    const QString &format = formatOf(bunrui);
    ctl(l, u"fldZaishitu"_s)->setText(totalCaption(level));
    if (m_columns.firstPage()) {
        ctl(l, u"fldJyuryo"_s)->setText(figure(Sums.at(level, 0), format));
    }
    for (int s = 1; s <= 8; ++s) {
        const int c = m_columns.columnOfSlot(s);
        if (c > 0) {
            m_ctl.slot[std::size_t(s - 1)]->setText(figure(Sums.at(level, c), format));
        }
    }
    m_columns.clearPageSums(Sums, level);
}

void clsPrintKigSum::endLine(bool ruleUnder)
{
    m_ctl.detailLine->setVisible(ruleUnder);
}

void clsPrintKigSum::ReportEnd()
{
    Rows = SummaryRows();
    m_groups.clear();
}

std::shared_ptr<print::ReportKind> kigSumReport()
{
    return print::settingsReport<clsPrintKigSum>([](print::ReportLayout &l) {
        buildSlotCrossTabLayout(l, u"記号別集計表"_s, u"fldJyuryo"_s, 1480, 810, 1275);
        print::ReportSection &ph = l.section(print::SectionKind::PageHeader);
        ph.addLabel(u"Label1"_s, 30, 540, 480, 240, u"部位"_s, Font);
        ph.addField(u"HedBuiName"_s, 525, 540, 1530, 240, Font);
        ph.addField(u"HedParenthesesL"_s, 2145, 540, 120, 240, Font);
        ph.addField(u"HedSetuKai"_s, 2265, 540, 675, 240, Font);
        ph.addField(u"HedParenthesesR"_s, 2940, 540, 120, 240, Font);
        ph.addField(u"HedBunruiName"_s, 3735, 540, 2300, 240, Font);
        ph.addField(u"HedKouGen"_s, 6060, 540, 800, 240, Font);
        ph.addField(u"HedJyuryo"_s, 3720, 810, 1125, 240, Font, TextAlign::Center);
        ph.addField(u"HedJyuryoTani"_s, 3720, 1020, 1125, 240, Font, TextAlign::Right);
        ph.addField(u"HedJyuryoName"_s, 3720, 1275, 500, 240, Font);
        ph.addField(u"HedJyuryoSu"_s, 4220, 1275, 625, 240, Font, TextAlign::Right);
        ph.addLine(u"hLineCenter"_s, 3690, 1250, 14580, 1250);
    });
}

} // namespace qmz3::reports
