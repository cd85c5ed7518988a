#include "sheets/ui/SheetGrid.h"

#include "common/ui/CellEditor.h"
#include "sheets/SheetUndo.h"
#include "sheets/ui/SheetCellDelegate.h"
#include "sheets/ui/SheetGridModel.h"
#include "sheets/ui/SheetHeaderView.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qmz3::sheets {

namespace {

// On-screen widths of the columns in character units (column 1 unused and narrow).
// clang-format off
const double defaultChars[GridColumns + 1] = {
    0,
    1.0, 12.5, 8.5, 3.5, 4.5, 1.8, 4.5, 1.8, 3.5, 1.8,   // 1..10
    3.5, 1.8, 2.5, 6.5, 6.5, 3.5, 3.5, 7.5, 8.5, 6.5,    // 11..20
    4.5, 3.5, 2.5, 5.5, 18.5, 3.5, 2.5, 4.5, 6.5, 4.5,   // 21..30
    5.5, 16.9, 2.5, 6.5, 5.5, 10.4, 10.4, 11.6, 8.5, 6,  // 31..40
    4.7, 5.5};
// clang-format on

} // namespace

SheetGrid::SheetGrid(SheetDocument *doc, QWidget *parent) : QTableView(parent), m_doc(doc)
{
    m_model = new SheetGridModel(doc, this);
    m_header = new SheetHeaderView(this);
    setHorizontalHeader(m_header);
    setModel(m_model);
    m_delegate = new SheetCellDelegate(this);
    setItemDelegate(m_delegate);
    // Fixed-width texts carry padding blanks; a cut cell shows its start, never an ellipsis.
    setTextElideMode(Qt::ElideNone);

    // Fixed sizes: a 500-row sheet never measures its cells.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    for (int c = 1; c <= GridColumns; ++c) {
        setColumnChars(c, defaultChars[c]);
    }
    showGroup(InputMode::Standard);
}

void SheetGrid::setHeaderKind(project::SheetKind kind)
{
    m_header->setKind(kind);
}

void SheetGrid::setLists(const SheetLists *lists)
{
    m_delegate->setLists(lists);
}

int SheetGrid::activeRow() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int SheetGrid::activeColumn() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() + 1 : 0;
}

void SheetGrid::setActiveCell(int row, int column)
{
    if (row < 1 || column < 1 || row > m_model->rowCount() || column > GridColumns) {
        return;
    }
    if (const std::optional<InputMode> group = groupOfColumn(column); isColumnHidden(column - 1) && group) {
        // Moving into another group's column brings that group into view, as scrolling did.
        showGroup(*group);
    }
    const QModelIndex i = m_model->index(row - 1, column - 1);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect);
    scrollTo(i);
}

GridBlock SheetGrid::selectionBlock() const
{
    GridBlock b;
    const int row = activeRow();
    const int column = activeColumn();
    b.row1 = b.row2 = qMax(row, 1);
    b.column1 = b.column2 = qMax(column, 1);
    const QItemSelection sel = selectionModel()->selection();
    if (!sel.isEmpty()) {
        int r1 = INT_MAX, r2 = 0, c1 = INT_MAX, c2 = 0;
        for (const QItemSelectionRange &range : sel) {
            r1 = qMin(r1, range.top() + 1);
            r2 = qMax(r2, range.bottom() + 1);
            c1 = qMin(c1, range.left() + 1);
            c2 = qMax(c2, range.right() + 1);
        }
        b = {r1, c1, r2, c2, false};
    }
    b.wholeRows = row >= 1 && selectionModel()->isRowSelected(row - 1, QModelIndex());
    if (b.wholeRows) {
        b.column1 = 1;
        b.column2 = GridColumns;
    }
    return b;
}

void SheetGrid::selectBlock(const GridBlock &block)
{
    const QItemSelection sel(m_model->index(block.row1 - 1, block.column1 - 1),
                             m_model->index(block.row2 - 1, block.column2 - 1));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
}

void SheetGrid::selectRows(int first, int last)
{
    const int column = qMax(activeColumn(), 2);
    selectionModel()->setCurrentIndex(m_model->index(first - 1, column - 1), QItemSelectionModel::NoUpdate);
    const QItemSelection sel(m_model->index(first - 1, 0), m_model->index(last - 1, GridColumns - 1));
    selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

std::optional<InputMode> SheetGrid::groupOfColumn(int column)
{
    if (column >= SheetCol::SanshouList && column <= SheetCol::BunkaiYousetsu) {
        return InputMode::Standard;
    }
    if (column >= SheetCol::TaikaCode && column <= SheetCol::TaikaKai) {
        return InputMode::FireProofing;
    }
    if (column >= SheetCol::TosouShiji && column <= SheetCol::Shouryaku) {
        return InputMode::Painting;
    }
    if (column >= SheetCol::ResultQuantity && column <= SheetCol::ResultSpare) {
        return InputMode::Results;
    }
    return std::nullopt;
}

void SheetGrid::showGroup(InputMode group, bool withFiller)
{
    for (int c = SheetCol::SanshouList; c <= SheetCol::Filler; ++c) {
        bool shown = groupOfColumn(c) == group;
        if (c == SheetCol::Filler) {
            shown = withFiller && (group == InputMode::FireProofing || group == InputMode::Painting);
        }
        setColumnHidden(c - 1, !shown);
    }
    setColumnHidden(0, true); // column 1 is not used by the sheet grids
}

void SheetGrid::setColumnChars(int column, double chars)
{
    const int unit = fontMetrics().horizontalAdvance(u'0');
    setColumnWidth(column - 1, int(chars * unit + 8 * (chars > 0)));
}

void SheetGrid::setDrawing(bool on)
{
    setUpdatesEnabled(on);
    if (on) {
        viewport()->update();
    }
}

void SheetGrid::refreshCells(int row1, int column1, int row2, int column2)
{
    m_model->cellsChanged(row1, column1, row2, column2);
}

void SheetGrid::refreshAll()
{
    const int row = activeRow();
    const int column = activeColumn();
    m_model->reload();
    if (row >= 1) {
        setActiveCell(qMin(row, m_doc->rowCount()), column);
    }
}

QString SheetGrid::clipboardText()
{
    return QApplication::clipboard()->text();
}

void SheetGrid::setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

bool SheetGrid::saveData(const QString &path) const
{
    return saveGridData(*m_doc, path);
}

bool SheetGrid::loadData(const QString &path)
{
    if (!loadGridData(*m_doc, path)) {
        return false;
    }
    m_model->reload();
    return true;
}

void SheetGrid::endEdit()
{
    if (!isEditing()) {
        return;
    }
    if (QWidget *editor = common::openCellEditor(*this)) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void SheetGrid::keyPressEvent(QKeyEvent *event)
{
    if (keyHandler && keyHandler(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void SheetGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    emit gridFocused();
}

void SheetGrid::mousePressEvent(QMouseEvent *event)
{
    emit gridFocused();
    if (event->button() == Qt::RightButton) {
        const QModelIndex i = indexAt(event->position().toPoint());
        if (i.isValid()) {
            emit rightClicked(i.row() + 1, i.column() + 1, event->globalPosition().toPoint());
        }
        return;
    }
    QTableView::mousePressEvent(event);
}

} // namespace qmz3::sheets
