#include "sheets/ui/SheetGridKeys.h"

#include "sheets/SheetEditState.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

namespace {

// The coded columns whose list selection follows the cell's code.
bool isCodedColumn(int column)
{
    return column == SheetCol::KakouCode || column == SheetCol::KougenShiji ||
           column == SheetCol::BunkaiYousetsu || column == SheetCol::TaikaCode ||
           column == SheetCol::TosouShiji || column == SheetCol::TosouCode;
}

void deleteActiveCell(SheetKeyTarget &g)
{
    const int row = g.activeRow();
    const int column = g.activeColumn();
    const QString old = g.cell(row, column);
    g.setCell(row, column, QString());
    if (isCodedColumn(column)) {
        g.formatCell(row, column);
    }
    g.refreshCells(row, column, row, column);
    if (!old.trimmed().isEmpty()) {
        g.undoStep();
    }
}

void copyCellAbove(SheetKeyTarget &g)
{
    const int row = g.activeRow();
    const int column = g.activeColumn();
    int first = column, last = column;
    if (column >= SheetCol::SizeA && column <= SheetCol::SizeDTenth) {
        first = column - (column - SheetCol::SizeA) % 2; // the integer cell of the size
        last = first + 1;
    }
    for (int c = first; c <= last; ++c) {
        g.setCell(row, c, g.cell(row - 1, c));
    }
    g.refreshCells(row, first, row, last);
    g.undoStep();
}

void shapePicker(SheetKeyTarget &g)
{
    const int row = g.activeRow();
    const int column = g.activeColumn();
    const QString old = g.cell(row, column);
    const QString letter = g.pickShape(column, g.cell(row, SheetCol::Zaisyu).trimmed(), old);
    if (!letter.isEmpty()) {
        g.setCell(row, column, letter);
        g.refreshCells(row, column, row, column);
        if (old.trimmed() != letter.trimmed()) {
            g.undoStep();
        }
    }
    g.view()->setFocus();
}

} // namespace

QString shapePickerName(const QString &zaisyu, int column)
{
    struct Row
    {
        QStringList kinds;
        const char16_t *fire;
        const char16_t *paint;
    };
    static const Row rows[] = {
        {{u"BB"_s, u"CL"_s, u"RP"_s, u"SP"_s}, u"Frm_糸尺形状_02", u"Frm_糸尺形状_09"},
        {{u"GP"_s, u"P"_s}, u"Frm_糸尺形状_03", u"Frm_糸尺形状_10"},
        {{u"C"_s, u"LC"_s}, u"Frm_糸尺形状_04", u"Frm_糸尺形状_11"},
        {{u"BT"_s, u"CT"_s, u"HC"_s}, u"Frm_糸尺形状_05", u"Frm_糸尺形状_12"},
        {{u"L"_s, u"LL"_s}, u"Frm_糸尺形状_06", u"Frm_糸尺形状_13"},
        {{u"LM"_s}, u"Frm_糸尺形状_07", u"Frm_糸尺形状_14"},
    };
    for (const Row &r : rows) {
        if (r.kinds.contains(zaisyu)) {
            return QString::fromUtf16(column == SheetCol::TaikaKeijou ? r.fire : r.paint);
        }
    }
    return column == SheetCol::TaikaKeijou ? u"Frm_糸尺形状"_s : u"Frm_糸尺形状_08"_s;
}

bool sheetGridKey(SheetKeyTarget &g, QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Space && mods == Qt::ShiftModifier) {
        // Whole rows from the keyboard, as a click on the row header selects them.
        g.selectActiveRows();
        return true;
    }
    if (SS_KeyDown(g, event->key(), mods)) {
        return true;
    }
    const QString text = event->text();
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) {
        return false;
    }
    if (text.isEmpty() || !text.at(0).isPrint()) {
        return false;
    }
    return SS_KeyPress(g, text.at(0));
}

bool SS_KeyPress(SheetKeyTarget &g, QChar typed)
{
    const int row = g.activeRow();
    const int column = g.activeColumn();
    if (row < 1 || g.isLockedCell(column)) {
        return true;
    }
    const int k = cellKeyFilter(column, typed.unicode());
    if (k == 0) {
        return true;
    }
    const QChar c(k);
    const QString old = g.cell(row, column);
    if (picksFirstLetter(column) || column == SheetCol::KougenShiji || column == SheetCol::BunkaiYousetsu ||
        column == SheetCol::TosouShiji) {
        QString text(c);
        if (picksFirstLetter(column)) {
            const QStringList items = g.columnItems(column);
            const int i = firstLetterItem(items, c);
            if (i >= 0) {
                text = items[i];
            }
        }
        g.setCell(row, column, text);
        g.formatCell(row, column);
        g.refreshCells(row, column, row, column);
        if (g.cell(row, column) != old) {
            g.undoStep();
        }
        return true;
    }
    QAbstractItemView *view = g.view();
    const QModelIndex index = view->model()->index(row - 1, column - 1);
    view->edit(index);
    QWidget *editor = view->indexWidget(index);
    QLineEdit *line = qobject_cast<QLineEdit *>(editor);
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        line = combo->lineEdit();
    }
    if (line) {
        line->setText(QString(c));
        line->setFocus();
    }
    return true;
}

bool SS_KeyDown(SheetKeyTarget &g, int key, Qt::KeyboardModifiers mods)
{
    const int row = g.activeRow();
    const int column = g.activeColumn();
    if (row < 1) {
        return false;
    }
    const GridKind kind = g.gridKind();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const CellMove m = mods == Qt::NoModifier ? enterNext(kind, column, g.inputMode())
                                                  : enterPrevious(kind, column, g.inputMode());
        const int newRow = qBound(1, row + m.rowStep, g.rowCount());
        g.setActiveCell(newRow, m.column);
        return true;
    }
    case Qt::Key_Delete:
        if (!g.isEditing() && column <= LastStoredColumn) {
            deleteActiveCell(g);
        }
        return true;
    case Qt::Key_Period:
        if (tenthColumn(column) != 0) {
            g.setActiveCell(row, tenthColumn(column));
        }
        return cellKeyFilter(column, u'.') == 0; // the point is never typed into these columns
    case Qt::Key_F1:
        if (column == SheetCol::TaikaKeijou || column == SheetCol::TosouKeijou) {
            shapePicker(g);
        } else if (column >= SheetCol::Zaisyu && column <= SheetCol::SizeDTenth) {
            g.memberReference();
        }
        return true;
    case Qt::Key_F3:
        if (row >= 2 && mods != Qt::ShiftModifier) {
            copyCellAbove(g);
        }
        return true;
    case Qt::Key_F5:
        if (row >= 2 && mods != Qt::ShiftModifier) {
            SheetEditState &st = sheetEditState();
            st.gSSBusy = true;
            g.copyRowAbove();
            st.gSSBusy = false;
        }
        return true;
    case Qt::Key_F7:
        if (kind != GridKind::Master) {
            g.seqSearch();
        }
        return true;
    case Qt::Key_F10:
    case Qt::Key_F11:
    case Qt::Key_F12:
        g.switchInputMode(key == Qt::Key_F10   ? InputMode::Standard
                          : key == Qt::Key_F11 ? InputMode::FireProofing
                                               : InputMode::Painting);
        return true; // F10 never reaches the menu bar
    case Qt::Key_Home:
        if (mods == Qt::NoModifier) {
            g.setActiveCell(row, SheetCol::Memo);
            return true;
        }
        return false;
    case Qt::Key_End:
        if (mods == Qt::NoModifier) {
            g.setActiveCell(row, endColumn(kind, g.inputMode()));
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace qmz3::sheets
