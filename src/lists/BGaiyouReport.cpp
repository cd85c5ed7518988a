/*
 * Builds and fills the printed project overview (物件概要). buildBGaiyouLayout places fixed labels,
 * fields and rules: the project block, five ruled name lists described by Lists, and the default
 * materials. clsPrintBGaiyou runs the report. Initialize sets the starting page, ReportStart reads
 * the project title and requests one detail line, HeadFormat fills the page header, and
 * DetailFormat fills every field once from the header, list and default-material queries. If any
 * read fails, readFailed is called.
 */
#include "lists/BGaiyouReport.h"

#include "db/Connection.h"
#include "lists/ListFrame.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"
#include "common/Progress.h"

using namespace Qt::StringLiterals;

namespace qmz3::lists {

using namespace print;

namespace {

const ReportFont Font{u"ＭＳ 明朝"_s, 90};

// The five name lists of the overview: table, code and name columns, entries, and the lefts of
// their mark, code and name columns (the materials have a second column of entries 13..24).
struct NameList
{
    const char16_t *title;
    const char16_t *table;
    const char16_t *codeColumn;
    const char16_t *nameColumn;
    const char16_t *prefix; // field names: <prefix>Chk<k>, <prefix>Mei<k>
    int entries;
    int markLeft;
    int titleLeft;
};
// Each list's mark left equals its title left. Only the materials list, with 24 entries, gets a
// second column at 2130.
const NameList Lists[] = {
    {u"材質名称設定", u"物件概要２材質", u"材質コード", u"材質名称", u"fldG2_Zai", 24, 450, 450},
    {u"部位名称設定", u"物件概要２部位", u"部位コード", u"部位名称", u"fldG2_Bui", 16, 3990, 3990},
    // The last three lists sit 180 twips apart so that the last one ends inside the frame.
    {u"加工分類名称設定", u"物件概要２加工", u"加工コード", u"加工名称", u"fldG2_Kako", 16, 7380, 7380},
    {u"塗装名称設定", u"物件概要３塗装", u"塗装コード", u"塗装名称", u"fldG3_Toso", 9, 9870, 9870},
    {u"耐火被覆名称設定", u"物件概要３耐火", u"耐火コード", u"耐火名称", u"fldG3_Taika", 9, 12360, 12360},
};
constexpr int RowHeight = 240;
constexpr int EntryTop = 3180;

// For example, in the 24-entry list, k = 13 is row 1 of the second column and sits at 3180. In a
// 16-entry list, k = 5 sits at 3180 + 240 × 4 = 4140.
int entryTop(int k, int entries)
{
    const int row = entries == 24 && k > 12 ? k - 12 : k;
    return EntryTop + RowHeight * (row - 1);
}

// Entries 13 to 24 of the materials list go to the second column. Every other entry uses the
// list's own mark left.
int entryMarkLeft(const NameList &list, int k)
{
    return list.entries == 24 && k > 12 ? 2130 : list.markLeft;
}

// Materials entries are labelled by letter: 1 gives A and 24 gives X. The 16-entry lists are
// right-justified to two places, e.g. " 3", and the 9-entry lists use a plain digit.
QString codeLabel(const NameList &list, int k)
{
    if (list.entries == 24) {
        return QString(QChar(u'A' + k - 1));
    }
    return list.entries == 16 ? QString::number(k).rightJustified(2, u' ') : QString::number(k);
}

// For example, prefix fldG2_Zai with "Chk" and 3 gives fldG2_ZaiChk3. fillLists uses the same
// names to find the controls.
QString fieldName(const NameList &list, const char16_t *what, int k)
{
    return QString::fromUtf16(list.prefix) + QString::fromUtf16(what) + QString::number(k);
}

} // namespace

QString GetMarkText(qint64 flag)
{
    // Only 1 gives the mark. Any other value, 0 included, leaves the cell empty.
    return flag == 1 ? u"○"_s : QString();
}

QString GetHiroiKbnName(qint64 kbn)
{
    // Codes other than 1 to 3 print nothing.
    switch (kbn) {
    case 1:
        return u"節拾い"_s;
    case 2:
        return u"階拾い"_s;
    case 3:
        return u"なし"_s;
    default:
        return {};
    }
}

void buildBGaiyouLayout(ReportLayout &layout)
{
    layout.setTitle(u"物件概要"_s);
    ReportSection &ph = layout.section(SectionKind::PageHeader, 760);
    addListHeader(ph, u"（鉄骨　物件概要）"_s, 2085);
    ReportSection &d = layout.section(SectionKind::Detail, 8715);
    // The four lines frame the detail from 0 to 8500 down.
    d.addLine(u"LineDetailTop"_s, 0, 0, 15270 - 540, 0);
    d.addLine(u"LineDetailBottom"_s, 0, 8500, 15270 - 540, 8500);
    d.addLine(u"LineDetailLeft"_s, 0, 0, 0, 8500);
    d.addLine(u"LineDetailRight"_s, 15270 - 540, 0, 15270 - 540, 8500);

    // The project block.
    const struct
    {
        const char16_t *label;
        const char16_t *field;
        int width;
    } block[] = {{u"②工事名称", u"fldG1_KMei", 3690}, {u"③用途", u"fldG1_Youto", 3690},
                 {u"④構造", u"fldG1_Kozo", 3690}};
    d.addLabel(u"lblG1_No"_s, 390, 390, 1300, 240, u"①工事No."_s, Font);
    const struct
    {
        const char16_t *field;
        int left;
        const char16_t *unit;
    } no[] = {{u"fldG1_YY", 1695, u"年"}, {u"fldG1_MM", 2355, u"月"}, {u"fldG1_DD", 2835, u"日"}, {u"fldG1_Tou", 3315, u"棟"}};
    // Each number field is followed by its unit label, placed 420 to the right.
    for (const auto &n : no) {
        d.addField(QString::fromUtf16(n.field), n.left, 390, 420, 240, Font, TextAlign::Right);
        d.addLabel(QString::fromUtf16(n.field) + u"Unit"_s, n.left + 420, 390, 240, 240, QString::fromUtf16(n.unit), Font);
    }
    int top = 630;
    // The three rows fall at 630, 870 and 1110, one RowHeight apart.
    for (const auto &b : block) {
        d.addLabel(QString::fromUtf16(b.field) + u"Lbl"_s, 390, top, 1300, 240, QString::fromUtf16(b.label), Font);
        d.addField(QString::fromUtf16(b.field), 1695, top, b.width, 240, Font);
        top += RowHeight;
    }
    d.addLabel(u"lblG1_Kai"_s, 390, 1350, 1300, 240, u"⑤階構成"_s, Font);
    d.addField(u"fldG1_KaiB"_s, 1695, 1350, 345, 240, Font);
    d.addField(u"fldG1_KaiI"_s, 2040, 1350, 345, 240, Font);
    d.addField(u"fldG1_KaiP"_s, 2385, 1350, 345, 240, Font);
    const struct
    {
        const char16_t *label;
        const char16_t *field;
        const char16_t *unit;
        int top;
    } areas[] = {{u"⑥建築面積", u"fldG1_Men1", u"㎡", 1590},
                 {u"⑦延床面積", u"fldG1_Men2", u"㎡", 1830},
                 {u"⑧延容積", u"fldG1_Yoseki", u"m3", 2070}};
    for (const auto &a : areas) {
        d.addLabel(QString::fromUtf16(a.field) + u"Lbl"_s, 390, a.top, 1300, 240, QString::fromUtf16(a.label), Font);
        d.addField(QString::fromUtf16(a.field), 1695, a.top, 1200, 240, Font, TextAlign::Right);
        // The unit keeps a little room after the widest figure.
        d.addLabel(QString::fromUtf16(a.field) + u"Unit"_s, 2985, a.top, 300, 240, QString::fromUtf16(a.unit), Font);
    }

    // The lists: title, heads, and one ruled row per entry.
    for (const NameList &list : Lists) {
        // The 24 material entries print as two columns of 12. The other lists print one column of
        // their own length.
        const int columns = list.entries == 24 ? 2 : 1;
        const int rows = list.entries == 24 ? 12 : list.entries;
        const int nameWidth = list.entries == 24 ? 900 : 1560;
        // Only the parts list gets the extra 900 width, which holds the 節階区分 column at 6330.
        const int extra = QString::fromUtf16(list.prefix) == u"fldG2_Bui"_s ? 900 : 0;
        d.addLabel(QString::fromUtf16(list.prefix) + u"Title"_s, list.titleLeft, 2700, 2400, 240,
                   QString::fromUtf16(list.title), Font);
        for (int c = 0; c < columns; ++c) {
            const int left = c == 0 ? list.markLeft : 2130;
            const QString n = QString::fromUtf16(list.prefix) + QString::number(c);
            d.addLabel(n + u"HeadCode"_s, left + 270, 2940, 480, 240, u"ｺｰﾄﾞ"_s, Font);
            d.addLabel(n + u"HeadName"_s, left + 750, 2940, nameWidth, 240,
                       list.entries == 24 ? u"名　称"_s : u"名　　称"_s, Font, TextAlign::Center);
            // For example, materials column 0 ends at 450 + 750 + 900 = 2100, and the parts list
            // ends at 3990 + 750 + 1560 + 900 = 7200.
            const int right = left + 750 + nameWidth + extra;
            d.addLine(n + u"RuleHead"_s, left, 3180, right, 3180);
            d.addLine(n + u"RuleLeft"_s, left, 2940, left, 3180 + RowHeight * rows);
            d.addLine(n + u"RuleCode"_s, left + 720, 2940, left + 720, 3180 + RowHeight * rows);
            d.addLine(n + u"RuleRight"_s, right, 2940, right, 3180 + RowHeight * rows);
            // One rule under each row, at 3180 + 240 × r.
            for (int r = 1; r <= rows; ++r) {
                d.addLine(n + u"Rule"_s + QString::number(r), left, 3180 + RowHeight * r, right,
                          3180 + RowHeight * r);
            }
        }
        if (extra) {
            d.addLabel(u"fldG2_BuiHeadKbn"_s, 6330, 2940, 900, 240, u"節階区分"_s, Font);
        }
        for (int k = 1; k <= list.entries; ++k) {
            const int left = entryMarkLeft(list, k);
            const int y = entryTop(k, list.entries);
            d.addField(fieldName(list, u"Chk", k), left, y, 270, RowHeight, Font, TextAlign::Center);
            d.addLabel(fieldName(list, u"Code", k), left + 270, y, 450, RowHeight, codeLabel(list, k), Font);
            d.addField(fieldName(list, u"Mei", k), left + 750, y, nameWidth, RowHeight, Font);
            if (extra) {
                d.addField(u"fldG2_BuiKbn"_s + QString::number(k), 6330, y, 900, RowHeight, Font);
            }
        }
    }

    d.addLabel(u"lblZaiDef"_s, 720, 6300, 2400, 240, u"材質未入力時の基準値"_s, Font);
    d.addLabel(u"lblZaiDefKozai"_s, 1080, 6540, 640, 240, u"鋼材"_s, Font);
    d.addField(u"fldG2_ZaiDefCdKozai"_s, 1725, 6540, 210, 240, Font);
    d.addField(u"fldG2_ZaiDefMeiKozai"_s, 1935, 6540, 1200, 240, Font);
    d.addLabel(u"lblZaiDefBolt"_s, 1080, 6780, 640, 240, u"ボルト"_s, Font);
    d.addField(u"fldG2_ZaiDefCdBolt"_s, 1725, 6780, 210, 240, Font);
    d.addField(u"fldG2_ZaiDefMeiBolt"_s, 1935, 6780, 1200, 240, Font);
    layout.section(SectionKind::PageFooter, 0);
}

clsPrintBGaiyou::clsPrintBGaiyou(db::Connection &project, const PrintSettings &settings)
    : m_project(project), m_date(GetPrintDate(settings))
{}

void clsPrintBGaiyou::Initialize()
{
    placeListHeader(layout(), 500);
    const PrintState &state = runState();
    // A combined run continues the page number kept in the run state. A single run starts at 1.
    m_pageNumber = state.combined() ? state.PageNo : 1;
}

void clsPrintBGaiyou::ReportStart()
{
    engine().setFirstPageNumber(m_pageNumber);
    if (followsProgress(runState())) {
        printProgressDisplay(runState()).M_Start(u"物件概要印刷中"_s, QString(), 1, 0);
    }
    // Reset so DetailFormat fills the fields only once per run.
    m_done = false;
    const std::optional<QString> title = projectTitle(*this, m_project);
    // Without a title the single detail line is never requested.
    if (!title) {
        return;
    }
    m_projectTitle = *title;
    engine().requestLine();
}

void clsPrintBGaiyou::HeadFormat()
{
    ReportLayout &l = layout();
    l.control(u"HedKoujiName"_s).setText(m_projectTitle);
    l.control(u"HedDate"_s).setText(m_date);
    l.control(u"HedPage"_s).setText(pageText(m_pageNumber));
    PrintState &state = runState();
    state.pagesNumbered = true;
    // PageMax records the engine's current page number for the run.
    state.PageMax = engine().pageNumber();
}

bool clsPrintBGaiyou::fillHeader()
{
    ReportLayout &l = layout();
    // Only the first 物件概要１ row by キー is printed.
    db::Statement st = m_project.prepare(
        u"SELECT \"工事NO年\", \"工事NO月\", \"工事NO日\", \"工事NO棟\", \"工事名称\", \"用途名称\", \"構造名称\","
        u" \"階構成地下\", \"階構成一般\", \"階構成ペント\", \"建築面積\", \"延床面積\", \"延容積\""
        u" FROM \"物件概要１\" ORDER BY \"キー\" LIMIT 1"_s);
    if (!st.isValid()) {
        return false;
    }
    switch (st.fetch()) {
    case db::Fetch::Row:
        break;
    case db::Fetch::End:
        // With no row the fields stay empty, and this counts as success.
        return true;
    case db::Fetch::Failed:
        return false;
    }
    const char16_t *texts[] = {u"fldG1_YY", u"fldG1_MM", u"fldG1_DD", u"fldG1_Tou", u"fldG1_KMei", u"fldG1_Youto", u"fldG1_Kozo"};
    for (int i = 0; i < 7; ++i) {
        l.control(QString::fromUtf16(texts[i])).setText(st.text(i));
    }
    // For example, 2 below ground gives "B2", 5 floors give " 5", and 1 penthouse gives "P1".
    l.control(u"fldG1_KaiB"_s).setText(u"B"_s + QString::number(st.integer(7)));
    l.control(u"fldG1_KaiI"_s).setText(QString::number(st.integer(8)).rightJustified(2, u' '));
    l.control(u"fldG1_KaiP"_s).setText(u"P"_s + QString::number(st.integer(9)));
    const char16_t *areas[] = {u"fldG1_Men1", u"fldG1_Men2", u"fldG1_Yoseki"};
    for (int i = 0; i < 3; ++i) {
        const double v = st.real(10 + i);
        // A zero area prints blank. Other values get two decimals, e.g. 123.4 gives "123.40".
        l.control(QString::fromUtf16(areas[i])).setText(v == 0 ? QString() : QString::number(v, 'f', 2));
    }
    // A read error while the columns were read still counts as a failure.
    return !st.failed();
}

bool clsPrintBGaiyou::fillLists()
{
    ReportLayout &l = layout();
    for (const NameList &list : Lists) {
        const bool parts = QString::fromUtf16(list.prefix) == u"fldG2_Bui"_s;
        // The parts list adds 垂直水平区分 as the fourth column, which fills its 節階区分 cells.
        db::Statement st = m_project.prepare(u"SELECT \""_s + QString::fromUtf16(list.codeColumn) + u"\", \""_s +
                                             QString::fromUtf16(list.nameColumn) + u"\", \"使用区分\""_s +
                                             (parts ? u", \"垂直水平区分\""_s : QString()) + u" FROM \""_s +
                                             QString::fromUtf16(list.table) + u"\""_s);
        if (!st.isValid()) {
            return false;
        }
        if (!st.forEachRow([&] {
                int k = 0;
                // A material code is mapped to its letter position, e.g. " c" trimmed and
                // upper-cased gives C, which is 3. Other lists use the integer code. Codes outside
                // 1..entries are skipped, and a later row with the same k overwrites an earlier
                // one.
                if (list.entries == 24) {
                    const QString code = st.text(0).trimmed().toUpper();
                    if (code.size() == 1 && code.at(0) >= u'A' && code.at(0) <= u'X') {
                        k = code.at(0).unicode() - u'A' + 1;
                    }
                } else {
                    k = int(st.integer(0));
                }
                if (k < 1 || k > list.entries) {
                    return;
                }
                l.control(fieldName(list, u"Chk", k)).setText(GetMarkText(st.integer(2)));
                l.control(fieldName(list, u"Mei", k))
                    .setText(list.entries == 24 && k == 24 ? u"材質無し"_s : st.text(1));
                if (parts) {
                    l.control(u"fldG2_BuiKbn"_s + QString::number(k)).setText(GetHiroiKbnName(st.integer(3)));
                }
            })) {
            return false;
        }
    }
    return true;
}

bool clsPrintBGaiyou::fillBaseMaterials()
{
    ReportLayout &l = layout();
    db::Statement st =
        m_project.prepare(u"SELECT \"材質基準値鋼材\", \"材質基準値ボルト\" FROM \"計算情報\" LIMIT 1"_s);
    if (!st.isValid()) {
        return false;
    }
    switch (st.fetch()) {
    case db::Fetch::Row:
        break;
    case db::Fetch::End:
        return true;
    case db::Fetch::Failed:
        return false;
    }
    const char16_t *fields[2][2] = {{u"fldG2_ZaiDefCdKozai", u"fldG2_ZaiDefMeiKozai"},
                                    {u"fldG2_ZaiDefCdBolt", u"fldG2_ZaiDefMeiBolt"}};
    for (int i = 0; i < 2; ++i) {
        const QString code = st.text(i);
        l.control(QString::fromUtf16(fields[i][0])).setText(code);
        // The name is looked up by the trimmed code. No match leaves it blank, while a failed
        // query stops the fill.
        const db::Lookup<QVariant> nameRead = m_project.scalar(
            u"SELECT \"材質名称\" FROM \"物件概要２材質\" WHERE \"材質コード\" = ? LIMIT 1"_s,
            {code.trimmed()});
        if (nameRead.failed()) {
            return false;
        }
        const QVariant name = nameRead.value();
        l.control(QString::fromUtf16(fields[i][1])).setText(name.isNull() ? QString() : name.toString());
    }
    return true;
}

void clsPrintBGaiyou::DetailFormat()
{
    if (m_done || !lineStep()) {
        return;
    }
    m_done = true;
    // The fills run in this order, and the first one that fails skips the rest and has the read
    // failure reported.
    if (!fillHeader() || !fillLists() || !fillBaseMaterials()) {
        readFailed(m_project);
    }
}

std::shared_ptr<ReportKind> bGaiyouReport()
{
    return settingsReport<clsPrintBGaiyou>(buildBGaiyouLayout);
}

} // namespace qmz3::lists
