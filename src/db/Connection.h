#pragma once

#include "db/Lookup.h"
#include "db/Sql.h"
#include "db/Statement.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

struct sqlite3;

namespace qmz3::db {

class Recordset;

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
    [[nodiscard]] bool open(const QString &path, Mode mode = Mode::ReadWrite);
    // False when the connection was not open. Ends whatever is still under way on it: recordsets
    // are closed, statements not yet destroyed are reset and refused from now on, an open
    // transaction is rolled back.
    // Ignoring the result is right: false means it was not open, and a failed close is logged.
    bool close();
    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    QString lastError() const { return m_lastError; }

    // Runs one statement with bound parameters; false on error (see lastError()).
    [[nodiscard]] bool exec(const QString &sql, const QVariantList &params = {});
    // Runs a script of several statements without parameters (schema scripts).
    [[nodiscard]] bool execScript(const QString &sql);
    // First column of the first row; a null QVariant when the query gives no row or Null.
    Lookup<QVariant> scalar(const QString &sql, const QVariantList &params = {});
    Statement prepare(const QString &sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    qint64 lastInsertRowId() const;

    // Tables of the file, in place of the schema catalogue; internal sqlite_ tables left out.
    // A catalogue that could not be read is a failed look-up (lastError() then says why), never a
    // table or column that is not there.
    Lookup<QStringList> listTables() const;
    Lookup<bool> hasTable(const QString &name) const;
    Lookup<QList<ColumnInfo>> columns(const QString &table) const;
    Lookup<bool> hasColumn(const QString &table, const QString &column) const;

    // Writes a compacted copy of the open database to target (VACUUM INTO); the target must not exist.
    [[nodiscard]] bool compactTo(const QString &target);

    // SQLite's primary result code of the last failure (SQLITE_FULL, SQLITE_BUSY, ...), 0 when the
    // failure was not SQLite's own.
    int lastErrorCode() const { return m_lastErrorCode; }

    sqlite3 *handle() const { return m_db; }
    void setLastError(const QString &text, int code = 0)
    {
        m_lastError = text;
        m_lastErrorCode = code;
        m_reason.clear();
    }
    // The reason in the user's words when the failure was this layer's own decision (a log beside
    // the file that would damage it): more than the result code can say. Empty otherwise.
    QString reason() const { return m_reason; }

private:
    friend class Recordset;
    friend class Statement;
    friend class Transaction;
    // A failure that is this layer's own decision: its text is the reason in the user's words.
    void setOwnFailure(const QString &reason, int code);

    // Closing the connection ends the recordsets opened on it, as in ADO.
    QList<Recordset *> m_recordsets;
    // Which opening the connection is in: unique in the process, 0 while closed. A statement or a
    // transaction belongs to the opening it was made in and is refused in any other (closedReason),
    // so nothing of it reaches the closed handle or the next file opened.
    quint64 m_opening = 0;
    sqlite3 *m_db = nullptr;
    QString m_path;
    QString m_lastError;
    int m_lastErrorCode = 0;
    QString m_reason;
    QString m_openKey; // the file as isOpenInThisProcess knows it while open
};

// A transaction that rolls back unless committed. Nested use takes savepoints.
class Transaction
{
public:
    explicit Transaction(Connection &connection);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    // False when BEGIN (or the savepoint) failed: whatever is written then is not undone together.
    [[nodiscard]] bool isActive() const { return m_active; }
    // False when the transaction did not begin or the COMMIT failed (a reader holding the file,
    // a full disk): nothing of it is then in the file, and the destructor rolls it back. False too
    // when the connection was closed since BEGIN, which rolled it back (closedReason).
    [[nodiscard]] bool commit();
    // Failures are logged: a rollback runs after an error that the caller reports already, and
    // that error (text and code) is what lastError() still says afterwards. Nothing is sent when
    // SQLite has ended the transaction by itself (as after a full disk), nor when the connection
    // was closed since BEGIN: the close rolled it back, and a transaction of the file opened
    // since is not this one.
    void rollback();

private:
    Connection &m_connection;
    QString m_savepoint;
    quint64 m_opening = 0; // the connection's opening at BEGIN
    bool m_active = false;
};

// What kind of failure an SQLite result code is, in words for the user (SQLite's own texts are
// English and technical: they go to the log). Empty for 0. A damaged file (SQLITE_CORRUPT) is told
// as damagedReason; no database at all (SQLITE_NOTADB) as a file of another format.
QString errorReason(int code);
// A file found damaged, wherever it is found: it says so and points to the repair command.
QString damagedReason();
// Why a statement, a recordset or a transaction was refused: the connection it was made on has
// been closed (and perhaps opened on another file) since.
QString closedReason();
// Why the last call on connection failed, in the user's words: its own reason, else the reason of
// its result code, else a general one; never empty. SQLite's text goes to the qmz3.db log. Every
// command that tells a failed open or read of a file says it in these words.
QString reasonOf(const Connection &connection);
// Whether the last failure on connection tells that the file is another kind of file: no database
// at all (SQLITE_NOTADB). A damaged one (SQLITE_CORRUPT) is still the file it was, to be repaired,
// and is told as such (reasonOf); any other failure (an I/O error, a lock) is a read that failed,
// which says nothing of the file.
[[nodiscard]] bool failedOnContent(const Connection &connection);
// The text to show when a step failed: what failed, in the user's words, and why (errorReason).
// The technical detail (SQLite's text) goes to the qmz3.db log, not to the user.
QString failureText(const QString &what, const QString &detail, int code);
QString failureText(const QString &what, const Connection &connection);

// Fault injection for tests, in the manner of SQLite's own fault tests: every statement that
// starts to run (a first step after prepare or reset, a script, an open) is counted process-wide,
// and the one that reaches the armed number fails as an I/O error would. Unarmed, it costs one
// increment per statement.
namespace faults {
// Makes the n-th statement from now fail (1 is the next one); 0 disarms. Restarts the count.
void failStatement(qint64 n);
// Statements started since the last failStatement() or resetCount().
qint64 statementsRun();
void resetCount();
// Counts one statement; true when it is the one that is to fail. Called by the db layer only.
[[nodiscard]] bool nextStatementFails();
// The text of the injected failure, as lastError() reports it.
QString injectedText();
} // namespace faults

// Whether a connection of this process has the file open now (its journal or log is then that
// connection's own, at work).
[[nodiscard]] bool isOpenInThisProcess(const QString &path);

// Compacts a closed database file in place: a compacted scratch copy is written beside it and
// renamed over it, so a failure leaves the original whole.
[[nodiscard]] bool compactFile(const QString &path, QString *error = nullptr);

} // namespace qmz3::db
