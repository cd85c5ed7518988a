#pragma once

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace qmz3::common {

// A button of a dialog, with the object name its tests and rules know it by.
QPushButton *dialogButton(const QString &text, const QString &objectName, QWidget *parent);

// The row of buttons at the foot of a dialog: right-aligned, in the order given.
QHBoxLayout *buttonRow(std::initializer_list<QWidget *> buttons);

} // namespace qmz3::common
