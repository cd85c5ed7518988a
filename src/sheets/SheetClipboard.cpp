#include "sheets/SheetClipboard.h"

#include "sheets/SheetKeys.h"
#include "sheets/SheetLists.h"

namespace qmz3::sheets {

ClipState &clipState()
{
    static ClipState state;
    return state;
}

void resetClipState()
{
    clipState() = ClipState();
}

QString joinClipText(const QVector<QStringList> &cells)
{
    QString out;
    for (const QStringList &row : cells) {
        out += row.join(u'\t');
        out += QStringLiteral("\r\n");
    }
    return out;
}

QVector<QStringList> parseClipText(const QString &text)
{
    QVector<QStringList> rows;
    if (text.isEmpty()) {
        return rows;
    }
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    if (t.endsWith(u'\n')) {
        t.chop(1);
    }
    const QStringList lines = t.split(u'\n');
    rows.reserve(lines.size());
    for (const QString &line : lines) {
        QStringList row = line.split(u'\t');
        // Other programs put form feeds, escapes and the like into their cells; no cell can show
        // or store them.
        for (QString &cell : row) {
            cell.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        }
        rows.append(row);
    }
    return rows;
}

QString SS_Copy(const SheetDocument &doc, const GridBlock &sel, ClipState &state)
{
    state.gClipRows = sel.wholeRows;
    const int c1 = sel.wholeRows ? 1 : sel.column1;
    const int c2 = sel.wholeRows ? GridColumns : sel.column2;
    if (sel.wholeRows) {
        state.gClipKind = RowClipKind;
        state.gClipRowCount = sel.row2 - sel.row1 + 1;
    } else {
        state.gClipKind.clear();
        state.gClipRowCount = 0;
    }
    QVector<QStringList> cells;
    for (int r = sel.row1; r <= sel.row2; ++r) {
        QStringList row;
        for (int c = c1; c <= c2; ++c) {
            row << ((sel.wholeRows && c == SeqColumn) ? QString() : doc.cell(r, c));
        }
        cells.append(row);
    }
    state.cells = cells;
    return joinClipText(cells);
}

GridBlock pasteCells(SheetDocument &doc, int row, int column, const QVector<QStringList> &cells, int rows,
                     int columns, const SheetLists *lists)
{
    if (cells.isEmpty() || rows <= 0 || columns <= 0) {
        return {0, 0, 0, 0, false};
    }
    // The clip repeats as a block of its widest row: a shorter row has nothing for the columns
    // beyond its end, and those cells keep their texts.
    qsizetype width = 0;
    for (const QStringList &r : cells) {
        width = qMax(width, r.size());
    }
    if (width == 0) {
        return {0, 0, 0, 0, false};
    }
    const int lastRow = qMin(row + rows - 1, doc.rowCount());
    const int lastColumn = qMin(column + columns - 1, GridColumns);
    for (int r = row; r <= lastRow; ++r) {
        const QStringList &src = cells[(r - row) % cells.size()];
        for (int c = column; c <= lastColumn; ++c) {
            if (isLockedColumn(c) && c != 1) {
                continue; // result columns are written by the calculation only
            }
            const qsizetype k = (c - column) % width;
            if (k >= src.size()) {
                continue;
            }
            const QString &text = src[k];
            doc.setCell(r, c, lists ? pastedCellText(c, text, lists->columnItems.value(c)) : text);
        }
    }
    return {row, column, lastRow, lastColumn, false};
}

GridBlock SS_Paste(SheetDocument &doc, const GridBlock &sel, int activeRow, const QString &clipText,
                   const ClipState &state, const SheetLists *lists)
{
    if (sel.wholeRows != state.gClipRows) {
        return {0, 0, 0, 0, false};
    }
    const QVector<QStringList> cells = parseClipText(clipText);
    if (cells.isEmpty()) {
        return {0, 0, 0, 0, false};
    }
    int width = 0;
    for (const QStringList &r : cells) {
        width = qMax(width, int(r.size()));
    }
    if (state.gClipRows) {
        if (state.gClipKind != RowClipKind) {
            return {0, 0, 0, 0, false};
        }
        GridBlock b = pasteCells(doc, activeRow, 1, cells, state.gClipRowCount, GridColumns, lists);
        b.wholeRows = true;
        return b;
    }
    // A single target cell takes the clip's own size; a larger selection is filled by repeating
    // the clip over it.
    const bool single = sel.row1 == sel.row2 && sel.column1 == sel.column2;
    const int rows = single ? int(cells.size()) : sel.row2 - activeRow + 1;
    const int columns = single ? width : sel.column2 - sel.column1 + 1;
    return pasteCells(doc, activeRow, sel.column1, cells, rows, columns, lists);
}

void SS_Clear(SheetDocument &doc, const GridBlock &sel)
{
    const int c1 = sel.wholeRows ? 1 : qMax(1, sel.column1);
    const int c2 = sel.wholeRows ? LastStoredColumn : qMin(sel.column2, LastStoredColumn);
    for (int r = sel.row1; r <= qMin(sel.row2, doc.rowCount()); ++r) {
        for (int c = c1; c <= c2; ++c) {
            doc.setCell(r, c, QString());
        }
    }
}

bool SS_DeleteRow(SheetDocument &doc, const GridBlock &sel)
{
    if (!sel.wholeRows) {
        return false;
    }
    const int before = doc.rowCount();
    const int first = qBound(1, sel.row1, before + 1);
    const int last = qMin(sel.row2, before);
    const int n = sel.row2 - sel.row1 + 1;
    QVector<QStringList> rows;
    rows.reserve(before);
    for (int r = 1; r <= before; ++r) {
        if (r < first || r > last) {
            rows.append(doc.row(r));
        }
    }
    const int count = qMax(MinimumGridRows, before - n);
    doc.setRowCount(0);
    doc.setRowCount(count);
    for (int r = 0; r < rows.size() && r < count; ++r) {
        doc.setRow(r + 1, rows[r]);
    }
    return true;
}

void insertBlankRows(SheetDocument &doc, int beforeRow, int n)
{
    if (n <= 0) {
        return;
    }
    const int before = doc.rowCount();
    beforeRow = qBound(1, beforeRow, before + 1);
    doc.setRowCount(before + n);
    for (int r = before; r >= beforeRow; --r) {
        doc.setRow(r + n, doc.row(r));
    }
    for (int r = beforeRow; r < beforeRow + n; ++r) {
        doc.setRow(r, QStringList());
    }
}

void SS_InsertRow(SheetDocument &doc, const GridBlock &sel)
{
    insertBlankRows(doc, sel.row1, sel.row2 - sel.row1 + 1);
}

bool SS_InsertCopyRow(SheetDocument &doc, int activeRow, bool wholeRowsSelected, const QString &clipText,
                      const ClipState &state, const SheetLists *lists)
{
    if (state.gClipKind != RowClipKind || state.gClipRowCount <= 0) {
        return false;
    }
    insertBlankRows(doc, activeRow, state.gClipRowCount);
    if (wholeRowsSelected && state.gClipRows) {
        pasteCells(doc, activeRow, 1, parseClipText(clipText), state.gClipRowCount, GridColumns, lists);
    }
    return true;
}

void SS_AddRow(SheetDocument &doc)
{
    doc.setRowCount(doc.rowCount() + AddedRows);
}

} // namespace qmz3::sheets
