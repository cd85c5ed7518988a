#include "sheets/ui/SheetCellValidator.h"

#include "common/ByteText.h"
#include "sheets/SheetKeys.h"

namespace qmz3::sheets {

SheetCellValidator::SheetCellValidator(int column, int maxLength, QObject *parent)
    : QValidator(parent), m_column(column), m_maxLength(maxLength)
{}

QValidator::State SheetCellValidator::validate(QString &input, int &pos) const
{
    if (m_column == NumberBox) {
        // A second point is refused as a typed one is; a pasted text loses what the box rejects.
        if (input.count(u'.') > 1) {
            return Invalid;
        }
        const QString filtered = numberBoxEdit(QString(), 0, 0, input, m_maxLength > 0 ? m_maxLength : 32767);
        pos = qMin(pos, int(filtered.size()));
        input = filtered;
        return Acceptable;
    }
    QString filtered = m_column >= 1 ? filterCellText(m_column, input) : input;
    if (m_maxLength > 0) {
        // Widths are bytes of the stored text: a full-width character takes two.
        filtered = common::CutByteWidth(m_maxLength, filtered);
    }
    pos = qMin(pos, int(filtered.size()));
    input = filtered;
    return Acceptable;
}

} // namespace qmz3::sheets
