#pragma once

#include <QString>

namespace qmz3::db {
class Connection;
}

namespace qmz3::datagen {

// Builds one shipped data file from its text sources: the schema script, then every
// "<table name>.csv" of the contents folder (names in sorted order), then every "*.sql" there.
// The target is written whole or not at all: it is built in a scratch file beside it and renamed
// over it at the end, so a failed build leaves no half-filled file for the stage.
class DataFileBuilder
{
public:
    bool build(const QString &schemaPath, const QString &contentsDir, const QString &target);

    // Loads the rows of one CSV text into an existing table. The first record names the columns
    // (any subset of the table's, in any order); each value is converted by its column's
    // declared type and bound as a parameter. Unknown columns, fields that do not fit their
    // type and records of the wrong length are errors, so that a typing slip in the sources
    // fails the build instead of shipping.
    bool loadCsv(db::Connection &connection, const QString &table, const QString &csvText);

    QString error() const { return m_error; }

private:
    bool fail(const QString &text);
    QString m_error;
};

} // namespace qmz3::datagen
