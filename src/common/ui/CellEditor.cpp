#include "common/ui/CellEditor.h"

#include <QAbstractItemView>
#include <QApplication>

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

} // namespace qmz3::common
