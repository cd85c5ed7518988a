#include "sheets/ui/SheetWindow.h"

#include "project/ProjectDb.h"
#include "sheets/SeqSearch.h"
#include "sheets/SheetCells.h"
#include "sheets/SheetClipboard.h"
#include "sheets/SheetLists.h"
#include "sheets/ui/BusyGrid.h"
#include "sheets/ui/Dlg_SEQSearch.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetHooks.h"

#include <QPointer>

namespace qmz3::sheets {

// The sheet windows' side of the shared grid keys (SheetGridKeys): their grid over the document,
// the undo history, and the commands behind F1, F5, F7 and F10..F12.

bool SheetWindow::SS_KeyDown(int key, Qt::KeyboardModifiers mods)
{
    return sheets::SS_KeyDown(*m_keys, key, mods);
}

QAbstractItemView *SheetWindow::KeyTarget::view() const
{
    return m_w.m_grid;
}

bool SheetWindow::KeyTarget::isEditing() const
{
    return m_w.m_grid->isEditing();
}

int SheetWindow::KeyTarget::activeRow() const
{
    return m_w.m_grid->activeRow();
}

int SheetWindow::KeyTarget::activeColumn() const
{
    return m_w.m_grid->activeColumn();
}

void SheetWindow::KeyTarget::setActiveCell(int row, int column)
{
    m_w.m_grid->setActiveCell(row, column);
}

void SheetWindow::KeyTarget::selectActiveRows()
{
    const GridBlock b = m_w.m_grid->selectionBlock();
    m_w.m_grid->selectRows(b.row1, b.row2);
}

QStringList SheetWindow::KeyTarget::columnItems(int column) const
{
    return m_w.m_lists.columnItems.value(column);
}

void SheetWindow::KeyTarget::formatCell(int row, int column)
{
    SS_CellChange(m_w.m_doc, m_w.m_lists, column, row);
}

void SheetWindow::KeyTarget::refreshCells(int row1, int column1, int row2, int column2)
{
    m_w.m_grid->refreshCells(row1, column1, row2, column2);
}

void SheetWindow::KeyTarget::switchInputMode(InputMode mode)
{
    BusyGrid busy(m_w.m_grid);
    m_w.SS_InputMode(mode);
}

void SheetWindow::KeyTarget::memberReference()
{
    sheetHooks().memberReference(&m_w);
}

QString SheetWindow::KeyTarget::pickShape(int column, const QString &zaisyu, const QString &current)
{
    return sheetHooks().shapePicker(shapePickerName(zaisyu, column), current);
}

void SheetWindow::copyRowAbove()
{
    const int row = m_grid->activeRow();
    const int column = m_grid->activeColumn();
    QVector<QStringList> cells(1);
    for (int c = 1; c <= LastStoredColumn; ++c) {
        cells[0] << m_doc.cell(row - 1, c);
    }
    // Through the clipboard as the grid's own copy and paste did.
    const QString clip = joinClipText(cells);
    SheetGrid::setClipboardText(clip);
    pasteCells(m_doc, row, 1, parseClipText(clip), 1, LastStoredColumn, &m_lists);
    afterChange(row, 1, row, LastStoredColumn, true);
    m_grid->setActiveCell(row, column);
}

void SheetWindow::seqSearch()
{
    const QPointer<SheetWindow> alive = this;
    const QString s = Dlg_SEQSearch::Display(this);
    if (!alive) {
        return; // closed and deleted under the dialog
    }
    m_grid->endEdit();
    controlsToHeader();
    BusyGrid busy(m_grid);
    const SeqSearchResult r = SEQ_Search(m_doc, project(), m_lists, m_doc.kind(), s, m_undoKind);
    if (!r.committed) {
        return;
    }
    if (r.sheetChanged) {
        sheetShown();
    }
    if (r.row >= 1) {
        m_grid->setActiveCell(r.row, SheetCol::Memo);
        m_grid->setFocus();
    }
    updateEditMenu();
}

} // namespace qmz3::sheets
