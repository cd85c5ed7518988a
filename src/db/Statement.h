#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <type_traits>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace qmz3::db {

class Connection;
class Recordset;

// What one read of a row gave. A failed read (an I/O error, a lock held past the busy wait, an
// injected fault) is never the end of the rows: a caller that took it for "no more rows" would
// show, and then save, a part of the data as the whole.
enum class Fetch { Row, End, Failed };

// One prepared SQL statement. Every value goes in as a bound parameter; nothing is pasted into
// the SQL text. Movable, not copyable; finalised when destroyed.
//
// A statement belongs to the opening of its connection it was prepared in. Once the connection
// has been closed or opened again, everything it is asked to do (bind, reset, a step, a read of a
// column) is refused as a failure with closedReason(), and SQLite is not called: its handle is
// then the closed file's, kept as a zombie until the statement is destroyed.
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

    [[nodiscard]] bool isValid() const { return m_stmt != nullptr; }
    QString errorText() const { return m_error; }
    // True when preparing, binding or the last step failed: tells a read error from the end of
    // the rows after a loop over next(). reset() clears it for the next execution.
    [[nodiscard]] bool failed() const { return m_failed; }

    // Binds by 1-based position. A null QVariant binds NULL; Currency binds its four-decimal value;
    // bool binds 0/1 (Jet's False/True are stored as 0/-1 by callers that need it). A value that
    // cannot be bound makes the following next() or exec() fail with the reason.
    Statement &bind(int position, const QVariant &value);
    Statement &bindAll(const QVariantList &values);
    void reset();

    // Reads one row. Written as the subject of a switch over all three outcomes (the build
    // refuses a switch that leaves one out), so that a failed read is handled where it happens.
    [[nodiscard]] Fetch fetch();

    // Hands every row to onRow in order, until the rows end or onRow returns false (when it
    // returns bool). False when a read failed, before or after onRow stopped: the rows handed
    // until then are not the whole, and what was built of them is neither shown nor saved as
    // the data.
    template <typename OnRow>
    [[nodiscard]] bool forEachRow(OnRow &&onRow);

    // Runs to completion (for statements without rows); false on error.
    [[nodiscard]] bool exec();

    int columnCount() const;
    QString columnName(int column) const;
    QVariant value(int column) const;
    // A name the row does not have is an error (failed() is then set and the next step ends the
    // loop): a missing column never reads as Null.
    QVariant value(const QString &columnName) const;
    // Typed reads without a QVariant, for loops over many rows: Null reads as 0 or the empty text.
    qint64 integer(int column) const;
    double real(int column) const;
    QString text(int column) const;
    [[nodiscard]] bool isNull(int column) const;

private:
    friend class Connection;
    friend class Recordset;
    // Steps once: true when a row is available. False at the end or on error; failed() tells
    // which. Only this layer steps so: everywhere else rows are read through fetch() and
    // forEachRow(), which cannot take a failed read for the end of the rows.
    [[nodiscard]] bool next();


    Connection *m_connection = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    quint64 m_opening = 0; // the connection's opening at the prepare
    // Set from const reads too: a value asked for by a name the row lacks fails the statement.
    mutable QString m_error;
    bool m_done = false;
    bool m_started = false; // stepped since prepare or reset: counted once by the fault hook
    mutable bool m_failed = false;

    // Counts the start of an execution; false when the fault hook fails it.
    [[nodiscard]] bool start();
    // True while the connection is in the opening of the prepare; else fails the statement.
    [[nodiscard]] bool inItsOpening() const;
    void refuse() const;

    void setFailed(const QString &text, int code) const;
};

template <typename OnRow>
bool Statement::forEachRow(OnRow &&onRow)
{
    for (;;) {
        switch (fetch()) {
        case Fetch::Failed:
            return false;
        case Fetch::End:
            return true;
        case Fetch::Row:
            break;
        }
        if constexpr (std::is_same_v<std::invoke_result_t<OnRow &>, bool>) {
            if (!onRow()) {
                // A value read by a name the row lacks fails the statement, also on the last row.
                return !m_failed;
            }
        } else {
            onRow();
        }
    }
}

} // namespace qmz3::db
