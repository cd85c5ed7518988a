#include "sheets/ui/SheetCellDelegate.h"

#include "common/ui/CellEditor.h"
#include "sheets/SheetKeys.h"
#include "sheets/SheetLists.h"
#include "sheets/ui/SheetCellValidator.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace qmz3::sheets {

namespace {

const char *const ColumnProperty = "sheetColumn";

QLineEdit *lineEditOf(QWidget *editor)
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        return combo->lineEdit();
    }
    return qobject_cast<QLineEdit *>(editor);
}

} // namespace

SheetCellDelegate::SheetCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

QWidget *SheetCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    const int column = index.column() + 1;
    const QStringList items = m_lists ? m_lists->columnItems.value(column) : QStringList();
    QWidget *editor = nullptr;
    if (!items.isEmpty()) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(items);
        combo->setMaxVisibleItems(20);
        common::fitListToItems(*combo);
        // No inline completion: "C" and Enter must store "C", never a longer code that begins so.
        combo->setCompleter(nullptr);
        editor = combo;
        combo->lineEdit()->installEventFilter(const_cast<SheetCellDelegate *>(this));
        combo->lineEdit()->setProperty(ColumnProperty, column);
        if (column == SheetCol::Memo) {
            combo->lineEdit()->setValidator(new SheetCellValidator(0, cellMaxLength(SheetCol::Memo), combo));
        }
    } else {
        auto *line = new QLineEdit(parent);
        line->setValidator(new SheetCellValidator(column, cellMaxLength(column), line));
        editor = line;
    }
    editor->setProperty(ColumnProperty, column);
    return editor;
}

void SheetCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int i = combo->findText(text);
        combo->setCurrentIndex(i);
        combo->setEditText(text);
        return;
    }
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        line->setText(text);
    }
}

void SheetCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    if (QLineEdit *line = lineEditOf(editor)) {
        model->setData(index, line->text(), Qt::EditRole);
    }
}

bool SheetCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return QStyledItemDelegate::eventFilter(object, event);
    }
    auto *key = static_cast<QKeyEvent *>(event);
    QWidget *widget = qobject_cast<QWidget *>(object);
    QWidget *editor = widget;
    // The drop-down's line edit reports its keys; the editor is the combo box around it.
    if (widget && qobject_cast<QComboBox *>(widget->parentWidget())) {
        editor = widget->parentWidget();
    }
    const int column = editor ? editor->property(ColumnProperty).toInt() : 0;

    // Up and down leave a text cell as they do in a spreadsheet; in a drop-down they pick items.
    const bool vertical = (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
                          !qobject_cast<QComboBox *>(editor) && key->modifiers() == Qt::NoModifier;
    const bool leaves = vertical || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                        key->key() == Qt::Key_F1 || key->key() == Qt::Key_F3 || key->key() == Qt::Key_F5 ||
                        key->key() == Qt::Key_F7 || key->key() == Qt::Key_F10 || key->key() == Qt::Key_F11 ||
                        key->key() == Qt::Key_F12 ||
                        (key->text() == QStringLiteral(".") && tenthColumn(column) != 0);
    if (leaves && editor) {
        QWidget *view = editor->parentWidget() ? editor->parentWidget()->parentWidget() : nullptr;
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (auto *itemView = qobject_cast<QAbstractItemView *>(view)) {
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(itemView, &copy);
        }
        return true;
    }
    // Typed characters of a drop-down cell go through the column's filter (a line edit cell has
    // its validator).
    if (qobject_cast<QComboBox *>(editor) && !key->text().isEmpty() && key->text().at(0).isPrint()) {
        const int k = cellKeyFilter(column, key->text().at(0).unicode());
        if (k == 0) {
            return true;
        }
        if (k != key->text().at(0).unicode()) {
            // The key may reach the drop-down itself rather than its line edit.
            if (QLineEdit *line = lineEditOf(widget)) {
                line->insert(QString(QChar(k)));
            }
            return true;
        }
    }
    if (editor != widget) {
        return false; // the drop-down's line edit handles its own keys
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace qmz3::sheets
