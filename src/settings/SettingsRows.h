#pragma once

#include "db/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <utility>

namespace qmz3::settings {

// Which copy of the settings a window edits: the company masters (the calculation master through
// its TEMP work copy, the fillet master in place) or the open project's work copy.
enum class Store { Company, Project };

using FieldValues = QList<std::pair<QString, QVariant>>;

// The first row of a one-row table (rowid order, as the table is walked). An empty table gives true
// and an empty map; a read error gives false with the error for the user.
[[nodiscard]] bool readFirstRow(db::Connection &cn, const QString &table, QVariantMap &row, QString *error);

// Writes キー 1 and the fields into the first row of a one-row table, in place; a table without a
// row gets one, so a save is never lost silently.
[[nodiscard]] bool writeFirstRow(db::Connection &cn, const QString &table, const FieldValues &fields,
                                 QString *error);

// A stored two-way choice read as the window's option index: 0 when the field equals first (a
// Null never does), else 1.
int optionIndex(const QVariant &field, int first);

// A number box or grid cell as the number a number column stores: its value when the text is a
// number, else 0, so a blank box never reaches the file as text.
double numberOrZero(const QString &text);
// The same, as a whole number (the Integer columns).
qint64 wholeOrZero(const QString &text);

// A stored number as a box shows it: the shortest text of the value, "0" for Null.
QString numberText(const QVariant &value);

// The text for the user when a save or a read failed.
QString failure(const QString &what, const QString &detail);

} // namespace qmz3::settings
