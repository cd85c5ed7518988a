#include "reports/BComparaReport.h"

#include "common/NumberText.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Statement.h"
#include "print/PrintMainOutput.h"
#include "print/ReportEngine.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace qmz3::reports {

using common::Currency;
using print::TextAlign;

namespace {

struct Column
{
    const char16_t *field;
    const char16_t *source;
    int left, width;
    const char16_t *format;
};
// The detail columns after the part's name, left to right, with their source field of 部位別比較.
const Column Columns[] = {
    {u"fldKouzai", u"鋼材重量ｔ", 1680, 1230, u"0.000"},
    {u"fldKouzaiPer", u"鋼材％", 2790, 840, u"0.00"},
    {u"fldBolt", u"ボルト重量ｔ", 3585, 1230, u"0.000"},
    {u"fldBoltPer", u"ボルト％", 4695, 840, u"0.00"},
    {u"fldYousetu", u"溶接長", 5460, 1320, u"0.00"},
    {u"fldYousetuPer", u"溶接％", 6630, 840, u"0.00"},
    {u"fldMenKouzai", u"面積比鋼", 7490, 1020, u"0.00"},
    {u"fldMenBolt", u"面積比鋼ボ", 8460, 1020, u"0.00"},
    {u"fldYouSekiKouzai", u"容積比鋼", 9465, 1020, u"0.00"},
    {u"fldYouSekiBolt", u"容積比鋼ボ", 10485, 1020, u"0.00"},
    {u"fldBoltJyuryo", u"ボルト重量比", 11475, 840, u"0.00"},
    {u"fldBoltHon", u"ボルト本数比", 12270, 1020, u"0.00"},
    {u"fldYouSetuKouzai", u"溶接比鋼", 13280, 1020, u"0.00"},
    {u"fldYouSetuBolt", u"溶接比鋼ボ", 14205, 1020, u"0.00"},
};
constexpr const print::PageGeometry &Page = print::pages::BCompara;
constexpr int PrintWidth = Page.printWidth;
// The total fields FotTotal1..11 stand under these columns (the share columns have none).
constexpr int TotalColumn[11] = {0, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13};

std::optional<double> optionalReal(const QVariant &v)
{
    if (v.isNull()) {
        return std::nullopt;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

QString ratio(std::optional<double> numerator, std::optional<double> divisor, double scale = 1)
{
    if (!numerator || !divisor || *divisor == 0) {
        return {};
    }
    const double r = *numerator / *divisor * scale;
    if (!std::isfinite(r)) {
        return {};
    }
    if (Currency::fromDouble(r) == Currency()) {
        return {};
    }
    return common::FormatNum(common::RoundByMode(r, 2, 0), u"0.00"_s);
}

} // namespace

std::array<QString, 11> bComparaTotals(const BComparaTotalsInput &in)
{
    const double s0 = in.steel.toDouble();
    const double s1 = in.bolt.toDouble();
    const double s2 = in.weld.toDouble();
    return {nonZeroFigure(in.steel, u"0.000"_s),
            nonZeroFigure(in.bolt, u"0.000"_s),
            nonZeroFigure(in.weld, u"0.00"_s),
            ratio(s0, in.floorArea, 1000),
            ratio(s0 + s1, in.floorArea, 1000),
            ratio(s0, in.volume, 1000),
            ratio(s0 + s1, in.volume, 1000),
            ratio(s1, s0, 100),
            ratio(in.boltCount, s0),
            ratio(s2, s0),
            ratio(s2, s0 + s1)};
}

std::array<QString, 14> bComparaLine(const BComparaRow &row)
{
    std::array<QString, 14> out;
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = nonZeroFigure(row.values[i], QString::fromUtf16(Columns[i].format));
    }
    return out;
}

void buildBComparaLayout(print::ReportLayout &layout)
{
    layout.setTitle(u"部位別比較表"_s);
    layout.setGeometry(Page);
    const print::ReportFont font = summaryFont();
    print::ReportSection &ph = layout.section(print::SectionKind::PageHeader, 2180);
    addTitleRow(ph, u"（鉄骨　部位別比較表）"_s);
    ph.addLabel(u"Label47"_s, 600, 810, 930, 240, u"延床面積（"_s, font);
    ph.addField(u"fldMenseki"_s, 1530, 810, 1140, 240, font, TextAlign::Right);
    ph.addLabel(u"Label48"_s, 2700, 810, 500, 240, u"㎡）"_s, font);
    ph.addLabel(u"Label49"_s, 3660, 810, 750, 240, u"延容積（"_s, font);
    ph.addField(u"fldYoseki"_s, 4410, 810, 1140, 240, font, TextAlign::Right);
    ph.addLabel(u"Label50"_s, 5580, 810, 500, 240, u"m3）"_s, font);
    // Column captions in three rows between the rules at 1200 and 2160.
    ph.addLine(u"hlineUp"_s, 0, 1200, PrintWidth, 1200);
    ph.addLine(u"hlineBottom"_s, 0, 2160, PrintWidth, 2160);
    ph.addLabel(u"capBui"_s, 135, 1560, 1530, 240, u"部    位"_s, font, TextAlign::Center);
    struct Caption
    {
        int left, width;
        const char16_t *lines[3];
    };
    const Caption caps[] = {
        {1680, 1780, {u"鋼     材", u"(ｔ)    (％)", nullptr}},
        {3585, 1780, {u"ボ  ル  ト", u"(ｔ)    (％)", nullptr}},
        {5460, 1950, {u"溶     接", u"(ｍ)    (％)", nullptr}},
        {7490, 1950, {u"延床面積比", nullptr, nullptr}},
        {7490, 970, {nullptr, u"鋼材", u"(kg)"}},
        {8460, 1000, {nullptr, u"鋼材+ﾎﾞﾙﾄ", u"(kg)"}},
        {9465, 2000, {u"延容積比", nullptr, nullptr}},
        {9465, 1020, {nullptr, u"鋼材", u"(kg)"}},
        {10485, 990, {nullptr, u"鋼材+ﾎﾞﾙﾄ", u"(kg)"}},
        {11475, 795, {u"ボルト", u"重量比", u"(％)"}},
        {12270, 1010, {u"ボルト", u"本数比", u"(個/ｔ)"}},
        {13280, 1920, {u"溶接比率", nullptr, nullptr}},
        {13280, 925, {nullptr, u"鋼材", u"(ｍ/ｔ)"}},
        {14205, 1095, {nullptr, u"鋼材+ﾎﾞﾙﾄ", u"(ｍ/ｔ)"}},
    };
    int n = 0;
    for (const Caption &c : caps) {
        for (int r = 0; r < 3; ++r) {
            if (c.lines[r]) {
                ph.addLabel(u"cap%1_%2"_s.arg(++n).arg(r), c.left, 1260 + r * 300, c.width, 240,
                            QString::fromUtf16(c.lines[r]), font, TextAlign::Center);
            }
        }
    }
    ph.addLine(u"hlineCenter1"_s, 7490, 1500, 9465 + 2020, 1500);
    ph.addLine(u"hlineCenter2"_s, 13280, 1500, PrintWidth, 1500);
    const int rules[] = {0, 1680, 3585, 5460, 7490, 8460, 9465, 10485, 11475, 12270, 13280, 14205, PrintWidth};
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        ph.addLine(u"hline%1"_s.arg(i + 1), rules[i], 1200, rules[i], 2180);
    }

    layout.section(print::SectionKind::GroupHeader, 0);
    print::ReportSection &detail = layout.section(print::SectionKind::Detail, 240);
    detail.addField(u"fldBui"_s, 135, 0, 1530, 240, font);
    for (const Column &c : Columns) {
        detail.addField(QString::fromUtf16(c.field), c.left, 0, c.width - 60, 240, font, TextAlign::Right);
    }
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        detail.addLine(u"dLine%1"_s.arg(i + 1), rules[i], 0, rules[i], 240);
    }

    print::ReportSection &foot = layout.section(print::SectionKind::GroupFooter, 400);
    foot.addLine(u"fLineUp"_s, 0, 0, PrintWidth, 0);
    foot.addLabel(u"FotLbl1"_s, 135, 80, 1530, 240, u"合　　計"_s, font, TextAlign::Center);
    for (int i = 0; i < 11; ++i) {
        const Column &c = Columns[TotalColumn[i]];
        foot.addField(u"FotTotal%1"_s.arg(i + 1), c.left, 80, c.width - 60, 240, font, TextAlign::Right);
    }
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        foot.addLine(u"fLine%1"_s.arg(i + 1), rules[i], 0, rules[i], 375);
    }
    foot.addLine(u"fLineBottom"_s, 0, 375, PrintWidth, 375);
    layout.section(print::SectionKind::PageFooter, 0);
}

clsPrintBCompara::clsPrintBCompara(db::Connection &project, const print::PrintSettings &settings)
    : SummaryDriver(project, settings, print::ReportCode::BCompara)
{}

void clsPrintBCompara::Initialize()
{
    SummaryDriver::Initialize();
    // The bottom margin is the layout's own: the total line needs the room.
    layout().setBottomMargin(600);
    m_fields[0] = &control(u"fldBui"_s);
    for (std::size_t i = 0; i < std::size(Columns); ++i) {
        m_fields[i + 1] = &control(QString::fromUtf16(Columns[i].field));
    }
}

bool clsPrintBCompara::OpenSumData()
{
    QStringList columns{u"部位名称"_s};
    for (const Column &c : Columns) {
        columns << QString::fromUtf16(c.source);
    }
    db::Statement st = m_project.prepare(u"SELECT "_s + db::nameList(columns) +
                                         u" FROM \"部位別比較\" ORDER BY \"部位コード\""_s);
    if (!st.isValid()) {
        readFailed(m_project);
        return false;
    }
    m_rows.clear();
    if (!st.forEachRow([&] {
            BComparaRow row;
            row.name = st.text(0);
            for (std::size_t i = 0; i < row.values.size(); ++i) {
                row.values[i] = Currency::fromVariant(st.value(int(i) + 1));
            }
            m_rows.push_back(std::move(row));
        })) {
        readFailed(m_project);
        return false;
    }
    return !m_rows.empty();
}

void clsPrintBCompara::CloseSumData()
{
    m_rows.clear();
}

void clsPrintBCompara::start()
{
    m_at = 0;
    SumTotal = {};
    db::Statement st = m_project.prepare(u"SELECT \"延床面積\", \"延容積\" FROM \"物件概要１\" ORDER BY \"キー\" LIMIT 1"_s);
    if (!st.isValid() || !st.forEachRow([&] {
            m_floorArea = optionalReal(st.value(0));
            m_volume = optionalReal(st.value(1));
            return false;
        })) {
        readFailed(m_project);
    }
}

void clsPrintBCompara::HeadFormat()
{
    fillTitleRow();
    const auto area = [](std::optional<double> v) {
        return v ? nonZeroFigure(Currency::fromDouble(*v), u"0.00"_s) : QString();
    };
    control(u"fldMenseki"_s).setText(area(m_floorArea));
    control(u"fldYoseki"_s).setText(area(m_volume));
}

void clsPrintBCompara::DetailFormat()
{
    if (m_at >= m_rows.size() || !lineStep()) {
        return;
    }
    const BComparaRow &row = m_rows[m_at++];
    m_fields[0]->setText(row.name);
    const std::array<QString, 14> texts = bComparaLine(row);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        m_fields[i + 1]->setText(texts[i]);
    }
    // The sums take the stored figures, not the printed texts.
    SumTotal[0] += row.values[0];
    SumTotal[1] += row.values[2];
    SumTotal[2] += row.values[4];
    const bool more = m_at < m_rows.size();
    if (!more) {
        engine().endGroup();
    }
    requestNext(false, more);
}

void clsPrintBCompara::FootFormat()
{
    if (engine().currentSection()->kind() != print::SectionKind::GroupFooter) {
        return;
    }
    BComparaTotalsInput in{SumTotal[0], SumTotal[1], SumTotal[2], m_floorArea, m_volume, std::nullopt};
    db::Statement st = m_project.prepare(
        u"SELECT Sum(\"数量\") FROM \"計算\" GROUP BY \"大分類コード\" HAVING \"大分類コード\" = 2"_s);
    if (!st.isValid() || !st.forEachRow([&] {
            in.boltCount = optionalReal(st.value(0));
            return false;
        })) {

        readFailed(m_project);
        return;
    }
    const std::array<QString, 11> totals = bComparaTotals(in);
    for (int i = 0; i < 11; ++i) {
        control(u"FotTotal%1"_s.arg(i + 1)).setText(totals[std::size_t(i)]);
    }
}

std::shared_ptr<print::ReportKind> bComparaReport()
{
    return print::settingsReport<clsPrintBCompara>(buildBComparaLayout);
}

} // namespace qmz3::reports
