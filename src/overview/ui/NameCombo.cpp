#include "overview/ui/NameCombo.h"

#include "sheets/ui/SheetCellValidator.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace qmz3::overview::ui {

NameCombo::NameCombo(const QString &objectName, const QStringList &suggestions, int byteWidth,
                     QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(objectName);
    setEditable(true);
    setValidator(new sheets::SheetCellValidator(0, byteWidth, this));
    setInsertPolicy(QComboBox::NoInsert);
    // No inline completion: a name typed short of a suggestion is stored as typed.
    setCompleter(nullptr);
    addItems(suggestions);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this] {
        m_typing = false;
        Q_EMIT nameCommitted();
    });
}

void NameCombo::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (m_typing) {
            event->accept();
            return;
        }
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    default:
        m_typing = true;
        break;
    }
    QComboBox::keyPressEvent(event);
}

void NameCombo::focusOutEvent(QFocusEvent *event)
{
    m_typing = false;
    QComboBox::focusOutEvent(event);
    Q_EMIT nameCommitted();
}

} // namespace qmz3::overview::ui
