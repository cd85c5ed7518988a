#include "reports/SummaryLines.h"

#include "common/NumberText.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Statement.h"
#include "print/PrintMainState.h"
#include "print/PrintText.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"
#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"
#include "reports/ColumnPages.h"
#include "reports/SummaryLayout.h"

using namespace Qt::StringLiterals;

namespace qmz3::reports {

// ---------------------------------------------------------------------------------------------
// SummaryRows

bool SummaryRows::load(db::Connection &cn, const QString &table, const QStringList &columns, const QString &where,
                       const QVariantList &params, const QString &orderBy, QString *error)
{
    m_names = columns;
    m_columnCount = int(columns.size());
    m_numbers.clear();
    m_texts.clear();
    m_rowCount = 0;
    m_pos = 0;
    QString sql = u"SELECT "_s + db::nameList(columns) + u" FROM "_s + db::quoteIdentifier(table);
    if (!where.isEmpty()) {
        sql += u" WHERE "_s + where;
    }
    if (!orderBy.isEmpty()) {
        sql += u" ORDER BY "_s + orderBy;
    }
    db::Statement st = cn.prepare(sql);
    if (!st.isValid()) {
        if (error) {
            *error = st.errorText();
        }
        return false;
    }
    st.bindAll(params);
    if (!st.forEachRow([&] {
            for (int c = 0; c < m_columnCount; ++c) {
                const QVariant v = st.value(c);
                if (v.typeId() == QMetaType::QString) {
                    const QString t = v.toString();
                    bool ok = false;
                    const Currency n = Currency::fromString(t, &ok);
                    m_numbers.push_back(ok ? n : Currency());
                    m_texts.push_back(t);
                } else if (v.isNull()) {
                    m_numbers.push_back(Currency());
                    m_texts.push_back(QString());
                } else {
                    const Currency n = Currency::fromVariant(v);
                    m_numbers.push_back(n);
                    m_texts.push_back(n.toString());
                }
            }
            ++m_rowCount;
        })) {
        if (error) {
            *error = st.errorText();
        }
        m_numbers.clear();
        m_texts.clear();
        m_rowCount = 0;
        return false;
    }
    return true;
}

Currency SummaryRows::number(int column, int offset) const
{
    if (column < 0 || !has(offset)) {
        return {};
    }
    return m_numbers[std::size_t((m_pos + offset) * m_columnCount + column)];
}

QString SummaryRows::text(int column, int offset) const
{
    if (column < 0 || !has(offset)) {
        return {};
    }
    return m_texts[std::size_t((m_pos + offset) * m_columnCount + column)];
}

// ---------------------------------------------------------------------------------------------
// Groups

QString totalCaption(Level level)
{
    switch (level) {
    case Level::Size:
        return u" 　 計"_s;
    case Level::Material:
        return u" 小 計"_s;
    case Level::Kind:
        return u" 中 計"_s;
    case Level::Class:
        return u" 合 計"_s;
    }
    return {};
}

MaterialColumns MaterialColumns::find(const SummaryRows &rows)
{
    MaterialColumns m;
    m.bunrui = rows.column(u"大分類コード"_s);
    m.kougen = rows.column(u"工現指示"_s);
    m.zaisyu = rows.column(u"材種コード"_s);
    m.zaisyuName = rows.column(u"材種名称"_s);
    m.zaisitu = rows.column(u"材質継手コード"_s);
    m.zaisituName = rows.column(u"材質継手名称"_s);
    m.size = {rows.column(u"サイズＡ"_s), rows.column(u"サイズＢ"_s), rows.column(u"サイズＣ"_s),
              rows.column(u"サイズＤ"_s)};
    return m;
}

QStringList MaterialColumns::names(bool withClass)
{
    QStringList n;
    if (withClass) {
        n << u"大分類コード"_s << u"工現指示"_s;
    }
    n << u"材種コード"_s << u"材種名称"_s << u"材質継手コード"_s << u"材質継手名称"_s << u"サイズＡ"_s
      << u"サイズＢ"_s << u"サイズＣ"_s << u"サイズＤ"_s;
    return n;
}

std::optional<Level> breakAfter(const SummaryRows &rows, const MaterialColumns &m, int offset, SizeLevel sizes)
{
    const int a = offset;
    const int b = offset + 1;
    if (!rows.has(a) || !rows.has(b)) {
        return Level::Class;
    }
    if (rows.number(m.bunrui, a) != rows.number(m.bunrui, b) || rows.number(m.kougen, a) != rows.number(m.kougen, b)) {
        return Level::Class;
    }
    if (rows.text(m.zaisyu, a) != rows.text(m.zaisyu, b)) {
        return Level::Kind;
    }
    if (rows.text(m.zaisitu, a) != rows.text(m.zaisitu, b)) {
        return Level::Material;
    }
    switch (sizes) {
    case SizeLevel::None:
        break;
    case SizeLevel::BoltSizeA:
        if (rows.number(m.bunrui, a) == Currency::fromInt(2) &&
            rows.number(m.size[0], a) != rows.number(m.size[0], b)) {
            return Level::Size;
        }
        break;
    case SizeLevel::AllSizes:
        for (int s : m.size) {
            if (rows.number(s, a) != rows.number(s, b)) {
                return Level::Size;
            }
        }
        break;
    }
    return std::nullopt;
}

bool sameItem(const SummaryRows &rows, const MaterialColumns &m, int offset)
{
    if (breakAfter(rows, m, offset, SizeLevel::AllSizes)) {
        return false;
    }
    return true;
}

int itemRowCount(const SummaryRows &rows, const MaterialColumns &m, int offset)
{
    if (!rows.has(offset)) {
        return 0;
    }
    int n = 1;
    while (sameItem(rows, m, offset + n - 1)) {
        ++n;
    }
    return n;
}

void TotalFlags::raise(Level level, bool withSize)
{
    if (level == Level::Size || withSize) {
        m_due[0] = true;
    }
    for (int l = int(Level::Material); l <= int(level); ++l) {
        m_due[std::size_t(l)] = true;
    }
}

std::optional<Level> TotalFlags::next() const
{
    for (int l = 0; l < LevelCount; ++l) {
        if (m_due[std::size_t(l)]) {
            return Level(l);
        }
    }
    return std::nullopt;
}

bool TotalFlags::outerDue(Level level) const
{
    for (int l = int(level) + 1; l < LevelCount; ++l) {
        if (m_due[std::size_t(l)]) {
            return true;
        }
    }
    return false;
}

int TotalFlags::count() const
{
    return int(m_due[0]) + int(m_due[1]) + int(m_due[2]) + int(m_due[3]);
}

int totalLinesOf(Level level, bool withSize)
{
    if (level == Level::Size) {
        return 1;
    }
    return int(level) + (withSize ? 1 : 0);
}

void LevelSums::resize(int columns)
{
    m_columns = columns;
    m_sums.assign(std::size_t(columns * LevelCount), Currency());
}

void LevelSums::add(int column, Currency value)
{
    if (column < 0 || column >= m_columns) {
        return;
    }
    for (int l = 0; l < LevelCount; ++l) {
        m_sums[std::size_t(l * m_columns + column)] += value;
    }
}

void LevelSums::addPrinted(int column, const QString &text)
{
    if (!text.isEmpty()) {
        add(column, printedNumber(text));
    }
}

void LevelSums::clear(Level level, int first, int last)
{
    if (last < 0 || last >= m_columns) {
        last = m_columns - 1;
    }
    for (int l = 0; l <= int(level); ++l) {
        for (int c = std::max(first, 0); c <= last; ++c) {
            m_sums[std::size_t(l * m_columns + c)] = Currency();
        }
    }
}

void LevelSums::clearAll()
{
    std::fill(m_sums.begin(), m_sums.end(), Currency());
}

// ---------------------------------------------------------------------------------------------
// Formats and captions

QString figure(Currency value, const QString &pattern)
{
    const QString text = nonZeroFigure(value, pattern);
    // A value that rounds to zero at the pattern's decimals prints blank as well.
    return printedNumber(text) == Currency() ? QString() : text;
}

QString nonZeroFigure(Currency value, const QString &pattern)
{
    return value == Currency() ? QString() : common::FormatNum(value, pattern);
}

Currency printedNumber(const QString &text)
{
    if (text.isEmpty()) {
        return {};
    }
    bool ok = false;
    const Currency v = Currency::fromString(text, &ok);
    return ok ? v : Currency();
}

void addPrinted(Currency &sum, const QString &text)
{
    sum += printedNumber(text);
}

QString plainFigure(Currency value, bool blankZero)
{
    return blankZero && value == Currency() ? QString() : value.toString();
}

QString fitOrMark(const QString &text, int chars)
{
    return text.size() <= chars ? text : QString(chars, u'#');
}

bool isBareMaterialCode(const QString &code)
{
    const QString c = code.trimmed();
    return c == u"0"_s || c.compare(u"X"_s, Qt::CaseInsensitive) == 0;
}

QString xlMaterialText(const QString &code, const QString &name)
{
    if (isBareMaterialCode(code)) {
        return name;
    }
    return u"("_s + (name.size() < 8 ? name.leftJustified(8, u' ') : name) + u")"_s;
}

QString classCaption(int bunrui)
{
    switch (bunrui) {
    case 1:
        return u"＊＊　鋼材　＊＊"_s;
    case 2:
        return u"＊＊　ボルト　＊＊"_s;
    case 3:
        return u"＊＊　溶接　＊＊"_s;
    default:
        return {};
    }
}

QString kougenCaption(int kougen)
{
    return kougen == 1 ? u"工場"_s : kougen == 2 ? u"現場"_s : QString();
}

QString materialCaption(int bunrui)
{
    return bunrui == 3 ? u" 形　状 "_s : u" 材　質 "_s;
}

QString xlMaterialCaption(int bunrui)
{
    return bunrui == 3 ? u"（ 形　状 ）"_s : u"（ 材　質 ）"_s;
}

QString pageField(int pageNumber)
{
    return u"PAGE-"_s + print::PadSpace(QString::number(pageNumber), 4, 1);
}

QString projectField(const QString &name)
{
    return u"*** "_s + name + u" ***"_s;
}

bool addPartColumns(ColumnPages &columns, db::Connection &cn, int dataType, int max)
{
    const QString table = dataType == 0 ? u"物件概要２部位"_s : u"物件概要２加工"_s;
    const QString code = dataType == 0 ? u"部位コード"_s : u"加工コード"_s;
    const QString name = dataType == 0 ? u"部位名称"_s : u"加工名称"_s;
    db::Statement st = cn.prepare(u"SELECT \"使用区分\", "_s + db::quoteIdentifier(name) + u" FROM "_s +
                                  db::quoteIdentifier(table) + u" ORDER BY "_s + db::quoteIdentifier(code));
    int position = 0;
    return st.isValid() && st.forEachRow([&] {
        ++position;
        if (st.integer(0) == 1 && columns.ColCnt() < max) {
            columns.addNamed(position, st.text(1).trimmed());
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Detail

void DetailDefaults::capture(print::ReportSection &detail)
{
    m_saved.clear();
    for (print::ReportControl &c : detail.controls()) {
        m_saved.push_back({&c, c.text(), c.isVisible(), c.left(), c.top(), c.width(), c.height()});
    }
}

void DetailDefaults::restore()
{
    for (const Saved &s : m_saved) {
        s.control->setText(s.text);
        s.control->setVisible(s.visible);
        s.control->setGeometry(s.left, s.top, s.width, s.height);
    }
}

// ---------------------------------------------------------------------------------------------
// What every summary driver shares

void SummaryPageDriver::setUpPage(int bottomMargin)
{
    print::ReportLayout &l = layout();
    l.centreHorizontally();
    l.setTopMargin(1133);
    l.setBottomMargin(bottomMargin);
    for (const char16_t *name : {u"lblDocName", u"HedKoujiName", u"HedDate", u"HedPage"}) {
        print::ReportControl &c = l.control(QString::fromUtf16(name));
        c.setLeft(c.left() + 609 - l.leftMargin());
    }
}

bool SummaryPageDriver::startTitleRow(db::Connection &project, const print::PrintSettings &settings, int firstPage)
{
    const std::optional<QString> name = readProjectName(project);
    m_projectName = name.value_or(QString());
    m_date = print::GetPrintDate(settings);
    PrtPageNo = firstPage;
    return name.has_value();
}

void SummaryPageDriver::fillTitleRow()
{
    print::ReportLayout &l = layout();
    l.control(u"HedKoujiName"_s).setText(projectField(m_projectName));
    l.control(u"HedDate"_s).setText(m_date);
    l.control(u"HedPage"_s).setText(pageField(PrtPageNo));
    numberPage();
}

void SummaryPageDriver::numberPage()
{
    engine().setPrintedPageNumber(PrtPageNo);
    notePageFormatted(runState(), engine());
    ++PrtPageNo;
}

void SummaryPageDriver::requestNext(bool pageEnds, bool more)
{
    layout().section(print::SectionKind::Detail).setNewPage(pageEnds && more ? print::NewPage::After
                                                                             : print::NewPage::None);
    if (more) {
        engine().requestLine();
    }
}

// ---------------------------------------------------------------------------------------------
// The material-row engine

print::ReportSection &SummaryLineDriver::detailSection() const
{
    return layout().section(print::SectionKind::Detail);
}

bool SummaryLineDriver::sizeTotals(int offset) const
{
    switch (sizeLevel()) {
    case SizeLevel::None:
        return false;
    case SizeLevel::BoltSizeA:
        return Rows.number(Mat.bunrui, offset) == Currency::fromInt(2);
    case SizeLevel::AllSizes:
        return true;
    }
    return false;
}

void SummaryLineDriver::startReport()
{
    Defaults.capture(detailSection());
    Flags.clearAll();
    BreakFlg = false;
    LineCnt = 0;
    LineKind = GroupLine::Heading;
    m_pageTop = lineState();
    if (!Rows.atEnd()) {
        engine().requestLine();
    }
}

void SummaryLineDriver::startPage()
{
    // Totals that are due stay due: they open the page rather than get lost.
    LineCnt = 0;
    BreakFlg = false;
    if (Columns && Columns->firstPage()) {
        m_pageTop = lineState();
    }
}

LineState SummaryLineDriver::lineState() const
{
    return {Rows.pos(), Flags, LineKind};
}

void SummaryLineDriver::restore(const LineState &state)
{
    Rows.setPos(state.pos);
    Flags = state.flags;
    LineKind = state.line;
}

int SummaryLineDriver::linesForNext() const
{
    if (Rows.atEnd()) {
        return 0;
    }
    int n = dataLine() ? 1 : 2;
    const int last = itemRows(0) - 1;
    if (const std::optional<Level> brk = breakAfter(Rows, Mat, last, sizeLevel())) {
        n += totalLinesOf(*brk, sizeTotals(last));
        if (*brk == Level::Class) {
            n += extraLinesAfterClass(last);
        }
    }
    return n;
}

void SummaryLineDriver::DetailFormat()
{
    Defaults.restore();
    ++LineCnt;
    beginLine();
    bool total = false;
    if (const std::optional<Level> level = Flags.next()) {
        formatTotal(*level);
        Flags.clear(*level);
        total = true;
        pageEndAfterTotal(*level);
    } else if (formatExtra()) {
        total = true;
    } else {
        if (!lineStep()) {
            return; // cancelled: the engine stops
        }
        if (Rows.atEnd()) {
            // Nothing is left to print (a report whose data ended early); the line stays empty.
        } else if (LineKind == GroupLine::Heading) {
            formatHeading();
            LineKind = sizeHeadings() ? GroupLine::Sizes : GroupLine::FirstItem;
        } else if (LineKind == GroupLine::Sizes) {
            printSizes();
            LineKind = GroupLine::FirstItem;
        } else {
            pageEndBeforeItem();
            formatItem();
            LineKind = GroupLine::NextItem;
            // The row just printed against the one now at hand.
            if (const std::optional<Level> brk = breakAfter(Rows, Mat, -1, sizeLevel())) {
                Flags.raise(*brk, sizeTotals(-1));
                if (*brk != Level::Size || sizeHeadings()) {
                    LineKind = GroupLine::Heading;
                }
            }
        }
    }
    finishLine(total);
}

void SummaryLineDriver::pageEndAfterTotal(Level level)
{
    if (level == Level::Class) {
        if (!extraDue()) {
            BreakFlg = true;
        }
    } else if (const PageRules rules = pageRules(); rules.lookAhead && !Flags.outerDue(level)) {
        if (LineCnt >= rules.chainEndLine || checkPageBreak(1)) {
            BreakFlg = true;
        }
    }
}

void SummaryLineDriver::pageEndBeforeItem()
{
    if (pageRules().lookAhead && checkPageBreak(0)) {
        BreakFlg = true;
    }
}

int SummaryLineDriver::classAt(int offset) const
{
    return int(Rows.number(Mat.bunrui, offset).toDouble());
}

bool SummaryLineDriver::rowLookAhead(int mode) const
{
    const int last = linesPerPage();
    const std::optional<Level> first = breakAfter(Rows, Mat, 0, sizeLevel());
    if (mode == 1) {
        const int heading = sizeHeadings() ? 2 : 1;
        return first && LineCnt + heading + 1 + totalLinesOf(*first, sizeTotals(0)) > last;
    }
    if (first) {
        return *first != Level::Class && LineCnt + totalLinesOf(*first, sizeTotals(0)) > last;
    }
    const std::optional<Level> second = breakAfter(Rows, Mat, 1, sizeLevel());
    return second && LineCnt + 1 + totalLinesOf(*second, sizeTotals(1)) > last;
}

void SummaryLineDriver::printMaterialHeading()
{
    print::ReportLayout &l = layout();
    l.control(u"fldZaishu"_s).setText(Rows.text(Mat.zaisyuName));
    l.control(u"fldZaishitu"_s).setText(Rows.text(Mat.zaisituName));
    if (!isBareMaterialCode(Rows.text(Mat.zaisitu))) {
        l.control(u"fldParenthesesL"_s).setText(u"("_s);
        l.control(u"fldParenthesesR"_s).setText(u")"_s);
    }
}

std::array<QString, 4> SummaryLineDriver::printSizes()
{
    std::array<QString, 4> texts;
    for (int s = 0; s < 4; ++s) {
        texts[std::size_t(s)] = figure(Rows.number(Mat.size[std::size_t(s)]), fmt::Size);
        layout().control(sizeFieldName(s)).setText(texts[std::size_t(s)]);
    }
    return texts;
}

void SummaryLineDriver::finishLine(bool total)
{
    bool more = Flags.any() || extraDue() || !Rows.atEnd();
    bool pageEnds = LineCnt >= linesPerPage() || BreakFlg;
    if (!pageEnds && !pageRules().lookAhead && more && !Flags.any() && !extraDue() &&
        LineCnt + linesForNext() > linesPerPage()) {
        pageEnds = true;
    }
    endLine(total || Flags.any() || pageEnds);
    if (pageEnds && Columns && Columns->multi() && Columns->advance()) {
        restore(m_pageTop);
        more = true;
    }
    requestNext(pageEnds, more);
}

// ---------------------------------------------------------------------------------------------
// Worksheet pages

int XlPager::startPage()
{
    m_pageTop = m_pageTop < 0 ? 0 : m_pageTop + m_headerRows + m_linesPerPage;
    if (m_pageTop > 0) {
        m_breaks.push_back(m_pageTop);
    }
    m_row = m_pageTop + m_headerRows;
    return m_pageTop;
}

void XlPager::finish(print::PrintState &state)
{
    if (!m_sheet) {
        return;
    }
    if (!m_breaks.empty()) {
        m_sheet->setRowBreaks(m_breaks);
    }
    // The sheet is complete: the run's next report (計算書 writes into the current sheet when there
    // is one) takes a worksheet of its own.
    if (state.XlSheet == m_sheet) {
        state.XlSheet = nullptr;
    }
}

// ---------------------------------------------------------------------------------------------
// Worksheet rows

void XlRowCells::text(int col, const QString &text, print::XlsxFormat::Align align)
{
    Cell &c = m_cells[std::size_t(col)];
    c.text = text;
    c.isText = true;
    c.isNumber = false;
    c.align = align;
}

void XlRowCells::number(int col, const QString &printed, const QString &format, print::XlsxFormat::Align align)
{
    if (printed.isEmpty()) {
        return;
    }
    Cell &c = m_cells[std::size_t(col)];
    c.value = printedNumber(printed).toDouble();
    c.format = format;
    c.isNumber = true;
    c.isText = false;
    c.align = align;
}

void XlRowCells::top(int from, int to)
{
    for (int c = from; c <= to; ++c) {
        m_cells[std::size_t(c)].top = true;
    }
}

void XlRowCells::bottom(int from, int to)
{
    for (int c = from; c <= to; ++c) {
        m_cells[std::size_t(c)].bottom = true;
    }
}

void XlRowCells::write(print::XlsxSheet &sheet, int row, int lastCol, double fontSize) const
{
    for (int col = B; col <= lastCol && col < Columns; ++col) {
        const Cell &c = m_cells[std::size_t(col)];
        print::XlsxFormat f;
        f.fontSize = fontSize;
        f.align = c.align;
        f.borderLeft = c.left;
        f.borderRight = c.right;
        f.borderTop = c.top;
        f.borderBottom = c.bottom;
        if (c.isNumber) {
            f.numberFormat = c.format;
            sheet.writeNumber(row, col, c.value, &f);
        } else if (c.isText && !c.text.isEmpty()) {
            sheet.writeText(row, col, c.text, &f);
        } else if (c.left || c.right || c.top || c.bottom) {
            sheet.writeBlank(row, col, f);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The print run

int firstPageNumber(const print::PrintState &state, const print::PrintSettings &settings,
                    print::ReportCode code)
{
    if (state.combined()) {
        return state.PageNo;
    }
    const int i = print::codeIndex(code);
    return settings.range[std::size_t(i)] != 0 ? settings.firstPage[std::size_t(i)] : 1;
}

void startProgress(const print::PrintState &state, const QString &reportName, int rows)
{
    if (state.output() == print::OutputDevice::Screen && !state.combined()) {
        return;
    }
    print::printProgressDisplay(state).M_Start(state.output() == print::OutputDevice::Excel
                                                   ? reportName + u" Excel出力中"_s
                                                   : reportName + u"印刷中"_s,
                                               QString(), rows, 0);
}

print::XlsxSheet *takeSheet(print::PrintState &state, const QString &reportName, bool hasRows)
{
    if (state.output() != print::OutputDevice::Excel || !state.XlBook) {
        return nullptr;
    }
    state.XlSheet = &state.XlBook->takeReportSheet(reportName);
    state.XlSheetName = reportName;
    state.XlRow = 0;
    if (hasRows) {
        state.xlHasData = true;
    }
    return state.XlSheet;
}

void notePageFormatted(print::PrintState &state, const print::ReportEngine &engine)
{
    if (state.output() != print::OutputDevice::Excel) {
        state.pagesNumbered = true;
        state.PageMax = engine.pageNumber();
    }
}

} // namespace qmz3::reports
