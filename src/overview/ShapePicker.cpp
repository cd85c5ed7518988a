#include "overview/ShapePicker.h"

#include <QStringList>

namespace qmz3::overview {

namespace {

int kindGroup(const QString &kind)
{
    static const QStringList groups[] = {
        {},
        {QStringLiteral("BB"), QStringLiteral("CL"), QStringLiteral("RP"), QStringLiteral("SP")},
        {QStringLiteral("GP"), QStringLiteral("P")},
        {QStringLiteral("C"), QStringLiteral("LC")},
        {QStringLiteral("BT"), QStringLiteral("CT"), QStringLiteral("HC")},
        {QStringLiteral("L"), QStringLiteral("LL")},
        {QStringLiteral("LM")},
    };
    for (int g = 1; g < 7; ++g) {
        if (groups[g].contains(kind)) {
            return g;
        }
    }
    return 0;
}

} // namespace

bool ShapePickerLayout::offers(const QString &letter) const
{
    return letter.size() == 1 && letter.at(0) >= u'A' && letter.at(0).unicode() < u'A' + letters;
}

namespace {

ShapePickerLayout shapePickerForm(int form)
{
    // Letters per kind group: the fire-proofing girth of the other kinds (H sections) has eight
    // outlines, their painted length four.
    static const int girthLetters[7] = {8, 4, 1, 3, 2, 3, 5};
    static const int paintLetters[7] = {4, 4, 1, 3, 2, 3, 5};
    ShapePickerLayout s;
    const bool paint = form > 7;
    s.form = form;
    s.group = (form - 1) % 7;
    s.formName = form == 1 ? QStringLiteral("Frm_糸尺形状")
                           : QStringLiteral("Frm_糸尺形状_%1").arg(form, 2, 10, QLatin1Char('0'));
    s.caption = paint ? QStringLiteral("塗装形状") : QStringLiteral("糸尺形状");
    s.note = paint ? QStringLiteral("このタイプ以外は、塗装形状を未入力にして長さを手入力します。")
                   : QStringLiteral("このタイプ以外は、形状を未入力にして糸尺長さを手入力します。");
    s.letters = paint ? paintLetters[s.group] : girthLetters[s.group];
    return s;
}

} // namespace

ShapePickerLayout shapePickerFor(int column, const QString &kindCode)
{
    return shapePickerForm(kindGroup(kindCode) + 1 + (column == 33 ? 7 : 0));
}

ShapePickerLayout shapePickerNamed(const QString &formName)
{
    const QString prefix = QStringLiteral("Frm_糸尺形状_");
    if (formName.startsWith(prefix)) {
        bool ok = false;
        const int form = formName.mid(prefix.size()).toInt(&ok);
        if (ok && form >= 2 && form <= 14) {
            return shapePickerForm(form);
        }
    }
    return shapePickerForm(1);
}

int shapePickerMarked(const ShapePickerLayout &picker, const QString &current)
{
    return picker.offers(current) ? current.at(0).unicode() - u'A' : -1;
}

F1Picker f1PickerFor(int column)
{
    if (column >= 4 && column <= 12) {
        return F1Picker::MemberReference;
    }
    if (column == 27) {
        return F1Picker::GirthShape;
    }
    return column == 33 ? F1Picker::PaintingShape : F1Picker::None;
}

} // namespace qmz3::overview
