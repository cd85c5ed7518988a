#include "sheets/SheetDocument.h"

namespace qmz3::sheets {

namespace {
QStringList emptyRow()
{
    QStringList r;
    r.reserve(GridColumns);
    for (int i = 0; i < GridColumns; ++i) {
        r << QString();
    }
    return r;
}
} // namespace

QString SheetDocument::cell(int row, int column) const
{
    if (row < 1 || row > m_rows.size() || column < 1 || column > GridColumns) {
        return {};
    }
    return m_rows[row - 1][column - 1];
}

void SheetDocument::setCell(int row, int column, const QString &text)
{
    if (row < 1 || column < 1 || column > GridColumns) {
        return;
    }
    if (row > m_rows.size()) {
        setRowCount(row);
    }
    m_rows[row - 1][column - 1] = text;
}

void SheetDocument::setRow(int r, const QStringList &cells)
{
    if (r < 1) {
        return;
    }
    if (r > m_rows.size()) {
        setRowCount(r);
    }
    QStringList row = cells.mid(0, GridColumns);
    while (row.size() < GridColumns) {
        row << QString();
    }
    m_rows[r - 1] = row;
}

void SheetDocument::setRowCount(int rows)
{
    const int old = int(m_rows.size());
    m_rows.resize(qMax(0, rows));
    for (int i = old; i < m_rows.size(); ++i) {
        m_rows[i] = emptyRow();
    }
}

void SheetDocument::clearCells()
{
    for (QStringList &r : m_rows) {
        for (QString &c : r) {
            c.clear();
        }
    }
}

int SheetDocument::lastDataRow() const
{
    for (int r = int(m_rows.size()); r >= 1; --r) {
        for (const QString &c : m_rows[r - 1]) {
            if (!c.isEmpty()) {
                return r;
            }
        }
    }
    return 0;
}

int SheetDocument::dataRowCount() const
{
    int n = 0;
    for (const QStringList &r : m_rows) {
        for (const QString &c : r) {
            if (!c.isEmpty()) {
                ++n;
                break;
            }
        }
    }
    return n;
}

} // namespace qmz3::sheets
