#pragma once

#include "masters/BuzaiCommands.h"
#include "masters/BuzaiSheet.h"

#include <QStringList>
#include <QTableWidget>

#include <functional>

namespace qmz3::masters::ui {

// How a cell of an editor grid takes input.
enum class CellKind {
    Text,   // typed text, limited in Shift-JIS bytes, through a key filter
    Number, // a number or nothing
    Combo,  // one of the column's items
    Check,  // a check box: "1", "0", or nothing while never touched
    Locked, // shown, not editable
};

struct ColumnSpec
{
    QString heading;
    CellKind kind = CellKind::Text;
    int maxBytes = 0;  // Text: 0 for no limit
    int keyMode = 0;   // Text: common::KeyCheck mode, 0 for none
    int width = 60;    // pixels
    QStringList items; // Combo
};

// The column layout of a mode's sheet (company or project: only the grade items differ).
QList<ColumnSpec> buzaiColumns(BuzaiMode mode, const QStringList &gradeItems);

// One grid of the member master editor over a BuzaiSheet's texts: the sheet goes in whole and
// comes out whole, so that the checks, saves and commands work on the core's sheet.
class BuzaiGrid : public QTableWidget
{
    Q_OBJECT

public:
    BuzaiGrid(BuzaiMode mode, const QList<ColumnSpec> &columns, QWidget *parent = nullptr);

    BuzaiMode mode() const { return m_mode; }
    void setSheet(const BuzaiSheet &sheet);
    // The cells as they stand, an edit in progress included.
    BuzaiSheet sheet();
    void setGradeItems(const QStringList &items);

    QString cellText(int row, int column) const;
    void setCellText(int row, int column, const QString &text);

    int activeRow() const { return currentRow() + 1; }
    int activeColumn() const { return currentColumn() + 1; }
    void setActiveCell(int row, int column);
    BuzaiBlock block() const;
    void selectRows(int first, int last);
    // Ends an edit in progress, keeping what was typed.
    void endEdit();
    [[nodiscard]] bool isEditing() const { return state() == QAbstractItemView::EditingState; }

    // Keys before the grid's own handling (a window's grid keys); true when handled.
    std::function<bool(QKeyEvent *)> keyHandler;

signals:
    // A right click on a cell, or on a row's heading (column 0); rows and columns from 1.
    void rightClicked(int row, int column, const QPoint &globalPos);
    void cellClickedAt(int row, int column);
    // The Delete key cleared the active cell.
    void cellCleared(int row, int column);
    // A key (an arrow, a page key, a typed initial) moved the active cell to another row.
    void rowMovedByKey(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;

private:
    void toggleCheck(int row, int column);
    QTableWidgetItem *itemAt(int row, int column);

    BuzaiMode m_mode;
    QList<ColumnSpec> m_columns;
    friend class BuzaiCellDelegate;
};

} // namespace qmz3::masters::ui
