#include "sheets/ui/SheetWindow.h"

#include "common/Dialogs.h"
#include "project/ProjectDb.h"
#include "sheets/SeqSearch.h"
#include "sheets/SheetCells.h"
#include "sheets/SheetClipboard.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetUndo.h"
#include "sheets/ui/BusyGrid.h"
#include "sheets/ui/Dlg_SEQSearch.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetGridModel.h"
#include "sheets/ui/SheetHooks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

// The grid's keys of the sheet windows: the Enter walk, Delete, ".", the function keys, Home and
// End, and typed characters filtered and picked by column.

namespace {

// The shape pickers by 材種, for the fire-proofing (27) and painting (33) shape columns.
QString shapePickerName(const QString &zaisyu, int column)
{
    struct Row
    {
        QStringList kinds;
        const char16_t *fire;
        const char16_t *paint;
    };
    static const Row rows[] = {
        {{u"BB"_s, u"CL"_s, u"RP"_s, u"SP"_s}, u"Frm_糸尺形状_02", u"Frm_糸尺形状_09"},
        {{u"GP"_s, u"P"_s}, u"Frm_糸尺形状_03", u"Frm_糸尺形状_10"},
        {{u"C"_s, u"LC"_s}, u"Frm_糸尺形状_04", u"Frm_糸尺形状_11"},
        {{u"BT"_s, u"CT"_s, u"HC"_s}, u"Frm_糸尺形状_05", u"Frm_糸尺形状_12"},
        {{u"L"_s, u"LL"_s}, u"Frm_糸尺形状_06", u"Frm_糸尺形状_13"},
        {{u"LM"_s}, u"Frm_糸尺形状_07", u"Frm_糸尺形状_14"},
    };
    for (const Row &r : rows) {
        if (r.kinds.contains(zaisyu)) {
            return QString::fromUtf16(column == SheetCol::TaikaKeijou ? r.fire : r.paint);
        }
    }
    return column == SheetCol::TaikaKeijou ? QStringLiteral("Frm_糸尺形状")
                                           : QStringLiteral("Frm_糸尺形状_08");
}

} // namespace

bool SheetWindow::handleGridKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Space && mods == Qt::ShiftModifier) {
        // Whole rows from the keyboard, as a click on the row header selects them.
        const GridBlock b = m_grid->selectionBlock();
        m_grid->selectRows(b.row1, b.row2);
        return true;
    }
    if (SS_KeyDown(event->key(), mods, event->text())) {
        return true;
    }
    const QString text = event->text();
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) {
        return false;
    }
    if (text.isEmpty() || !text.at(0).isPrint()) {
        return false;
    }
    typeIntoCell(m_grid->activeColumn(), text.at(0));
    return true;
}

// A character typed on a cell that is not being edited (SS_KeyPress): filtered by the column,
// picked from the list in the coded columns, or the start of an edit.
void SheetWindow::typeIntoCell(int column, QChar typed)
{
    const int row = m_grid->activeRow();
    if (row < 1 || isLockedColumn(column)) {
        return;
    }
    const int k = cellKeyFilter(column, typed.unicode());
    if (k == 0) {
        return;
    }
    const QChar c(k);
    const QStringList &items = m_lists.columnItems.value(column);
    const QString old = m_doc.cell(row, column);
    if (picksFirstLetter(column) || column == SheetCol::KogenShiji || column == SheetCol::BunkaiYousetsu ||
        column == SheetCol::TosouShiji) {
        QString text(c);
        if (picksFirstLetter(column)) {
            const int i = firstLetterItem(items, c);
            if (i >= 0) {
                text = items[i];
            }
        }
        m_doc.setCell(row, column, text);
        SS_CellChange(m_doc, m_lists, column, row);
        m_grid->refreshCells(row, column, row, column);
        if (m_doc.cell(row, column) != old) {
            undoStep();
        }
        return;
    }
    const QModelIndex index = m_grid->gridModel()->index(row - 1, column - 1);
    m_grid->edit(index);
    QWidget *editor = m_grid->indexWidget(index);
    QLineEdit *line = qobject_cast<QLineEdit *>(editor);
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        line = combo->lineEdit();
    }
    if (line) {
        line->setText(QString(c));
        line->setFocus();
    }
}

bool SheetWindow::SS_KeyDown(int key, Qt::KeyboardModifiers mods, const QString &text)
{
    const int row = m_grid->activeRow();
    const int column = m_grid->activeColumn();
    if (row < 1) {
        return false;
    }
    SheetEditState &st = sheetEditState();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const CellMove m = mods == Qt::NoModifier ? enterNext(m_gridKind, column, m_mode)
                                                  : enterPrevious(m_gridKind, column, m_mode);
        const int newRow = qBound(1, row + m.rowStep, m_doc.rowCount());
        m_grid->setActiveCell(newRow, m.column);
        return true;
    }
    case Qt::Key_Delete:
        if (!m_grid->isEditing() && column <= LastStoredColumn) {
            deleteActiveCell();
        }
        return true;
    case Qt::Key_Period:
        if (text == QStringLiteral(".") || key == Qt::Key_Period) {
            if (tenthColumn(column) != 0) {
                m_grid->setActiveCell(row, tenthColumn(column));
            }
            return cellKeyFilter(column, u'.') == 0; // the point is never typed into these columns
        }
        return false;
    case Qt::Key_F1:
        if (column == SheetCol::TaikaKeijou || column == SheetCol::TosouKeijou) {
            shapePicker();
        } else if (column >= SheetCol::Zaisyu && column <= SheetCol::SizeDTenth &&
                   sheetHooks().memberReference) {
            sheetHooks().memberReference(this);
        }
        return true;
    case Qt::Key_F3:
        if (row >= 2 && mods != Qt::ShiftModifier) {
            copyCellAbove();
        }
        return true;
    case Qt::Key_F5:
        if (row >= 2 && mods != Qt::ShiftModifier) {
            st.gSSBusy = true;
            copyRowAbove();
            st.gSSBusy = false;
        }
        return true;
    case Qt::Key_F7:
        if (m_gridKind != GridKind::Master) {
            seqSearch();
        }
        return true;
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_F12: {
        BusyGrid busy(m_grid);
        SS_InputMode(key == Qt::Key_F10   ? InputMode::Standard
                     : key == Qt::Key_F11 ? InputMode::FireProofing
                                          : InputMode::Painting);
        return true; // F10 never reaches the menu bar
    }
    case Qt::Key_Home:
        if (mods == Qt::NoModifier) {
            m_grid->setActiveCell(row, SheetCol::Memo);
            return true;
        }
        return false;
    case Qt::Key_End:
        if (mods == Qt::NoModifier) {
            m_grid->setActiveCell(row, endColumn(m_gridKind, m_mode));
            return true;
        }
        return false;
    default:
        return false;
    }
}

void SheetWindow::deleteActiveCell()
{
    const int row = m_grid->activeRow();
    const int column = m_grid->activeColumn();
    const QString old = m_doc.cell(row, column);
    m_doc.setCell(row, column, QString());
    switch (column) {
    case SheetCol::KakouCode:
        SS_ComboSelKakou(m_doc, m_lists, row);
        break;
    case SheetCol::KogenShiji:
        SS_ComboSelKougen(m_doc, m_lists, row);
        break;
    case SheetCol::BunkaiYousetsu:
    case SheetCol::TosouShiji:
        SS_ComboSelAriNasi(m_doc, m_lists, row, column);
        break;
    case SheetCol::TaikaCode:
        SS_ComboSelTaika(m_doc, m_lists, row);
        break;
    case SheetCol::TosouCode:
        SS_ComboSelTosou(m_doc, m_lists, row);
        break;
    default:
        break;
    }
    m_grid->refreshCells(row, column, row, column);
    if (!old.trimmed().isEmpty()) {
        undoStep();
    }
}

void SheetWindow::copyCellAbove()
{
    const int row = m_grid->activeRow();
    const int column = m_grid->activeColumn();
    int first = column, last = column;
    if (column >= SheetCol::SizeA && column <= SheetCol::SizeDTenth) {
        first = column - (column - SheetCol::SizeA) % 2; // the integer cell of the size
        last = first + 1;
    }
    for (int c = first; c <= last; ++c) {
        m_doc.setCell(row, c, m_doc.cell(row - 1, c));
    }
    m_grid->refreshCells(row, first, row, last);
    undoStep();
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
    const QString s = sheetHooks().seqEntry ? sheetHooks().seqEntry() : Dlg_SEQSearch::Display(this);
    m_grid->endEdit();
    controlsToHeader();
    BusyGrid busy(m_grid);
    const SeqSearchResult r = SEQ_Search(m_doc, m_project, m_lists, m_doc.kind(), s, m_undoKind);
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

void SheetWindow::shapePicker()
{
    const int row = m_grid->activeRow();
    const int column = m_grid->activeColumn();
    if (!sheetHooks().shapePicker) {
        return;
    }
    const QString old = m_doc.cell(row, column);
    const QString letter =
        sheetHooks().shapePicker(shapePickerName(m_doc.cell(row, SheetCol::Zaisyu).trimmed(), column), old);
    if (!letter.isEmpty()) {
        m_doc.setCell(row, column, letter);
        m_grid->refreshCells(row, column, row, column);
        if (old.trimmed() != letter.trimmed()) {
            undoStep();
        }
    }
    m_grid->setFocus();
}

} // namespace qmz3::sheets
