#pragma once

#include "reports/ColumnPages.h"
#include "reports/SummaryDriver.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace qmz3::reports {

// The page header's frame of the floor and part cross-tabs: the title row, the class caption
// HedBunruiName (`captionWidth` wide), the rules above and below the column headings and the
// rule at their left.
void addCrossTabFrame(print::ReportSection &header, const QString &title, int captionWidth, int printWidth,
                      const print::ReportFont &font);

// Columns of a cross-tab laid out at fixed places: column k (1..count) spans `width` from
// first + width * (k - 1). The page header holds its headings HedBuiU<k> and HedBuiD<k>, `inset`
// in from each side, and the rule at its right hLineBui<k>; the detail its figure fldBui<k>,
// `inset` in from its left and three times that from its right, and its rule dLineBui<k>.
struct FixedColumns
{
    int first = 0;
    int width = 0;
    int count = 0;
    int inset = 0;
};
void addColumnHeadings(print::ReportSection &header, const FixedColumns &columns,
                       const print::ReportFont &font);
void addColumnFigures(print::ReportSection &detail, const FixedColumns &columns,
                      const print::ReportFont &font);

// One printed line of a cross-tab report: the texts of the report's fixed fields, the row total
// (printed on the first horizontal page only) and the text of every column, already formatted.
struct CrossLine
{
    QStringList fixed;
    QString rowTotal;
    std::vector<QString> cells; // index c - 1 for column c; shorter when the rest is blank
    bool ruleBelow = false;
    bool counted = false; // a heading or data line: counted for the progress, may be cancelled
};

// A page of lines as it prints with the first group of columns; the same lines print again with
// each further group of columns. `kind` tells the report which header the page has (a pass, a
// class, a shop/site group).
struct CrossPage
{
    int kind = 0;
    QString caption; // the page's class or group caption
    std::vector<CrossLine> lines;
};

// Lays lines out on pages of a fixed number of lines: a page ends after its last line or after a
// line the report ends it with.
class PageFiller
{
public:
    PageFiller(std::vector<CrossPage> &pages, int linesPerPage) : m_pages(pages), m_perPage(linesPerPage) {}
    // The number the next line gets on its page, from 1.
    int nextLineNumber() const { return m_open ? int(m_pages.back().lines.size()) + 1 : 1; }
    void add(CrossLine line, int kind, const QString &caption, bool pageEndsAfter = false);

private:
    std::vector<CrossPage> &m_pages;
    int m_perPage;
    bool m_open = false;
};

// Adds the sum of every column's printed texts (and of the row totals) to `sums`, by column.
void addLineToSums(const CrossLine &line, std::vector<common::Currency> &sums, common::Currency &rowSum);

// The driver of the cross-tab reports whose lines are worked out a vertical page at a time: each
// vertical page prints once per column page (ColumnPages.h), in order, with the page numbers
// running on; every field of a line is set afresh on every line. The subclass supplies the pages
// and fills its own header fields; this class fills the slots, the row total and the slot rules.
class CrossTabDriver : public SummaryDriver
{
public:
    CrossTabDriver(db::Connection &project, const print::PrintSettings &settings, print::ReportCode code,
                   int perPage);

    void Initialize() override;
    void HeadFormat() override;
    void DetailFormat() override;

protected:
    // The next vertical page; false when there is none.
    [[nodiscard]] virtual bool nextPage(CrossPage &page) = 0;
    // The report's own header fields for a page (title row and slots are done).
    virtual void fillHeader(const CrossPage &page, int horizontalPage) = 0;
    // Moves columns and rules where a page kind wants them (the fireproofing passes).
    virtual void placeColumns(const CrossPage &) {}

    // Set by the subclass before the first page: the columns (their captions in two lines and,
    // with m_hasValue, the value printed under them after "t=") and the names of the fixed fields.
    ColumnPages m_columns;
    QStringList m_fixedFields;
    // The row-total field, "" when the report has none.
    QString m_rowTotalField;
    bool m_hasValue = false;
    QStringList m_headerRules{QStringLiteral("hLineUp"), QStringLiteral("hLineDown")};

private:
    void setColumnLines(bool header);
    [[nodiscard]] bool loadPage();

    CrossPage m_page;
    bool m_havePage = false;
    std::size_t m_line = 0;
    std::vector<print::ReportControl *> m_fixed, m_slots, m_headU, m_headD, m_headTani, m_headSu, m_hRules, m_dRules;
    print::ReportControl *m_rowTotal = nullptr;
    print::ReportControl *m_detailLine = nullptr;
};

} // namespace qmz3::reports
