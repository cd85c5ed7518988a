#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

#include "project/SheetKind.h"
#include "sheets/SheetClipboard.h"

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

struct SheetLists;

// Columns of an index list row; 10 and 11 are hidden and hold the sheet's キー and 出力順キー.
constexpr int IndexColumns = 11;
constexpr int IndexKeyColumn = 10;
constexpr int IndexDspNoColumn = 11;
// Column 8 says whether the sheet is painted, with this text.
constexpr int IndexPaintColumn = 8;
inline const QString IndexPaintText = QStringLiteral("あり");
// Empty rows the list always offers below the last sheet after loading.
constexpr int IndexSpareRows = 25;
// The list never shrinks below this many rows when rows are removed.
constexpr int IndexMinimumRows = 20;

// The grid of an index list (of take-off sheets or of reference lists): one row per sheet, in
// display order, 11 cell texts each. The list windows show this model; the operations below keep it
// in step with the tables.
class SheetIndexList
{
public:
    explicit SheetIndexList(project::SheetKind kind = project::SheetKind::TakeOff) : m_kind(kind) {}

    project::SheetKind kind() const { return m_kind; }
    int rowCount() const { return int(m_rows.size()); }
    // Row and column are 1-based, as the grid numbers them.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    QStringList row(int r) const { return m_rows.value(r - 1); }
    void setRow(int r, const QStringList &cells);
    void setRowCount(int rows);
    void clear() { m_rows.clear(); }
    void insertRows(int before, int count);
    void removeRows(int first, int count);
    // The last row holding any text (0 when none).
    int lastDataRow() const;
    // A row holds a sheet when any of its visible columns (1..9 take-off, 1..8 reference list) is
    // not blank after trimming.
    [[nodiscard]] bool rowHoldsSheet(int row) const;
    // The first row whose display-number column equals the text, or 0.
    int rowOfDspNo(const QString &dspNo) const;

    // False when indexLoad could not read every sheet: the list then shows a part of them, and
    // the commands that renumber the sheets by the list (insert, delete) refuse to run.
    bool readWhole = true;

private:
    project::SheetKind m_kind;
    QVector<QStringList> m_rows;
};

// One copied sheet: its header fields and its detail rows, all as texts (a Null field reads as an
// empty text and is written back as Null). Keys, display number and SEQ are not carried.
struct SheetClipEntry
{
    bool valid = false;
    QStringList header;        // values of sheetClipHeaderColumns(kind), in that order
    QVector<QStringList> rows; // values of sheetClipRowColumns(), in 明細キー order
};

// The copied-sheet buffer of the index lists. Its tags live in the shared ClipState: gClipKind
// "H2_SubTC9" / "H2_SubTD9" while it holds sheets of that kind; a copy in a sheet grid retags the
// state and so ends the buffer's use.
struct SheetClip
{
    QVector<SheetClipEntry> gSheetClip;
};
SheetClip &sheetClip();

QString sheetClipKind(project::SheetKind kind);
const QStringList &sheetClipHeaderColumns(project::SheetKind kind);
const QStringList &sheetClipRowColumns();

// Fills the list from the header table in display order: the sheets, then IndexSpareRows empty rows.
// A read that fails is told; the list then shows what was read and is marked not whole.
void indexLoad(SheetIndexList &list, project::ProjectDb &project, const SheetLists &lists);
// True when every row of the block holds a sheet.
[[nodiscard]] bool ChkTSS_Data(const SheetIndexList &list, int firstRow, int lastRow);

// Copies the sheets of the block into the buffer; a row without a sheet becomes an invalid entry.
// False, with the buffer emptied and *error saying why, when a sheet or its rows could not be read:
// a sheet is never buffered without a part of its rows.
[[nodiscard]] bool Index_Copy(SheetIndexList &list, project::ProjectDb &project, int firstRow, int lastRow,
                              SheetClip &clip, ClipState &state, QString *error = nullptr);
// Inserts the buffered sheets (when the state names the list's kind) as new sheets before the row (new keys,
// details numbered 1..n, SEQ blank) and renumbers the list. One transaction: on failure nothing is written,
// the list is unchanged and *error says why. A list not read whole inserts nothing.
[[nodiscard]] bool Index_InsertCopy(SheetIndexList &list, project::ProjectDb &project, const SheetLists &lists,
                      int beforeRow, const SheetClip &clip, const ClipState &state, QString *error = nullptr);
// Deletes the sheets of the block with their rows, removes the block's rows and renumbers. One
// transaction, as the insert; a list not read whole deletes nothing.
[[nodiscard]] bool Index_Delete(SheetIndexList &list, project::ProjectDb &project, int firstRow, int lastRow,
                  QString *error = nullptr);
// 出力順キー = list row for every listed sheet, and the row number into the display-number column.
[[nodiscard]] bool Index_Renumber(SheetIndexList &list, project::ProjectDb &project);
// The lowest display number in 1..9999 that no header uses; 0 when all are used.
int Index_FreeDspNo(project::ProjectDb &project, project::SheetKind kind);
void Index_ClipClear(SheetClip &clip, ClipState &state);

// ｷｬﾝｾﾙ of a list: when the sheet the sheet window shows no longer exists, a blank sheet is added
// after the highest display number in use before the first free one, and its key is returned for
// the window to show. 0 when the shown sheet still exists (or no sheet could be added).
int indexCancelKey(project::ProjectDb &project, project::SheetKind kind, int shownKey);

} // namespace qmz3::sheets
