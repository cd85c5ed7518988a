#pragma once

#include "common/Currency.h"
#include "db/Connection.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace qmz3::db {

// Rows of one table walked in the order of a named index, with the cursor operations of an ADO
// table recordset: MoveFirst/Next/Previous/Last, BOF/EOF, Seek on the index, fields by name,
// AddNew/Update/Delete written through at once.
//
// Index names are per table, as in Jet: the SQLite index of table T named N is stored as
// "T.N" (for example "拾い（Ｃ１）.出力順キー"). "PrimaryKey" falls back to the table's declared
// primary key when there is no such index. Rows that compare equal on the index are walked in
// insertion (rowid) order, so a Seek on a non-unique index finds the first of them. Text keys
// compare as the index's collation says (the template declares them NOCASE, as Jet compares).
//
// The cursor holds only the current row; every move is one indexed query, so tables of any size
// can be walked.
class Recordset
{
public:
    enum class SeekMode {
        FirstEQ,  // first row equal to the key
        LastEQ,   // last row equal to the key
        AfterEQ,  // first row at or after the key
        After,    // first row after the key
        BeforeEQ, // last row at or before the key
        Before,   // last row before the key
    };

    Recordset() = default;
    ~Recordset();
    Recordset(const Recordset &) = delete;
    Recordset &operator=(const Recordset &) = delete;

    // Opens on a table, positioned on the first row in rowid order with no index set.
    [[nodiscard]] bool open(Connection &connection, const QString &table);
    // Closing a closed recordset fails, as in ADO.
    // Ignoring the result is right: false only means the recordset was closed already.
    bool close();
    [[nodiscard]] bool isOpen() const { return m_connection != nullptr; }
    QString table() const { return m_table; }
    QString lastError() const { return m_error; }
    // True when the last move or seek stopped on a read error rather than at the end of the rows
    // (the cursor then reads as EOF); every move clears it.
    [[nodiscard]] bool failed() const { return m_failed; }

    // Sets the index by which the rows are walked and sought; the cursor moves to the first row.
    // An empty name walks in rowid order. False when the table has no such index.
    [[nodiscard]] bool setIndex(const QString &name);
    QString index() const { return m_indexName; }
    QStringList indexColumns() const;

    // Re-reads the table and moves to the first row.
    [[nodiscard]] bool requery();

    [[nodiscard]] bool isBOF() const { return m_state == State::BeforeFirst || m_state == State::Empty; }
    [[nodiscard]] bool isEOF() const { return m_state == State::AfterLast || m_state == State::Empty; }
    [[nodiscard]] bool hasRow() const { return m_state == State::OnRow; }
    // True when the current row has been deleted through this recordset (the cursor keeps its place).
    [[nodiscard]] bool isDeleted() const { return m_state == State::OnDeleted; }

    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();

    // Calls f(*this) on every row from the first, in the order of the current index, wherever
    // the cursor was before. False when a read error ended the walk early (failed() says so too).
    template <typename F> [[nodiscard]] bool walkFromFirst(F &&f)
    {
        for (moveFirst(); !isEOF(); moveNext()) {
            f(*this);
        }
        return !m_failed;
    }

    // Seeks on the current index; the key may name fewer values than the index has columns, in
    // which case only those leading columns are compared. On failure the cursor is at EOF.
    [[nodiscard]] bool seek(const QVariantList &key, SeekMode mode = SeekMode::FirstEQ);

    // Rows of the table; a failed look-up when the recordset is closed or the count failed.
    Lookup<qint64> recordCount() const;

    // Fields of the current row (or of the row being added). A null QVariant is Null.
    QVariant value(const QString &field) const;
    [[nodiscard]] bool isNull(const QString &field) const { return value(field).isNull(); }
    QString text(const QString &field) const { return value(field).toString(); }
    // Sets a field of the current row or of the row being added; written by update(). A field that
    // cannot be set (no such field, no current row) makes the following update() fail, so a run of
    // setValue() calls is checked once, at the update.
    // Ignoring the result is right: a field that cannot be set fails the update() that follows.
    // Ignoring the result is right: a field that cannot be set fails the update() that follows.
    bool setValue(const QString &field, const QVariant &value);
    bool setValue(const QString &field, common::Currency value) { return setValue(field, value.toVariant()); }
    [[nodiscard]] bool hasField(const QString &field) const;
    QStringList fieldNames() const;

    // Starts a new row; fields not set take the table's defaults. update() inserts it, and the new
    // row becomes the current row.
    void addNew();
    // Writes pending changes of the current row, or inserts the row being added.
    [[nodiscard]] bool update();
    void cancelUpdate();
    // Deletes the current row; the cursor stays in its place, so moveNext() reaches the row after it.
    [[nodiscard]] bool deleteCurrent();

    // Bookmarks are rowids.
    qint64 bookmark() const { return m_rowid; }
    [[nodiscard]] bool gotoBookmark(qint64 bookmark);

    // Called by the connection when it closes. Unlike a recordset closed by its owner, one whose
    // connection closed under it refuses whatever it is asked to do as a failure (failed(), with
    // closedReason()) until it is opened again: a walk does not end as if the rows had ended.
    void detach();

private:
    enum class State { Empty, BeforeFirst, OnRow, OnDeleted, AfterLast };
    struct IndexColumn
    {
        QString name;
        QString collation;
        bool descending = false;
    };

    // True while open; when the connection closed under the recordset, false with the failure set.
    [[nodiscard]] bool attached();
    // Lets go of the connection and the current row.
    void release();
    [[nodiscard]] bool loadColumns();
    [[nodiscard]] bool loadRow(qint64 rowid);
    void setPositionFromRow();
    [[nodiscard]] bool flushPending();
    void beginMove();
    // moveNext (forward) or movePrevious.
    void step(bool forward);
    [[nodiscard]] bool moveRelative(bool forward, bool inclusive, const QVariantList &key, int keyColumns, bool useRowid);
    [[nodiscard]] bool moveToEnd(bool first);
    [[nodiscard]] bool runMove(const QString &where, const QVariantList &params, bool forward);
    Statement &cached(const QString &sql);
    QString orderBy(bool forward) const;
    QString keyCondition(bool forward, bool inclusive, const QVariantList &key, int keyColumns, bool useRowid,
                         QVariantList &params) const;
    QVariant toStored(const QString &field, const QVariant &value) const;

    Connection *m_connection = nullptr;
    QString m_table;
    QString m_error;
    QString m_indexName;
    QVector<IndexColumn> m_indexColumns;
    QStringList m_fieldNames;
    QHash<QString, int> m_fieldIndex; // lower-cased name -> position
    QVector<bool> m_currencyField;
    int m_rowidAlias = -1; // an INTEGER PRIMARY KEY column is the rowid itself

    State m_state = State::Empty;
    qint64 m_rowid = 0;
    QVariantList m_row;      // values of the current row
    QVariantList m_position; // index-column values of the current row (kept after a delete)
    QHash<int, QVariant> m_pending;
    QHash<QString, Statement *> m_statements;
    bool m_adding = false;
    bool m_failed = false;
    bool m_closedUnder = false; // by its connection's close, not by its own
    QString m_setError;         // the first setValue() that failed since the last update
};

// Puts a shared recordset back on its first row in the order of index, after a routine has used it.
// False when the table cannot be read again; the failure is logged too, as callers go on with
// their own result, which is already written or reported.
[[nodiscard]] bool rewind(Recordset &recordset, const QString &index);

} // namespace qmz3::db
