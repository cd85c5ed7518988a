#pragma once

#include "masters/BuzaiStore.h"
#include "sheets/SheetColumns.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QAction;
class QComboBox;
class QMenu;

namespace qmz3::db {
class Connection;
}
namespace qmz3::sheets {
class SheetDocument;
}
namespace qmz3::overview {
struct BuzaiPick;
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
    explicit Frm_D1B_MST(int mode, QWidget *parent = nullptr);
    ~Frm_D1B_MST() override;

    bool isUsable() const { return m_fdb != nullptr; }
    int flg() const { return m_flg; }
    BuzaiGrid *SS() const { return m_grid; }
    QComboBox *cmbKigou() const { return m_cmbKigou; }

    // The master reference-list print; not connected means not available.
    std::function<void(db::Connection &)> printList;

    // The selector's handlers.
    void SetKigouList();
    void cmbKigou_Click(int index);
    // Saves the grid before another list is chosen; false when a check or the save failed.
    bool cmbKigou_GotFocus();
    // Double click on a grid row (browse mode).
    void SS_DblClick(int row);
    // The 編集 menu's commands by index; a disabled item does nothing.
    void mnuEdit_Click(int index);
    QAction *editAction(int index) const { return m_editActions.value(index); }
    // Enables the 編集 items for a cell, as the sheet windows do but without undo history.
    void SS_MenuEnabled(int column, int row);
    // Scrolls to the mode's group of columns (the master grid hides none).
    void SS_InputMode(sheets::InputMode mode);
    sheets::InputMode inputMode() const { return m_mode; }
    // マスタ参照 (F1): the master member reference in columns 4..12, the shape pickers in 27 and 33.
    void masterReference();
    // The member chosen in the master member reference, into the active row (columns 3..12).
    bool writePick(const overview::BuzaiPick &pick);
    void reject() override { close(); }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetGridCombos();
    // FB計算, ｽﾁﾌﾅｰ計算 and ｶﾞｾｯﾄ計算 on the active cell.
    void runCalculator(int index);
    sheets::SheetDocument document() const;
    void showDocument(const sheets::SheetDocument &doc);
    bool runChecks();
    void LockAllCells();
    void releaseStore();

    int m_flg;
    db::Connection *m_fdb = nullptr;
    BuzaiGrid *m_grid = nullptr;
    QComboBox *m_cmbKigou = nullptr;
    QMenu *m_editMenu = nullptr;
    QHash<int, QAction *> m_editActions;
    sheets::InputMode m_mode = sheets::InputMode::Standard;
    bool m_closed = false;
    bool m_selecting = false;
};

// Opens the window as the launcher (mode 1, modal, after the work copy was made) or the project
// window (mode 0, modeless and on top) do.
void showRefListMaster(int mode, QWidget *parent, std::function<void(db::Connection &)> print);

} // namespace qmz3::masters::ui
