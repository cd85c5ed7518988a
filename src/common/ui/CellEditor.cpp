#include "common/ui/CellEditor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

#include <algorithm>

namespace qmz3::common {

QWidget *openCellEditor(const QAbstractItemView &view)
{
    QWidget *editor = view.indexWidget(view.currentIndex());
    if (!editor) {
        editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != view.viewport()) {
            editor = editor->parentWidget();
        }
    }
    return editor;
}

void fitListToItems(QComboBox &combo)
{
    QAbstractItemView *list = combo.view();
    // What the list's item painter asks for, text, margins and any icon included.
    int width = list->sizeHintForColumn(0);
    const QFontMetrics metrics(list->font());
    for (int i = 0; i < combo.count(); ++i) {
        width = std::max(width, metrics.horizontalAdvance(combo.itemText(i)));
    }
    width += 2 * list->frameWidth();
    if (combo.count() > combo.maxVisibleItems()) {
        width += list->verticalScrollBar()->sizeHint().width();
    }
    list->setMinimumWidth(width);
}

} // namespace qmz3::common
