#include "common/ui/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace qmz3::common {

QPushButton *dialogButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    return button;
}

QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QWidget *button : buttons) {
        row->addWidget(button);
    }
    return row;
}

} // namespace qmz3::common
