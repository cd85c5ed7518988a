#include "sheets/GridClip.h"

namespace qmz3::sheets {

QString GridClip::text() const
{
    QStringList lines;
    for (const QStringList &row : cells) {
        lines << row.join(u'\t');
    }
    return lines.join(u'\n') + (lines.isEmpty() ? QString() : QStringLiteral("\n"));
}


} // namespace qmz3::sheets
