#pragma once

#include "masters/BuzaiStore.h"

#include <QDialog>

#include <functional>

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
    // The 編集 menu's commands by index.
    void mnuEdit_Click(int index);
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
    bool m_closed = false;
    bool m_selecting = false;
};

// Opens the window as the launcher (mode 1, modal, after the work copy was made) or the project
// window (mode 0, modeless and on top) do.
void showRefListMaster(int mode, QWidget *parent, std::function<void(db::Connection &)> print);

} // namespace qmz3::masters::ui
