#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace qmz3::sheets {

// Grid columns of a sheet row, 1-based as the grid numbers them.
constexpr int GridColumns = 42;
constexpr int FirstStoredColumn = 1;
constexpr int LastStoredColumn = 35;
constexpr int SeqColumn = 42;

// One combo box of a sheet header: the selected list position (-1 none, 0 the blank first item),
// the edit text of a combo that accepts typing, and the code the header held when it was shown,
// so that a code the current lists no longer offer is not lost on save.
struct HeaderCombo
{
    int index = -1;
    QString text;
    QString storedCode;
    bool hasStoredCode = false;
};

// The header controls of a take-off sheet or reference list, as the window shows them.
struct SheetHeader
{
    QString lblKey;
    QString lblDspNo;
    HeaderCombo cmbBui, cmbSetsu, cmbKai1, cmbKai2, cmbKakou, cmbSrcKai;
    QString imKigou, imMei, imNag, imMen, imBaisu;
    int cmbTosou = 0;    // 0 blank, 1 "あり"
    QString storedTosou; // the reference list keeps its stored painting flag as it was
    QString imSEQ;
    QString totals[5]; // Label9(0) .. Label9(4)
};

// A sheet as a window edits it: its header controls and its grid rows (42 cell texts each,
// index 0 = grid column 1). The sheet windows' grid model reads and writes these rows, so the
// storage code and the windows work on the same data.
class SheetDocument
{
public:
    explicit SheetDocument(int headerSlot = 1) : m_headerSlot(headerSlot) {}

    int headerSlot() const { return m_headerSlot; }
    int detailSlot() const { return m_headerSlot + 1; }
    bool isTakeOff() const { return m_headerSlot == 1; }

    SheetHeader header;

    int rowCount() const { return int(m_rows.size()); }
    // Grid row r (1-based), column c (1-based).
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    const QStringList &row(int r) const { return m_rows[r - 1]; }
    void setRow(int r, const QStringList &cells);
    void setRowCount(int rows);
    void clearCells(); // clear-text of the whole grid; the row count stays
    // The last row that holds any text (0 when none).
    int lastDataRow() const;
    int dataRowCount() const;

    // The grid is being filled by a block operation (paste or clear): the cell formatting leaves
    // the texts as they are.
    bool blockMode = false;

    // Called by the navigation after a sheet has been shown, with the undo kind it was given
    // (0 none): the window starts the undo history there.
    std::function<void(int undoKind)> onShown;
    // Called before the commit decides: the window ends an edit in progress.
    std::function<void()> onEndEdit;

private:
    int m_headerSlot;
    QVector<QStringList> m_rows;
};

} // namespace qmz3::sheets
