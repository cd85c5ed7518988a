#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

struct sqlite3;
struct sqlite3_stmt;

namespace qmz3::db {

class Connection;

// One prepared SQL statement. Every value goes in as a bound parameter; nothing is pasted into
// the SQL text. Movable, not copyable; finalised when destroyed.
class Statement
{
public:
    Statement() = default;
    Statement(Connection &connection, const QString &sql);
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    bool isValid() const { return m_stmt != nullptr; }
    QString errorText() const { return m_error; }

    // Binds by 1-based position. A null QVariant binds NULL; Currency binds its four-decimal value;
    // bool binds 0/1 (Jet's False/True are stored as 0/-1 by callers that need it).
    Statement &bind(int position, const QVariant &value);
    Statement &bindAll(const QVariantList &values);
    void reset();

    // Steps once: true when a row is available. False at the end or on error (see errorText()).
    bool next();
    // Runs to completion (for statements without rows); false on error.
    bool exec();

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    QVariant value(const QString &columnName) const;
    // Typed reads without a QVariant, for loops over many rows: Null reads as 0 or the empty text.
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;

private:
    friend class Connection;
    Connection *m_connection = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_error;
    bool m_done = false;
};

} // namespace qmz3::db
