#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {
struct GridClip;
}

namespace qmz3::overview {

// The node/floor grid as its window edits it: rows of three texts (階, 節, SEQ), 99 rows when
// shown, with the load, the save and the row commands. Rows and columns are 1-based.
class SetsuKaiGrid
{
public:
    static constexpr int MaxRows = 99;
    static constexpr int Columns = 3;

    struct Selection
    {
        int col1 = 1, row1 = 1, col2 = 1, row2 = 1;
        bool wholeRows = false;
    };

    SetsuKaiGrid();

    int rowCount() const { return int(m_rows.size()); }
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    int lastDataRow() const;
    // Back to 99 rows: empty rows appended (rows beyond 99 are never dropped while they hold data;
    // the row commands refuse to push data there).
    void resetRowCount();

    // Table to grid (DataDsp); false when the rows could not be read whole (the grid then holds
    // only what was read, and is not to be saved over the table).
    [[nodiscard]] bool load(project::ProjectDb &project);
    // Grid to table (DataSave), in one transaction: either the whole grid is stored or the table
    // stays as it was.
    [[nodiscard]] bool save(project::ProjectDb &project) const;

    // Key filter of the grid: the code to use, 0 when rejected.
    static int keyFilter(int column, int keyCode);
    // "F" and "R" typed alone are completed left-aligned, as the check expects.
    static QString completeFR(const QString &text);

    // True when inserting count rows before row first would push rows holding data beyond 99.
    [[nodiscard]] bool insertWouldLoseRows(int first, int count) const;
    // Row commands; false (nothing changed) when an insertion would push data beyond row 99.
    [[nodiscard]] bool insertBlankRows(int first, int count);
    void deleteRows(int first, int last);
    void clear(const Selection &selection);
    void copy(const Selection &selection, sheets::GridClip &clip) const;
    // Cut rows leave the grid with fewer rows (never fewer than 25) until the next row command.
    void cut(const Selection &selection, sheets::GridClip &clip);
    // Paste at the selection when the clipboard is of the same kind; false when nothing was pasted.
    [[nodiscard]] bool paste(const Selection &selection, int activeRow, const sheets::GridClip &clip);
    // Inserts the copied rows at the active row; false when the clipboard holds no rows of this
    // grid or the grid would lose rows.
    [[nodiscard]] bool insertCopied(int activeRow, const sheets::GridClip &clip);

private:
    [[nodiscard]] static bool rowHasData(const QStringList &row);
    QVector<QStringList> m_rows;
};

} // namespace qmz3::overview
