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

// Gives a window the keys of a dialog: Return and Enter press the focused button, whether or not it
// is a default button, or else the default button when the window has one; Escape closes a tool
// window (a dialog keeps its own Escape, its rejection). Keys that a control of the window takes for
// itself (a grid's Return, an open drop-down's Escape) stay the control's.
void dialogKeys(QWidget *window, QPushButton *defaultButton = nullptr);

// Only the first of those keys, for a window whose other keys are its own (a project window's
// child, a progress window): Return and Enter press the focused button; elsewhere they pass on.
void returnPressesFocusedButton(QWidget *window);

} // namespace qmz3::common
