#include "reports/KComparaReport.h"

#include "common/NumberText.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "print/PrintMainOutput.h"
#include "print/ReportEngine.h"

using namespace Qt::StringLiterals;

namespace qmz3::reports {

using common::Currency;
using print::TextAlign;

namespace {

constexpr int LinesPerPage = 33;
constexpr const print::PageGeometry &Page = print::pages::KCompara;
constexpr int PrintWidth = Page.printWidth;

struct Field
{
    const char16_t *name;
    int left, width;
    TextAlign align;
};
// Left to right; the reference length and area reach further left than their captions, so that
// a long number shows whole.
const Field Fields[kFieldCount] = {
    {u"fldBui", 180, 1530, TextAlign::Left},          {u"fldSetu", 1800, 225, TextAlign::Right},
    {u"fldKai", 2140, 365, TextAlign::Left},          {u"fldKigou", 2700, 960, TextAlign::Left},
    {u"fldShiryouL", 3670, 820, TextAlign::Right},    {u"fldShiryouM", 4500, 690, TextAlign::Right},
    {u"fldParenthesesL", 5200, 150, TextAlign::Left}, {u"fldBubun", 5370, 1020, TextAlign::Left},
    {u"fldKasyo", 6105, 700, TextAlign::Right},       {u"fldParenthesesR", 6810, 150, TextAlign::Left},
    {u"fldKouzaiT", 6960, 1050, TextAlign::Right},    {u"fldKouzaiL", 8015, 900, TextAlign::Right},
    {u"fldKouzaiM", 8985, 940, TextAlign::Right},     {u"fldBoltJyuryo", 10000, 1100, TextAlign::Right},
    {u"fldKouBoltJyuryo", 11175, 1100, TextAlign::Right}, {u"fldYouSetuL", 12330, 1030, TextAlign::Right},
    {u"fldYouSetuT", 13425, 960, TextAlign::Right},
};
const int Rules[] = {0, 1740, 2640, 3690, 6945, 10000, 11130, 12300, 13400, PrintWidth};

QString wholeOrBlank(Currency v)
{
    return v == Currency() ? QString() : QString::number(v.truncated());
}

} // namespace

KComparaLines::KComparaLines(const std::vector<KComparaRow> &rows, int unit) : m_rows(rows), m_unit(unit)
{
    m_done = rows.empty();
}

KComparaLine KComparaLines::next()
{
    ++LineCnt;
    KComparaLine line = nextIsData() ? dataLine() : totalLine();
    if (m_at >= m_rows.size() && line.texts[kBubun] == u"    合　計") {
        m_done = true;
    } else if (LineCnt == LinesPerPage) {
        line.pageEnds = true;
        line.ruleBelow = true;
        LineCnt = 0;
    }
    return line;
}

KComparaLine KComparaLines::dataLine()
{
    KComparaLine line;
    auto &f = line.texts;
    const KComparaRow &r = m_rows[m_at];
    m_cur = r;
    if (!GroupNameFlg) {
        f[kBui] = r.buiName;
        f[kSetu] = r.setsu;
        f[kKai] = r.kai;
        GroupNameFlg = true;
    }
    const bool symbol = r.dataKbn == 0;
    if (symbol) {
        f[kKigou] = r.kigou;
        f[kShiryouL] = fitOrMark(nonZeroFigure(r.length, u"0.000"_s), KComparaLengthChars);
        f[kShiryouM] = fitOrMark(nonZeroFigure(r.area, u"0.0"_s), KComparaAreaChars);
        f[kKouzaiL] = nonZeroFigure(r.perMetre, u"0.000"_s);
        f[kKouzaiM] = nonZeroFigure(r.perSquareMetre, u"0.000"_s);
    } else {
        f[kParenthesesL] = u"("_s;
        f[kParenthesesR] = u")"_s;
    }
    QString bubun = r.bubun;
    while (bubun.endsWith(u' ')) {
        bubun.chop(1);
    }
    f[kBubun] = bubun;
    f[kKasyo] = wholeOrBlank(r.baisu);
    const bool tonnes = m_unit == 0;
    const QString weightFormat = tonnes ? u"0.000"_s : u"0.00"_s;
    f[kKouzaiT] = nonZeroFigure(tonnes ? r.steelT : r.steelKg, weightFormat);
    f[kBoltJyuryo] = nonZeroFigure(tonnes ? r.boltT : r.boltKg, weightFormat);
    f[kKouBoltJyuryo] = nonZeroFigure(tonnes ? r.bothT : r.bothKg, weightFormat);
    f[kYouSetuL] = nonZeroFigure(r.weld, u"0.00"_s);
    if (tonnes) {
        f[kYouSetuT] = nonZeroFigure(r.weldPerTonne, u"0.00"_s);
    } else if (r.bothKg != Currency()) {
        f[kYouSetuT] = nonZeroFigure(common::RoundByMode(r.weld.toDouble() / r.bothKg.toDouble(), 2, 0), u"0.00"_s);
    }
    for (Totals *t : {&KaiTotal, &SetsuTotal, &BuiTotal, &AllTotal}) {
        if (symbol) {
            (*t)[0] += r.baisu;
            addPrinted((*t)[1], f[kKouzaiT]);
            addPrinted((*t)[2], f[kBoltJyuryo]);
            addPrinted((*t)[3], f[kKouBoltJyuryo]);
            (*t)[4] += r.weld;
        }
        if ((*t)[3] != Currency()) {
            (*t)[5] = common::RoundByMode((*t)[4].toDouble() / (*t)[3].toDouble(), 2, 0);
        }
    }

    ++m_at;
    const bool end = m_at >= m_rows.size();
    const KComparaRow *n = end ? nullptr : &m_rows[m_at];
    const int k = r.setsuKaiKbn;
    if (end || n->kaiCode != r.kaiCode) {
        if (k == 2) {
            KaiTotalFlg = true;
            GroupNameFlg = false;
        }
    }
    if ((end || n->setsuCode != r.setsuCode) && k != 3) {
        if (k == 2) {
            KaiTotalFlg = true;
        }
        SetsuTotalFlg = true;
        GroupNameFlg = false;
    }
    if (end || n->bui != r.bui) {
        if (k == 2) {
            KaiTotalFlg = true;
        }
        if (k == 1 || k == 2) {
            SetsuTotalFlg = true;
        }
        BuiTotalFlg = true;
        GroupNameFlg = false;
    }
    if (end) {
        AllTotalFlg = true;
        GroupNameFlg = false;
    }
    line.ruleBelow = !nextIsData();
    return line;
}

KComparaLine KComparaLines::totalLine()
{
    KComparaLine line;
    auto &f = line.texts;
    Totals *t = nullptr;
    if (KaiTotalFlg) {
        f[kBubun] = u"   "_s + m_cur.kai + u" 階計"_s;
        t = &KaiTotal;
    } else if (SetsuTotalFlg) {
        f[kBubun] = u"   "_s + m_cur.setsu + u" 節計"_s;
        t = &SetsuTotal;
    } else if (BuiTotalFlg) {
        f[kBubun] = u"    部位計"_s;
        t = &BuiTotal;
    } else {
        f[kBubun] = u"    合　計"_s;
        t = &AllTotal;
    }
    const QString weightFormat = m_unit == 0 ? u"0.000"_s : u"0.00"_s;
    f[kKasyo] = wholeOrBlank((*t)[0]);
    f[kKouzaiT] = nonZeroFigure((*t)[1], weightFormat);
    f[kBoltJyuryo] = nonZeroFigure((*t)[2], weightFormat);
    f[kKouBoltJyuryo] = nonZeroFigure((*t)[3], weightFormat);
    f[kYouSetuL] = nonZeroFigure((*t)[4], u"0.00"_s);
    f[kYouSetuT] = nonZeroFigure((*t)[5], u"0.00"_s);
    if (KaiTotalFlg) {
        KaiTotal = {};
        KaiTotalFlg = false;
    } else if (SetsuTotalFlg) {
        KaiTotal = {};
        SetsuTotal = {};
        SetsuTotalFlg = false;
    } else if (BuiTotalFlg) {
        KaiTotal = {};
        SetsuTotal = {};
        BuiTotal = {};
        BuiTotalFlg = false;
    } else {
        AllTotalFlg = false;
    }
    line.ruleBelow = true;
    return line;
}

void buildKComparaLayout(print::ReportLayout &layout)
{
    layout.setTitle(u"記号別比較表"_s);
    layout.setGeometry(Page);
    const print::ReportFont font = summaryFont();
    print::ReportSection &ph = layout.section(print::SectionKind::PageHeader, 1665);
    addTitleRow(ph, u"（鉄骨　記号別比較表）"_s);
    ph.addLine(u"hlineUp"_s, 0, 765, PrintWidth, 765);
    ph.addLine(u"hlineBottom"_s, 0, 1640, PrintWidth, 1640);
    struct Caption
    {
        int left, width, row;
        const char16_t *text;
    };
    const Caption caps[] = {
        {180, 1530, 1, u"部位名称"},   {1800, 800, 1, u"節    階"},     {2700, 960, 1, u"記号"},
        {3720, 3200, 0, u"資料長さ 資料面積 部分名称    か所"}, {3720, 1500, 1, u"(ｍ)    (㎡)"},
        {6960, 3000, 0, u"鋼　　材"},   {6960, 1050, 1, u"重 量"},      {8015, 900, 1, u"１ｍ当り"},
        {8985, 940, 1, u"１㎡当り"},   {8015, 900, 2, u"(kg)"},         {8985, 940, 2, u"(kg)"},
        {10000, 1100, 0, u"ボルト"},     {10000, 1100, 1, u"重　量"},     {11175, 1100, 0, u"鋼材+ボルト"},
        {11175, 1100, 1, u"重　量"},     {12330, 2000, 0, u"溶    接"},   {12330, 1030, 1, u"換算長"},
        {12330, 1030, 2, u"(ｍ)"},       {13425, 960, 2, u"(ｍ)"},
    };
    int n = 0;
    for (const Caption &c : caps) {
        ph.addLabel(u"cap%1"_s.arg(++n), c.left, 840 + c.row * 260, c.width, 240, QString::fromUtf16(c.text), font,
                    TextAlign::Center);
    }
    ph.addLabel(u"Label9"_s, 6960, 1360, 1050, 240, u"(ｔ)"_s, font, TextAlign::Center);
    ph.addLabel(u"Label16"_s, 10000, 1360, 1100, 240, u"(ｔ)"_s, font, TextAlign::Center);
    ph.addLabel(u"Label19"_s, 11175, 1360, 1100, 240, u"(ｔ)"_s, font, TextAlign::Center);
    ph.addLabel(u"Label23"_s, 13425, 1100, 960, 240, u"ｔ当り"_s, font, TextAlign::Center);
    for (std::size_t i = 0; i < std::size(Rules); ++i) {
        ph.addLine(u"hline%1"_s.arg(i + 1), Rules[i], 765, Rules[i], 1665);
    }

    print::ReportSection &detail = layout.section(print::SectionKind::Detail, 245);
    for (const Field &f : Fields) {
        detail.addField(QString::fromUtf16(f.name), f.left, 0, f.width, 245, font, f.align);
    }
    for (std::size_t i = 0; i < std::size(Rules); ++i) {
        detail.addLine(u"dLine%1"_s.arg(i + 1), Rules[i], 0, Rules[i], 245);
    }
    detail.addLine(u"DetailLine"_s, 0, 241, PrintWidth, 241);
    layout.section(print::SectionKind::PageFooter, 0);
}

clsPrintKCompara::clsPrintKCompara(db::Connection &project, const print::PrintSettings &settings)
    : SummaryDriver(project, settings, print::ReportCode::KCompara)
{}

void clsPrintKCompara::Initialize()
{
    SummaryDriver::Initialize();
    for (int i = 0; i < kFieldCount; ++i) {
        m_fields[std::size_t(i)] = &control(QString::fromUtf16(Fields[i].name));
    }
    m_detailLine = &control(u"DetailLine"_s);
}

bool clsPrintKCompara::OpenSumData()
{
    db::Statement st = m_project.prepare(
        u"SELECT \"データ区分\", \"部位コード\", \"節コード\", \"階コード\", \"部位名称\", \"節\", \"階\", \"節階区分\", "
        "\"Ｃ１記号\", \"Ｃ１部分名称\", \"Ｃ１倍数\", \"Ｃ１長さ\", \"Ｃ１面積\", \"鋼材重量ｔ\", \"鋼材重量㎏\", "
        "\"ボルト重量ｔ\", \"ボルト重量㎏\", \"鋼材ボルト重量ｔ\", \"鋼材ボルト重量㎏\", \"溶接長\", \"鋼材ｍ当り\", "
        "\"鋼材㎡当り\", \"溶接ｔ当り\" FROM \"記号別比較\" ORDER BY \"キー\""_s);
    if (!st.isValid()) {
        readFailed(m_project);
        return false;
    }
    m_rows.clear();
    if (!st.forEachRow([&] {
            KComparaRow r;
            r.dataKbn = int(st.integer(0));
            r.bui = int(st.integer(1));
            r.setsuCode = st.text(2);
            r.kaiCode = st.text(3);
            r.buiName = st.text(4);
            r.setsu = st.text(5);
            r.kai = st.text(6);
            r.setsuKaiKbn = int(st.integer(7));
            r.kigou = st.text(8);
            r.bubun = st.text(9);
            Currency *numbers[] = {&r.baisu,    &r.length,         &r.area,        &r.steelT, &r.steelKg,
                                   &r.boltT,    &r.boltKg,         &r.bothT,       &r.bothKg, &r.weld,
                                   &r.perMetre, &r.perSquareMetre, &r.weldPerTonne};
            for (std::size_t i = 0; i < std::size(numbers); ++i) {
                *numbers[i] = Currency::fromVariant(st.value(int(i) + 10));
            }
            m_rows.push_back(std::move(r));
        })) {
        readFailed(m_project);
        return false;
    }
    return !m_rows.empty();
}

void clsPrintKCompara::CloseSumData()
{
    m_lines.reset();
    m_rows.clear();
}

void clsPrintKCompara::start()
{
    m_lines = std::make_unique<KComparaLines>(m_rows, m_settings.unitSteel[print::codeIndex(print::ReportCode::KCompara)]);
}

void clsPrintKCompara::HeadFormat()
{
    fillTitleRow();
    const bool tonnes = m_settings.unitSteel[print::codeIndex(print::ReportCode::KCompara)] == 0;
    for (const char16_t *name : {u"Label9", u"Label16", u"Label19"}) {
        control(QString::fromUtf16(name)).setText(tonnes ? u"(ｔ)"_s : u"(kg)"_s);
    }
    control(u"Label23"_s).setText(tonnes ? u"ｔ当り"_s : u"kg当り"_s);
}

void clsPrintKCompara::DetailFormat()
{
    if (!m_lines || m_lines->atEnd()) {
        return;
    }
    if (m_lines->nextIsData() && !lineStep()) {
        return;
    }
    const KComparaLine line = m_lines->next();
    for (int i = 0; i < kFieldCount; ++i) {
        m_fields[std::size_t(i)]->setText(line.texts[std::size_t(i)]);
    }
    m_detailLine->setVisible(line.ruleBelow);
    requestNext(line.pageEnds, !m_lines->atEnd());
}

std::shared_ptr<print::ReportKind> kComparaReport()
{
    return print::settingsReport<clsPrintKCompara>(buildKComparaLayout);
}

} // namespace qmz3::reports
