#include "db/Statement.h"

#include "common/Currency.h"
#include "db/Connection.h"
#include "db/FaultSteps.h"

#include <sqlite3.h>

namespace qmz3::db {

Statement::Statement(Connection &connection, const QString &sql) : m_connection(&connection)
{
    if (!connection.isOpen()) {
        m_error = QStringLiteral("database is not open");
        m_failed = true;
        connection.setLastError(m_error, SQLITE_MISUSE);
        return;
    }
    m_opening = connection.m_opening;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(connection.handle(), text.constData(), int(text.size()), &m_stmt, nullptr) !=
        SQLITE_OK) {
        m_stmt = nullptr;
        setFailed(QString::fromUtf8(sqlite3_errmsg(connection.handle())),
                  sqlite3_extended_errcode(connection.handle()));
    }
}

// One compare on every call: the connection stays open through a run of millions of steps.
bool Statement::inItsOpening() const
{
    if (m_connection->m_opening == m_opening) [[likely]] {
        return true;
    }
    refuse();
    return false;
}

void Statement::refuse() const
{
    m_error = closedReason();
    m_failed = true;
    m_connection->setOwnFailure(m_error, SQLITE_MISUSE);
}

void Statement::setFailed(const QString &text, int code) const
{
    m_error = text;
    m_failed = true;
    if (m_connection) {
        m_connection->setLastError(text, code);
    }
}

Statement::Statement(Statement &&other) noexcept
    : m_connection(other.m_connection), m_stmt(other.m_stmt), m_opening(other.m_opening),
      m_error(std::move(other.m_error)), m_done(other.m_done), m_started(other.m_started),
      m_failed(other.m_failed)
{
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        if (m_stmt) {
            sqlite3_finalize(m_stmt);
        }
        m_connection = other.m_connection;
        m_stmt = other.m_stmt;
        m_opening = other.m_opening;
        m_error = std::move(other.m_error);
        m_done = other.m_done;
        m_started = other.m_started;
        m_failed = other.m_failed;
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
    }
}

Statement &Statement::bind(int position, const QVariant &value)
{
    if (!m_stmt || !inItsOpening()) {
        return *this;
    }
    using qmz3::common::Currency;
    int rc = SQLITE_OK;
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, position);
    } else if (value.metaType() == QMetaType::fromType<Currency>()) {
        rc = sqlite3_bind_double(m_stmt, position, value.value<Currency>().toDouble());
    } else {
        switch (value.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            rc = sqlite3_bind_int64(m_stmt, position, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, position, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = value.toByteArray();
            rc = sqlite3_bind_blob(m_stmt, position, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, position, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
    }
    if (rc != SQLITE_OK && !m_failed) {
        // SQLITE_RANGE has no message of its own on the connection.
        setFailed(QStringLiteral("cannot bind parameter %1: %2")
                      .arg(position)
                      .arg(QString::fromUtf8(sqlite3_errstr(rc))),
                  rc);
    }
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i) {
        bind(i + 1, values[i]);
    }
    return *this;
}

void Statement::reset()
{
    if (!m_stmt) {
        return; // a statement that did not prepare stays failed
    }
    if (!inItsOpening()) {
        return; // and one of an ended opening stays refused
    }
    // The result of reset repeats the last step's error, which that step has already recorded.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    m_done = false;
    m_started = false;
    m_failed = false;
    m_error.clear();
}

// Counts a step, the first one since prepare or reset as the start of an execution.
bool Statement::start()
{
    const bool first = !m_started;
    m_started = true;
    if (faults::nextStepFails(first, first ? sqlite3_sql(m_stmt) : nullptr)) {
        m_done = true;
        setFailed(faults::injectedText(), SQLITE_IOERR);
        return false;
    }
    return true;
}

Fetch Statement::fetch()
{
    if (next()) {
        return Fetch::Row;
    }
    return m_failed ? Fetch::Failed : Fetch::End;
}

bool Statement::next()
{
    if (!m_stmt || !inItsOpening() || m_done || m_failed || !start()) {
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    m_done = true;
    if (rc != SQLITE_DONE) {
        setFailed(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))), sqlite3_extended_errcode(sqlite3_db_handle(m_stmt)));
    }
    return false;
}

bool Statement::exec()
{
    if (!m_stmt || !inItsOpening() || m_failed) {
        return false;
    }
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) {
        if (!start()) {
            return false;
        }
        rc = sqlite3_step(m_stmt);
    }
    m_done = true;
    if (rc != SQLITE_DONE) {
        setFailed(QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(m_stmt))), sqlite3_extended_errcode(sqlite3_db_handle(m_stmt)));
        return false;
    }
    return true;
}

int Statement::columnCount() const
{
    return m_stmt && inItsOpening() ? sqlite3_column_count(m_stmt) : 0;
}

QString Statement::columnName(int column) const
{
    return m_stmt && inItsOpening() ? QString::fromUtf8(sqlite3_column_name(m_stmt, column)) : QString();
}

QVariant Statement::value(int column) const
{
    if (!m_stmt || !inItsOpening()) {
        return {};
    }
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                          sqlite3_column_bytes(m_stmt, column)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return {};
    }
}

qint64 Statement::integer(int column) const
{
    return m_stmt && inItsOpening() ? qint64(sqlite3_column_int64(m_stmt, column)) : 0;
}

double Statement::real(int column) const
{
    return m_stmt && inItsOpening() ? sqlite3_column_double(m_stmt, column) : 0.0;
}

QString Statement::text(int column) const
{
    if (!m_stmt || !inItsOpening()) {
        return {};
    }
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QVariant Statement::value(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i) {
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0) {
            return value(i);
        }
    }
    if (m_stmt && !m_failed) {
        setFailed(QStringLiteral("no such column: ") + name, SQLITE_ERROR);
    }
    return {};
}

bool Statement::isNull(int column) const
{
    return !m_stmt || !inItsOpening() || sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

} // namespace qmz3::db
