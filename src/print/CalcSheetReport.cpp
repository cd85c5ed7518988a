#include "print/CalcSheetReport.h"

#include "common/NumberText.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/FetchRow.h"
#include "db/Sql.h"
#include "print/CalcSheetColumns.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/PrintText.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"

using namespace Qt::StringLiterals;

namespace qmz3::print {

using common::Currency;
using namespace calcsheet;

namespace {

constexpr const PageGeometry &Page = pages::CalcSheet;
constexpr int PrintWidth = Page.printWidth;
constexpr int DetailHeight = 210;

// The names of the columns read from 計算, in the order of their positions.
const char16_t *const ReadColumns[] = {
    u"部位コード", u"節コード", u"階コード", u"Ｃ１ＳＥＱＮＯ", u"垂直水平コード", u"Ｃ１記号",
    u"Ｃ１部分名称", u"Ｃ１倍数", u"メモ", u"加工コード", u"工現指示", u"大分類コード",
    u"材質継手コード", u"材種コード", u"サイズＡ", u"サイズＢ", u"サイズＣ", u"サイズＤ", u"符号",
    u"寸法Ｗ", u"寸法Ｌ", u"個所", u"倍数", u"数量", u"単重換算率", u"重量溶接長", u"塗装コード",
    u"単位面積", u"塗装面積", u"耐火コード", u"耐火厚", u"耐火面積", u"超音波数量",
};

// The detail columns, left to right: field name, left edge, alignment.
struct DetailColumn
{
    const char16_t *name;
    int left;
    bool number;
};
const DetailColumn DetailColumns[] = {
    {u"fldMemo", 90, false},           {u"fldKakou", 1540, false},
    {u"fldKougen", 2350, false},       {u"fldZaishitu", 2570, false},
    {u"fldZaishu", 3320, false},       {u"fldSizeA", 3620, true},
    {u"fldSizeB", 4300, true},         {u"fldSizeC", 4975, true},
    {u"fldSizeD", 5515, true},         {u"fldKin", 5935, true},
    {u"fldLong", 6700, true},          {u"fldKasyo", 7360, true},
    {u"fldBaisu", 7930, true},         {u"fldSuryo", 8275, true},
    {u"fldRitu", 9415, true},          {u"fldCyou", 10075, true},
    {u"fldTosouName", 11175, false},   {u"fldTosouKeisu", 11960, true},
    {u"fldTosouMenseki", 12620, true}, {u"fldTaikaHifuku", 13340, false},
    {u"fldTaikaAtu", 14060, true},     {u"fldTaikaMenseki", 14360, true},
    {u"fldCyouonpa", 15080, true},
};
static_assert(std::size(DetailColumns) == DetailCount);

const char16_t *const HeadFields[] = {u"HedKoujiName", u"HedDate", u"HedPage", u"HedBui", u"HedSetu",
                                      u"HedKai", u"HedKigou", u"HedBubunMei", u"HedBaisuT"};

QString blanks(int n)
{
    return QString(n, u' ');
}

// A number column: blank when 0.
QString numberOrBlank(double v, const QString &pattern)
{
    return v == 0 ? QString() : common::FormatNum(v, pattern);
}

QString integerOrBlank(qint64 v)
{
    return v == 0 ? QString() : QString::number(v);
}

// Fixed-width code texts match with or without their trailing blanks, in any case.
QString codeKey(QString code)
{
    while (code.endsWith(u' ')) {
        code.chop(1);
    }
    return code.toUpper();
}

} // namespace

CalcSheetSelection calcSheetSelection(const PrintSettings &settings)
{
    CalcSheetSelection s;
    const QString rest = u"\"節コード\", \"階コード\", \"Ｃ１ＳＥＱＮＯ\", \"キー\""_s;
    if (!settings.isRange(ReportCode::Calc)) {
        s.orderBy = u" ORDER BY \"部位コード\", "_s + rest;
        return s;
    }
    const int parts[2] = {settings.part1[codeIndex(ReportCode::Calc)],
                          settings.part2[codeIndex(ReportCode::Calc)]};
    QStringList conditions;
    for (int k = 0; k < 2; ++k) {
        if (parts[k] == 0) {
            continue;
        }
        QString c = u"(\"部位コード\" = ?"_s;
        s.params << parts[k];
        const int kbn = settings.calcKbn[k];
        if (kbn == 1 || kbn == 2) {
            const QString column = kbn == 1 ? u"\"節コード\""_s : u"\"階コード\""_s;
            c += u" AND "_s + column + u" >= ? AND "_s + column + u" <= ?"_s;
            s.params << settings.calcFrom[k] << settings.calcTo[k];
        }
        conditions << c + u")"_s;
    }
    // A range without any part selects nothing (the settings dialog does not let one be stored).
    s.where = u" WHERE "_s + (conditions.isEmpty() ? u"0"_s : conditions.join(u" OR "_s));
    const bool descending = parts[0] != 0 && parts[1] != 0 && parts[0] > parts[1];
    s.orderBy = u" ORDER BY \"部位コード\""_s + (descending ? u" DESC, "_s : u", "_s) + rest;
    return s;
}

QString calcFooterTotal(Currency total, int decimals, int chars)
{
    if (total == Currency()) {
        return {};
    }
    const QString text = common::FormatNum(total, decimals > 0 ? u"0."_s + QString(decimals, u'0') : u"0"_s);
    return text.size() <= chars ? text : QString(chars, u'#');
}

void buildCalcSheetLayout(ReportLayout &layout)
{
    layout.setTitle(u"計算書"_s);
    layout.setGeometry(Page);
    const ReportFont font{u"ＭＳ 明朝"_s, 80};
    const ReportFont headFont{u"ＭＳ 明朝"_s, 90};

    ReportSection &ph = layout.section(SectionKind::PageHeader, 1935);
    ph.addLabel(u"lblDocName"_s, 90, 225, 3000, 270, u"（鉄骨　計算書）"_s, {u"ＭＳ 明朝"_s, 120, true});
    ph.addField(u"HedKoujiName"_s, 3720, 225, 5820, 270, headFont, TextAlign::Center);
    ph.addField(u"HedDate"_s, 10755, 225, 1590, 270, headFont);
    ph.addField(u"HedPage"_s, 13140, 225, 1590, 270, headFont);

    // The sheet block: captions over their fields, boxed.
    struct Cell
    {
        const char16_t *caption;
        const char16_t *field;
        int width;
    };
    const Cell cells[] = {{u"部位", u"HedBui", 2000},      {u"節", u"HedSetu", 600},
                          {u"階", u"HedKai", 600},         {u"記号", u"HedKigou", 2000},
                          {u"部分名称", u"HedBubunMei", 3000}, {u"倍数", u"HedBaisuT", 800}};
    int x = 90;
    ph.addBox(u"boxSheet"_s, 90, 620, 9000, 560, 15);
    ph.addLine(u"lineSheet"_s, 90, 900, 9090, 900);
    for (const Cell &c : cells) {
        ph.addLabel(u"lbl"_s + QString::fromUtf16(c.field), x, 650, c.width, 240, QString::fromUtf16(c.caption),
                    headFont, TextAlign::Center);
        ph.addField(QString::fromUtf16(c.field), x + 60, 920, c.width - 120, 240, headFont,
                    c.field == std::u16string_view(u"HedBaisuT") ? TextAlign::Right : TextAlign::Left);
        if (x > 90) {
            ph.addLine(u"lineSheet"_s + QString::number(x), x, 620, x, 1180);
        }
        x += c.width;
    }

    // Column captions: one line, or two where the column has two.
    ph.addLine(u"lineCapTop"_s, 0, 1380, PrintWidth, 1380, 15);
    const auto caption = [&](const QString &name, int left, int width, const QString &line1,
                             const QString &line2 = {}) {
        if (line2.isEmpty()) {
            ph.addLabel(name, left, 1540, width, 240, line1, font, TextAlign::Center);
        } else {
            ph.addLabel(name, left, 1420, width, 240, line1, font, TextAlign::Center);
            ph.addLabel(name + u"2"_s, left, 1660, width, 240, line2, font, TextAlign::Center);
        }
    };
    const auto widthOf = [](int i) {
        return (i + 1 < DetailCount ? DetailColumns[i + 1].left : PrintWidth) - DetailColumns[i].left - 20;
    };
    const char16_t *const captions[] = {u"メモ",     u"加工", nullptr, u"材質", nullptr, nullptr, nullptr,
                                        nullptr,      nullptr, u"巾",   u"長さ", u"個所", u"倍数", u"数量",
                                        nullptr,      nullptr, u"塗装", u"係数", u"面積", u"耐火被覆",
                                        u"厚",        u"面積", u"超音波"};
    for (int i = 0; i < DetailCount; ++i) {
        if (captions[i]) {
            // The last caption may use the page's width to its edge.
            const int width = i + 1 < DetailCount ? widthOf(i) : PrintWidth - DetailColumns[i].left;
            caption(u"cap"_s + QString::number(i), DetailColumns[i].left, width,
                    QString::fromUtf16(captions[i]));
        }
    }
    // 工現 and 材種 hold one or two characters: their captions stand on two lines.
    caption(u"cap2"_s, DetailColumns[2].left, widthOf(2), u"工"_s, u"現"_s);
    caption(u"cap4"_s, DetailColumns[4].left, widthOf(4), u"材"_s, u"種"_s);
    caption(u"capSize"_s, 3620, 5935 - 3620 - 20, u"サ　　イ　　ズ"_s);
    caption(u"capRitu"_s, 9415, widthOf(14), u"単　量"_s, u"換算率"_s);
    caption(u"capCyou"_s, 10075, widthOf(15), u"重　量"_s, u"換算長"_s);
    ph.addLine(u"lineCapBottom"_s, 0, 1920, PrintWidth, 1920, 15);

    ReportSection &detail = layout.section(SectionKind::Detail, DetailHeight);
    for (int i = 0; i < DetailCount; ++i) {
        const DetailColumn &c = DetailColumns[i];
        // The quantity, the weight, the paint factor and the painted area end short of the column
        // that follows, so that their widest figures stay apart from it ("2790.00錆止め２").
        const int width = widthOf(i) - (i == 13 || i == 15 ? 90 : i == 17 || i == 18 ? 60 : 0);
        detail.addField(QString::fromUtf16(c.name), c.left, 0, width, DetailHeight, font,
                        c.number ? TextAlign::Right : TextAlign::Left);
    }

    // Footer: six groups of label, total and unit in one box.
    ReportSection &pf = layout.section(SectionKind::PageFooter, 400);
    pf.addBox(u"boxFoot"_s, 0, 40, PrintWidth, 340, 15);
    const int step = PrintWidth / 6;
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        const int g = i * step;
        pf.addField(u"FotLbl"_s + n, g + 60, 90, 880, 240, font);
        pf.addField(u"FotTotal"_s + n, g + 940, 90, 1220, 240, font, TextAlign::Right);
        pf.addField(u"FotLbl"_s + n + u"K"_s, g + 2200, 90, 380, 240, font);
    }
}

clsPrintCalc::clsPrintCalc(db::Connection &project, const PrintSettings &settings)
    : m_project(project), m_settings(settings)
{}

clsPrintCalc::~clsPrintCalc() = default;

void clsPrintCalc::Initialize()
{
    ReportLayout &l = layout();
    l.centreHorizontally();
    l.setTopMargin(1133);
    l.setBottomMargin(l.paperHeight() - 11043);
    // The top line keeps its place on the paper whatever the margin.
    for (const char16_t *name : {u"lblDocName", u"HedKoujiName", u"HedDate", u"HedPage"}) {
        ReportControl &c = l.control(QString::fromUtf16(name));
        c.setLeft(609 - l.leftMargin() + c.left());
    }
    for (int i = 0; i < DetailCount; ++i) {
        m_detail[i] = &l.control(QString::fromUtf16(DetailColumns[i].name));
    }
    for (int i = 0; i < 9; ++i) {
        m_head[i] = &l.control(QString::fromUtf16(HeadFields[i]));
    }
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        m_foot[i * 3] = &l.control(u"FotLbl"_s + n);
        m_foot[i * 3 + 1] = &l.control(u"FotTotal"_s + n);
        m_foot[i * 3 + 2] = &l.control(u"FotLbl"_s + n + u"K"_s);
    }
}

bool clsPrintCalc::loadNames()
{
    bool ok = true;
    const auto read = [&](const QString &sql, const auto &onRow) {
        db::Statement st = m_project.prepare(sql);
        ok = st.isValid() && st.forEachRow([&] { onRow(st); }) && ok;
    };
    const auto names = [&](QHash<int, QString> &into, const QString &code, const QString &name,
                           const QString &table) {
        read(u"SELECT \""_s + code + u"\", \""_s + name + u"\" FROM \""_s + table + u"\" ORDER BY \""_s + code +
                 u"\", rowid"_s,
             [&](db::Statement &st) {
                 const int key = int(st.integer(0));
                 if (!into.contains(key) && !st.isNull(1)) {
                     into.insert(key, st.text(1));
                 }
             });
    };
    names(m_buiNames, u"部位コード"_s, u"部位名称"_s, u"物件概要２部位"_s);
    names(m_kakouNames, u"加工コード"_s, u"加工名称"_s, u"物件概要２加工"_s);
    names(m_tosouNames, u"塗装コード"_s, u"塗装名称"_s, u"物件概要３塗装"_s);
    names(m_taikaNames, u"耐火コード"_s, u"耐火名称"_s, u"物件概要３耐火"_s);
    names(m_kaiNames, u"階コード"_s, u"階"_s, u"節階変換"_s);
    const auto textNames = [&](QHash<QString, QString> &into, const QString &code, const QString &name,
                               const QString &table) {
        read(u"SELECT \""_s + code + u"\", \""_s + name + u"\" FROM \""_s + table + u"\" ORDER BY \""_s + code +
                 u"\", rowid"_s,
             [&](db::Statement &st) {
                 const QString key = codeKey(st.text(0));
                 if (!into.contains(key) && !st.isNull(1)) {
                     into.insert(key, st.text(1));
                 }
             });
    };
    textNames(m_zaisituNames, u"材質コード"_s, u"材質名称"_s, u"物件概要２材質"_s);
    names(m_tsugiteNames, u"継手コード"_s, u"継手名称"_s, u"継手コード名称"_s);
    if (!ok) {
        return false;
    }
    // Its own read, so that a failure names the project's name rather than the report's data.
    const std::optional<QString> name = readProjectName(m_project);
    if (!name) {
        return false;
    }
    m_projectName = *name;
    return true;
}

QString clsPrintCalc::kaiName(int kai) const
{
    return m_kaiNames.value(kai, u"  "_s);
}

QString clsPrintCalc::zaisituName(int kind, const QString &code) const
{
    if (kind == 1 || kind == 2) {
        return m_zaisituNames.value(codeKey(code), blanks(8));
    }
    if (kind == 3) {
        // Joint codes are numbers kept as text: "5" and "05" name the same joint.
        bool ok = false;
        const int n = code.trimmed().toInt(&ok);
        return ok ? m_tsugiteNames.value(n, blanks(8)) : blanks(8);
    }
    return {};
}

bool clsPrintCalc::OpenData()
{
    const CalcSheetSelection s = calcSheetSelection(m_settings);
    QStringList columns;
    for (const char16_t *c : ReadColumns) {
        columns << QString::fromUtf16(c);
    }
    const db::Lookup<QVariant> rows = m_project.scalar(u"SELECT count(*) FROM \"計算\""_s + s.where, s.params);
    if (rows.failed()) {
        readFailed(m_project);
        return false;
    }
    m_recordCount = rows.value().toLongLong();
    m_rows =
        m_project.prepare(u"SELECT "_s + db::nameList(columns) + u" FROM \"計算\""_s + s.where + s.orderBy);
    if (!m_rows.isValid()) {
        readFailed(m_project);
        return false;
    }
    m_rows.bindAll(s.params);
    const bool read = fetchRow(m_rows, m_hasRow);
    if (!m_hasRow) {
        if (!read) {
            readFailed(m_project);
        }
        m_rows = db::Statement();
        return false;
    }
    return true;
}

void clsPrintCalc::CloseData()
{
    m_rows = db::Statement();
    m_hasRow = false;
}

void clsPrintCalc::ReportStart()
{
    PrintState &state = runState();
    if (!OpenData()) {
        return;
    }
    if (!loadNames()) {
        readFailed(m_project);
        return;
    }
    m_date = GetPrintDate(m_settings);
    LineCnt = 0;
    state.XlRow = 0;
    const bool progress = state.output() != OutputDevice::Screen || state.combined();
    if (progress) {
        printProgressDisplay(state).M_Start(state.output() == OutputDevice::Excel ? u"計算書 Excel出力中"_s
                                                                                  : u"計算書印刷中"_s,
                                            QString(), std::int32_t(m_recordCount), 0);
    }
    RecCnt = 0;
    if (state.combined()) {
        PageNum = state.PageNo;
    } else {
        PageNum = m_settings.isRange(ReportCode::Calc) ? m_settings.firstPage[codeIndex(ReportCode::Calc)] : 1;
    }
    m_prevKeys = {};
    EndFlg = false;
    GroupEndFlg = false;
    Totals = {};
    if (state.output() == OutputDevice::Excel && (state.XlSheet || state.XlBook)) {
        if (!state.XlSheet) {
            state.XlSheet = &state.XlBook->takeReportSheet(u"計算書"_s);
        }
        m_sheet = state.XlSheet;
        state.xlHasData = true;
        xlSetup();
    }
    engine().requestLine();
}

void clsPrintCalc::HeadFormat()
{
    EndFlg = false;
    if (m_hasRow) {
        m_head[0]->setText(u"*** "_s + m_projectName + u" ***"_s);
        m_head[1]->setText(m_date);
        m_head[2]->setText(u"PAGE-"_s + PadSpace(QString::number(PageNum), 4, 0));
        engine().setPrintedPageNumber(PageNum);
        m_head[3]->setText(m_buiNames.value(int(m_rows.integer(cBui)), blanks(16)));
        m_head[4]->setText(m_rows.integer(cVH) == 3 ? QString() : QString::number(m_rows.integer(cSetsu)));
        m_head[5]->setText(kaiName(int(m_rows.integer(cKai))));
        m_head[6]->setText(m_rows.text(cKigou));
        m_head[7]->setText(m_rows.text(cBubun));
        m_head[8]->setText(integerOrBlank(m_rows.integer(cC1Baisu)));
        PrintState &state = runState();
        state.pagesNumbered = true;
        state.PageMax = engine().pageNumber();
        if (m_sheet) {
            xlHeader();
        }
        ++PageNum;
    }
    GroupEndFlg = false;
    LineCnt = 0;
}

void clsPrintCalc::fillLine()
{
    const db::Statement &r = m_rows;
    ReportControl **f = m_detail;
    f[0]->setText(r.text(cMemo));
    f[1]->setText(LeftByte(m_kakouNames.value(int(r.integer(cKakou)), blanks(16)), 8));
    const qint64 kougen = r.integer(cKougen);
    f[2]->setText(kougen == 1 ? u"工"_s : kougen == 2 ? u"現"_s : u" "_s);
    f[3]->setText(zaisituName(int(r.integer(cBunrui)), r.text(cZaisitu)));
    f[4]->setText(r.text(cZaisyu));
    for (int i = 0; i < 4; ++i) {
        f[5 + i]->setText(numberOrBlank(r.real(cSizeA + i), u"0.0"_s));
    }
    // A signed row (符号) prints its width negative, or its length when it has no width.
    const bool signedRow = !r.text(cFugou).trimmed().isEmpty();
    const double w = r.real(cW);
    const double l = r.real(cL);
    f[9]->setText(numberOrBlank(signedRow ? -w : w, u"0.000"_s));
    f[10]->setText(numberOrBlank(signedRow && w == 0 ? -l : l, u"0.000"_s));
    f[11]->setText(integerOrBlank(r.integer(cKasyo)));
    f[12]->setText(integerOrBlank(r.integer(cBaisu)));
    f[13]->setText(numberOrBlank(r.real(cSuryo), u"0.000"_s));
    f[14]->setText(numberOrBlank(r.real(cRitu), u"0.000"_s));
    f[15]->setText(numberOrBlank(r.real(cCyou), u"0.00"_s));
    f[16]->setText(LeftByte(m_tosouNames.value(int(r.integer(cTosou)), blanks(16)), 8));
    f[17]->setText(numberOrBlank(r.real(cTani), u"0.000"_s));
    f[18]->setText(numberOrBlank(r.real(cTosouMen), u"0.00"_s));
    f[19]->setText(LeftByte(m_taikaNames.value(int(r.integer(cTaika)), blanks(16)), 8));
    f[20]->setText(integerOrBlank(r.integer(cTaikaAtu)));
    f[21]->setText(numberOrBlank(r.real(cTaikaMen), u"0.00"_s));
    f[22]->setText(integerOrBlank(r.integer(cCyouonpa)));

    const qint64 bunrui = r.integer(cBunrui);
    if (bunrui >= 1 && bunrui <= 3) {
        Totals[bunrui - 1] += Currency::fromDouble(r.real(cCyou));
    }
    // Areas and counts add what the line shows: the areas rounded to two decimals.
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        const Currency v = Currency::fromString(f[18 + (i == 0 ? 0 : i == 1 ? 3 : 4)]->text(), &ok);
        if (ok) {
            Totals[3 + i] += v;
        }
    }
}

void clsPrintCalc::DetailFormat()
{
    ++LineCnt;
    if (GroupEndFlg) {
        for (ReportControl *c : m_detail) {
            c->setText(QString());
        }
        if (m_sheet && !EndFlg) {
            xlDetail(false);
        }
    } else if (!m_hasRow) {
        GroupEndFlg = true;
        for (ReportControl *c : m_detail) {
            c->setText(QString());
        }
    } else {
        if (!lineStep()) {
            return;
        }
        ++RecCnt;
        fillLine();
        if (m_sheet) {
            xlDetail(true);
        }
        m_prevKeys = {m_rows.integer(cBui), m_rows.integer(cSetsu), m_rows.integer(cKai), m_rows.integer(cC1Seq)};
        if (!fetchRow(m_rows, m_hasRow)) {
            // A read error is not the end of the rows: the sheet would end short as if complete.
            readFailed(m_project);
            return;
        }
        if (!m_hasRow || m_rows.integer(cBui) != m_prevKeys[0] || m_rows.integer(cSetsu) != m_prevKeys[1] ||
            m_rows.integer(cKai) != m_prevKeys[2] || m_rows.integer(cC1Seq) != m_prevKeys[3]) {
            GroupEndFlg = true;
        }
    }
    ReportSection &detail = layout().section(SectionKind::Detail);
    detail.setNewPage(NewPage::None);
    if (EndFlg) {
        return;
    }
    if (LineCnt >= CalcLinesPerPage) {
        if (m_hasRow) {
            detail.setNewPage(NewPage::After);
            engine().requestLine();
        } else {
            EndFlg = true;
        }
    } else {
        engine().requestLine();
    }
}

void clsPrintCalc::FootFormat()
{
    if (m_sheet) {
        xlFooter(GroupEndFlg);
    }
    if (GroupEndFlg) {
        for (int i = 0; i < 6; ++i) {
            m_foot[i * 3]->setText(QString::fromUtf16(FootLabels[i]));
            m_foot[i * 3 + 1]->setText(calcFooterTotal(Totals[i], i < 5 ? 2 : 0, CalcFooterTotalChars));
            m_foot[i * 3 + 2]->setText(QString::fromUtf16(FootUnits[i]));
        }
        Totals = {};
    } else {
        for (ReportControl *c : m_foot) {
            c->setText(QString());
        }
    }
    GroupEndFlg = false;
    LineCnt = 0;
}

void clsPrintCalc::ReportEnd()
{
    if (m_sheet) {
        // Breaks beyond Excel's limit are dropped; later pages follow the printer's own paging,
        // which the 52-row pages match at the sheet's zoom.
        if (!m_xlBreaks.empty()) {
            m_sheet->setRowBreaks(m_xlBreaks);
        }
        m_sheet = nullptr;
    }
    CloseData();
}

std::shared_ptr<ReportKind> calcSheetReport()
{
    return settingsReport<clsPrintCalc>(buildCalcSheetLayout);
}

} // namespace qmz3::print
