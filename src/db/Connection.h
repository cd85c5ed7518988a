#pragma once

#include "db/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

struct sqlite3;

namespace qmz3::db {

class Recordset;

// Quotes an identifier for SQL: "name" with inner quotes doubled. Every table and column name of
// the system goes through it.
QString quoteIdentifier(const QString &name);

struct ColumnInfo
{
    QString name;
    QString declaredType; // as written in the schema: "TEXT", "INTEGER", "CURRENCY", ...
    bool notNull = false;
    QVariant defaultValue;      // the schema's default expression as text, null when none
    int primaryKeyPosition = 0; // 1-based position in the table's primary key, 0 when not part of it
};

// One SQLite database file. Files use the rollback journal, so a closed file is self-contained.
class Connection
{
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    enum class Mode { ReadWrite, ReadOnly, Create };
    // Fails when the connection is already open (as opening an open ADO connection does),
    // when the file is missing (unless Mode::Create) or is not a database.
    bool open(const QString &path, Mode mode = Mode::ReadWrite);
    bool close();
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString lastError() const { return m_lastError; }

    // Runs one statement with bound parameters; false on error (see lastError()).
    bool exec(const QString &sql, const QVariantList &params = {});
    // Runs a script of several statements without parameters (schema scripts).
    bool execScript(const QString &sql);
    // First column of the first row, or a null QVariant.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    Statement prepare(const QString &sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    qint64 lastInsertRowId() const;

    // Tables of the file, in place of the schema catalogue; internal sqlite_ tables left out.
    QStringList listTables() const;
    bool hasTable(const QString &name) const;
    QList<ColumnInfo> columns(const QString &table) const;
    bool hasColumn(const QString &table, const QString &column) const;

    // Writes a compacted copy of the open database to target (VACUUM INTO); the target must not exist.
    bool compactTo(const QString &target);

    sqlite3 *handle() const { return m_db; }
    void setLastError(const QString &text) { m_lastError = text; }

private:
    friend class Recordset;
    // Closing the connection ends the recordsets opened on it, as in ADO.
    QList<Recordset *> m_recordsets;
    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_lastError;
};

// A transaction that rolls back unless committed. Nested use takes savepoints.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool isActive() const { return m_active; }
    bool commit();
    void rollback();

private:
    Connection &m_connection;
    QString m_savepoint;
    bool m_active = false;
};

// Compacts a closed database file in place: a compacted scratch copy is written beside it and
// renamed over it, so a failure leaves the original whole.
bool compactFile(const QString &path, QString *error = nullptr);

} // namespace qmz3::db
