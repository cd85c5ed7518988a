#include "sheets/ui/SheetGridModel.h"

#include "sheets/SheetKeys.h"

namespace qmz3::sheets {

namespace {
bool isNumberColumn(int c)
{
    return (c >= SheetCol::SizeA && c <= SheetCol::SizeDTenth) ||
           (c >= SheetCol::SunpouW && c <= SheetCol::Baisu) || c == SheetCol::UltraKasho ||
           c == SheetCol::TaikaAtsu || c == SheetCol::TaikaItojaku || c == SheetCol::TaikaSunpou ||
           c == SheetCol::TosouNagasa || (c >= SheetCol::ResultQuantity && c <= SheetCol::ResultWeight) ||
           c == SheetCol::Seq;
}
} // namespace

SheetGridModel::SheetGridModel(SheetDocument *doc, QObject *parent) : QAbstractTableModel(parent), m_doc(doc)
{}

int SheetGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_doc->rowCount();
}

int SheetGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : GridColumns;
}

QVariant SheetGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid()) {
        return {};
    }
    const int column = index.column() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_doc->cell(index.row() + 1, column);
    case Qt::TextAlignmentRole:
        // Number cells show right-aligned, as they are stored.
        return QVariant::fromValue(Qt::AlignVCenter |
                                   (isNumberColumn(column) ? Qt::AlignRight : Qt::AlignLeft));
    case Qt::ForegroundRole: {
        const auto it = m_colors.constFind(quint64(index.row() + 1) << 32 | quint64(column));
        return it == m_colors.constEnd() ? QVariant() : QVariant(*it);
    }
    default:
        return {};
    }
}

void SheetGridModel::setCellColor(int row, int column, const QColor &color)
{
    const quint64 key = quint64(row) << 32 | quint64(column);
    if (color.isValid()) {
        m_colors.insert(key, color);
    } else {
        m_colors.remove(key);
    }
    cellsChanged(row, column, row, column);
}

void SheetGridModel::clearCellColors()
{
    if (m_colors.isEmpty()) {
        return;
    }
    m_colors.clear();
    if (m_doc->rowCount() > 0) {
        emit dataChanged(index(0, 0), index(m_doc->rowCount() - 1, GridColumns - 1), {Qt::ForegroundRole});
    }
}

bool SheetGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    const int row = index.row() + 1;
    const int column = index.column() + 1;
    const QString old = m_doc->cell(row, column);
    const QString text = value.toString();
    if (old == text) {
        return true;
    }
    m_doc->setCell(row, column, text);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    emit cellEdited(row, column, old);
    return true;
}

Qt::ItemFlags SheetGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!isLockedColumn(index.column() + 1)) {
        f |= Qt::ItemIsEditable;
    }
    return f;
}

QVariant SheetGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole && orientation == Qt::Vertical) {
        return section + 1;
    }
    return {};
}

void SheetGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

void SheetGridModel::cellsChanged(int row1, int column1, int row2, int column2)
{
    if (row1 < 1 || m_doc->rowCount() == 0) {
        return;
    }
    row2 = qMin(row2, m_doc->rowCount());
    emit dataChanged(index(row1 - 1, qMax(column1, 1) - 1), index(row2 - 1, qMin(column2, GridColumns) - 1));
}

} // namespace qmz3::sheets
