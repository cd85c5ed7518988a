#pragma once

#include "sheets/SheetDocument.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>

namespace qmz3::sheets {

// The grid's model over a SheetDocument: the document is the storage, the model only tells the
// view what changed. Model row r and column c are grid row r + 1 and column c + 1.
class SheetGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit SheetGridModel(SheetDocument *doc, QObject *parent = nullptr);

    SheetDocument *document() const { return m_doc; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // After the document's rows were replaced or their count changed: one reset, never per cell.
    void reload();
    // Text colour of single cells (the calculation shows zero results in red); none by default.
    void setCellColor(int row, int column, const QColor &color);
    void clearCellColors();

    // After the document's cells in this block (grid rows and columns, 1-based) changed.
    void cellsChanged(int row1, int column1, int row2, int column2);

signals:
    // A user edit wrote a cell (grid row and column, 1-based); the window formats it and records
    // the undo step.
    void cellEdited(int row, int column, const QString &oldText);

private:
    SheetDocument *m_doc;
    QHash<quint64, QColor> m_colors;
};

} // namespace qmz3::sheets
