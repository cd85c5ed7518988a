#pragma once

#include <QString>
#include <QStringView>

namespace qmz3::checks {

// Codes compare as the calculation reads them: a sheet stores a code padded to its field's width
// ("H "), a master as it was typed ("H"), and the tables compare letters in either case.
inline QString codeKey(const QString &code)
{
    return code.trimmed().toUpper();
}

[[nodiscard]] inline bool sameCode(QStringView a, QStringView b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace qmz3::checks
