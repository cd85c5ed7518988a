#pragma once

#include <QValidator>

namespace qmz3::sheets {

// The character filter of a text cell or a length/area box applied to whatever reaches the
// editor, typed or pasted: rejected characters are dropped, letters made upper case where the
// column wants it, the text cut at the column's width.
class SheetCellValidator : public QValidator
{
    Q_OBJECT
public:
    // column 1..42: a grid column's filter; 0: no character filter, only the width (in CP932
    // bytes); NumberBox: the header's length and area boxes.
    static constexpr int NumberBox = -1;
    SheetCellValidator(int column, int maxLength, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

private:
    int m_column;
    int m_maxLength;
};

} // namespace qmz3::sheets
