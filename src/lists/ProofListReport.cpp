/*
 * Prints the proof list or the reference list of a project, or the reference-list master, one
 * stored line per detail line under a column ruler. proofRange turns the print settings into a
 * ProofRange, and proofListQuery or masterListQuery turns a range into a select with bound values.
 * clsPrintProofList drives the report. Initialize binds the detail controls named in
 * buildProofListLayout. ReportStart counts the rows, opens m_rows and reads the first row ahead
 * into m_hasRow. HeadFormat resets the per-page counters. Each DetailFormat prints the pending
 * row, fitted by lineKind and rulerLine, then fetches the next row and requests another line. So
 * ReportStart must run before any DetailFormat.
 */
#include "lists/ProofListReport.h"

#include "common/ByteText.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/FetchRow.h"
#include "lists/ListFrame.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"
#include "print/PrintSettings.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"

#include <array>
#include <initializer_list>
#include <span>

using namespace Qt::StringLiterals;

namespace qmz3::lists {

using namespace print;

namespace {

const QString Ruler =
    u"････*････1････*････2････*････3････*････4････*････5････*････6････*････7････*････8････*････9････*"
    u"････10････*････11････*"_s;

// The column widths (characters) of the stored lines, one set per kind of line.
constexpr int SetsuKaiWidths[] = {2, 2, 5, 5};
constexpr int SheetHeadWidths[] = {2, 2, 2, 2, 10, 10, 6, 5, 3, 1, 2, 2};
constexpr int SheetRowWidths[] = {16, 1, 2, 5, 5, 4, 4, 1, 6, 6, 3, 3, 16, 2, 2,
                                  1,  3, 1, 1, 1, 3, 1, 4, 6, 1, 1, 1, 6, 5, 2};
constexpr int ListHeadWidths[] = {16, 1};
constexpr int MasterHeadWidths[] = {16};
constexpr int ListRowWidths[] = {16, 1, 2, 5, 5, 4, 4, 1, 6, 6, 3, 1, 3, 1, 1, 1, 3, 1, 4, 6, 1, 1, 1, 6, 5};

constexpr int FrameRight = 14640;

// The column widths plus one separator character between each pair of columns. For example,
// SetsuKaiWidths {2, 2, 5, 5} gives 14 + 3 = 17.
qsizetype lineLength(std::span<const int> widths)
{
    qsizetype n = qsizetype(widths.size()) - 1;
    for (int w : widths) {
        n += w;
    }
    return n;
}

// Each column cut and padded to its width in bytes; the line as it is when it is not of this shape.
std::optional<QString> fitColumns(const QString &field, std::span<const int> widths)
{
    // A line is taken to have this shape only when its length matches exactly, so a 節・階基準 line
    // must be 17 characters; anything else returns nullopt and the caller prints the line as
    // stored.
    if (field.size() != lineLength(widths)) {
        return std::nullopt;
    }
    QString out;
    out.reserve(field.size() + 8);
    qsizetype at = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0) {
            // The one separator character between two columns is copied unchanged and is not
            // counted in either width.
            out += field.at(at++);
        }
        out += common::fitBytesLeft(field.mid(at, widths[i]), widths[i]);
        at += widths[i];
    }
    return out;
}

QString quoted(const QString &name)
{
    return db::quoteIdentifier(name);
}

// ProofListQuery compares SEQ bounds as text, so the padding keeps numeric order: 42 gives "
// 42", which sorts before "  100" because a space sorts before '1'.
QString seqText(std::int32_t n)
{
    // Format(n, "@@@@@"): right-aligned in five characters, as the sheets store their SEQ.
    return QString::number(n).rightJustified(5, u' ');
}

// The first key the query finds; unread is set when it could not be read (a key not read is no
// key the list lacks).
QString firstKey(db::Connection &cn, const QString &sql, const QVariantList &params, bool &found,
                 bool &unread)
{
    db::Statement st = cn.prepare(sql);
    // found is reset on each call, but unread is only ever set here, so one flag can gather the
    // failures of several lookups.
    found = false;
    if (!st.isValid()) {
        unread = true;
        return {};
    }
    st.bindAll(params);
    switch (st.fetch()) {
    case db::Fetch::Row:
        found = true;
        return st.text(0);
    // No matching line leaves found false and unread untouched: an empty result is not a read
    // failure.
    case db::Fetch::End:
        return {};
    case db::Fetch::Failed:
        unread = true;
        return {};
    }
    // Reached only for a fetch result outside the three cases above.
    return {};
}

} // namespace

// Proof-list lines of class 1 are kind 0, and its other lines are head 1 or row 2. Every other
// table gives head 3 or row 4. For example, lineKind(2, 5, true) is 3.
int lineKind(int table, int cls, bool head)
{
    if (table == 1) {
        return cls == 1 ? 0 : head ? 1 : 2;
    }
    return head ? 3 : 4;
}

QString rulerLine(const QString &field, int kind)
{
    std::optional<QString> fitted;
    switch (kind) {
    case 0:
        fitted = fitColumns(field, SetsuKaiWidths);
        break;
    case 1:
        fitted = fitColumns(field, SheetHeadWidths);
        break;
    case 2:
        fitted = fitColumns(field, SheetRowWidths);
        break;
    // A reference head may be 18 characters (list head, 16 + 1 + 1) or 16 (master head), so both
    // shapes are tried in turn.
    case 3:
        fitted = fitColumns(field, ListHeadWidths);
        if (!fitted) {
            fitted = fitColumns(field, MasterHeadWidths);
        }
        break;
    case 4:
        fitted = fitColumns(field, ListRowWidths);
        break;
    default:
        break;
    }
    // Unknown kinds and lines of no known shape print exactly as stored.
    return fitted ? *fitted : field;
}

// Settings slot 1 holds the proof list's SEQ range and slot 2 the reference list's. The proof list
// takes its class from proofPart, while the reference list always uses class 1.
ProofRange proofRange(const PrintSettings &settings, int proofKbn)
{
    ProofRange r;
    const ReportCode code = proofKbn == 1 ? ReportCode::ProofList : ReportCode::SanshouList;
    r.whole = !settings.isRange(code);
    if (r.whole) {
        return r;
    }
    const int i = proofKbn == 1 ? 1 : 2;
    r.seqFrom = settings.seqFrom[i];
    r.seqTo = settings.seqTo[i];
    r.cls = proofKbn == 1 ? settings.proofPart : 1;
    return r;
}

ListQuery proofListQuery(db::Connection &project, int proofKbn, const ProofRange &range)
{
    const QString t = quoted(proofKbn == 1 ? u"プルーフリスト"_s : u"参照リスト"_s);
    const QString select = u"SELECT \"分類\", \"ＳＥＱ\", \"条件FLD\", \"区分\", \"フィールド\" FROM "_s + t;
    // The lists print in the order of their key (sheet order, head before its rows).
    const QString order = u" ORDER BY \"条件FLD\""_s;
    if (range.whole) {
        return {select + order, {}};
    }
    // The full SEQ span needs no key lookup: the class condition alone selects the lines.
    if (range.seqFrom == 1 && range.seqTo == 99999) {
        return {select + u" WHERE \"分類\" = ?"_s + order, {range.cls}};
    }
    QString lower, upper;
    bool found = false;
    bool unread = false;
    // Lower key: the 条件FLD of the first line in the class whose SEQ, as padded text, is at or
    // after seqFrom. Lines with a blank SEQ are skipped.
    lower = firstKey(project,
                     u"SELECT \"条件FLD\" FROM "_s + t +
                         u" WHERE \"ＳＥＱ\" >= ? AND trim(\"ＳＥＱ\") <> '' AND \"分類\" = ?"
                         u" ORDER BY \"ＳＥＱ\", \"条件FLD\" LIMIT 1"_s,
                     {seqText(range.seqFrom), range.cls}, found, unread);
    // When no line reaches seqFrom, both bounds come from the fixed keys instead of from the list.
    if (!found) {
        lower = QString::fromUtf16(NoUpperKey);
        upper = QString::fromUtf16(NothingKey);
    } else if (range.seqTo == 99999) {
        // 99999 as the upper SEQ means no upper limit, so no second lookup is made.
        upper = QString::fromUtf16(NoUpperKey);
    } else {
        // Upper key: the 条件FLD of the last line at or before seqTo, by descending SEQ then key.
        upper = firstKey(project,
                         u"SELECT \"条件FLD\" FROM "_s + t +
                             u" WHERE \"ＳＥＱ\" <= ? AND trim(\"ＳＥＱ\") <> '' AND \"分類\" = ?"
                             u" ORDER BY \"ＳＥＱ\" DESC, \"条件FLD\" DESC LIMIT 1"_s,
                         {seqText(range.seqTo), range.cls}, found, unread);
        if (!found) {
            upper = QString::fromUtf16(NoUpperKey);
        }
    }
    // Only the proof list with a nonzero class keeps the class condition in the final key range.
    if (proofKbn == 1 && range.cls != 0) {
        return {select + u" WHERE \"分類\" = ? AND \"条件FLD\" >= ? AND \"条件FLD\" <= ?"_s + order,
                {range.cls, lower, upper}};
    }
    return {select + u" WHERE \"条件FLD\" >= ? AND \"条件FLD\" <= ?"_s + order, {lower, upper}, unread};
}

ListQuery masterListQuery(db::Connection &master, const MasterRange &range)
{
    const QString select =
        u"SELECT \"分類\", \"ＳＥＱ\", \"条件FLD\", \"区分\", \"フィールド\", \"明細キー\" FROM \"参照マスター\""_s;
    // Master lines print by key, then list symbol, then 明細キー.
    const QString order = u" ORDER BY \"条件FLD\", \"リスト記号\", \"明細キー\""_s;
    if (!range.on) {
        return {select + order, {}};
    }
    // Looks up the 条件FLD of a list symbol's class-1 line. Ascending 明細キー with LIMIT 1 gives the
    // symbol's first line, and DESC gives its last.
    const QString lookup = u"SELECT \"条件FLD\" FROM \"参照マスター\" WHERE \"リスト記号\" = ?"
                           u" AND trim(\"リスト記号\") <> '' AND \"分類\" = 1 ORDER BY \"明細キー\""_s;
    bool found = false;
    bool unread = false;
    QString lower = firstKey(master, lookup + u" LIMIT 1"_s, {range.kigouS}, found, unread);
    QString upper;
    // A start symbol with no line falls back to the whole span from jokenS to jokenE.
    if (!found) {
        lower = range.jokenS;
        upper = range.jokenE;
    } else if (range.kigouE == u"ZZZZZZZZZZZZZZZZ"_s) {
        upper = range.jokenE;
    } else {
        upper = firstKey(master, lookup + u" DESC LIMIT 1"_s, {range.kigouE}, found, unread);
        if (!found) {
            upper = range.jokenE;
        }
    }
    return {select + u" WHERE \"条件FLD\" >= ? AND \"条件FLD\" <= ?"_s + order, {lower, upper}, unread};
}

void buildProofListLayout(ReportLayout &layout)
{
    layout.setTitle(u"プルーフリスト"_s);
    const ReportFont font{u"ＭＳ 明朝"_s, 90};
    // The ruler and the lines share one fixed pitch: 85 twips a half-width character.
    const ReportFont ruler{u"ＭＳ 明朝"_s, 85};
    ReportSection &ph = layout.section(SectionKind::PageHeader, 1200);
    addListHeader(ph, u"（鉄骨　プルーフリスト）"_s, 2430);
    // The stored lines run past the ruler's 117 positions: the frame holds them whole.
    ph.addLine(u"Line1"_s, 90, 765, FrameRight, 765);
    ph.addLabel(u"PhKubun"_s, 270, 900, 450, 270, u"区分"_s, font);
    ph.addLabel(u"PhSEQ"_s, 1080, 900, 540, 270, u"SEQ"_s, font);
    ph.addLabel(u"Label1"_s, 1984, 921, 12700, 284, Ruler, ruler);

    ReportSection &detail = layout.section(SectionKind::Detail, 215);
    detail.addField(u"DeSEQ"_s, 1080, 0, 540, 215, font, TextAlign::Right);
    detail.addField(u"DeKubun"_s, 90, 0, 900, 215, font);
    detail.addField(u"DeData"_s, 1984, 0, 12700, 215, ruler);

    ReportSection &pf = layout.section(SectionKind::PageFooter, 345);
    pf.addLine(u"Line3"_s, 90, 215, FrameRight, 215);
    // The two side edges of the frame are drawn from the footer upward: 215 - 8840 + 215 = -8410,
    // which reaches 8625 above the footer's bottom line.
    pf.addLine(u"Line4"_s, 90, 215 - 8840 + 215, 90, 215);
    pf.addLine(u"Line5"_s, FrameRight, 215 - 8840 + 215, FrameRight, 215);
    pf.addLabel(u"Label2"_s, 1984, 0, 12700, 213, Ruler, ruler);
}

// Any proofKbn other than 1 is stored as 2 (the reference list).
clsPrintProofList::clsPrintProofList(db::Connection &project, const PrintSettings &settings, int proofKbn)
    : m_cn(project), m_proofKbn(proofKbn == 1 ? 1 : 2), m_range(proofRange(settings, proofKbn)),
      m_projectDate(GetPrintDate(settings))
{}

// Keeps a pointer to run, so run must outlive this driver; GetPrintDate reads it in ReportStart.
clsPrintProofList::clsPrintProofList(db::Connection &master, const PrintMainState &run, const MasterRange &range)
    : m_cn(master), m_master(true), m_proofKbn(2), m_masterRange(range), m_run(&run)
{}

void clsPrintProofList::Initialize()
{
    ReportLayout &l = layout();
    const bool proof = !m_master && m_proofKbn == 1;
    l.setTitle(proof ? u"プルーフリスト"_s : u"参照リスト"_s);
    placeListHeader(l, listBottomMargin(l));
    l.control(u"lblDocName"_s).setText(proof ? u"（鉄骨　プルーフリスト）"_s : u"（鉄骨　参照リスト）"_s);
    // DetailFormat dereferences these three pointers, so Initialize must run first.
    m_seq = &l.control(u"DeSEQ"_s);
    m_kubun = &l.control(u"DeKubun"_s);
    m_data = &l.control(u"DeData"_s);
}

ListQuery clsPrintProofList::CreateSQL()
{
    return m_master ? masterListQuery(m_cn, m_masterRange) : proofListQuery(m_cn, m_proofKbn, m_range);
}

void clsPrintProofList::ReportStart()
{
    PrintState &state = runState();
    const QString title = !m_master && m_proofKbn == 1 ? u"プルーフリスト印刷中"_s : u"参照リスト印刷中"_s;
    // In master mode the progress display is used only for printer output.
    const bool progress = m_master ? state.output() == OutputDevice::Printer : followsProgress(state);
    // A combined project run continues the run's page numbering; otherwise numbering starts at 1.
    m_firstPage = !m_master && state.combined() ? state.PageNo : 1;
    engine().setFirstPageNumber(m_firstPage);
    const ListQuery q = CreateSQL();
    if (q.unread) {
        readFailed(m_cn);
        return;
    }
    std::int64_t count = 0;
    {
        // The list is counted by wrapping the same select and binding the same values; the count
        // only sets the progress maximum.
        db::Statement c = m_cn.prepare(u"SELECT count(*) FROM ("_s + q.sql + u")"_s);
        if (c.isValid()) {
            c.bindAll(q.params);
        }
        if (!c.isValid() || !c.forEachRow([&] {
                // The callback reads the single count row and returns false.
                count = c.integer(0);
                return false;
            })) {
            readFailed(m_cn);
            return;
        }
    }
    m_rows = m_cn.prepare(q.sql);
    if (!m_rows.isValid()) {
        readFailed(m_cn);
        return;
    }
    m_rows.bindAll(q.params);
    // Reads the first row ahead, so m_hasRow tells DetailFormat whether a line is pending.
    if (!fetchRow(m_rows, m_hasRow)) {
        readFailed(m_cn);
        return;
    }
    m_lineCnt = 1;
    if (m_master) {
        m_projectTitle.clear();
    } else if (const std::optional<QString> title = projectTitle(*this, m_cn)) {
        m_projectTitle = *title;
    } else {
        // Without a project title, the report starts no progress display and requests no line.
        return;
    }
    m_date = m_master ? GetPrintDate(*m_run) : m_projectDate;
    if (progress) {
        printProgressDisplay(state).M_Start(title, QString(), std::int32_t(count), 0);
    }
    // An empty list requests no detail line at all.
    if (m_hasRow) {
        engine().requestLine();
    }
}

void clsPrintProofList::HeadFormat()
{
    ReportLayout &l = layout();
    l.control(u"HedKoujiName"_s).setText(m_projectTitle);
    // Printed page = engine page + m_firstPage - 1. For example, a first page of 5 and engine page
    // 2 print as 6.
    l.control(u"HedPage"_s).setText(pageText(engine().pageNumber() + m_firstPage - 1));
    l.control(u"HedDate"_s).setText(m_date);
    m_lineCnt = 1;
    // Resetting m_firstLine makes the 区分 label print again at the top of every page.
    m_firstLine = true;
    PrintState &state = runState();
    state.pagesNumbered = true;
    state.PageMax = engine().pageNumber();
}

void clsPrintProofList::DetailFormat()
{
    ReportSection &detail = layout().section(SectionKind::Detail);
    // Clears a page break set for the previous line, so it applies only once.
    detail.setNewPage(NewPage::None);
    if (!m_hasRow) {
        return;
    }
    if (!lineStep()) {
        return;
    }
    const QString label = m_rows.text(3);
    if (m_firstLine) {
        m_kubun->setText(label);
        m_firstLine = false;
    } else {
        // A label equal to the previous line's is left blank, so 区分 shows only where it changes.
        m_kubun->setText(label == m_prevLabel ? QString() : label);
    }
    m_prevLabel = label;
    m_seq->setText(m_rows.text(1));
    const int table = m_master ? 3 : m_proofKbn;
    // A master line is a head when 明細キー is 0. A project line is a head when the seventh character
    // of 条件FLD is "0".
    const bool head = m_master ? m_rows.integer(5) == 0 : m_rows.text(2).mid(6, 1) == u"0"_s;
    m_data->setText(rulerLine(m_rows.text(4), lineKind(table, int(m_rows.integer(0)), head)));
    ++m_lineCnt;
    if (!fetchRow(m_rows, m_hasRow)) {
        readFailed(m_cn);
        return;
    }
    if (!m_hasRow) {
        return;
    }
    // m_lineCnt starts at 1 and rises after each line, so the page breaks after ProofLinesPerPage
    // lines, and only when another row follows.
    if (m_lineCnt >= ProofLinesPerPage + 1) {
        detail.setNewPage(NewPage::After);
    }
    engine().requestLine();
}

std::shared_ptr<ReportKind> proofListReport(int proofKbn)
{
    return settingsReport<clsPrintProofList>(buildProofListLayout, proofKbn);
}

std::shared_ptr<ReportKind> masterReferenceListReport(db::Connection &master, const MasterRange &range)
{
    // The connection is captured by reference and must outlive the report kind; the range is
    // copied.
    return std::make_shared<DriverReport>(buildProofListLayout, [&master, range](ReportContext &context) {
        return std::make_unique<clsPrintProofList>(master, context.run(), range);
    });
}

} // namespace qmz3::lists
