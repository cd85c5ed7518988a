#include "db/Connection.h"

#include "common/AtomicFile.h"
#include "db/Recordset.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace qmz3::db {

QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

Connection::~Connection()
{
    close();
}

bool Connection::open(const QString &path, Mode mode)
{
    if (m_db) {
        m_lastError = QStringLiteral("connection is already open");
        return false;
    }
    if (mode != Mode::Create && !QFileInfo(path).isFile()) {
        m_lastError = QStringLiteral("file not found: ") + path;
        return false;
    }
    // Each connection is used by one thread only (the UI thread), so SQLite need not lock.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3 *db = nullptr;
    const QByteArray p = path.toUtf8();
    if (sqlite3_open_v2(p.constData(), &db, flags, nullptr) != SQLITE_OK) {
        m_lastError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open ") + path;
        sqlite3_close(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // A file that is not a database fails here rather than at the first real statement.
    char *err = nullptr;
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err) != SQLITE_OK) {
        m_lastError = err ? QString::fromUtf8(err) : QStringLiteral("not a database: ") + path;
        sqlite3_free(err);
        sqlite3_close(db);
        return false;
    }
    if (mode != Mode::ReadOnly) {
        // Rollback journal, so that a closed file is one self-contained file.
        sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    m_db = db;
    m_path = path;
    m_lastError.clear();
    return true;
}

bool Connection::close()
{
    if (!m_db) {
        return false;
    }
    const QList<Recordset *> open = m_recordsets;
    for (Recordset *rs : open) {
        rs->detach();
    }
    m_recordsets.clear();
    const int rc = sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_path.clear();
    return rc == SQLITE_OK;
}

bool Connection::exec(const QString &sql, const QVariantList &params)
{
    Statement st(*this, sql);
    if (!st.isValid()) {
        return false;
    }
    st.bindAll(params);
    return st.exec();
}

bool Connection::execScript(const QString &sql)
{
    if (!m_db) {
        m_lastError = QStringLiteral("database is not open");
        return false;
    }
    char *err = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_exec(m_db, text.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        m_lastError = err ? QString::fromUtf8(err) : QStringLiteral("script failed");
        sqlite3_free(err);
        return false;
    }
    return true;
}

QVariant Connection::scalar(const QString &sql, const QVariantList &params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    if (st.next()) {
        return st.value(0);
    }
    return {};
}

Statement Connection::prepare(const QString &sql)
{
    return Statement(*this, sql);
}

int Connection::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

qint64 Connection::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

QStringList Connection::listTables() const
{
    QStringList names;
    if (!m_db) {
        return names;
    }
    Statement st(const_cast<Connection &>(*this),
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (st.next()) {
        names << st.value(0).toString();
    }
    return names;
}

bool Connection::hasTable(const QString &name) const
{
    if (!m_db) {
        return false;
    }
    // Exact spelling, as the catalogue walk of the old program compared names.
    Statement st(
        const_cast<Connection &>(*this),
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE BINARY"));
    st.bind(1, name);
    return st.next();
}

QList<ColumnInfo> Connection::columns(const QString &table) const
{
    QList<ColumnInfo> result;
    if (!m_db) {
        return result;
    }
    Statement st(const_cast<Connection &>(*this),
                 QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)"));
    st.bind(1, table);
    while (st.next()) {
        ColumnInfo c;
        c.name = st.value(0).toString();
        c.declaredType = st.value(1).toString();
        c.notNull = st.value(2).toInt() != 0;
        c.defaultValue = st.value(3);
        c.primaryKeyPosition = st.value(4).toInt();
        result << c;
    }
    return result;
}

bool Connection::hasColumn(const QString &table, const QString &column) const
{
    const QList<ColumnInfo> cols = columns(table);
    for (const ColumnInfo &c : cols) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

bool Connection::compactTo(const QString &target)
{
    if (QFileInfo::exists(target)) {
        m_lastError = QStringLiteral("target exists: ") + target;
        return false;
    }
    return exec(QStringLiteral("VACUUM INTO ?1"), {target});
}

Transaction::Transaction(Connection &connection) : m_connection(connection)
{
    if (!connection.isOpen()) {
        return;
    }
    if (sqlite3_get_autocommit(connection.handle())) {
        m_active = connection.exec(QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        static int counter = 0;
        m_savepoint = QStringLiteral("sp%1").arg(++counter);
        m_active = connection.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    }
}

Transaction::~Transaction()
{
    if (m_active) {
        rollback();
    }
}

bool Transaction::commit()
{
    if (!m_active) {
        return false;
    }
    const bool ok = m_savepoint.isEmpty() ? m_connection.exec(QStringLiteral("COMMIT"))
                                          : m_connection.exec(QStringLiteral("RELEASE ") + m_savepoint);
    if (ok) {
        m_active = false;
    }
    return ok;
}

void Transaction::rollback()
{
    if (!m_active) {
        return;
    }
    if (m_savepoint.isEmpty()) {
        m_connection.exec(QStringLiteral("ROLLBACK"));
    } else {
        m_connection.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint);
        m_connection.exec(QStringLiteral("RELEASE ") + m_savepoint);
    }
    m_active = false;
}

bool compactFile(const QString &path, QString *error)
{
    Connection c;
    if (!c.open(path)) {
        if (error) {
            *error = c.lastError();
        }
        return false;
    }
    const QString scratch = common::scratchPathFor(path);
    const bool ok = c.compactTo(scratch);
    const QString compactError = c.lastError();
    c.close();
    if (!ok) {
        QFile::remove(scratch);
        if (error) {
            *error = compactError;
        }
        return false;
    }
    return common::replaceWithScratch(scratch, path, error);
}

} // namespace qmz3::db
