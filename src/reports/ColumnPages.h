#pragma once

// Column pages of the cross-tab summary reports.
//
// A cross-tab prints one value column per node, part, process (or whatever its axis is) beside
// each line; a page has room for perPage() of them. With more columns every page of lines is
// printed again for each further group of columns: page 1 with columns 1..P, the same lines with
// columns P+1..2P, and so on, then the next lines. The row-total column prints on the first
// column page only.
//
// Usage, with a SummaryLineDriver: ColumnPages pages(8); add() the columns in ReportStart and set
// the driver's Columns to it; in HeadFormat fill the captions of slots 1..perPage() from slot();
// on every line print slot s from the cell of columnOfSlot(s) and clear the page's sums with
// clearPageSums(). The driver goes back to the page's first line by itself at the end of a page.
// applySlotRules() hides the rules of empty slots.

#include "common/Currency.h"

#include <QString>

#include <vector>

namespace qmz3::print {
class ReportControl;
}

namespace qmz3::reports {

class LevelSums;
enum class Level : int;

// One column: its number in the report's own numbering, its caption in two lines, and a value
// printed with the caption.
struct SumColInfo
{
    int No = 0;
    QString CaptionU;
    QString CaptionD;
    common::Currency Value;
};

class ColumnPages
{
public:
    explicit ColumnPages(int perPage = 8) : m_perPage(perPage) {}

    void clear()
    {
        m_columns.clear();
        YokoPage = 1;
    }
    void add(SumColInfo info) { m_columns.push_back(std::move(info)); }
    // Appends a column whose name is cut into two caption lines of `captionBytes` bytes.
    void addNamed(int no, const QString &name, int captionBytes = 8);

    int perPage() const { return m_perPage; }
    int ColCnt() const { return int(m_columns.size()); }
    // The number of column pages (1 for 0..P columns).
    int YokoPageMax() const { return ColCnt() <= m_perPage ? 1 : (ColCnt() + m_perPage - 1) / m_perPage; }
    [[nodiscard]] bool multi() const { return ColCnt() > m_perPage; }
    [[nodiscard]] bool firstPage() const { return YokoPage == 1; }

    // Slots in use on the current column page.
    int slotsInUse() const;
    // The column (from 1) that slot s (from 1) shows, 0 beyond the last column.
    int columnOfSlot(int slot) const;
    // The entry of a column (from 1), null for none.
    const SumColInfo *column(int column) const;
    const SumColInfo *slot(int slot) const { return column(columnOfSlot(slot)); }
    // The first and last column of the current page.
    int firstColumn() const { return (YokoPage - 1) * m_perPage + 1; }
    int lastColumn() const { return firstColumn() + slotsInUse() - 1; }

    // After a total line of `level`: its sums of the page's columns, and of the row total
    // (entry 0) on the first column page, restart at 0.
    void clearPageSums(LevelSums &sums, Level level) const;

    // After the last line of a page: true when the same lines come again with the next columns,
    // false when the next page shows the next lines with columns 1..P.
    [[nodiscard]] bool advance();

    // The rules of the slots: all shown, those after the last slot in use hidden, and the
    // horizontal rules ending at the right of the last slot's rule in use.
    static void applySlotRules(const std::vector<print::ReportControl *> &slotRules,
                               const std::vector<print::ReportControl *> &horizontals, int slotsInUse);

    int YokoPage = 1;

private:
    int m_perPage;
    std::vector<SumColInfo> m_columns;
};

} // namespace qmz3::reports
