#pragma once

#include <QString>
#include <QStringList>

namespace qmz3::db {
class Connection;
}

namespace qmz3::overview {

// A name cut to its byte width (never padded), or blanks of the full width when it is blank.
QString cutName(const QString &text, int width);

// Suggestions of an editable name box: blanks of the field's width, then every name of the
// master table that is not blank, in key order.
QStringList nameSuggestions(const QString &masterFile, const QString &table, const QString &column,
                            int width);

} // namespace qmz3::overview
