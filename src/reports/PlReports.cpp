#include "reports/PlReports.h"

#include "common/NumberText.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/FetchRow.h"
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

const ReportFont Font{u"ＭＳ 明朝"_s, 90};
// Fixed-width texts of the tables end in blanks; they print without them (a run of blanks wider
// than its field would only be cut at the field's edge).
QString trimEnd(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace()) {
        --n;
    }
    return text.left(n);
}

ReportControl *ctl(print::ReportLayout &l, const char16_t *name)
{
    return &l.control(QString::fromUtf16(name));
}

// Columns read from ＰＬ展開集計 after the key fields.
enum PlsCol { cQty = 10, cRate, cWeight, cLoss, cRequired };

constexpr const print::PageGeometry &PlsPage = print::pages::PlSum;
constexpr int PlsWidth = PlsPage.printWidth;
constexpr int WeldWidth = 9990;

void buildPlsLayout(print::ReportLayout &layout)
{
    using namespace print;
    layout.setTitle(u"ＰＬ展開集計表"_s);
    layout.setGeometry(PlsPage);
    ReportSection &ph = layout.section(SectionKind::PageHeader, 1635);
    addTitleRow(ph, u"（鉄骨　ＰＬ展開集計表）"_s, 3400);
    ph.addField(u"HedBunruiName"_s, 0, 540, 1890, 240, Font);
    ph.addField(u"HedKouGen"_s, 2325, 540, 540, 240, Font);
    addMaterialHeads(ph, {u"Label5", u"Label6", u"Label19", u"Label20"}, 990, {560, 2435, 120});
    ph.addLabel(u"Label7"_s, 5670, 885, 1440, 240, u"設　　　　　計"_s, Font);
    ph.addField(u"HedSuryo"_s, 3720, 1290, 1830, 240, Font, TextAlign::Center);
    ph.addField(u"HedTanjyu"_s, 5610, 1290, 1470, 240, Font, TextAlign::Center);
    ph.addField(u"HedJyuryo"_s, 7140, 1290, 1470, 240, Font, TextAlign::Center);
    ph.addLabel(u"Label16"_s, 8820, 1080, 1150, 240, u"ロス率(％)"_s, Font);
    ph.addLabel(u"Label17"_s, 10080, 1080, 1500, 240, u"所 要 重 量(ｔ)"_s, Font);
    ph.addLabel(u"Label18"_s, 11775, 1080, 1100, 240, u"構成率(％)"_s, Font);
    ph.addLine(u"Line13"_s, 0, 765, PlsWidth, 765);
    ph.addLine(u"Line1"_s, 0, 1575, PlsWidth, 1575);
    ph.addLine(u"Line37"_s, 3690, 1170, 8640, 1170);
    const std::pair<const char16_t *, int> rules[] = {{u"Line20", 0},    {u"Line19", 3690}, {u"Line40", 8640},
                                                      {u"Line3", 9990},  {u"Line6", 11610}, {u"Line5", 12870}};
    for (const auto &[name, x] : rules) {
        ph.addLine(QString::fromUtf16(name), x, 765, x, 1575);
    }
    ph.addLine(u"Line38"_s, 5580, 1170, 5580, 1575);
    ph.addLine(u"Line39"_s, 7110, 1170, 7110, 1575);

    constexpr int h = 245;
    ReportSection &d = layout.section(SectionKind::Detail, h);
    addMaterialFields(d, {2420, 130, 750, 3300});
    d.addField(u"fldSuryo"_s, 3780, 0, 1710, h - 20, Font, TextAlign::Right);
    d.addField(u"fldTanjyu"_s, 5660, 0, 1380, h - 20, Font, TextAlign::Right);
    d.addField(u"fldJyuryo"_s, 7185, 0, 1380, h - 20, Font, TextAlign::Right);
    d.addField(u"fldLose"_s, 8730, 0, 1180, h - 20, Font, TextAlign::Right);
    d.addField(u"fldSYoyou"_s, 10080, 0, 1450, h - 20, Font, TextAlign::Right);
    d.addField(u"fldKouseiritu"_s, 11700, 0, 1090, h - 20, Font, TextAlign::Right);
    const std::pair<const char16_t *, int> lines[] = {{u"Line9", 0},    {u"Line41", 3690}, {u"Line42", 5580},
                                                      {u"Line43", 7110}, {u"Line44", 8640}, {u"Line8", 9990},
                                                      {u"Line45", 11610}, {u"Line12", 12870}};
    for (const auto &[name, x] : lines) {
        d.addLine(QString::fromUtf16(name), x, 0, x, h);
    }
    d.addLine(u"DetailLine"_s, 0, h - 4, PlsWidth, h - 4);
    layout.section(SectionKind::PageFooter, 0);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// ＰＬ展開集計表

clsPrintPLS::clsPrintPLS(db::Connection &project, const print::PrintSettings &settings)
    : m_project(project), m_settings(settings)
{}

void clsPrintPLS::Initialize()
{
    setUpPage();
}

void clsPrintPLS::ReportStart()
{
    QStringList names = MaterialColumns::names();
    names << u"数量"_s << u"単重換算率"_s << u"重量溶接長"_s << u"ロス率"_s << u"所要重量"_s;
    if (!Rows.load(m_project, u"ＰＬ展開集計"_s, names, {}, {}, u"\"キー\""_s)) {
        readFailed(m_project);
        return;
    }
    Mat = MaterialColumns::find(Rows);
    Sums.resize(SumCount);
    startProgress(runState(), u"ＰＬ展開集計表"_s, Rows.size());
    const print::PrintState &state = runState();
    if (!startTitleRow(m_project, m_settings, state.combined() ? state.PageNo : 1)) {
        return;
    }
    // The denominators of 構成率: what the class's item lines print, added up, so that the shares
    // rest on the same figures as the class total.
    m_classTotals.clear();
    for (int i = 0; i < Rows.size(); ++i) {
        Rows.setPos(i);
        const int cls = classAt(0);
        std::array<Currency, 2> &t = m_classTotals[cls * 10 + int(Rows.number(Mat.kougen).toDouble())];
        t[0] += printedNumber(figure(Rows.number(cWeight), cls == 3 ? fmt::Weld : fmt::Qty));
        t[1] += printedNumber(figure(Rows.number(cRequired), fmt::Qty));
    }
    Rows.setPos(0);
    startReport();
}

void clsPrintPLS::setSectionHeader(int bunrui, int kougen)
{
    if (bunrui < 1 || bunrui > 3) {
        return; // an unknown class leaves the captions and layout as they were
    }
    print::ReportLayout &l = layout();
    const bool welds = bunrui == 3;
    ctl(l, u"HedBunruiName")->setText(classCaption(bunrui));
    ctl(l, u"HedKouGen")->setText(bunrui == 1 ? QString() : kougenCaption(kougen));
    ctl(l, u"HedZaishitu")->setText(materialCaption(bunrui));
    ctl(l, u"HedSuryo")->setText(welds ? u"数 量(ｍ)"_s : u"数 量(ｍ、㎡、個)"_s);
    ctl(l, u"HedTanjyu")->setText(welds ? u"換 算 率"_s : u"単 重(kg)"_s);
    ctl(l, u"HedJyuryo")->setText(welds ? u"換算長(ｍ)"_s : u"重 量(ｔ)"_s);
    for (const char16_t *n : {u"Line13", u"Line1"}) {
        ctl(l, n)->setWidth(welds ? WeldWidth : PlsWidth);
    }
    for (const char16_t *n : {u"Line5", u"Line6", u"Label16", u"Label17"}) {
        ctl(l, n)->setVisible(!welds);
    }
    ctl(l, u"Label18")->setLeft(welds ? 8820 : 11775);
}

void clsPrintPLS::HeadFormat()
{
    startPage();
    // A page that opens with the totals of the class before belongs to that class.
    const int offset = Flags.any() ? -1 : 0;
    setSectionHeader(classAt(offset), int(Rows.number(Mat.kougen, offset).toDouble()));
    fillTitleRow();
}

void clsPrintPLS::beginLine()
{
    m_lineClass = classAt(Flags.any() ? -1 : 0);
    print::ReportLayout &l = layout();
    const bool welds = m_lineClass == 3;
    for (const char16_t *n : {u"Line45", u"Line12", u"fldLose", u"fldSYoyou"}) {
        ctl(l, n)->setVisible(!welds);
    }
    ctl(l, u"fldKouseiritu")->setLeft(welds ? 8730 : 11700);
    ReportControl *rule = ctl(l, u"DetailLine");
    rule->setWidth(welds ? WeldWidth : PlsWidth);
    rule->setVisible(false);
}

void clsPrintPLS::formatHeading()
{
    printMaterialHeading();
}

void clsPrintPLS::formatItem()
{
    print::ReportLayout &l = layout();
    const bool welds = m_lineClass == 3;
    printSizes();
    const QString qty = figure(Rows.number(cQty), fmt::Qty);
    const QString weight = figure(Rows.number(cWeight), welds ? fmt::Weld : fmt::Qty);
    ctl(l, u"fldSuryo")->setText(qty);
    ctl(l, u"fldTanjyu")->setText(figure(Rows.number(cRate), fmt::Qty));
    ctl(l, u"fldJyuryo")->setText(weight);
    QString required;
    if (!welds) {
        required = figure(Rows.number(cRequired), fmt::Qty);
        ctl(l, u"fldLose")->setText(figure(Rows.number(cLoss), fmt::Rate));
        ctl(l, u"fldSYoyou")->setText(required);
    }
    Sums.addPrinted(sQty, qty);
    Sums.addPrinted(sWeight, weight);
    Sums.addPrinted(sRequired, required);
    Rows.next();
}

void clsPrintPLS::formatTotal(Level level)
{
    print::ReportLayout &l = layout();
    const int cls = m_lineClass;
    const bool welds = cls == 3;
    ctl(l, u"fldZaishitu")->setText(totalCaption(level));
    // Quantities print also when 0 on the inner totals; the class total shows them for welds only.
    QString qty;
    if (level != Level::Class) {
        qty = common::FormatNum(Sums.at(level, sQty), fmt::Qty);
    } else if (welds) {
        qty = figure(Sums.at(level, sQty), fmt::Qty);
    }
    ctl(l, u"fldSuryo")->setText(qty);
    ctl(l, u"fldJyuryo")->setText(figure(Sums.at(level, sWeight), welds ? fmt::Weld : fmt::Qty));
    ctl(l, u"fldSYoyou")->setText(figure(Sums.at(level, sRequired), fmt::Qty));
    if (level == Level::Material) {
        const int key = cls * 10 + int(Rows.number(Mat.kougen, -1).toDouble());
        const Currency sum = Sums.at(level, welds ? sWeight : sRequired);
        const Currency whole = m_classTotals.value(key)[welds ? 0 : 1];
        if (sum != Currency() && whole != Currency()) {
            ctl(l, u"fldKouseiritu")
                ->setText(figure(common::RoundByMode(sum.toDouble() / whole.toDouble() * 100, 1, 0), fmt::Rate));
        }
    }
    Sums.clear(level);
}

void clsPrintPLS::endLine(bool ruleUnder)
{
    ctl(layout(), u"DetailLine")->setVisible(ruleUnder);
}

// The look-ahead reads at most two rows ahead. A break closes its group with the total lines of
// every level it ends: 小計, 中計, 合計, bolts one more for the size's 計.
//   mode 1, after the last total due: the row at hand prints next, under a heading unless it only
//     follows its size's 計; the page ends when it, its heading and the totals of the break after
//     it would pass the foot.
//   mode 0, before an item line: when the next row closes a group, the page ends unless that row
//     and its totals fit below this line. An item that closes its own group had its totals
//     reserved by the lines before it.
bool clsPrintPLS::checkPageBreak(int mode)
{
    const int line = LineCnt;
    if (mode == 1) {
        if (!Rows.has(0)) {
            return false;
        }
        const std::optional<Level> brk = breakAfter(Rows, Mat, 0, sizeLevel());
        if (!brk) {
            return false;
        }
        const int heading = *brk == Level::Size && dataLine() ? 0 : 1;
        return line + heading + 1 + totalLinesOf(*brk, sizeTotals(0)) > PlLinesPerPage;
    }
    if (line < (sizeTotals(0) ? PlLinesPerPage - 4 : PlLinesPerPage - 3)) {
        return false;
    }
    if (breakAfter(Rows, Mat, 0, sizeLevel())) {
        return false;
    }
    const std::optional<Level> brk = breakAfter(Rows, Mat, 1, sizeLevel());
    return brk && line + 1 + totalLinesOf(*brk, sizeTotals(1)) > PlLinesPerPage;
}

void clsPrintPLS::ReportEnd()
{
    Rows = SummaryRows();
}

// ---------------------------------------------------------------------------------------------
// ＰＬ展開明細書

namespace {

constexpr const print::PageGeometry &PlmPage = print::pages::PlDetail;
constexpr int PlmWidth = PlmPage.printWidth;

struct PlmFieldDef
{
    const char16_t *name;
    int left, width;
    TextAlign align;
};
const PlmFieldDef PlmFields[] = {
    {u"fldBui", 105, 1530, TextAlign::Left},       {u"fldSetu", 1740, 300, TextAlign::Right},
    {u"fldKai", 2100, 300, TextAlign::Left},       {u"fldKigou", 2445, 1020, TextAlign::Left},
    {u"fldBubun", 3525, 1020, TextAlign::Left},    {u"fldYouzai", 4605, 240, TextAlign::Left},
    {u"fldSizeA", 4860, 600, TextAlign::Right},    {u"fldSizeB", 5495, 600, TextAlign::Right},
    {u"fldSizeC", 6120, 510, TextAlign::Right},    {u"fldSizeD", 6660, 510, TextAlign::Right},
    {u"fldMemo", 7380, 880, TextAlign::Left},      {u"fldZaishitu", 8280, 880, TextAlign::Left},
    {u"fldZaishu", 9180, 280, TextAlign::Left},    {u"fldSize", 9480, 580, TextAlign::Right},
    {u"fldKin", 10080, 680, TextAlign::Right},     {u"fldLong", 10770, 680, TextAlign::Right},
    {u"fldKosu", 11460, 380, TextAlign::Right},    {u"fldSuryo", 11850, 1000, TextAlign::Right},
    {u"fldTanRitu", 12870, 700, TextAlign::Right}, {u"fldTanLong", 13580, 1000, TextAlign::Right},
};
static_assert(std::size(PlmFields) == std::size_t(PlmFieldCount));

void buildPlmLayout(print::ReportLayout &layout)
{
    using namespace print;
    layout.setTitle(u"ＰＬ展開明細書"_s);
    layout.setGeometry(PlmPage);
    ReportSection &ph = layout.section(SectionKind::PageHeader, 1365);
    addTitleRow(ph, u"（鉄骨　ＰＬ展開明細書）"_s, 3400);
    ph.addLabel(u"Label2"_s, 105, 930, 600, 240, u"部位"_s, Font);
    ph.addLabel(u"Label3"_s, 1725, 930, 1700, 240, u"節  階  記号"_s, Font);
    ph.addLabel(u"Label4"_s, 3525, 930, 3210, 240, u"部分名称    溶接形鋼     サイズ"_s, Font);
    const std::pair<const char16_t *, int> heads[] = {{u"メモ", 7380},  {u"材質", 8280}, {u"サイズ", 9285},
                                                      {u"巾", 10290},   {u"長さ", 10980}, {u"個数", 11535},
                                                      {u"数量", 12315}};
    int n = 5;
    for (const auto &[text, x] : heads) {
        ph.addLabel(u"Label%1"_s.arg(n++), x, 930, 700, 240, QString::fromUtf16(text), Font);
    }
    ph.addLabel(u"Label12"_s, 12900, 840, 700, 240, u"単　重"_s, Font);
    ph.addLabel(u"Label13"_s, 12900, 1035, 700, 240, u"換算率"_s, Font);
    ph.addLabel(u"Label14"_s, 13590, 840, 1050, 240, u"単　重(kg)"_s, Font);
    ph.addLabel(u"Label15"_s, 13590, 1035, 1050, 240, u"換算長(ｍ)"_s, Font);
    ph.addLine(u"hlineUp"_s, 0, 765, PlmWidth, 765);
    ph.addLine(u"hlineBottom"_s, 0, 1275, PlmWidth, 1275);
    ph.addLine(u"hline1"_s, 0, 765, 0, 1365);
    ph.addLine(u"hline2"_s, 7230, 765, 7230, 1365);
    ph.addLine(u"hline3"_s, PlmWidth, 765, PlmWidth, 1365);

    constexpr int h = 245;
    ReportSection &d = layout.section(SectionKind::Detail, h);
    for (const PlmFieldDef &f : PlmFields) {
        d.addField(QString::fromUtf16(f.name), f.left, 0, f.width, h - 20, Font, f.align);
    }
    d.addLine(u"dLine1"_s, 0, 0, 0, h);
    d.addLine(u"dLine2"_s, 7230, 0, 7230, h);
    d.addLine(u"dLine3"_s, PlmWidth, 0, PlmWidth, h);
    d.addLine(u"DetailLine"_s, 0, h - 4, PlmWidth, h - 4);
    layout.section(SectionKind::PageFooter, 0);
}

} // namespace

clsPrintPLM::clsPrintPLM(db::Connection &project, const print::PrintSettings &settings)
    : m_project(project), m_settings(settings)
{}

void clsPrintPLM::Initialize()
{
    setUpPage();
    print::ReportLayout &l = layout();
    for (int i = 0; i < PlmFieldCount; ++i) {
        m_fld[std::size_t(i)] = ctl(l, PlmFields[i].name);
    }
    m_detailLine = ctl(l, u"DetailLine");
}

bool clsPrintPLM::has(std::size_t offset)
{
    while (m_ahead.size() <= offset && !m_exhausted) {
        bool hasRow = false;
        if (!m_rows.isValid() || !db::fetchRow(m_rows, hasRow)) {
            m_exhausted = true;
            readFailed(m_project); // not the end of the plates: the report cannot be completed
            break;
        }
        if (!hasRow) {
            m_exhausted = true;
            break;
        }
        PlmRow r;
        r.bui = int(m_rows.integer(0));
        r.vh = int(m_rows.integer(1));
        r.setsu = int(m_rows.integer(2));
        r.kai = int(m_rows.integer(3));
        r.kigou = trimEnd(m_rows.text(4));
        r.bubun = trimEnd(m_rows.text(5));
        r.c9Seq = m_rows.integer(6);
        r.d9Seq = m_rows.integer(7);
        r.memo = trimEnd(m_rows.text(8));
        r.bunrui = int(m_rows.integer(9));
        r.zaisitu = m_rows.text(10);
        r.zaisyu = m_rows.text(11);
        r.sizeA = Currency::fromVariant(m_rows.value(12));
        r.w = Currency::fromVariant(m_rows.value(13));
        r.l = Currency::fromVariant(m_rows.value(14));
        r.kosu = int(m_rows.integer(15));
        r.qty = Currency::fromVariant(m_rows.value(16));
        r.rate = Currency::fromVariant(m_rows.value(17));
        r.weight = Currency::fromVariant(m_rows.value(18));
        m_ahead.push_back(std::move(r));
    }
    return offset < m_ahead.size();
}

void clsPrintPLM::ReportStart()
{
    // The plates of expanded members: a row not expanded holds blanks in 分解前材種.
    m_rows = m_project.prepare(
        u"SELECT \"部位コード\", \"垂直水平コード\", \"節コード\", \"階コード\", \"Ｃ１記号\", \"Ｃ１部分名称\", "
        u"\"Ｃ９ＳＥＱＮＯ\", \"Ｄ９ＳＥＱＮＯ\", \"メモ\", \"大分類コード\", \"材質継手コード\", \"材種コード\", "
        u"\"サイズＡ\", \"寸法Ｗ\", \"寸法Ｌ\", \"個所倍数\", \"数量\", \"単重換算率\", \"重量溶接長\" FROM \"計算\" "
        u"WHERE Trim(\"分解前材種\") <> '' ORDER BY \"キー\""_s);
    m_exhausted = false;
    m_ahead.clear();
    if (!has(0)) {
        return; // no plates, or they cannot be read (has() has failed the report)
    }
    const db::Lookup<QVariant> counted =
        m_project.scalar(u"SELECT Count(*) FROM \"計算\" WHERE Trim(\"分解前材種\") <> ''"_s);
    if (counted.failed()) {
        readFailed(m_project);
        return;
    }
    const int rows = counted.value().toInt();
    startProgress(runState(), u"ＰＬ展開明細書"_s, rows);
    const print::PrintState &state = runState();
    if (!startTitleRow(m_project, m_settings, state.combined() ? state.PageNo : 1)) {
        return;
    }
    bool namesRead = true;
    const auto readNames = [&](const QString &sql, auto &map, const QString &blank) {
        db::Statement st = m_project.prepare(sql);
        namesRead = namesRead && st.isValid();
        namesRead = namesRead && st.forEachRow([&] {
            using Key = typename std::decay_t<decltype(map)>::key_type;
            Key key;
            if constexpr (std::is_same_v<Key, int>) {
                key = int(st.integer(0));
            } else {
                key = st.text(0).trimmed().toUpper();
            }
            if (!map.contains(key)) {
                map.insert(key, st.isNull(1) ? blank : trimEnd(st.text(1)));
            }
        });
    };
    m_partNames.clear();
    m_floorNames.clear();
    m_gradeNames.clear();
    m_jointNames.clear();
    // A code without a name prints blank.
    readNames(u"SELECT \"部位コード\", \"部位名称\" FROM \"物件概要２部位\""_s, m_partNames, QString());
    readNames(u"SELECT \"階コード\", \"階\" FROM \"節階変換\""_s, m_floorNames, QString());
    readNames(u"SELECT \"材質コード\", \"材質名称\" FROM \"物件概要２材質\""_s, m_gradeNames, QString());
    readNames(u"SELECT \"継手コード\", \"継手名称\" FROM \"継手コード名称\""_s, m_jointNames, QString());
    if (!namesRead) {
        readFailed(m_project);
        return;
    }
    m_c9 = m_project.prepare(u"SELECT \"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\" FROM "
                             u"\"拾い（Ｃ９）\" WHERE \"ＳＥＱ\" = ? LIMIT 1"_s);
    m_d9 = m_project.prepare(u"SELECT \"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\" FROM "
                             u"\"登録リスト（Ｄ９）\" WHERE \"ＳＥＱ\" = ? LIMIT 1"_s);
    m_defaults.capture(layout().section(print::SectionKind::Detail));
    MemberShownFlg = false;
    LineCnt = 0;
    engine().requestLine();
}

void clsPrintPLM::HeadFormat()
{
    fillTitleRow();
    // The first line of every page shows the member, also when it goes on from the page before.
    MemberShownFlg = false;
    LineCnt = 0;
}

bool clsPrintPLM::checkPageBreak(int line)
{
    // A block that would begin on one of the last lines and not fit there begins the next page.
    if (line < PlLinesPerPage - 3) {
        return false;
    }
    if (!has(1) || m_ahead[0].sameBlock(m_ahead[1])) {
        return false; // the current row does not end its block, or nothing follows
    }
    const int room = PlLinesPerPage - line;
    int next = 1;
    while (next <= room && has(std::size_t(next) + 1) && m_ahead[std::size_t(next)].sameBlock(m_ahead[std::size_t(next) + 1])) {
        ++next;
    }
    return next > room;
}

void clsPrintPLM::showMember(const PlmRow &r)
{
    m_fld[fBui]->setText(m_partNames.value(r.bui));
    m_fld[fSetu]->setText(r.vh == 3 ? QString() : QString::number(r.setsu));
    m_fld[fKai]->setText(m_floorNames.value(r.kai));
    m_fld[fKigou]->setText(r.kigou);
    m_fld[fBubun]->setText(r.bubun);
    // The member's own sheet row: the registered list's row when it came from one.
    db::Statement &st = r.d9Seq != 0 ? m_d9 : m_c9;
    if (!st.isValid()) {
        readFailed(m_project);
        return;
    }
    st.reset();
    st.bind(1, print::PadSpace(QString::number(r.d9Seq != 0 ? r.d9Seq : r.c9Seq), 5, 1));
    switch (st.fetch()) {
    case db::Fetch::Row:
        m_fld[fYouzai]->setText(st.text(0));
        for (int s = 0; s < 4; ++s) {
            m_fld[std::size_t(fSizeA + s)]->setText(common::FormatNum(common::CnvSizeVal(st.text(1 + s)), fmt::Size));
        }
        break;
    case db::Fetch::End:
        break;
    case db::Fetch::Failed:
        readFailed(m_project);
        break;
    }
    st.reset();
}

void clsPrintPLM::DetailFormat()
{
    m_defaults.restore();
    if (!lineStep()) {
        return; // cancelled: the engine stops
    }
    if (!has(0)) {
        return;
    }
    ++LineCnt;
    const bool pageBreak = checkPageBreak(LineCnt);
    const PlmRow r = m_ahead.front();
    if (!MemberShownFlg) {
        showMember(r);
        MemberShownFlg = true;
    }
    m_fld[fMemo]->setText(r.memo);
    const QString code = r.zaisitu.trimmed().toUpper();
    QString grade;
    if (r.bunrui == 1 || r.bunrui == 2) {
        grade = m_gradeNames.value(code);
    } else if (r.bunrui == 3) {
        grade = m_jointNames.value(code);
    }
    m_fld[fZaisitu]->setText(grade);
    m_fld[fZaisyu]->setText(r.zaisyu);
    m_fld[fSize]->setText(figure(r.sizeA, fmt::Size));
    m_fld[fKin]->setText(figure(r.w, fmt::Qty));
    m_fld[fLong]->setText(figure(r.l, fmt::Qty));
    m_fld[fKosu]->setText(r.kosu != 0 ? QString::number(r.kosu) : QString());
    m_fld[fSuryo]->setText(figure(r.qty, fmt::Qty));
    m_fld[fTanRitu]->setText(figure(r.rate, fmt::Qty));
    m_fld[fTanLong]->setText(figure(r.weight, fmt::Weld));
    m_ahead.pop_front();
    const bool more = has(0);
    const bool blockEnds = !more || !r.sameBlock(m_ahead.front());
    if (blockEnds) {
        MemberShownFlg = false;
    }
    print::ReportSection &detail = layout().section(print::SectionKind::Detail);
    const bool pageEnds = more && (LineCnt >= PlLinesPerPage || pageBreak);
    // The last line of a block and of every page is underlined.
    m_detailLine->setVisible(blockEnds || pageEnds);
    detail.setNewPage(pageEnds ? print::NewPage::After : print::NewPage::None);
    if (more) {
        engine().requestLine();
    }
}

void clsPrintPLM::ReportEnd()
{
    m_rows = db::Statement();
    m_c9 = db::Statement();
    m_d9 = db::Statement();
    m_ahead.clear();
}

std::shared_ptr<print::ReportKind> plsReport()
{
    return print::settingsReport<clsPrintPLS>(buildPlsLayout);
}

std::shared_ptr<print::ReportKind> plmReport()
{
    return print::settingsReport<clsPrintPLM>(buildPlmLayout);
}

} // namespace qmz3::reports
