#pragma once

#include "project/SheetKind.h"
#include "sheets/SheetColumns.h"
#include "sheets/UndoKind.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

namespace qmz3::sheets {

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
    explicit SheetDocument(project::SheetKind kind = project::SheetKind::TakeOff) : m_kind(kind) {}

    project::SheetKind kind() const { return m_kind; }
    project::Slot headerSlot() const { return project::headerSlot(m_kind); }
    project::Slot detailSlot() const { return project::detailSlot(m_kind); }
    [[nodiscard]] bool isTakeOff() const { return m_kind == project::SheetKind::TakeOff; }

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

    // False while the shown sheet could not be read whole (its detail rows, or the sheet itself
    // after a failed move): the grid then holds none of its rows, and the commit neither writes
    // nor deletes anything of it. Set by every show of a sheet.
    bool readWhole = true;

    // Called by the navigation after a sheet has been shown with an undo kind: the window
    // starts the undo history there.
    std::function<void(UndoKind undoKind)> onShown;
    // Called before the commit decides: the window ends an edit in progress.
    std::function<void()> onEndEdit;

private:
    project::SheetKind m_kind;
    QVector<QStringList> m_rows;
};

} // namespace qmz3::sheets
