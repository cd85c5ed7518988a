#pragma once

#include "overview/SetsuKaiGrid.h"

#include <QAbstractTableModel>

namespace qmz3::overview::ui {

// The node/floor grid's model: the grid document's cells, columns 階, 節 and SEQ (shown only).
class SetsuKaiModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit SetsuKaiModel(QObject *parent = nullptr) : QAbstractTableModel(parent) {}

    SetsuKaiGrid &grid() { return m_grid; }
    // Call after the grid was changed directly (load and row commands).
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    SetsuKaiGrid m_grid;
};

} // namespace qmz3::overview::ui
