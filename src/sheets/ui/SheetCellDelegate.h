#pragma once

#include <QStyledItemDelegate>

namespace qmz3::sheets {

struct SheetLists;

// Editors of the grid cells: an editable drop-down for the coded columns (their items from the
// sheet lists), a line edit with the column's filter and width for the others. Enter, the
// function keys and "." in a size's integer cell end the edit and go on to the grid's own keys.
class SheetCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SheetCellDelegate(QObject *parent = nullptr);

    void setLists(const SheetLists *lists) { m_lists = lists; }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    [[nodiscard]] bool eventFilter(QObject *object, QEvent *event) override;

private:
    const SheetLists *m_lists = nullptr;
};

} // namespace qmz3::sheets
