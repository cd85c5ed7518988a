#pragma once

#include "masters/BuzaiCommands.h"
#include "masters/BuzaiStore.h"
#include "sheets/SheetColumns.h"
#include "sheets/SheetLists.h"
#include "sheets/ui/SheetGridKeys.h"

#include <QDialog>
#include <QHash>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QMenu;

namespace qmz3::db {
class Connection;
}
namespace qmz3::sheets {
class ModePictures;
class SheetDocument;
class TotalsPanel;
} // namespace qmz3::sheets
namespace qmz3::overview {
struct BuzaiPick;
}
namespace qmz3::print {
class PrintService;
}

namespace qmz3::masters::ui {

class BuzaiGrid;

// "参照リストマスター": the window on the company's reference lists. Mode 1 edits the work copy in
// TEMP and puts it back over the master file when closed with saving; mode 0 browses the master
// file itself, read-only, and a double click copies a list into the project's open reference-list
// sheet.
class Frm_D1B_MST : public QDialog
{
    Q_OBJECT

public:
    enum Mode { Browse = 0, Edit = 1 };
    // The edited master's lists print through the print service.
    Frm_D1B_MST(int mode, print::PrintService &print, QWidget *parent = nullptr);
    ~Frm_D1B_MST() override;

    [[nodiscard]] bool isUsable() const { return m_fdb != nullptr; }
    int flg() const { return m_flg; }
    BuzaiGrid *SS() const { return m_grid; }
    QComboBox *cmbKigou() const { return m_cmbKigou; }

    // The selector's handlers.
    void SetKigouList();
    void cmbKigou_Click(int index);
    // Saves the grid before another list is chosen; false when a check or the save failed.
    [[nodiscard]] bool cmbKigou_GotFocus();
    // Double click on a grid row (browse mode).
    void SS_DblClick(int row);
    // The 編集 menu's commands by index; a disabled item does nothing.
    void mnuEdit_Click(int index);
    QAction *editAction(int index) const { return m_editActions.value(index); }
    // Enables the 編集 items for a cell, as the sheet windows do but without undo history.
    void SS_MenuEnabled(int column, int row);
    // Scrolls to the mode's group of columns (the master grid hides none) and shows the mode's
    // header picture, with the totals panel in the calculation-result mode.
    void SS_InputMode(sheets::InputMode mode);
    sheets::InputMode inputMode() const { return m_mode; }
    // マスタ参照 (F1): the master member reference in columns 4..12, the shape pickers in 27 and 33.
    void masterReference();
    // The member chosen in the master member reference, into the active row (columns 3..12).
    [[nodiscard]] bool writePick(const overview::BuzaiPick &pick);
    void reject() override { close(); }

    // A cell changed by an edit (edit mode): formatted as the sheet grids do, then its row's
    // list separator.
    void SS_Change(int column, int row);
    // After a cell of column 1 changed: a row whose symbol is not blank starts a list and shows
    // a line across its top; other rows show none.
    void SansyoListMst_Border(int column, int row);
    [[nodiscard]] bool hasSeparator(int row) const;

protected:
    void closeEvent(QCloseEvent *event) override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The master grid and this window as the shared grid keys see them: no undo history and
    // no SEQ search; F1 opens the master member reference.
    class MasterKeys : public sheets::SheetKeyTarget
    {
    public:
        explicit MasterKeys(Frm_D1B_MST &w) : m_w(w) {}
        sheets::GridKind gridKind() const override { return sheets::GridKind::Master; }
        sheets::InputMode inputMode() const override { return m_w.m_mode; }
        QAbstractItemView *view() const override;
        [[nodiscard]] bool isEditing() const override;
        int rowCount() const override;
        int activeRow() const override;
        int activeColumn() const override;
        void setActiveCell(int row, int column) override;
        void selectActiveRows() override;
        QString cell(int row, int column) const override;
        void setCell(int row, int column, const QString &text) override;
        QStringList columnItems(int column) const override { return m_w.m_lists.columnItems.value(column); }
        // The master keeps no grade or joint code.
        [[nodiscard]] bool isLockedCell(int column) const override
        {
            return column == sheets::SheetCol::ZaisituTugite;
        }
        void formatCell(int row, int column) override;
        void refreshCells(int row1, int column1, int row2, int column2) override;
        void undoStep() override {}
        void switchInputMode(sheets::InputMode mode) override;
        void memberReference() override;
        QString pickShape(int column, const QString &zaisyu, const QString &current) override;
        void copyRowAbove() override;
        void seqSearch() override {}

    private:
        Frm_D1B_MST &m_w;
    };

    [[nodiscard]] bool gridKey(QKeyEvent *event);
    void SetGridCombos();
    // FB計算, ｽﾁﾌﾅｰ計算 and ｶﾞｾｯﾄ計算 on the active cell.
    void runCalculator(int index);
    sheets::SheetDocument document() const;
    void showDocument(const sheets::SheetDocument &doc);
    [[nodiscard]] bool runChecks();
    void LockAllCells();
    void releaseStore();

    int m_flg;
    print::PrintService &m_print;
    db::Connection *m_fdb = nullptr;
    BuzaiGrid *m_grid = nullptr;
    QComboBox *m_cmbKigou = nullptr;
    QMenu *m_editMenu = nullptr;
    QHash<int, QAction *> m_editActions;
    sheets::InputMode m_mode = sheets::InputMode::Standard;
    sheets::SheetLists m_lists;
    std::unique_ptr<MasterKeys> m_keys;
    sheets::ModePictures *m_pictures = nullptr;
    sheets::TotalsPanel *m_panel = nullptr;
    bool m_closed = false;
    bool m_selecting = false;
    // The selector's last visit found the grid not saved (a check refused it, or the save failed).
    bool m_saveRefused = false;
    // The selector's text whose rows the grid holds.
    QString m_shown;
};

// Opens the window as the launcher (mode 1, modal, after the work copy was made) or the project
// window (mode 0, modeless and on top) do.
void showRefListMaster(int mode, print::PrintService &print, QWidget *parent);

// Writes a pick of the member reference into the grid of the editor open for editing (the
// launcher's); false when none is open or the active cell takes no member.
[[nodiscard]] bool writeIntoRefListMaster(const overview::BuzaiPick &pick);

} // namespace qmz3::masters::ui
