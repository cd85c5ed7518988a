#pragma once

#include "overview/SetsuKaiGrid.h"
#include "overview/ui/OverviewScreen.h"

class QMenu;
class QAction;
class QTableView;

namespace qmz3::overview::ui {

class SetsuKaiModel;

// 節・階基準: the floor list on a 99-row grid (階, 節, SEQ) with its own menus; every close
// rewrites the table from the grid.
class SetsuKaiKijunWindow : public OverviewScreen
{
    Q_OBJECT

public:
    explicit SetsuKaiKijunWindow(const project::ui::Session &session, QWidget *parent = nullptr);

    QTableView *grid() const { return SS; }
    SetsuKaiModel *model() const { return m_model; }

    // The grid commands of the edit menu.
    void Copy_SS();
    void Cut_SS();
    void Paste_SS();
    void InsC_SS();
    void Clear_SS();
    // Runs edit-menu item 0..6 as the menu does (row deletion asks first).
    void mnu_Edit_Sub_Click(int index);
    // Enables the row items by the selection (whole rows or not).
    void mnu_Edit_Click();
    [[nodiscard]] bool isEditItemEnabled(int index) const;
    // The grid's own keys (Enter walk, F/R completion, Delete, Home, End); false for other keys.
    [[nodiscard]] bool gridKey(int key, bool shift);

protected:
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] bool eventFilter(QObject *watched, QEvent *event) override;

private:
    SetsuKaiGrid::Selection selection() const;
    int activeRow() const;
    int activeColumn() const;
    void setActive(int row, int column);
    void completeActive();
    void selectRows(int first, int last);

    QTableView *SS = nullptr;
    SetsuKaiModel *m_model = nullptr;
    QMenu *mnu_Edit = nullptr;
    QList<QAction *> mnu_Edit_Sub;
};

} // namespace qmz3::overview::ui
