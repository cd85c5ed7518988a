#pragma once

#include <QString>

namespace qmz3::overview {

// One of the fourteen girth and painting shape pickers: which form serves a row, its caption,
// its note and how many letters (from A) it offers.
struct ShapePickerLayout
{
    int form = 1;  // 1..14: Frm_糸尺形状, Frm_糸尺形状_02 .. _14
    int group = 0; // kind group 0..6: others, BB/CL/RP/SP, GP/P, C/LC, BT/CT/HC, L/LL, LM
    QString formName;
    QString caption;
    QString note;
    int letters = 8;
    [[nodiscard]] bool offers(const QString &letter) const;
};

// The picker for F1 in column 27 (fire-proofing girth) or 33 (painting) of a row of the given
// kind (the trimmed 材種コード, compared exactly).
ShapePickerLayout shapePickerFor(int column, const QString &kindCode);

// The picker of a form name ("Frm_糸尺形状", "Frm_糸尺形状_02" .. "_14"); an unknown name gives
// the first form.
ShapePickerLayout shapePickerNamed(const QString &formName);

// The button marked when the picker opens: the index of the current letter when it is exactly one
// of the offered letters, else -1.
int shapePickerMarked(const ShapePickerLayout &picker, const QString &current);

// What F1 opens in a sheet grid column: the member reference window in the member columns 4..12,
// the girth shape picker in 27, the painting shape picker in 33, nothing elsewhere.
enum class F1Picker { None, MemberReference, GirthShape, PaintingShape };
F1Picker f1PickerFor(int column);

} // namespace qmz3::overview
