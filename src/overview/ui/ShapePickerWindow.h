#pragma once

#include "overview/ShapePicker.h"

#include <QDialog>

namespace qmz3::overview::ui {

// The girth (糸尺形状) and painting (塗装形状) shape pickers: one form per kind group, each
// showing the outlines it offers as buttons drawn here; a click returns that letter.
class ShapePickerWindow : public QDialog
{
    Q_OBJECT

public:
    ShapePickerWindow(const ShapePickerLayout &picker, const QString &current, QWidget *parent = nullptr);

    // Display of the picker that fits F1 in grid column 27 or 33 of a row of the given kind: the
    // letter chosen, or an empty text when the window was closed without a choice.
    static QString Display(int column, const QString &kindCode, const QString &current);

    QString result() const { return m_result; }
    // Click on button i (0 "A" .. 7 "H").
    void SSCommand1_Click(int index);

private:
    ShapePickerLayout m_picker;
    QString m_result;
};

} // namespace qmz3::overview::ui
