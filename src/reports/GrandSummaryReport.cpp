#include "reports/GrandSummaryReport.h"

#include "common/NumberText.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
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
constexpr int DetailHeight = 241;

// Columns read from 大集計 after the key fields.
enum Col { cQty = 10, cUnit, cWeight, cLoss, cRequired, cPainted };

const ReportFont Font{u"ＭＳ 明朝"_s, 90};

// The value fields of the detail after the material fields: name, left, width.
struct FieldDef
{
    const char16_t *name;
    int left;
    int width;
    TextAlign align;
};
const FieldDef DetailFields[] = {
    {u"fldSuryo", 3780, 1740, TextAlign::Right},      {u"fldTanjyu", 5660, 1380, TextAlign::Right},
    {u"fldJyuryo", 7185, 1380, TextAlign::Right},     {u"fldLose", 8730, 1180, TextAlign::Right},
    {u"fldSYoyou", 10080, 1450, TextAlign::Right},    {u"fldKouseiritu", 11700, 1000, TextAlign::Right},
    {u"fldSyoyosuryo", 13000, 1220, TextAlign::Right}, {u"fldTosojuryo", 14580, 1200, TextAlign::Right},
    {u"fldScrapdef1", 1600, 1900, TextAlign::Left},   {u"fldScrapdef2", 5600, 300, TextAlign::Left},
    {u"fldScrapdef3", 7100, 300, TextAlign::Left},    {u"fldScrapdef4", 8700, 700, TextAlign::Left},
    {u"fldScrapdef5", 10700, 300, TextAlign::Left},   {u"fldScrapWari", 9700, 900, TextAlign::Right},
};
enum Fld {
    fSuryo, fTanjyu, fJyuryo, fLose, fSYoyou, fKouseiritu, fSyoyosuryo, fTosojuryo, fScrap1, fScrap2, fScrap3,
    fScrap4, fScrap5, fScrapWari, FldCount
};
static_assert(int(std::size(DetailFields)) == FldCount);

// The detail's vertical rules.
const std::pair<const char16_t *, int> DetailRules[] = {
    {u"Line9", 0},     {u"Line41", 3690}, {u"Line42", 5580}, {u"Line43", 7110}, {u"Line44", 8640},
    {u"Line8", 9990}, {u"Line45", 11610}, {u"Line12", 12870}, {u"Line47", 14300},
};

ReportControl *ctl(print::ReportLayout &l, const char16_t *name)
{
    return &l.control(QString::fromUtf16(name));
}

QString plainDecimal(double v)
{
    return common::numberText(v);
}

} // namespace

Currency boltCount(Currency quantity, Currency lossRate, bool roundHalfUp)
{
    const double v = (quantity * (Currency::fromInt(1) + lossRate / Currency::fromInt(100))).toDouble();
    const int mode = roundHalfUp ? 0 : 1;
    return common::RoundByMode(common::RoundByMode(v, 1, mode), 0, mode);
}

void buildGrandSummaryLayout(print::ReportLayout &layout)
{
    using namespace print;
    layout.setTitle(u"大集計表"_s);
    layout.setGeometry(Page);
    ReportSection &ph = layout.section(SectionKind::PageHeader, HeaderHeight);
    addTitleRow(ph, u"（鉄骨　大集計表）"_s, 3400);
    ph.addField(u"HedBunruiName"_s, 0, 540, 2300, 240, Font);
    ph.addField(u"HedKouGen"_s, 2325, 540, 800, 240, Font);
    addMaterialHeads(ph, {u"Label5", u"Label6", u"Label21", u"Label22"}, 1200);
    ph.addLabel(u"Label7"_s, 5670, 880, 2000, 240, u"設　　　　　計"_s, Font);
    ph.addField(u"HedSuryo"_s, 3870, 1280, 1650, 240, Font, TextAlign::Center);
    ph.addField(u"HedTanjyu"_s, 5850, 1280, 1200, 240, Font, TextAlign::Center);
    ph.addField(u"HedJyuryo"_s, 7300, 1280, 1300, 240, Font, TextAlign::Center);
    ph.addLabel(u"Label16"_s, 8820, 1080, 1150, 240, u"ロス率(％)"_s, Font);
    ph.addLabel(u"Label17"_s, 10080, 1080, 1500, 240, u"所 要 重 量(ｔ)"_s, Font);
    ph.addLabel(u"Label18"_s, 11775, 1080, 1100, 240, u"構成率(％)"_s, Font);
    ph.addLabel(u"Label23"_s, 13000, 1080, 1250, 240, u"所 要 数 量（個）"_s, Font);
    ph.addLabel(u"Label24"_s, 14745, 1080, 1500, 240, u"塗装有重量（ｔ）"_s, Font);
    ph.addLine(u"Line13"_s, 0, 765, 12870, 765);
    ph.addLine(u"Line1"_s, 0, 1575, 12870, 1575);
    ph.addLine(u"Line37"_s, 3690, 1170, 8640, 1170);
    const std::pair<const char16_t *, int> rules[] = {
        {u"Line20", 0},    {u"Line19", 3690}, {u"Line38", 5580}, {u"Line39", 7110}, {u"Line40", 8640},
        {u"Line3", 9990}, {u"Line6", 11610}, {u"Line5", 12870}, {u"Line46", 14300},
    };
    for (const auto &[name, x] : rules) {
        ph.addLine(QString::fromUtf16(name), x, 765, x, 1575);
    }

    ReportSection &d = layout.section(SectionKind::Detail, DetailHeight);
    addMaterialFields(d);
    for (const FieldDef &f : DetailFields) {
        d.addField(QString::fromUtf16(f.name), f.left, 0, f.width, DetailHeight - 20, Font, f.align);
    }
    for (const auto &[name, x] : DetailRules) {
        d.addLine(QString::fromUtf16(name), x, 0, x, DetailHeight);
    }
    d.addLine(u"DetailLine"_s, 0, DetailHeight, 12870, DetailHeight);
    layout.section(SectionKind::PageFooter, 0);
}

clsPrintSum::clsPrintSum(db::Connection &project, const print::PrintSettings &settings)
    : m_project(project), m_settings(settings)
{}

void clsPrintSum::Initialize()
{
    setUpPage();
}

int clsPrintSum::extraLinesAfterClass(int offset) const
{
    return classAt(offset) == 1 && ScrapKbn == 1 ? 1 : 0;
}

// The look-ahead: mode 0 before an item line, mode 1 after the last total line of a chain. It
// reads the break after the row at hand (step 0) and, before an item, the one after the next row
// (step 1), and ends the page when the lines up to that break would pass line 33. Bolts take one
// line more for their size total; steel with the scrap line looks further ahead.
bool clsPrintSum::checkPageBreak(int mode)
{
    const int cls = classAt(0);
    const bool bolts = cls == 2;
    const bool scrap = cls == 1 && ScrapKbn == 1;
    const int b = bolts ? 1 : 0;
    const int last = GrandLinesPerPage;
    if (mode == 0 && ((bolts || scrap) ? LineCnt <= 28 : LineCnt < 30)) {
        return false;
    }
    int n = mode == 0 && !dataLine() ? LineCnt + 1 : LineCnt;
    for (int step = 0;; ++step) {
        if (n > last) {
            return false;
        }
        const std::optional<Level> brk = breakAfter(Rows, Mat, step, sizeLevel());
        bool ends = false;
        if (brk) {
            switch (*brk) {
            case Level::Class:
                if (mode == 0) {
                    ends = step >= 1;
                    n += 4 + b;
                } else {
                    ends = n + (bolts ? 6 : scrap ? 7 : 5) > last;
                }
                break;
            case Level::Kind:
                if (mode == 0) {
                    if (n <= (bolts ? 30 : 31)) {
                        return false;
                    }
                    ends = true;
                } else {
                    ends = n + 4 + b > last;
                }
                break;
            case Level::Material:
                if (mode == 0) {
                    if (n <= (bolts ? 31 : 32)) {
                        return false;
                    }
                    ends = true;
                } else {
                    ends = n + 3 + b > last;
                }
                break;
            case Level::Size:
                if (mode == 0) {
                    if (n < last) {
                        return false;
                    }
                    ends = true;
                } else {
                    ends = n > (dataLine() ? 31 : 30);
                }
                break;
            }
        }
        if (ends) {
            return true;
        }
        if (mode == 1 || step >= 1) {
            return false;
        }
        ++n;
    }
}

void clsPrintSum::ReportStart()
{
    const print::ReportCode code = print::ReportCode::Sum;
    const int ci = print::codeIndex(code);
    const bool single = m_settings.range[std::size_t(ci)] != 0;
    QStringList names = MaterialColumns::names();
    names << u"数量"_s << u"単重換算率"_s << u"重量溶接長"_s << u"ロス率"_s << u"所要重量"_s << u"塗装有所要重量"_s;
    QString error;
    const bool loaded = single ? Rows.load(m_project, u"大集計"_s, names, u"\"大分類コード\" = ?"_s,
                                           {m_settings.cls[std::size_t(ci)]}, u"\"キー\""_s, &error)
                               : Rows.load(m_project, u"大集計"_s, names, {}, {}, u"\"キー\""_s, &error);
    if (!loaded) {
        readFailed(m_project);
        return;
    }
    Mat = MaterialColumns::find(Rows);
    Sums.resize(SumCount);
    if (print::XlsxSheet *sheet = takeSheet(runState(), u"大集計表"_s, Rows.size() > 0)) {
        m_xl = XlPager(sheet, 7, GrandLinesPerPage);
    }
    startProgress(runState(), u"大集計表"_s, Rows.size());
    if (!startTitleRow(m_project, m_settings, firstPageNumber(runState(), m_settings, code))) {
        return;
    }
    TosoFlg = m_settings.paintedWeight;
    // Printed without its scrap line or rounding the totals would be wrong, not just short.
    const db::Lookup<QVariant> scrap =
        m_project.scalar(u"SELECT \"スクラップ数量\" FROM \"画面オプション\" ORDER BY \"キー\" LIMIT 1"_s);
    if (scrap.failed()) {
        readFailed(m_project);
        return;
    }
    if (scrap.value().isValid()) {
        ScrapKbn = scrap.value().toInt();
        const db::Lookup<QVariant> share =
            m_project.scalar(u"SELECT \"スクラップ数量割合\" FROM \"画面オプション\" ORDER BY \"キー\" LIMIT 1"_s);
        if (share.failed()) {
            readFailed(m_project);
            return;
        }
        ScrapWari = share.value().toInt();
    }
    // The rounding of bolt counts cannot change while the report runs: it is read once.
    const db::Lookup<QVariant> bolt =
        m_project.scalar(u"SELECT \"ボルト所要数量\" FROM \"画面オプション\" ORDER BY \"キー\" LIMIT 1"_s);
    if (bolt.failed()) {
        readFailed(m_project);
        return;
    }
    BoltRoundKbn = bolt.value().isValid() && bolt.value().toInt() != 0;
    ScrapFlg = false;

    // The denominators of 構成率: what the class's item lines print, added up, so that the shares
    // rest on the same figures as the class total line.
    m_classTotals.clear();
    for (int i = 0; i < Rows.size(); ++i) {
        Rows.setPos(i);
        const int cls = classAt(0);
        const int key = cls * 10 + int(Rows.number(Mat.kougen).toDouble());
        std::array<Currency, 2> &t = m_classTotals[key];
        t[0] += printedNumber(figure(Rows.number(cWeight), cls == 3 ? fmt::Weld : fmt::Qty));
        t[1] += printedNumber(figure(Rows.number(cRequired), fmt::Qty));
    }
    Rows.setPos(0);
    if (m_xl) {
        xlSetup();
    }
    startReport();
}

void clsPrintSum::setSectionHeader(int bunrui, int kougen)
{
    print::ReportLayout &l = layout();
    const bool steel = bunrui == 1, bolts = bunrui == 2, welds = bunrui == 3;
    const bool toso = steel && TosoFlg == 1;
    ctl(l, u"HedBunruiName")->setText(classCaption(bunrui));
    ctl(l, u"HedKouGen")->setText(steel ? QString() : kougenCaption(kougen));
    ctl(l, u"HedZaishitu")->setText(materialCaption(bunrui));
    ctl(l, u"HedSuryo")->setText(welds ? u"数 量(ｍ)"_s : u"数 量(ｍ、㎡、個)"_s);
    ctl(l, u"HedTanjyu")->setText(welds ? u"換 算 率"_s : u"単 重(kg)"_s);
    ctl(l, u"HedJyuryo")->setText(welds ? u"換算長(ｍ)"_s : u"重 量(ｔ)"_s);
    const int right = welds ? 9990 : bolts ? 14300 : toso ? 14570 : 12870;
    for (const char16_t *n : {u"Line13", u"Line1"}) {
        ctl(l, n)->setWidth(right);
    }
    ReportControl *line6 = ctl(l, u"Line6");
    ReportControl *line5 = ctl(l, u"Line5");
    line6->setVisible(!welds);
    line5->setVisible(!welds);
    line6->setLeft(bolts ? 11560 : 11610);
    line5->setLeft(bolts ? 13070 : 12870);
    ctl(l, u"Label16")->setVisible(!welds);
    ReportControl *l17 = ctl(l, u"Label17");
    l17->setVisible(!welds);
    l17->setLeft(bolts ? 11600 : 10080);
    ctl(l, u"Label18")->setLeft(welds ? 8820 : bolts ? 13200 : 11775);
    ReportControl *l23 = ctl(l, u"Label23");
    l23->setVisible(bolts);
    // The caption fills the column between its rules (9990 and 11560) and must not be cut.
    l23->setLeft(10010);
    l23->setWidth(1540);
    ReportControl *l24 = ctl(l, u"Label24");
    l24->setVisible(toso);
    l24->setLeft(13075);
    l24->setWidth(1500);
    ReportControl *line46 = ctl(l, u"Line46");
    line46->setVisible(bolts || toso);
    line46->setLeft(toso ? 14579 : 14300);
}

void clsPrintSum::HeadFormat()
{
    startPage();
    // A page that opens with the totals of the class before belongs to that class.
    const int offset = Flags.any() || ScrapFlg ? -1 : 0;
    const int bunrui = classAt(offset);
    const int kougen = int(Rows.number(Mat.kougen, offset).toDouble());
    if (m_xl) {
        xlHeader(bunrui, kougen);
        numberPage();
    } else {
        setSectionHeader(bunrui, kougen);
        fillTitleRow();
    }
}

void clsPrintSum::beginLine()
{
    // The line belongs to the class of the row it prints: the row at hand, or for a total or the
    // scrap line the row printed last.
    m_lineClass = classAt(Flags.any() || ScrapFlg ? -1 : 0);
    m_lineIsScrap = false;
    m_lineIsTotal = false;
    m_xlLine = XlRowCells();
    print::ReportLayout &l = layout();
    const bool steel = m_lineClass == 1, bolts = m_lineClass == 2, welds = m_lineClass == 3;
    const bool toso = steel && TosoFlg == 1;
    ReportControl *f[FldCount];
    for (int i = 0; i < FldCount; ++i) {
        f[i] = ctl(l, DetailFields[i].name);
    }
    f[fLose]->setVisible(!welds);
    f[fSYoyou]->setVisible(!welds);
    f[fSYoyou]->setLeft(bolts ? 11600 : 10080);
    f[fKouseiritu]->setLeft(bolts ? 13200 : 11700);
    f[fSyoyosuryo]->setVisible(bolts);
    f[fSyoyosuryo]->setLeft(10080);
    f[fTosojuryo]->setVisible(false);
    f[fTosojuryo]->setLeft(13300);
    ReportControl *line45 = ctl(l, u"Line45");
    ReportControl *line12 = ctl(l, u"Line12");
    ReportControl *line47 = ctl(l, u"Line47");
    line45->setVisible(!welds);
    line12->setVisible(!welds);
    line45->setLeft(bolts ? 11560 : 11610);
    line12->setLeft(bolts ? 13070 : 12870);
    line47->setVisible(bolts || toso);
    line47->setLeft(toso ? 14579 : 14300);
    ReportControl *rule = ctl(l, u"DetailLine");
    rule->setWidth(welds ? 9990 : bolts ? 14300 : toso ? 14570 : 12870);
    rule->setVisible(false);
}

void clsPrintSum::formatHeading()
{
    printMaterialHeading();
    m_xlLine.text(D, Rows.text(Mat.zaisyuName));
    m_xlLine.text(I, xlMaterialText(Rows.text(Mat.zaisitu), Rows.text(Mat.zaisituName)));
}

void clsPrintSum::formatItem()
{
    print::ReportLayout &l = layout();
    const int cls = m_lineClass;
    const bool welds = cls == 3, bolts = cls == 2, steel = cls == 1;
    const std::array<QString, 4> sizes = printSizes();
    for (int s = 0; s < 4; ++s) {
        m_xlLine.number(E + s, sizes[std::size_t(s)], fmt::Size);
    }
    const QString qty = figure(Rows.number(cQty), fmt::Qty);
    const QString unit = figure(Rows.number(cUnit), fmt::Qty);
    const QString weight = figure(Rows.number(cWeight), welds ? fmt::Weld : fmt::Qty);
    ctl(l, u"fldSuryo")->setText(qty);
    ctl(l, u"fldTanjyu")->setText(unit);
    ctl(l, u"fldJyuryo")->setText(weight);
    m_xlLine.number(J, qty, fmt::Qty);
    m_xlLine.number(K, unit, fmt::Qty);
    m_xlLine.number(L, weight, welds ? fmt::Weld : fmt::Qty);
    QString required;
    if (!welds) {
        const QString loss = figure(Rows.number(cLoss), fmt::Rate);
        required = figure(Rows.number(cRequired), fmt::Qty);
        ctl(l, u"fldLose")->setText(loss);
        ctl(l, u"fldSYoyou")->setText(required);
        m_xlLine.number(M, loss, fmt::Rate);
        m_xlLine.number(steel ? N : O, required, fmt::Qty);
    }
    Currency bolt;
    if (bolts && Rows.number(cQty) != Currency()) {
        bolt = boltCount(Rows.number(cQty), Rows.number(cLoss), BoltRoundKbn);
        const QString count = figure(bolt, fmt::Count);
        ctl(l, u"fldSyoyosuryo")->setText(count);
        m_xlLine.number(N, count, fmt::Count);
    }
    const QString painted = figure(Rows.number(cPainted), fmt::Qty);
    if (steel && TosoFlg == 1) {
        ReportControl *t = ctl(l, u"fldTosojuryo");
        t->setVisible(true);
        t->setText(painted);
        m_xlLine.number(P, painted, fmt::Qty);
    }
    Sums.addPrinted(sQty, qty);
    Sums.addPrinted(sWeight, weight);
    Sums.addPrinted(sRequired, required);
    Sums.addPrinted(sPainted, painted);
    Sums.add(sBolts, bolt);
    Rows.next();
}

void clsPrintSum::formatTotal(Level level)
{
    m_lineIsTotal = true;
    print::ReportLayout &l = layout();
    const int cls = m_lineClass;
    const bool welds = cls == 3, bolts = cls == 2, steel = cls == 1;
    const bool toso = steel && TosoFlg == 1;
    ctl(l, u"fldZaishitu")->setText(totalCaption(level));
    m_xlLine.text(I, totalCaption(level));

    // Quantities print also when 0 on the inner totals; the class total shows them for welds only.
    QString qty;
    if (level != Level::Class) {
        qty = common::FormatNum(Sums.at(level, sQty), fmt::Qty);
    } else if (welds) {
        qty = figure(Sums.at(level, sQty), fmt::Qty);
    }
    const QString weight = figure(Sums.at(level, sWeight), welds ? fmt::Weld : fmt::Qty);
    const QString required = figure(Sums.at(level, sRequired), fmt::Qty);
    ctl(l, u"fldSuryo")->setText(qty);
    ctl(l, u"fldJyuryo")->setText(weight);
    ctl(l, u"fldSYoyou")->setText(required);
    m_xlLine.number(J, qty, fmt::Qty);
    m_xlLine.number(L, weight, welds ? fmt::Weld : fmt::Qty);
    m_xlLine.number(steel ? N : O, required, fmt::Qty);
    if (toso && level != Level::Size) {
        const QString painted = figure(Sums.at(level, sPainted), fmt::Qty);
        ReportControl *t = ctl(l, u"fldTosojuryo");
        t->setVisible(true);
        t->setText(painted);
        m_xlLine.number(P, painted, fmt::Qty);
    }
    if (level == Level::Material) {
        ReportControl *share = ctl(l, u"fldKouseiritu");
        share->setLeft(welds ? 8730 : bolts ? 13200 : 11700);
        const int key = cls * 10 + int(Rows.number(Mat.kougen, -1).toDouble());
        const Currency sum = Sums.at(level, welds ? sWeight : sRequired);
        const Currency whole = m_classTotals.value(key)[welds ? 0 : 1];
        if (sum != Currency() && whole != Currency()) {
            const QString text =
                figure(common::RoundByMode(sum.toDouble() / whole.toDouble() * 100, 1, 0), fmt::Rate);
            share->setText(text);
            m_xlLine.number(welds ? M : steel ? O : P, text, fmt::Rate);
        }
    }
    if (bolts) {
        const QString count = figure(Sums.at(level, sBolts), fmt::Count);
        ctl(l, u"fldSyoyosuryo")->setText(count);
        m_xlLine.number(N, count, fmt::Count);
    }
    if (level == Level::Class) {
        ScrapShoyou = Sums.at(level, sRequired);
        ScrapJyuryo = Sums.at(level, sWeight);
        ScrapFlg = steel && ScrapKbn == 1;
    }
    Sums.clear(level);
}

bool clsPrintSum::formatExtra()
{
    if (!ScrapFlg) {
        return false;
    }
    m_lineIsScrap = true;
    print::ReportLayout &l = layout();
    const Currency rate = Currency::fromInt(ScrapWari) / Currency::fromInt(100);
    const Currency scrap = (ScrapShoyou - ScrapJyuryo) * rate;
    const QString shoyou = figure(ScrapShoyou, fmt::Qty);
    const QString juryo = figure(ScrapJyuryo, fmt::Qty);
    ctl(l, u"fldScrapdef1")->setText(u"スクラップ数量"_s);
    ctl(l, u"fldScrapdef2")->setText(u"（"_s);
    ctl(l, u"fldTanjyu")->setText(shoyou);
    ctl(l, u"fldScrapdef3")->setText(u"－"_s);
    ctl(l, u"fldJyuryo")->setText(juryo);
    ctl(l, u"fldScrapdef4")->setText(u"）　×"_s);
    ctl(l, u"fldScrapWari")->setText(plainDecimal(rate.toDouble()));
    ctl(l, u"fldScrapdef5")->setText(u"＝"_s);
    ctl(l, u"fldKouseiritu")->setText(common::FormatNum(scrap, fmt::Qty));
    for (const char16_t *n : {u"Line42", u"Line43", u"Line44", u"Line45", u"Line8"}) {
        ctl(l, n)->setVisible(false);
    }
    ctl(l, u"fldTosojuryo")->setVisible(false);
    if (TosoFlg == 1) {
        ctl(l, u"Line12")->setVisible(false);
    }
    m_xlLine.text(H, u"スクラップ数量"_s);
    m_xlLine.text(K, u"（　 "_s + shoyou);
    m_xlLine.text(L, u"－      "_s + juryo + u"   ）"_s);
    m_xlLine.text(M, u"  　×       "_s);
    m_xlLine.text(N, plainDecimal(rate.toDouble()) + u"        ＝      "_s);
    m_xlLine.number(O, common::FormatNum(scrap, fmt::Qty), fmt::Qty);
    ScrapFlg = false;
    endPageHere();
    return true;
}

void clsPrintSum::endLine(bool ruleUnder)
{
    ctl(layout(), u"DetailLine")->setVisible(ruleUnder);
    if (!m_xl) {
        return;
    }
    const bool steel = m_lineClass == 1, bolts = m_lineClass == 2;
    const bool toso = steel && TosoFlg == 1;
    const int last = (toso || bolts) ? P : steel ? O : M;
    XlRowCells &x = m_xlLine;
    x.left(B);
    x.left(J);
    if (m_lineClass == 3) {
        for (int c : {K, L}) {
            x.left(c);
            x.right(c);
        }
        x.left(M);
        x.left(N);
    } else if (bolts) {
        for (int c : {M, N, O, P}) {
            x.left(c);
        }
        for (int c : {K, L}) {
            x.left(c);
            x.right(c);
        }
        x.right(P);
    } else if (m_lineIsScrap) {
        if (toso) {
            x.right(P);
        } else {
            x.left(P);
        }
    } else {
        for (int c : {K, L}) {
            x.left(c);
            x.right(c);
        }
        for (int c : {M, N, O, P}) {
            x.left(c);
        }
        if (toso) {
            x.right(P);
        }
    }
    if (ruleUnder) {
        x.bottom(B, last);
    }
    x.write(*m_xl.sheet(), m_xl.nextLine(), P);
}

void clsPrintSum::xlSetup()
{
    print::XlsxSheet &s = *m_xl.sheet();
    const double widths[] = {0.85, 2.75, 0.85, 3.38, 7.38, 9, 7.5, 7.38, 14.25, 20.25, 17.38, 20.25, 13, 17.38, 17.38, 17.38};
    for (int c = A; c <= P; ++c) {
        s.setColumnWidth(c, c, widths[c]);
    }
    s.setA4Landscape();
    constexpr double cm = 1 / 2.54;
    s.setMargins(0.5 * cm, 0.5 * cm, 2.5 * cm, 2.5 * cm);
    lxw_header_footer_options margin{};
    margin.margin = 1.3 * cm;
    worksheet_set_header_opt(s.handle(), "", &margin);
    worksheet_set_footer_opt(s.handle(), "", &margin);
    worksheet_set_print_scale(s.handle(), 78);
}

void clsPrintSum::xlHeader(int bunrui, int kougen)
{
    print::XlsxSheet &s = *m_xl.sheet();
    const int top = m_xl.startPage();
    const bool steel = bunrui == 1, bolts = bunrui == 2, welds = bunrui == 3;
    const bool toso = steel && TosoFlg == 1;
    const int last = (toso || bolts) ? P : steel ? O : M;
    XlRowCells r0;
    r0.text(B, u"（鉄骨　大集計表）"_s);
    r0.text(O, m_date);
    r0.text(P, pageField(PrtPageNo));
    r0.write(s, top, P);
    XlRowCells r1;
    r1.text(J, projectField(m_projectName));
    r1.write(s, top + 1, P);
    XlRowCells h1;
    h1.text(C, classCaption(bunrui));
    if (!steel) {
        h1.text(G, kougenCaption(kougen));
    }
    h1.write(s, top + 2, P);
    const auto columnEdges = [&](XlRowCells &r) {
        r.left(B);
        for (int c : welds ? std::vector<int>{J, M} : std::vector<int>{J, M, N, O}) {
            r.left(c);
        }
        if (toso || bolts) {
            r.left(P);
            r.right(P);
        }
        r.right(last);
    };
    XlRowCells h2;
    h2.top(B, last);
    columnEdges(h2);
    h2.write(s, top + 3, P);
    XlRowCells h3;
    h3.text(D, u"材種"_s);
    h3.text(F, u"サイズ"_s);
    h3.text(I, xlMaterialCaption(bunrui));
    h3.text(K, u"設　　　　　　　計"_s);
    columnEdges(h3);
    if (welds) {
        h3.left(N);
    }
    h3.write(s, top + 4, P);
    XlRowCells h4;
    const auto centre = Align::Center;
    h4.text(J, welds ? u"数 量(ｍ)"_s : u"数 量(ｍ、㎡、個)"_s, centre);
    h4.text(K, welds ? u"換 算 率"_s : u"単 重(kg)"_s, centre);
    h4.text(L, welds ? u"換算長(ｍ)"_s : u"重 量(ｔ)"_s, centre);
    h4.text(M, welds ? u"構成率(％)"_s : u"ロス率(％)"_s, centre);
    if (steel) {
        h4.text(N, u"所 要 重 量(ｔ)"_s, centre);
        h4.text(O, u"構成率(％)"_s, centre);
        if (toso) {
            h4.text(P, u"塗装有重量(ｔ)"_s, centre);
        }
    } else if (bolts) {
        h4.text(N, u"所 要 数 量(個)"_s, centre);
        h4.text(O, u"所 要 重 量(ｔ)"_s, centre);
        h4.text(P, u"構成率(％)"_s, centre);
    }
    columnEdges(h4);
    h4.top(J, J);
    for (int c : {K, L}) {
        h4.top(c, c);
        h4.left(c);
        h4.right(c);
    }
    h4.write(s, top + 5, P);
    XlRowCells h5;
    columnEdges(h5);
    for (int c : {K, L}) {
        h5.left(c);
        h5.right(c);
    }
    h5.bottom(B, last);
    h5.write(s, top + 6, P);
}

void clsPrintSum::ReportEnd()
{
    m_xl.finish(runState());
    m_xl = XlPager();
    Rows = SummaryRows();
}

std::shared_ptr<print::ReportKind> grandSummaryReport()
{
    return print::settingsReport<clsPrintSum>(buildGrandSummaryLayout);
}

} // namespace qmz3::reports
