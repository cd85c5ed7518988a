#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// Small pieces of SQL text that statements across the system are built from.

namespace qmz3::db {

// Quotes an identifier for SQL: "name" with inner quotes doubled. Every table and column name of
// the system goes through it.
QString quoteIdentifier(const QString &name);

// Each name quoted, joined by separator: "a", "b".
QString nameList(const QStringList &names, QStringView separator = u", ");

// n positional parameters: "?, ?, ?".
QString placeholders(qsizetype n);

// n numbered parameters, for statements that bind one value to several places: "?1,?2,?3".
QString numberedPlaceholders(qsizetype n);

} // namespace qmz3::db
