#include "overview/ui/SetsuKaiModel.h"

namespace qmz3::overview::ui {

void SetsuKaiModel::reload()
{
    beginResetModel();
    endResetModel();
}

int SetsuKaiModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_grid.rowCount();
}

int SetsuKaiModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : SetsuKaiGrid::Columns;
}

QVariant SetsuKaiModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        return m_grid.cell(index.row() + 1, index.column() + 1);
    }
    if (role == Qt::TextAlignmentRole) {
        return int(Qt::AlignVCenter | Qt::AlignLeft);
    }
    return {};
}

bool SetsuKaiModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || index.column() == 2) {
        return false;
    }
    // Typed texts pass the grid's key filter; anything else typed is dropped, and letters
    // typed in lower case are refused as the keys are.
    QString text;
    for (const QChar c : value.toString()) {
        if (SetsuKaiGrid::keyFilter(index.column() + 1, c.unicode()) != 0) {
            text += c;
        }
    }
    m_grid.setCell(index.row() + 1, index.column() + 1, text.left(2));
    Q_EMIT dataChanged(index, index);
    return true;
}

QVariant SetsuKaiModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        static const char16_t *heads[] = {u"階", u"節", u"SEQ"};
        return section >= 0 && section < 3 ? QString::fromUtf16(heads[section]) : QString();
    }
    return section + 1;
}

Qt::ItemFlags SetsuKaiModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() < 2) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

} // namespace qmz3::overview::ui
