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
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetGridModel.h"
#include "sheets/ui/SheetHooks.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace qmz3::sheets {

// The edit menu's commands of the sheet windows, the calculators and the pickers' hand-overs.

void SheetWindow::runEditCommand(int index)
{
    QAction *a = editAction(index);
    if (a && !a->isEnabled()) {
        return; // a shortcut of a disabled item
    }
    m_grid->endEdit();
    BusyGrid busy(m_grid);
    ClipState &clip = clipState();
    const GridBlock sel = m_grid->selectionBlock();
    const int row = m_grid->activeRow();
    const int column = m_grid->activeColumn();
    SheetEditState &st = sheetEditState();
    switch (index) {
    case ItemUndo:
        undoOrRedo(false);
        break;
    case ItemRedo:
        undoOrRedo(true);
        break;
    case ItemMasterRef:
        (void)SS_KeyDown(Qt::Key_F1, Qt::NoModifier); // handled or not, the menu item is done
        break;
    case ItemCut:
    case ItemCopy: {
        SheetGrid::setClipboardText(SS_Copy(m_doc, sel, clip));
        if (index == ItemCut) {
            if (clip.gClipRows) {
                (void)SS_DeleteRow(m_doc, sel); // whole rows, as the copy has found
            } else {
                SS_Clear(m_doc, sel);
            }
            afterChange(0, 0, 0, 0, false);
        }
        break;
    }
    case ItemPaste: {
        st.gSSBusy = true;
        const GridBlock b = SS_Paste(m_doc, sel, row, SheetGrid::clipboardText(), clip, &m_lists);
        st.gSSBusy = false;
        if (b.row1 >= 1) {
            afterChange(b.row1, b.column1, b.row2, b.column2, true);
            m_grid->selectBlock(b);
        }
        break;
    }
    case ItemInsertRow:
        SS_InsertRow(m_doc, sel);
        afterChange(0, 0, 0, 0, false);
        break;
    case ItemInsertCopyRow:
        st.gSSBusy = true;
        if (SS_InsertCopyRow(m_doc, row, sel.wholeRows, SheetGrid::clipboardText(), clip, &m_lists)) {
            st.gSSBusy = false;
            afterChange(row, 1, row + clip.gClipRowCount - 1, GridColumns, true);
        }
        st.gSSBusy = false;
        break;
    case ItemClear:
        SS_Clear(m_doc, sel);
        afterChange(0, 0, 0, 0, false);
        break;
    case ItemDeleteRow:
        if (common::dialogs().message(QStringLiteral("行削除を行います。よろしいですか？"), QString(),
                                      common::Dialogs::Icon::Question, common::Dialogs::Buttons::OkCancel,
                                      common::Dialogs::Answer::Cancel) == common::Dialogs::Answer::Ok &&
            SS_DeleteRow(m_doc, sel)) {
            afterChange(0, 0, 0, 0, false);
        }
        break;
    case ItemAddRow:
        SS_AddRow(m_doc);
        afterChange(0, 0, 0, 0, false);
        break;
    case ItemFB:
        if (Keisan_FB(m_doc, row, column)) {
            m_grid->refreshCells(row, column, row, column);
            undoStep();
        }
        break;
    case ItemStiffener:
        if (Keisan_Stiffener(m_doc, row, column, sheets::gGussetParam().MmUnit)) {
            m_grid->refreshCells(row, 14, row, 15);
            undoStep();
        }
        break;
    case ItemGusset: {
        GussetSource source;
        if (Keisan_Gusset(m_doc, row, column, &source)) {
            sheetHooks().gussetCalculator(this, source.zaisyu, source.size);
        }
        break;
    }
    case ItemStud: {
        QString error;
        const StudSettings settings = readStudSettings(project(), &error);
        if (!error.isEmpty()) {
            common::dialogs().error(error); // not taken for a project without settings
        } else if (Keisan_Stud(m_doc, row, column, settings)) {
            m_grid->refreshCells(row, column, row, column);
            undoStep();
        }
        break;
    }
    case ItemModeStandard:
    case ItemModeTaika:
    case ItemModeTosou:
    case ItemModeResult:
        SS_InputMode(InputMode(index - ItemModeStandard));
        break;
    case ItemMasterAdd: {
        const std::function<int()> ask = [] { return sheetHooks().classify(); };
        QString error;
        if (!Mst_BuzaiAdd(project(), m_doc, row, ask, &error) && !error.isEmpty()) {
            common::dialogs().error(error);
        }
        // Refreshed either way: a failure may have added the kind before its size.
        sheetHooks().memberReferenceRefresh();
        break;
    }
    default:
        break;
    }
    updateEditMenu();
}

void SheetWindow::undoOrRedo(bool redo)
{
    const int row = m_grid->activeRow();
    const int column = m_grid->activeColumn();
    const bool loaded = redo ? RedoExec(m_doc, m_undoKind) : UndoExec(m_doc, m_undoKind);
    if (loaded) {
        m_grid->gridModel()->reload();
        if (row >= 1 && row <= m_doc.rowCount()) {
            m_grid->setActiveCell(row, column);
        }
    }
    SS_InputMode(m_doc.isTakeOff() ? sheetEditState().gInputModeC1 : sheetEditState().gInputModeD1);
    updateEditMenu();
}

bool SheetWindow::Buzai_SetRow(QString &code, const QString &zaisyu, const QStringList &integers,
                               const QStringList &tenths, int tab)
{
    const int row = m_grid->activeRow();
    if (!sheets::Buzai_SetRow(m_doc, m_lists, row, m_grid->activeColumn(), code, zaisyu, integers, tenths,
                              tab)) {
        return false;
    }
    SS_CellChange(m_doc, m_lists, 4, row);
    m_grid->refreshCells(row, 3, row, 12);
    undoStep();
    return true;
}

bool SheetWindow::gussetSetRows(const QVector<ResultRow> &rows, bool insertRows)
{
    if (!Gusset_SetRows(m_doc, m_grid->activeRow(), rows, insertRows)) {
        return false;
    }
    m_grid->refreshAll();
    undoStep();
    return true;
}

void SheetWindow::cmdClc_Click()
{
    m_grid->endEdit();
    controlsToHeader();
    BusyGrid busy(m_grid);
    SS_InputMode(InputMode::Results);
    const SheetCalculation result = sheetHooks().calcSheet(project(), m_doc, m_lists);
    if (!result.ok) {
        if (!result.error.isEmpty()) {
            common::dialogs().error(result.error);
        }
        return;
    }
    SheetGridModel *model = m_grid->gridModel();
    model->clearCellColors();
    const QColor red(Qt::red);
    for (int r = 1; r <= result.rows.size(); ++r) {
        const CalculatedRow &row = result.rows[r - 1];
        if (!row.touched) {
            continue;
        }
        model->setCellColor(r, 36, row.quantityRed && !row.stars ? red : QColor());
        model->setCellColor(r, 38, row.weightRed && !row.stars ? red : QColor());
    }
    showDocument();
}

} // namespace qmz3::sheets
