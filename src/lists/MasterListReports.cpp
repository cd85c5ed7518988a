#include "lists/MasterListReports.h"

#include "common/Progress.h"
#include "db/Connection.h"
#include "lists/ListFrame.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/PrintSettings.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace qmz3::lists {

using namespace print;

namespace {

const ReportFont Font{u"ＭＳ 明朝"_s, 90};
const ReportFont Gothic{u"ＭＳ Ｐゴシック"_s, 90};

QString table(const ListSource &src, const QString &name)
{
    return u"\""_s + (src.master ? name : u"物件"_s + name) + u"\""_s;
}

// Format(value, "0.0") and the like; an empty value prints empty.
QString formatted(const db::Statement &st, int column, int decimals)
{
    if (st.isNull(column) || st.text(column).trimmed().isEmpty()) {
        return {};
    }
    return QString::number(st.real(column), 'f', decimals);
}

bool progressOn(const ListSource &src)
{
    // A master-mode run is always an individual run.
    const PrintState &state = src.run.print();
    return src.master ? state.output() == OutputDevice::Printer : followsProgress(state);
}

void startProgress(const ListSource &src, const QString &title, std::int64_t count)
{
    if (progressOn(src)) {
        printProgressDisplay(src.run.print()).M_Start(title, QString(), std::int32_t(count), 0);
    }
}

std::int64_t countOf(db::Connection &cn, const QString &sql, const QVariantList &params)
{
    db::Statement c = cn.prepare(u"SELECT count(*) FROM ("_s + sql + u")"_s);
    if (!c.isValid()) {
        return 0;
    }
    c.bindAll(params);
    // The count sizes the gauge alone: one that cannot be read leaves the gauge empty, and the
    // report's own read of the rows tells the failure.
    std::int64_t count = 0;
    if (!c.forEachRow([&] {
            count = c.integer(0);
            return false;
        })) {
        return 0;
    }
    return count;
}

// The header line of a member-master list: no project name in master mode.
void headLine(ReportDriver &driver, const QString &projectTitle, const QString &date, std::int64_t page)
{
    ReportLayout &l = driver.layout();
    l.control(u"HedKoujiName"_s).setText(projectTitle);
    l.control(u"HedPage"_s).setText(pageText(page));
    l.control(u"HedDate"_s).setText(date);
    PrintState &state = driver.runState();
    state.pagesNumbered = true;
    state.PageMax = driver.engine().pageNumber();
}

// The project's title of the header line, none in master mode; false when it cannot be read (the
// driver has failed).
bool readTitle(ReportDriver &driver, const ListSource &src, QString &title)
{
    title.clear();
    if (src.master) {
        return true;
    }
    const std::optional<QString> read = projectTitle(driver, src.cn);
    title = read.value_or(QString());
    return read.has_value();
}

// Page header rule and the page frame's footer of the member-master lists.
void addFrame(ReportLayout &layout, int headerHeight, const QString &docName, int docNameWidth)
{
    ReportSection &ph = layout.section(SectionKind::PageHeader, headerHeight);
    addListHeader(ph, docName, docNameWidth);
    ph.addLine(u"Line1"_s, 90, 765, 12870, 765);
}

void addFooter(ReportLayout &layout)
{
    ReportSection &pf = layout.section(SectionKind::PageFooter, 330);
    pf.addLine(u"Line3"_s, 90, 90, 12870, 90);
    pf.addLine(u"Line4"_s, 90, 90 - 8855, 90, 90);
    pf.addLine(u"Line5"_s, 12870, 90 - 8855, 12870, 90);
}

// The kind-code range as bound conditions on a column.
QString rangeWhere(const KindRange &range, const QString &column, QVariantList &params)
{
    QString where;
    if (!range.on) {
        return where;
    }
    if (!range.from.trimmed().isEmpty()) {
        where += u" AND "_s + column + u" >= ?"_s;
        params << range.from;
    }
    if (!range.to.trimmed().isEmpty()) {
        where += u" AND "_s + column + u" <= ?"_s;
        params << range.to;
    }
    return where;
}

} // namespace

KindRange projectKindRange(const PrintState &state, const PrintSettings &settings, int listIndex)
{
    KindRange r;
    r.on = settings.range[listIndex] == 1;
    if (r.on) {
        r.from = settings.kindFrom[listIndex];
        r.to = settings.kindTo[listIndex];
    }
    if (state.combined()) {
        r.firstPage = state.PageNo;
    } else {
        r.firstPage = r.on ? settings.firstPage[listIndex] : 1;
    }
    return r;
}

QString unitName(const QString &code)
{
    const QString c = code.trimmed();
    if (c == u"0"_s) {
        return u"個"_s;
    }
    if (c == u"1"_s) {
        return u"ｍ"_s;
    }
    if (c == u"2"_s) {
        return u"㎡"_s;
    }
    return {};
}

// ------------------------------------------------------------------------------------------ 材種リスト

namespace {

enum ZaisyuColumn { cBunrui, cCode, cName, cUnit, cOnpa, cOnpaRange, cLoss, cGrade, cGradeFirst, cOrder, cCombo, cGusset };

// The class columns: shown for steel, bolt, weld.
struct ClassColumns
{
    const char16_t *names[4];
    bool shown[3];
};
const ClassColumns ClassColumnTable[] = {
    {{u"GhTani", u"DeTani"}, {true, true, false}},
    {{u"GhOnpa", u"GhOnpa2", u"DeChkOnpa", u"DeOnpa"}, {false, false, true}},
    {{u"GhLoss", u"DeLoss"}, {true, true, false}},
    {{u"GhZaisitu", u"DeZaisitu"}, {true, true, false}},
    {{u"GhZaisituYU", u"DeZaisituYU"}, {true, false, false}},
    {{u"GhGaset", u"DeChkGaset"}, {true, false, false}},
};
// Designed lefts of the columns that move for the weld class.
struct Moving
{
    const char16_t *name;
    int left;
};
const Moving MovingColumns[] = {
    {u"GhOutNo", 7866}, {u"DeOutNo", 7724}, {u"GhSansyo", 8858}, {u"DeChkSansyo", 9142}};

} // namespace

void buildZaisyuListLayout(ReportLayout &layout)
{
    layout.setTitle(u"材種リスト"_s);
    addFrame(layout, 780, u"（鉄骨　材種リスト）"_s, 2220);
    ReportSection &gh = layout.section(SectionKind::GroupHeader, 885);
    gh.setRepeatsOnEachPage(true);
    gh.addField(u"GhBunrui"_s, 360, 90, 990, 270, Font);
    gh.addLabel(u"GhZaisyu"_s, 540, 450, 450, 270, u"材種"_s, Font);
    gh.addLabel(u"GhMeisyo"_s, 1260, 450, 2160, 270, u"名称"_s, Font);
    gh.addLabel(u"GhTani"_s, 3690, 450, 450, 270, u"単位"_s, Font);
    gh.addLabel(u"GhOnpa"_s, 3790, 450, 720, 270, u"超音波"_s, Font);
    gh.addLabel(u"GhOnpa2"_s, 3745, 630, 630, 255, u"(mm)"_s, Font);
    gh.addLabel(u"GhLoss"_s, 4770, 450, 630, 270, u"ロス率"_s, Font);
    gh.addLabel(u"GhZaisitu"_s, 5940, 450, 900, 270, u"標準材質"_s, Font);
    gh.addLabel(u"GhZaisituYU"_s, 7087, 425, 567, 284, u"優先"_s, Font);
    gh.addLabel(u"GhOutNo"_s, 7866, 425, 638, 284, u"出力順"_s, Font);
    gh.addLabel(u"GhSansyo"_s, 8858, 425, 851, 284, u"参照項目"_s, Font);
    gh.addLabel(u"GhGaset"_s, 9992, 425, 851, 284, u"ガセット"_s, Font);

    ReportSection &d = layout.section(SectionKind::Detail, 285);
    d.addField(u"DeZaisyu"_s, 540, 0, 450, 270, Font);
    d.addField(u"DeMeisyo"_s, 1260, 0, 2160, 270, Font);
    d.addField(u"DeTani"_s, 3690, 0, 450, 270, Font);
    d.addCheckBox(u"DeChkOnpa"_s, 3690, 0, 270, 170, QString(), Font);
    d.addField(u"DeOnpa"_s, 3960, 0, 450, 270, Font, TextAlign::Right);
    d.addField(u"DeLoss"_s, 4680, 0, 720, 270, Font, TextAlign::Right);
    d.addField(u"DeZaisitu"_s, 5940, 0, 900, 270, Font);
    d.addCheckBox(u"DeZaisituYU"_s, 7299, 0, 284, 142, QString(), Font);
    d.addField(u"DeOutNo"_s, 7724, 0, 780, 283, Font, TextAlign::Right);
    d.addCheckBox(u"DeChkSansyo"_s, 9142, 0, 283, 142, QString(), Font);
    d.addCheckBox(u"DeChkGaset"_s, 10276, 0, 283, 142, QString(), Font);
    addFooter(layout);
}

clsPrintZaisyuList::clsPrintZaisyuList(ListSource source) : m_src(source) {}

void clsPrintZaisyuList::Initialize()
{
    placeListHeader(layout(), listBottomMargin(layout()));
}

void clsPrintZaisyuList::ReportStart()
{
    const QString sql =
        u"SELECT \"分類コード\", \"材種コード\", \"材種名称\", \"単位コード\", \"超音波算出\", \"超音波範囲\","
        u" \"ロス率\", \"標準材質コード\", \"標準材質優先\", \"出力順\", \"材種コンボ\", \"ガセット\" FROM "_s +
        table(m_src, u"材種マスター"_s) + u" ORDER BY \"分類コード\", \"材種コード\""_s;
    if (!m_src.master) {
        db::Statement g = m_src.cn.prepare(u"SELECT \"材質コード\", \"材質名称\" FROM \"物件概要２材質\""_s);
        if (!g.isValid() || !g.forEachRow([&] {
                const QString key = g.text(0).trimmed().toUpper();
                if (!m_gradeNames.contains(key)) {
                    m_gradeNames.insert(key, g.text(1));
                }
            })) {
            readFailed(m_src.cn);
            return;
        }
    }
    if (!openRows(m_src.cn, sql)) {
        return;
    }
    startProgress(m_src, u"材種リスト印刷中"_s, countOf(m_src.cn, sql, {}));
    const PrintState &state = runState();
    m_pageCounter = !m_src.master && state.combined() ? state.PageNo : 1;
    engine().setFirstPageNumber(m_pageCounter);
    if (!readTitle(*this, m_src, m_projectTitle)) {
        return;
    }
    if (!listPrintDate(*this, m_src.run, m_src.cn, m_src.master, m_date)) {
        return;
    }
    if (m_hasRow) {
        engine().requestLine();
    }
}

void clsPrintZaisyuList::HeadFormat()
{
    headLine(*this, m_projectTitle, m_date, engine().pageNumber() + m_pageCounter - 1);
}

void clsPrintZaisyuList::GroupHeader()
{
    if (!m_hasRow) {
        return;
    }
    const qint64 cls = m_rows.integer(cBunrui);
    ReportLayout &l = layout();
    l.control(u"GhBunrui"_s).setText(cls == 1 ? u"＜鋼材＞"_s : cls == 2 ? u"＜ボルト＞"_s : cls == 3 ? u"＜溶接＞"_s : QString());
    const int c = cls >= 1 && cls <= 3 ? int(cls) - 1 : 0;
    for (const ClassColumns &col : ClassColumnTable) {
        for (const char16_t *name : col.names) {
            if (name) {
                l.control(QString::fromUtf16(name)).setVisible(col.shown[c]);
            }
        }
    }
    for (const Moving &m : MovingColumns) {
        l.control(QString::fromUtf16(m.name)).setLeft(cls == 3 ? m.left - 2250 : m.left);
    }
}

void clsPrintZaisyuList::DetailFormat()
{
    if (!m_hasRow || !lineStep()) {
        return;
    }
    ReportLayout &l = layout();
    const db::Statement &r = m_rows;
    l.control(u"DeZaisyu"_s).setText(r.text(cCode));
    l.control(u"DeMeisyo"_s).setText(r.text(cName));
    l.control(u"DeTani"_s).setText(unitName(r.text(cUnit)));
    l.control(u"DeChkOnpa"_s).setChecked(r.integer(cOnpa) != 0);
    l.control(u"DeOnpa"_s).setText(r.isNull(cOnpaRange) ? QString() : QLocale::c().toString(r.real(cOnpaRange)));
    l.control(u"DeLoss"_s).setText(formatted(r, cLoss, 1));
    QString grade = r.text(cGrade);
    if (!m_src.master) {
        const QString code = grade.trimmed().toUpper();
        grade = code == u"X"_s ? u"材質無し"_s : m_gradeNames.value(code);
    }
    l.control(u"DeZaisitu"_s).setText(grade);
    l.control(u"DeZaisituYU"_s).setChecked(r.integer(cGradeFirst) != 0);
    l.control(u"DeOutNo"_s).setText(r.text(cOrder));
    l.control(u"DeChkSansyo"_s).setChecked(r.integer(cCombo) != 0);
    l.control(u"DeChkGaset"_s).setChecked(r.integer(cGusset) != 0);
    const qint64 cls = r.integer(cBunrui);
    nextRow([&] { return m_rows.integer(cBunrui) != cls; });
}

// ------------------------------------------------------------------------------------------ 鋼材・ボルトリスト

namespace {

enum ZairyoColumn { zName, zCode, zSizeA, zSizeB, zSizeC, zSizeD, zWeight, zArea, zAbbrev };

// Shared band captions and the label rule of the size lists.
void addSizeBand(ReportSection &gh, const QString &bandField, int bandLeft, int bandWidth)
{
    gh.setRepeatsOnEachPage(true);
    gh.addField(bandField, bandLeft, 90, bandWidth, 270, Gothic);
    gh.addLabel(u"GhMeisyo"_s, 180, 450, 2160, 270, u"名称"_s, Font);
    gh.addLabel(u"GhZaisyuStr"_s, 2700, 450, 450, 270, u"材種"_s, Font);
}

// The label rule: a row names its kind when its key changed or the label is due again (the 30th
// row of a long group, counting the last label row as the first).
bool labelRow(QString &key, const QString &rowKey, bool &labelFlag, int &sinceLabel)
{
    const bool label = rowKey != key || labelFlag;
    if (label) {
        labelFlag = false;
        sinceLabel = 1;
    }
    key = rowKey;
    return label;
}

void afterRow(bool &labelFlag, int &sinceLabel)
{
    ++sinceLabel;
    if (sinceLabel >= 30) {
        labelFlag = true;
    }
}

} // namespace

void buildZairyoListLayout(ReportLayout &layout)
{
    layout.setTitle(u"鋼材リスト"_s);
    addFrame(layout, 780, u"（鉄骨　鋼材リスト）"_s, 2430);
    ReportSection &gh = layout.section(SectionKind::GroupHeader, 855);
    addSizeBand(gh, u"GhZaisyu"_s, 180, 900);
    const char16_t *sizeCaptions[] = {u"Ａ", u"Ｂ", u"Ｃ", u"Ｄ"};
    const int sizeLefts[] = {3510, 4500, 5490, 6480};
    ReportSection &d = layout.section(SectionKind::Detail, 270);
    d.addField(u"DeMeisyo"_s, 180, 0, 2160, 270, Font);
    d.addField(u"DeZaisyu"_s, 2700, 0, 450, 270, Font);
    for (int i = 0; i < 4; ++i) {
        const QString s = QString::fromUtf16(u"ABCD") .mid(i, 1);
        gh.addLabel(u"GhSize"_s + s, sizeLefts[i], 450, 630, 270, QString::fromUtf16(sizeCaptions[i]), Font,
                    TextAlign::Right);
        d.addField(u"DeSize"_s + s, sizeLefts[i], 0, 630, 270, Font, TextAlign::Right);
    }
    gh.addLabel(u"GhTanJyu"_s, 7560, 450, 900, 270, u"単位重量"_s, Font, TextAlign::Right);
    gh.addLabel(u"GhTanMen"_s, 8820, 450, 900, 270, u"塗装係数"_s, Font, TextAlign::Right);
    gh.addLabel(u"GhSyoryaku"_s, 10080, 450, 900, 270, u"省略記号"_s, Font);
    d.addField(u"DeTanjyu"_s, 7560, 0, 900, 270, Font, TextAlign::Right);
    d.addField(u"DeTanMen"_s, 8820, 0, 900, 270, Font, TextAlign::Right);
    d.addField(u"DeSyoryaku"_s, 10080, 0, 900, 270, Font);
    addFooter(layout);
}

clsPrintZairyoList::clsPrintZairyoList(ListSource source, int zairyoKbn, const KindRange &range)
    : m_src(source), m_kbn(zairyoKbn == 2 ? 2 : 1), m_range(range)
{}

void clsPrintZairyoList::prepareLayout()
{
    // One layout serves both lists: the bolt list has no painting factor, its abbreviation takes
    // that place.
    ReportLayout &l = layout();
    const bool steel = m_kbn == 1;
    l.setTitle(steel ? u"鋼材リスト"_s : u"ボルトリスト"_s);
    l.control(u"lblDocName"_s).setText(steel ? u"（鉄骨　鋼材リスト）"_s : u"（鉄骨　ボルトリスト）"_s);
    for (const char16_t *name : {u"GhTanMen", u"DeTanMen"}) {
        ReportControl &c = l.control(QString::fromUtf16(name));
        c.setVisible(steel);
        c.setLeft(8820);
    }
    for (const char16_t *name : {u"GhSyoryaku", u"DeSyoryaku"}) {
        l.control(QString::fromUtf16(name)).setLeft(steel ? 10080 : 8820);
    }
}

void clsPrintZairyoList::Initialize()
{
    placeListHeader(layout(), listBottomMargin(layout()));
    prepareLayout();
}

void clsPrintZairyoList::ReportStart()
{
    prepareLayout();
    const QString kinds = table(m_src, u"材種マスター"_s);
    const QString sizes = table(m_src, u"材料マスター"_s);
    QVariantList params{m_kbn};
    const QString sql = u"SELECT k.\"材種名称\", s.\"材種コード\", s.\"サイズＡ\", s.\"サイズＢ\", s.\"サイズＣ\","
                        u" s.\"サイズＤ\", s.\"単位重量\", s.\"単位面積\", s.\"省略記号\" FROM "_s +
                        sizes + u" s INNER JOIN "_s + kinds + u" k ON s.\"材種コード\" = k.\"材種コード\""
                        u" WHERE k.\"分類コード\" = ?"_s +
                        rangeWhere(m_range, u"k.\"材種コード\""_s, params) +
                        u" ORDER BY s.\"材種コード\", s.\"サイズＡ\", s.\"サイズＢ\", s.\"サイズＣ\", s.\"サイズＤ\""_s;
    engine().setFirstPageNumber(m_range.firstPage);
    if (!openRows(m_src.cn, sql, params)) {
        return;
    }
    m_key = m_hasRow ? m_rows.text(zCode) : QString();
    m_sinceLabel = 1;
    m_labelFlag = true;
    startProgress(m_src, m_kbn == 1 ? u"鋼材リスト印刷中"_s : u"ボルトリスト印刷中"_s,
                  countOf(m_src.cn, sql, params));
    if (!readTitle(*this, m_src, m_projectTitle)) {
        return;
    }
    if (!listPrintDate(*this, m_src.run, m_src.cn, m_src.master, m_date)) {
        return;
    }
    if (m_hasRow) {
        engine().requestLine();
    }
}

void clsPrintZairyoList::HeadFormat()
{
    headLine(*this, m_projectTitle, m_date, engine().pageNumber() + m_range.firstPage - 1);
}

void clsPrintZairyoList::GroupHeader() {}

void clsPrintZairyoList::DetailFormat()
{
    if (!m_hasRow || !lineStep()) {
        return;
    }
    ReportLayout &l = layout();
    const db::Statement &r = m_rows;
    const QString code = r.text(zCode);
    const bool label = labelRow(m_key, code, m_labelFlag, m_sinceLabel);
    l.control(u"DeMeisyo"_s).setText(label ? r.text(zName) : QString());
    l.control(u"DeZaisyu"_s).setText(label ? code : QString());
    const QString abcd = u"ABCD"_s;
    for (int i = 0; i < 4; ++i) {
        l.control(u"DeSize"_s + abcd.at(i)).setText(formatted(r, zSizeA + i, 1));
    }
    l.control(u"DeTanjyu"_s).setText(formatted(r, zWeight, 3));
    l.control(u"DeTanMen"_s).setText(formatted(r, zArea, 3));
    l.control(u"DeSyoryaku"_s).setText(r.text(zAbbrev));
    afterRow(m_labelFlag, m_sinceLabel);
    nextRow([&] { return m_rows.text(zCode) != code; });
}

// ------------------------------------------------------------------------------------------ 溶接リスト

namespace {
enum YosetuColumn { yName, yCode, yJoint, ySize, yRate };
}

void buildYosetuListLayout(ReportLayout &layout)
{
    layout.setTitle(u"溶接リスト"_s);
    addFrame(layout, 780, u"（鉄骨　溶接リスト）"_s, 2430);
    ReportSection &gh = layout.section(SectionKind::GroupHeader, 855);
    addSizeBand(gh, u"GhTugite"_s, 180, 1260);
    gh.addLabel(u"GhIta"_s, 3510, 450, 630, 270, u"板厚"_s, Font, TextAlign::Right);
    gh.addLabel(u"GhKansan"_s, 4500, 450, 900, 270, u"換算率"_s, Font, TextAlign::Right);
    ReportSection &d = layout.section(SectionKind::Detail, 270);
    d.addField(u"DeMeisyo"_s, 180, 0, 2160, 270, Font);
    d.addField(u"DeZaisyu"_s, 2700, 0, 450, 270, Font);
    d.addField(u"DeIta"_s, 3510, 0, 630, 270, Font, TextAlign::Right);
    d.addField(u"DeKansan"_s, 4500, 0, 900, 270, Font, TextAlign::Right);
    addFooter(layout);
}

clsPrintYosetuList::clsPrintYosetuList(ListSource source, const KindRange &range) : m_src(source), m_range(range) {}

void clsPrintYosetuList::Initialize()
{
    placeListHeader(layout(), listBottomMargin(layout()));
}

QString clsPrintYosetuList::rowKey() const
{
    return QString::number(m_rows.integer(yJoint)) + m_rows.text(yCode);
}

void clsPrintYosetuList::ReportStart()
{
    const QString kinds = table(m_src, u"材種マスター"_s);
    const QString welds = table(m_src, u"溶接マスター"_s);
    QVariantList params;
    const QString sql = u"SELECT k.\"材種名称\", w.\"材種コード\", w.\"継手コード\", w.\"溶接サイズ\", w.\"換算率\" FROM "_s +
                        kinds + u" k INNER JOIN "_s + welds + u" w ON k.\"材種コード\" = w.\"材種コード\""
                        u" WHERE k.\"分類コード\" = 3"_s +
                        rangeWhere(m_range, u"k.\"材種コード\""_s, params) +
                        u" ORDER BY w.\"材種コード\", w.\"継手コード\", w.\"溶接サイズ\""_s;
    engine().setFirstPageNumber(m_range.firstPage);
    if (!openRows(m_src.cn, sql, params)) {
        return;
    }
    m_key = m_hasRow ? rowKey() : QString();
    m_sinceLabel = 1;
    m_labelFlag = true;
    db::Statement j = m_src.cn.prepare(u"SELECT \"継手コード\", \"継手名称\" FROM \"継手コード名称\""_s);
    if (!j.isValid() || !j.forEachRow([&] {
            if (!m_joints.contains(j.integer(0))) {
                m_joints.insert(j.integer(0), j.text(1));
            }
        })) {

        readFailed(m_src.cn);
        return;
    }
    startProgress(m_src, u"溶接リスト印刷中"_s, countOf(m_src.cn, sql, params));
    if (!readTitle(*this, m_src, m_projectTitle)) {
        return;
    }
    if (!listPrintDate(*this, m_src.run, m_src.cn, m_src.master, m_date)) {
        return;
    }
    if (m_hasRow) {
        engine().requestLine();
    }
}

void clsPrintYosetuList::HeadFormat()
{
    headLine(*this, m_projectTitle, m_date, engine().pageNumber() + m_range.firstPage - 1);
}

void clsPrintYosetuList::GroupHeader()
{
    if (!m_hasRow) {
        return;
    }
    const qint64 joint = m_rows.integer(yJoint);
    const auto at = m_joints.constFind(joint);
    layout().control(u"GhTugite"_s)
        .setText(joint != 0 && at != m_joints.cend() ? u"＜"_s + *at + u"＞"_s : QString());
}

void clsPrintYosetuList::DetailFormat()
{
    if (!m_hasRow || !lineStep()) {
        return;
    }
    ReportLayout &l = layout();
    const db::Statement &r = m_rows;
    const QString key = rowKey();
    const bool label = labelRow(m_key, key, m_labelFlag, m_sinceLabel);
    l.control(u"DeMeisyo"_s).setText(label ? r.text(yName) : QString());
    l.control(u"DeZaisyu"_s).setText(label ? r.text(yCode) : QString());
    l.control(u"DeIta"_s).setText(formatted(r, ySize, 1));
    l.control(u"DeKansan"_s).setText(formatted(r, yRate, 3));
    afterRow(m_labelFlag, m_sinceLabel);
    nextRow([&] { return rowKey() != key; });
}

void clsPrintYosetuList::ReportEnd()
{
    ListRowsDriver::ReportEnd();
    m_joints.clear();
}

// ------------------------------------------------------------------------------------------ kinds

std::shared_ptr<ReportKind> zaisyuListReport()
{
    return std::make_shared<DriverReport>(buildZaisyuListLayout, [](ReportContext &context) {
        return std::make_unique<clsPrintZaisyuList>(ListSource{context.project, false, context.run()});
    });
}

std::shared_ptr<ReportKind> zairyoListReport(int zairyoKbn)
{
    return std::make_shared<DriverReport>(
        buildZairyoListLayout, [zairyoKbn](ReportContext &context) -> std::unique_ptr<ReportDriver> {
            const PrintSettings *settings = context.settings();
            if (!settings) {
                return nullptr;
            }
            const int index =
                zairyoKbn == 2 ? codeIndex(ReportCode::BoltList) : codeIndex(ReportCode::KozaiList);
            return std::make_unique<clsPrintZairyoList>(
                ListSource{context.project, false, context.run()}, zairyoKbn,
                projectKindRange(context.run().print(), *settings, index));
        });
}

std::shared_ptr<ReportKind> yosetuListReport()
{
    return std::make_shared<DriverReport>(
        buildYosetuListLayout, [](ReportContext &context) -> std::unique_ptr<ReportDriver> {
            const PrintSettings *settings = context.settings();
            if (!settings) {
                return nullptr;
            }
            return std::make_unique<clsPrintYosetuList>(
                ListSource{context.project, false, context.run()},
                projectKindRange(context.run().print(), *settings, codeIndex(ReportCode::YosetuList)));
        });
}

std::shared_ptr<ReportKind> masterZaisyuListReport(db::Connection &master)
{
    return std::make_shared<DriverReport>(buildZaisyuListLayout, [&master](ReportContext &context) {
        return std::make_unique<clsPrintZaisyuList>(ListSource{master, true, context.run()});
    });
}

std::shared_ptr<ReportKind> masterZairyoListReport(db::Connection &master, int zairyoKbn, const KindRange &range)
{
    return std::make_shared<DriverReport>(buildZairyoListLayout, [&master, zairyoKbn, range](ReportContext &context) {
        return std::make_unique<clsPrintZairyoList>(ListSource{master, true, context.run()}, zairyoKbn, range);
    });
}

std::shared_ptr<ReportKind> masterYosetuListReport(db::Connection &master, const KindRange &range)
{
    return std::make_shared<DriverReport>(buildYosetuListLayout, [&master, range](ReportContext &context) {
        return std::make_unique<clsPrintYosetuList>(ListSource{master, true, context.run()}, range);
    });
}

} // namespace qmz3::lists
