#pragma once

// The line engine of the summary reports.
//
// Every summary report prints one line per Detail event from a summary table that the calculation
// wrote: group headings (材種名称 and 材質継手名称), item lines, and the total lines " 　 計" (size,
// bolts), " 小 計" (material), " 中 計" (kind) and " 合 計" (class and shop/site), each class
// starting on a new page. This header holds what the reports share:
//   SummaryRows        the table read into memory, with a cursor that looks ahead and comes back
//   MaterialColumns    the key fields; breakAfter() finds where a group ends
//   TotalFlags         the total lines that are due, innermost first
//   LevelSums          the running sums of every level (cross-tabs: one column per axis entry)
//   figure() ...       the fixed number formats, a zero printing blank
//   SummaryPageDriver  what every summary driver shares: page set-up, title row, end of a line
//   SummaryLineDriver  the Detail event: headings, items, totals, page ends, progress and cancel
//
// Usage: derive a driver from SummaryLineDriver, build its layout; in Initialize call setUpPage();
// in ReportStart load Rows, call startTitleRow() and startReport(); in HeadFormat call startPage(),
// fill the header and fillTitleRow() (a worksheet page: numberPage()); implement formatHeading,
// formatItem (print the row(s) at hand, add to the sums, move Rows past the item) and formatTotal
// (print and clear a level); a report whose sizes head their own groups says so in
// sizeHeadings(). The base decides the page ends: a page holds linesPerPage() lines, a
// class total ends it, and a group's last item never leaves its total lines for the next page;
// a report with thresholds of its own gives them through pageRules() and checkPageBreak().
// Column pages of the cross-tab reports: see ColumnPages.h.

#include "common/Currency.h"
#include "print/PrintSettings.h"
#include "print/ReportDriver.h"
#include "print/XlsxWorkbook.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>
#include <vector>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {
class ReportControl;
class ReportEngine;
class ReportSection;
} // namespace qmz3::print

namespace qmz3::reports {

using common::Currency;

// ---------------------------------------------------------------------------------------------
// Rows

// The rows of a summary table, read once into memory in the table's order. Numbers are kept as
// Currency (four decimals), every column also as text. The cursor stands on a row or after the
// last; the look-ahead reads rows ahead of it by offset.
class SummaryRows
{
public:
    // Reads the named columns (unquoted names) of `table`, restricted by `where` (with "?" marks
    // bound to params; empty for every row), ordered by `orderBy` (an SQL list, quoted names).
    // False with the reason when the table cannot be read; the rows are empty then.
    [[nodiscard]] bool load(db::Connection &cn, const QString &table, const QStringList &columns, const QString &where = {},
              const QVariantList &params = {}, const QString &orderBy = QStringLiteral("\"キー\""),
              QString *error = nullptr);

    int size() const { return m_rowCount; }
    int pos() const { return m_pos; }
    void setPos(int pos) { m_pos = pos; }
    [[nodiscard]] bool atEnd() const { return m_pos >= m_rowCount; }
    void next() { ++m_pos; }
    // Whether the row `offset` rows after the cursor exists.
    [[nodiscard]] bool has(int offset = 0) const { return m_pos + offset >= 0 && m_pos + offset < m_rowCount; }

    // The index of a column by name, -1 when it was not read.
    int column(const QString &name) const { return int(m_names.indexOf(name)); }
    // The value of a column in the row `offset` rows after the cursor; 0 and "" past the end.
    Currency number(int column, int offset = 0) const;
    QString text(int column, int offset = 0) const;

private:
    QStringList m_names;
    std::vector<Currency> m_numbers;
    std::vector<QString> m_texts;
    int m_columnCount = 0;
    int m_rowCount = 0;
    int m_pos = 0;
};

// ---------------------------------------------------------------------------------------------
// Groups and totals

// The grouping levels, innermost first; a total line closes each.
enum class Level : int { Size = 0, Material = 1, Kind = 2, Class = 3 };
constexpr int LevelCount = 4;
// " 　 計", " 小 計", " 中 計", " 合 計".
QString totalCaption(Level level);

// Which size changes close a group of their own.
enum class SizeLevel {
    None,      // no " 　 計" lines
    BoltSizeA, // bolts only (大分類コード 2): a change of サイズＡ
    AllSizes,  // every row: a change of any of サイズＡ..サイズＤ
};

// The key fields of the material rows, as columns of a SummaryRows; -1 for a field the table
// does not have (a table without 大分類コード is one class).
struct MaterialColumns
{
    int bunrui = -1, kougen = -1, zaisyu = -1, zaisyuName = -1, zaisitu = -1, zaisituName = -1;
    std::array<int, 4> size{-1, -1, -1, -1};

    static MaterialColumns find(const SummaryRows &rows);
    // The names to read for them (those of the table's kind: the cross-tabs without class).
    static QStringList names(bool withClass = true);
};

// The outermost group that ends between row `offset` (from the cursor) and the row after it:
// Class at the end of the data. None within one item group.
std::optional<Level> breakAfter(const SummaryRows &rows, const MaterialColumns &m, int offset, SizeLevel sizes);
// Whether rows `offset` and `offset` + 1 are the same item (all keys and sizes equal).
[[nodiscard]] bool sameItem(const SummaryRows &rows, const MaterialColumns &m, int offset);
// The number of consecutive rows from `offset` that make one item.
int itemRowCount(const SummaryRows &rows, const MaterialColumns &m, int offset);

// The total lines that are due, printed innermost first.
class TotalFlags
{
public:
    // A group ended at `level`: its total and those of every inner level are due. The size level
    // only when `withSize` (bolts with size totals).
    void raise(Level level, bool withSize);
    // The innermost total that is due.
    std::optional<Level> next() const;
    [[nodiscard]] bool any() const { return m_due[0] || m_due[1] || m_due[2] || m_due[3]; }
    // Whether a total outside `level` is still due after it.
    [[nodiscard]] bool outerDue(Level level) const;
    int count() const;
    void clear(Level level) { m_due[std::size_t(level)] = false; }
    void clearAll() { m_due = {}; }

    friend bool operator==(const TotalFlags &, const TotalFlags &) = default;

private:
    std::array<bool, LevelCount> m_due{};
};

// The total lines a break closes: the levels it raises.
int totalLinesOf(Level level, bool withSize);

// The running sums of each level over a number of value columns (cross-tabs: entry 0 the row
// total, entry k column k).
class LevelSums
{
public:
    explicit LevelSums(int columns = 1) { resize(columns); }
    void resize(int columns);
    int columns() const { return m_columns; }

    // Adds to every level.
    void add(int column, Currency value);
    // Adds what a line printed: the number the text shows, nothing for an empty text. The totals
    // then add up to the lines above them.
    void addPrinted(int column, const QString &text);
    Currency at(Level level, int column) const
    {
        return m_sums[std::size_t(int(level) * m_columns + column)];
    }
    // After a total line: the sums of `level` and of every inner level restart at 0, for the
    // columns first..last (all when last < 0).
    void clear(Level level, int first = 0, int last = -1);
    void clearAll();

private:
    int m_columns = 0;
    std::vector<Currency> m_sums;
};

// ---------------------------------------------------------------------------------------------
// Formats

namespace fmt {
inline const QString Size = QStringLiteral("0.0");   // サイズＡ..Ｄ
inline const QString Qty = QStringLiteral("0.000");  // quantities, weights in t, 単重換算率
inline const QString Weld = QStringLiteral("0.00");  // weld lengths, weights in kg
inline const QString Rate = QStringLiteral("0.0");   // ロス率, 構成率
inline const QString Count = QStringLiteral("0");    // bolt counts
} // namespace fmt

// A number in a fixed pattern; a value that prints as zero prints blank (the material-row reports).
QString figure(Currency value, const QString &pattern);
// A number in a fixed pattern, blank only for a value of 0: one that rounds to zero prints its
// zeros (0.004 in "0.00" prints "0.00"), as the comparison and cross-tab reports print a cell.
QString nonZeroFigure(Currency value, const QString &pattern);
// The number a printed text shows (0 for an empty text).
Currency printedNumber(const QString &text);
// Adds the number a printed text shows to a sum; an empty text adds nothing. Totals add what the
// lines show, so a column of 1.000, 1.000 and 2.000 totals 4.000 whatever the unrounded values.
void addPrinted(Currency &sum, const QString &text);
// A value written without a pattern: its shortest decimal text (12 prints "12", 12.5 "12.5"); ""
// for 0 when blankZero.
QString plainFigure(Currency value, bool blankZero = true);
// A number text for a field of `chars` characters: whole when it fits, else `chars` '#' marks, so
// that a number is never shown with its leading digits cut off.
QString fitOrMark(const QString &text, int chars);

// A 材質継手コード that names no material ("0" or "X", blanks around ignored): its name prints
// without parentheses.
[[nodiscard]] bool isBareMaterialCode(const QString &code);
// The material text of a worksheet heading: "(" + name padded to 8 characters + ")", or the bare
// name.
QString xlMaterialText(const QString &code, const QString &name);

// Page header texts.
QString classCaption(int bunrui);        // "＊＊　鋼材　＊＊" ...
QString kougenCaption(int kougen);       // "工場", "現場", ""
QString materialCaption(int bunrui);     // " 材　質 ", welds " 形　状 "
QString xlMaterialCaption(int bunrui);   // "（ 材　質 ）", welds "（ 形　状 ）"
QString pageField(int pageNumber);       // "PAGE-   7"
QString projectField(const QString &name); // "*** name ***"

class ColumnPages;
// One column per part (dataType 0) or process (1) in use, in table order, numbered by its place in
// the table and captioned with its name; at most `max` columns.
// False when the names cannot be read.
[[nodiscard]] bool addPartColumns(ColumnPages &columns, db::Connection &cn, int dataType, int max);

// ---------------------------------------------------------------------------------------------
// The Detail event

// Everything a line shows is set afresh for every line: the Detail controls go back to their
// designed text, visibility and place before each line, so that a step that is skipped never
// prints the previous line's value.
class DetailDefaults
{
public:
    void capture(print::ReportSection &detail);
    void restore();

private:
    struct Saved
    {
        print::ReportControl *control;
        QString text;
        bool visible;
        int left, top, width, height;
    };
    std::vector<Saved> m_saved;
};

// The line of a group that comes next: its heading, the line with its sizes (a report with size
// headings), its first item, a further item.
enum class GroupLine { Heading, Sizes, FirstItem, NextItem };

// A snapshot of where the lines stand: taken at the top of a page so that the next column page
// can print the same lines again.
struct LineState
{
    int pos = 0;
    TotalFlags flags;
    GroupLine line = GroupLine::Heading;
};

// What every summary driver shares, whatever its lines are made of: the page set-up of the
// report-class contract, the title row of the page header (project name, print date, page number)
// and the end of each line's protocol with the engine. The material-row engine below and the
// drivers of the comparison and cross-tab reports (SummaryDriver.h) build on it.
class SummaryPageDriver : public print::ReportDriver
{
protected:
    // Initialize: the page centred between equal margins, the top margin 1133 twips and the bottom
    // margin given, and the title row (lblDocName, HedKoujiName, HedDate, HedPage) kept where it
    // stands on the paper whatever the margin.
    void setUpPage(int bottomMargin = 822);
    // ReportStart: what the title row prints (the project's name, the print date) and the number
    // of the first page.
    // False when the project's name cannot be read: the report has failed with the cause.
    [[nodiscard]] bool startTitleRow(db::Connection &project, const print::PrintSettings &settings, int firstPage);
    // HeadFormat: fills HedKoujiName, HedDate and HedPage, then numberPage().
    void fillTitleRow();
    // The page's number for the engine, the page counted for the preview's page-range dialog, and
    // PrtPageNo moved on (a worksheet page writes the title row into cells instead).
    void numberPage();
    // The end of a line: when another line follows, asks for it, with the page ending after this
    // one when pageEnds is set; with more false the report is complete after this line.
    void requestNext(bool pageEnds, bool more);

    int PrtPageNo = 1;
    QString m_projectName;
    QString m_date;
};

class SummaryLineDriver : public SummaryPageDriver
{
public:
    void DetailFormat() override;

protected:
    // --- what the report decides
    virtual int linesPerPage() const = 0;
    virtual SizeLevel sizeLevel() const { return SizeLevel::None; }
    // Whether every size has a heading of its own: the group's heading, then a line with the sizes
    // (printSizes()), then the size's items. Without, the heading is one line and the items go on
    // under it after a size total.
    virtual bool sizeHeadings() const { return false; }
    // The heading of the row at hand (the rows do not move).
    virtual void formatHeading() = 0;
    // The item at hand: print it, add its values to Sums, move Rows past its rows.
    virtual void formatItem() = 0;
    // The total of `level`: print the sums and clear them (Sums.clear or the page's columns).
    virtual void formatTotal(Level level) = 0;
    // A line of the report's own that is due now (the grand summary's scrap line); false when none.
    [[nodiscard]] virtual bool formatExtra() { return false; }
    // Whether such a line is due after the current one.
    [[nodiscard]] virtual bool extraDue() const { return false; }
    // Lines of its own that follow the class total closing row `offset` (on the same page).
    virtual int extraLinesAfterClass(int offset) const { (void)offset; return 0; }
    // Called at the start of every line, after the Detail controls were restored.
    virtual void beginLine() {}
    // Called at the end of every line: whether the rule under it shows (on a total line, the line
    // that a total follows, and the last line of a page), for the page and the worksheet row.
    virtual void endLine(bool ruleUnder) { (void)ruleUnder; }
    // The lines the next block needs when the line after this one is an item or a heading: the
    // item, the heading before it, and the total lines after it. The page ends now when they do
    // not fit.
    virtual int linesForNext() const;
    // The rows that make the item at hand (1; the node summary's items have a row per node).
    virtual int itemRows(int offset) const { (void)offset; return 1; }

    // A report's own page ends. Without them (lookAhead false) the general rule above decides:
    // the next item, its heading and its total lines must fit. With them the engine asks
    // checkPageBreak(0) before every item line (LineCnt counts that line, the item is the row at
    // hand), and after the last total line of a chain (no further total of it due, not a class
    // total) ends the page when LineCnt >= chainEndLine, else asks checkPageBreak(1) (the row at
    // hand is the next group's). A class total always ends the page, a full page too.
    struct PageRules
    {
        bool lookAhead = false;
        int chainEndLine = 0;
    };
    virtual PageRules pageRules() const { return {}; }
    // Whether the page ends after the current line; the rows stay where they are.
    [[nodiscard]] virtual bool checkPageBreak(int mode) { (void)mode; return false; }

    // --- for the drivers
    // ReportStart: after the rows were loaded. Asks for the first line when there is one.
    void startReport();
    // HeadFormat: the line counter and the page's break restart; the column pages mark the top.
    void startPage();
    // The page ends after the current line.
    void endPageHere() { BreakFlg = true; }

    print::ReportSection &detailSection() const;

    SummaryRows Rows;
    MaterialColumns Mat;
    TotalFlags Flags;
    LevelSums Sums;
    DetailDefaults Defaults;
    ColumnPages *Columns = nullptr; // the cross-tab reports set it
    int LineCnt = 0;
    bool BreakFlg = false;
    GroupLine LineKind = GroupLine::Heading;

    // Whether the group's heading is printed and its items follow.
    [[nodiscard]] bool dataLine() const { return LineKind >= GroupLine::FirstItem; }
    // Whether the item at hand is the first under its heading.
    [[nodiscard]] bool firstItem() const { return LineKind == GroupLine::FirstItem; }

    // Whether a row's item has size totals (bolts with BoltSizeA, every row with AllSizes).
    [[nodiscard]] bool sizeTotals(int offset) const;
    // The page-end rules (for a report that makes its lines itself): after the total line of
    // `level` was printed and its flag cleared, and before an item line.
    void pageEndAfterTotal(Level level);
    void pageEndBeforeItem();
    // 大分類コード of the row `offset` rows from the one at hand.
    int classAt(int offset) const;
    // A look-ahead for checkPageBreak when every item is one row (the part, paint and steel-size
    // sums): the page ends when the lines up to the next break would pass the foot. Before an
    // item line (mode 0): the totals of the item at hand when it closes its group (those of a
    // class may run over), else the next row and its totals when that one closes its group.
    // After a chain's last total (mode 1): a group of one row, with its heading lines and totals.
    [[nodiscard]] bool rowLookAhead(int mode) const;
    // The material fields of the row at hand: 材種名称, 材質継手名称 and, unless the code is bare, the
    // parentheses around it.
    void printMaterialHeading();
    // The sizes of the row at hand in fldSizeA..fldSizeD; answers the printed texts.
    std::array<QString, 4> printSizes();
    // The end of every line (for a report that makes its lines itself): the rule under it, where
    // the page ends, the column page's repeat, and the request for the next line.
    void finishLine(bool total);

private:
    LineState lineState() const;
    void restore(const LineState &state);
    LineState m_pageTop;
};

// ---------------------------------------------------------------------------------------------
// Worksheet pages

// The rows of a report's worksheet: every page takes the same number of rows (header rows and
// lines per page), a page ended early leaving its line rows empty. Rows from 0.
class XlPager
{
public:
    XlPager() = default;
    XlPager(print::XlsxSheet *sheet, int headerRows, int linesPerPage)
        : m_sheet(sheet), m_headerRows(headerRows), m_linesPerPage(linesPerPage)
    {}
    print::XlsxSheet *sheet() const { return m_sheet; }
    explicit operator bool() const { return m_sheet != nullptr; }
    // The first row of the next page; a page break goes before it unless it is the first.
    int startPage();
    // The row of the next line.
    int nextLine() { return m_row++; }
    int row() const { return m_row; }
    // Sets the manual page breaks (as many as Excel keeps) and releases the print run's current
    // sheet, so that the next report does not write into this one.
    void finish(print::PrintState &state);

private:
    print::XlsxSheet *m_sheet = nullptr;
    int m_headerRows = 0;
    int m_linesPerPage = 0;
    int m_pageTop = -1;
    int m_row = 0;
    std::vector<int> m_breaks;
};

// The cells of one worksheet row: texts and numbers with their format, and thin borders; written
// from column B to the last column given, every cell in the report's font.
class XlRowCells
{
public:
    static constexpr int Columns = 32;
    void text(int col, const QString &text, print::XlsxFormat::Align align = print::XlsxFormat::Align::General);
    // A number as the page printed it: nothing for an empty text, else its value with the format.
    void number(int col, const QString &printed, const QString &format,
                print::XlsxFormat::Align align = print::XlsxFormat::Align::General);
    void left(int col) { m_cells[std::size_t(col)].left = true; }
    void right(int col) { m_cells[std::size_t(col)].right = true; }
    void top(int from, int to);
    void bottom(int from, int to);
    void write(print::XlsxSheet &sheet, int row, int lastCol, double fontSize = 12) const;

private:
    struct Cell
    {
        QString text;
        QString format;
        double value = 0;
        bool isText = false, isNumber = false;
        print::XlsxFormat::Align align = print::XlsxFormat::Align::General;
        bool left = false, right = false, top = false, bottom = false;
    };
    std::array<Cell, Columns> m_cells{};
};

// Worksheet columns from 0.
enum XlCol { A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z };

// ---------------------------------------------------------------------------------------------
// The print run

// These take the state of the run the report is part of (ReportDriver::runState).
// The number of a report's first page: PageNo in combined printing, the stored start page when
// the report prints a range (one class), else 1.
int firstPageNumber(const print::PrintState &state, const print::PrintSettings &settings,
                    print::ReportCode code);
// Opens the progress window when printing, in combined printing and in a workbook run: the
// report's name and 印刷中, or a blank and Excel出力中.
void startProgress(const print::PrintState &state, const QString &reportName, int rows);
// The report's worksheet in a workbook run, null otherwise; marks the workbook as having data.
print::XlsxSheet *takeSheet(print::PrintState &state, const QString &reportName, bool hasRows);
// The page header's bookkeeping of the preview's page-range dialog.
void notePageFormatted(print::PrintState &state, const print::ReportEngine &engine);

} // namespace qmz3::reports
