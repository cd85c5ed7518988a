/*
 * Walks one SQLite table as a cursor that holds a single row, working through Connection and
 * Statement. Each move builds one SELECT of the table with an ORDER BY on the current index
 * columns plus rowid and LIMIT 1, reads that row into m_row, and keeps the row's index values in
 * m_position for the next relative move. open() adds the recordset to the connection's
 * m_recordsets and close() takes it out; detach() is the path taken when the connection closes
 * instead. Edits gather in m_pending by column position and are written by update(), and every
 * move first calls beginMove(), which writes or drops them, so no move leaves an edit pending. A
 * failed read during a move sets m_failed and m_error, and callers read them after the move.
 */
#include "db/Recordset.h"

#include "common/Currency.h"
#include "common/Log.h"

namespace qmz3::db {

using common::Currency;

namespace {

// Matched by substring after upper-casing, so "currency(19,4)", "Money" and "SMALLMONEY" all count
// as currency columns.
bool isCurrencyType(const QString &declared)
{
    const QString t = declared.toUpper();
    return t.contains(QStringLiteral("CURRENCY")) || t.contains(QStringLiteral("MONEY"));
}

} // namespace

// Only an attached recordset still sits in its connection's list; one detached by the connection
// already has no connection to leave.
Recordset::~Recordset()
{
    if (m_connection) {
        close();
    }
}

// release() runs first, deleting the cached statements while the connection that prepared them is
// still open; m_closedUnder then makes attached() report a failure on every later call.
void Recordset::detach()
{
    release();
    m_closedUnder = true;
    m_failed = true;
    m_error = closedReason();
}

// A recordset closed by its owner answers false with m_failed untouched; one closed under it sets
// the failure again on each call, so failed() and lastError() tell the caller why.
bool Recordset::attached()
{
    if (m_connection) {
        return true;
    }
    if (m_closedUnder) {
        m_failed = true;
        m_error = closedReason();
    }
    return false;
}

// The cached statements are owned here as raw pointers and are deleted by hand. m_table, the field
// lists, m_error and m_closedUnder survive, so lastError() still reads after a close.
void Recordset::release()
{
    qDeleteAll(m_statements);
    m_statements.clear();
    m_connection = nullptr;
    m_state = State::Empty;
    m_row.clear();
    m_pending.clear();
    m_setError.clear();
    m_adding = false;
}

bool Recordset::open(Connection &connection, const QString &table)
{
    if (m_connection) {
        m_error = QStringLiteral("recordset is already open");
        return false;
    }
    // A new open ends the closed-under state even if it then fails.
    m_closedUnder = false;
    if (!connection.isOpen()) {
        m_error = QStringLiteral("connection is not open");
        return false;
    }
    Statement st(connection,
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name = ?1"));
    st.bind(1, table);
    // next() returns false both for a failed read and for no row; failed() tells the two apart, so
    // a read error is never reported as a missing table.
    if (!st.next()) {
        m_error = st.failed() ? st.errorText() : QStringLiteral("no such table: ") + table;
        return false;
    }
    // The stored name is kept rather than the caller's text, and later SQL is built from it.
    m_table = st.value(0).toString();
    m_connection = &connection;
    // Registered before loadColumns() so that the close() on its failure path finds the entry and
    // removes it.
    connection.m_recordsets.append(this);
    if (!loadColumns()) {
        close();
        return false;
    }
    m_indexName.clear();
    m_indexColumns.clear();
    // With the index cleared, orderBy() yields only the rowid, so the first row is the lowest
    // rowid.
    moveFirst();
    if (m_failed) {
        const QString error = m_error;
        close();
        m_error = error;
        return false;
    }
    return true;
}

bool Recordset::close()
{
    if (!m_connection) {
        return false;
    }
    m_connection->m_recordsets.removeAll(this);
    release();
    return true;
}

bool Recordset::loadColumns()
{
    m_fieldNames.clear();
    m_fieldIndex.clear();
    m_currencyField.clear();
    m_rowidAlias = -1;
    // The column list comes back in declaration order, which is also the order of "SELECT *" in
    // runMove(), so a position here is a position in m_row.
    const Lookup<QList<ColumnInfo>> cols = m_connection->columns(m_table);
    if (cols.failed()) {
        m_error = m_connection->lastError();
        return false;
    }
    int primaryColumns = 0;
    for (const ColumnInfo &c : cols.value()) {
        if (c.primaryKeyPosition > 0) {
            ++primaryColumns;
            // Only an exact "INTEGER" declaration counts: "id INTEGER PRIMARY KEY" gives its
            // position, while "id INT PRIMARY KEY" does not.
            if (c.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
                m_rowidAlias = int(m_fieldNames.size());
            }
        }
        m_fieldIndex.insert(c.name.toLower(), int(m_fieldNames.size()));
        m_fieldNames << c.name;
        m_currencyField << isCurrencyType(c.declaredType);
    }
    // A composite key, such as (a INTEGER, b TEXT) with two key columns, cannot alias the rowid,
    // so any position noted above is discarded.
    if (primaryColumns != 1) {
        m_rowidAlias = -1;
    }
    if (m_fieldNames.isEmpty()) {
        m_error = QStringLiteral("table has no columns: ") + m_table;
        return false;
    }
    return true;
}

// Statements are keyed by their full SQL text, so each distinct query shape (number of key
// columns, which key values are null) is prepared once and reused for the life of the open.
Statement &Recordset::cached(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        it = m_statements.insert(sql, new Statement(*m_connection, sql));
    }
    Statement &st = **it;
    // Reset on every hand-out, so a statement reused from an earlier move starts from its first
    // step.
    st.reset();
    return st;
}

bool Recordset::setIndex(const QString &name)
{
    if (!attached()) {
        return false;
    }
    // Any pending edit is written, or dropped, before the index changes; on any failure below, the
    // old index and the old row stay as they were.
    beginMove();
    QVector<IndexColumn> columns;
    if (!name.isEmpty()) {
        // Per-table index names are stored as "table.name"; a plain name of this table's index
        // and, for "PrimaryKey", the declared primary key are accepted too.
        const QString scoped = m_table + u'.' + name;
        Statement list(*m_connection, QStringLiteral("SELECT name, origin FROM pragma_index_list(?1)"));
        list.bind(1, m_table);
        QString found;
        QString primary;
        // A scoped "table.name" match ends the search at once; a plain-name match is kept but a
        // later scoped match still replaces it. The index with origin "pk" is remembered for the
        // "PrimaryKey" fallback.
        while (list.next()) {
            const QString idx = list.value(0).toString();
            if (idx.compare(scoped, Qt::CaseInsensitive) == 0) {
                found = idx;
                break;
            }
            if (idx.compare(name, Qt::CaseInsensitive) == 0) {
                found = idx;
            }
            if (list.value(1).toString() == QLatin1String("pk")) {
                primary = idx;
            }
        }
        if (list.failed()) {
            m_error = list.errorText();
            return false;
        }
        const bool wantsPrimary = name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0;
        if (found.isEmpty() && wantsPrimary) {
            found = primary;
        }
        if (!found.isEmpty()) {
            // key = 1 keeps only the declared key columns, leaving out the rowid that SQLite
            // appends to every index; seqno keeps their index order.
            Statement info(
                *m_connection,
                QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1) WHERE key = 1 "
                               "ORDER BY seqno"));
            info.bind(1, found);
            while (info.next()) {
                if (info.isNull(0)) {
                    continue; // expression columns are not used by this system
                }
                // IndexColumn takes name, collation, descending, so column 2 (coll) comes before
                // column 1 (desc).
                columns.append(
                    {info.value(0).toString(), info.value(2).toString(), info.value(1).toInt() != 0});
            }
            if (info.failed()) {
                m_error = info.errorText();
                return false;
            }
        } else if (wantsPrimary) {
            // An INTEGER PRIMARY KEY is the rowid itself and has no separate index.
            const Lookup<QList<ColumnInfo>> cols = m_connection->columns(m_table);
            if (cols.failed()) {
                m_error = m_connection->lastError();
                return false;
            }
            // The key columns are taken in declaration order, ascending, with BINARY collation,
            // which is SQLite's default for a column with no declared collation.
            for (const ColumnInfo &c : cols.value()) {
                if (c.primaryKeyPosition > 0) {
                    columns.append({c.name, QStringLiteral("BINARY"), false});
                }
            }
        }
        if (columns.isEmpty()) {
            m_error = QStringLiteral("no index ") + name + QStringLiteral(" on ") + m_table;
            return false;
        }
    }
    // An empty name reaches here with no columns, which makes orderBy() and keyCondition() fall
    // back to the rowid alone.
    m_indexName = name;
    m_indexColumns = columns;
    moveFirst();
    return !m_failed;
}

QStringList Recordset::indexColumns() const
{
    QStringList names;
    for (const IndexColumn &c : m_indexColumns) {
        names << c.name;
    }
    return names;
}

bool Recordset::requery()
{
    if (!attached()) {
        return false;
    }
    // Unlike a move, a requery drops pending edits and a row being added without writing them; the
    // index columns set before are kept.
    m_pending.clear();
    m_adding = false;
    if (!loadColumns()) {
        return false;
    }
    moveFirst();
    return !m_failed;
}

QString Recordset::orderBy(bool forward) const
{
    QStringList parts;
    for (const IndexColumn &c : m_indexColumns) {
        // Going backward flips each column: an ascending column (descending false) read with
        // forward false gives false != true, so DESC.
        const bool desc = c.descending != !forward;
        parts << quoteIdentifier(c.name) + QStringLiteral(" COLLATE ") + c.collation +
                     (desc ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    // The rowid comes last in every order, so rows with equal index values are met in rowid order
    // in both directions.
    parts << (forward ? QStringLiteral("rowid ASC") : QStringLiteral("rowid DESC"));
    return QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}

// The rows that come after (forward) or before the key in walking order, as a WHERE condition.
// NULL sorts before every value, as in the index; the rowid breaks ties when useRowid is set.
QString Recordset::keyCondition(bool forward, bool inclusive, const QVariantList &key, int keyColumns,
                                bool useRowid, QVariantList &params) const
{
    // The innermost term: with useRowid, the rowid comparison with the current row breaks ties;
    // without it, an equal key either qualifies ("1", inclusive) or does not ("0").
    QString result =
        useRowid ? (forward ? (inclusive ? QStringLiteral("rowid >= ?") : QStringLiteral("rowid > ?"))
                            : (inclusive ? QStringLiteral("rowid <= ?") : QStringLiteral("rowid < ?")))
                 : (inclusive ? QStringLiteral("1") : QStringLiteral("0"));
    // Built from the last column to the first: cond(i) = beyond(c_i) OR (equal(c_i) AND cond(i+1)).
    QVariantList tailParams;
    if (useRowid) {
        // m_rowid is the current row's rowid; only step() sets useRowid, always with the current
        // row's m_position as the key.
        tailParams.append(QVariant::fromValue(m_rowid));
    }
    for (int i = keyColumns - 1; i >= 0; --i) {
        const IndexColumn &c = m_indexColumns[i];
        const QVariant &k = key[i];
        const QString col = quoteIdentifier(c.name) + QStringLiteral(" COLLATE ") + c.collation;
        const bool greater = forward != c.descending; // in the column's own ascending order
        QString beyond;
        QString equal;
        QVariantList beyondParams;
        QVariantList equalParams;
        // NULL is below every value: going up, every non-null is beyond a null key; going down,
        // nothing is, hence "0".
        if (k.isNull()) {
            beyond = greater ? col + QStringLiteral(" IS NOT NULL") : QStringLiteral("0");
            equal = col + QStringLiteral(" IS NULL");
        } else {
            // Going down from a non-null key, NULLs are beyond it too; "c > ?" already leaves
            // NULLs out when going up.
            beyond = greater ? col + QStringLiteral(" > ?")
                             : QStringLiteral("(") + col + QStringLiteral(" < ? OR ") + col +
                                   QStringLiteral(" IS NULL)");
            beyondParams << k;
            equal = col + QStringLiteral(" = ?");
            equalParams << k;
        }
        result = QStringLiteral("(") + beyond + QStringLiteral(" OR (") + equal + QStringLiteral(" AND ") +
                 result + QStringLiteral("))");
        // Parameters are kept in the order their placeholders appear in the text. For one
        // ascending column, forward, key 5, rowid 9, the result is (c > ? OR (c = ? AND rowid >
        // ?)) with [5, 5, 9].
        tailParams = beyondParams + equalParams + tailParams;
    }
    params = tailParams;
    return result;
}

bool Recordset::runMove(const QString &where, const QVariantList &params, bool forward)
{
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + quoteIdentifier(m_table);
    if (!where.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + where;
    }
    // LIMIT 1 with the walking order makes the first row that meets the condition the next row.
    sql += orderBy(forward) + QStringLiteral(" LIMIT 1");
    Statement &st = cached(sql);
    st.bindAll(params);
    // When no row comes back, m_row and m_state are left as they were; each caller sets its own
    // end state and clears m_row.
    if (!st.next()) {
        if (st.failed()) {
            m_error = st.errorText();
            m_failed = true;
        }
        return false;
    }
    // Column 0 is the rowid, and the table's columns follow, so m_row[i - 1] holds column i.
    m_rowid = st.value(0).toLongLong();
    m_row.clear();
    const int n = st.columnCount();
    for (int i = 1; i < n; ++i) {
        m_row << st.value(i);
    }
    // No statement stays active between moves, so transactions on the connection are never held
    // up by a half-read cursor.
    st.reset();
    setPositionFromRow();
    m_state = State::OnRow;
    return true;
}

void Recordset::setPositionFromRow()
{
    m_position.clear();
    for (const IndexColumn &c : m_indexColumns) {
        const auto it = m_fieldIndex.constFind(c.name.toLower());
        // A column missing from the row gives a null, and keyCondition() then treats that value as
        // NULL.
        m_position << (it != m_fieldIndex.constEnd() && *it < m_row.size() ? m_row[*it] : QVariant());
    }
}

// The condition matches at most one row; going through runMove() also refreshes m_position and
// sets the state to OnRow.
bool Recordset::loadRow(qint64 rowid)
{
    QVariantList params{QVariant::fromValue(rowid)};
    return runMove(QStringLiteral("rowid = ?"), params, true);
}

bool Recordset::moveToEnd(bool first)
{
    if (!attached()) {
        return false;
    }
    beginMove();
    if (runMove(QString(), {}, first)) {
        return true;
    }
    // No row, whether the table is empty or the read failed, gives Empty, in which isBOF() and
    // isEOF() are both true.
    m_state = State::Empty;
    m_row.clear();
    return false;
}

// The result is the cursor's state, which callers read through isEOF() and failed().
void Recordset::moveFirst()
{
    (void)moveToEnd(true);
}

// The cursor's state is the result here too, read through isBOF() and failed().
void Recordset::moveLast()
{
    (void)moveToEnd(false);
}

// Runs the condition built by keyCondition() in the same direction it was built for.
bool Recordset::moveRelative(bool forward, bool inclusive, const QVariantList &key, int keyColumns,
                             bool useRowid)
{
    QVariantList params;
    const QString where = keyCondition(forward, inclusive, key, keyColumns, useRowid, params);
    return runMove(where, params, forward);
}

void Recordset::moveNext()
{
    step(true);
}

void Recordset::movePrevious()
{
    step(false);
}

void Recordset::step(bool forward)
{
    if (!attached()) {
        return;
    }
    beginMove();
    // A step beyond the last row in its direction stays there; a step from the far side goes to
    // the first row in its direction.
    const State behind = forward ? State::AfterLast : State::BeforeFirst;
    const State before = forward ? State::BeforeFirst : State::AfterLast;
    // For example, moveNext() at AfterLast does nothing, while movePrevious() from there goes to
    // the last row through moveToEnd(false).
    if (m_state == State::Empty || m_state == behind) {
        return;
    }
    if (m_state == before) {
        if (!moveToEnd(forward)) {
            m_state = State::Empty;
        }
        return;
    }
    // Every index column plus the rowid is compared, so rows with equal keys are passed one at a
    // time. From OnDeleted, m_position and m_rowid still describe the deleted row, so this reaches
    // the row after it. A read failure also ends here, with m_failed set by runMove().
    if (!moveRelative(forward, false, m_position, int(m_indexColumns.size()), true)) {
        m_state = behind;
        m_row.clear();
    }
}

bool Recordset::seek(const QVariantList &key, SeekMode mode)
{
    if (!attached()) {
        return false;
    }
    beginMove();
    // A key longer than the index, an empty key, or no index at all fails before any query is run,
    // and the cursor is left at EOF.
    if (m_indexColumns.isEmpty() || key.isEmpty() || key.size() > m_indexColumns.size()) {
        m_error = QStringLiteral("seek needs an index and a key of at most its length");
        m_state = State::AfterLast;
        m_row.clear();
        return false;
    }
    const int n = int(key.size());
    bool found = false;
    switch (mode) {
    case SeekMode::FirstEQ:
    case SeekMode::LastEQ: {
        QStringList conds;
        QVariantList params;
        // Only the first n index columns are compared. For key ["A"] on (k1, k2) with NOCASE,
        // FirstEQ runs WHERE k1 COLLATE NOCASE = ? ORDER BY k1, k2, rowid ASC LIMIT 1; LastEQ runs
        // the same query in descending order.
        for (int i = 0; i < n; ++i) {
            const IndexColumn &c = m_indexColumns[i];
            const QString col = quoteIdentifier(c.name) + QStringLiteral(" COLLATE ") + c.collation;
            if (key[i].isNull()) {
                conds << col + QStringLiteral(" IS NULL");
            } else {
                conds << col + QStringLiteral(" = ?");
                params << key[i];
            }
        }
        found = runMove(conds.join(QStringLiteral(" AND ")), params, mode == SeekMode::FirstEQ);
        break;
    }
    case SeekMode::AfterEQ:
        // Range seeks leave the rowid out, so inclusive decides whether an equal key qualifies;
        // AfterEQ on [5] over one ascending column gives (c > ? OR (c = ? AND 1)).
        found = moveRelative(true, true, key, n, false);
        break;
    case SeekMode::After:
        found = moveRelative(true, false, key, n, false);
        break;
    case SeekMode::BeforeEQ:
        found = moveRelative(false, true, key, n, false);
        break;
    case SeekMode::Before:
        found = moveRelative(false, false, key, n, false);
        break;
    }
    // A seek that finds nothing, or whose read failed, leaves EOF; failed() tells the two apart.
    if (!found) {
        m_state = State::AfterLast;
        m_row.clear();
    }
    return found;
}

// Counts the whole table with its own query, apart from the cursor; being const, it does not mark
// a closed-under recordset as failed.
Lookup<qint64> Recordset::recordCount() const
{
    if (!m_connection) {
        return Lookup<qint64>::failure();
    }
    const Lookup<QVariant> n =
        m_connection->scalar(QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(m_table));
    return n.failed() ? Lookup<qint64>::failure() : Lookup<qint64>::of(n.value().toLongLong());
}

bool Recordset::hasField(const QString &field) const
{
    return m_fieldIndex.contains(field.toLower());
}

QStringList Recordset::fieldNames() const
{
    return m_fieldNames;
}

QVariant Recordset::value(const QString &field) const
{
    // An unknown field, a row being added with the field not set, and a cursor off any row all
    // read as a null value, the same as a stored Null; hasField() tells them apart.
    const auto it = m_fieldIndex.constFind(field.toLower());
    if (it == m_fieldIndex.constEnd()) {
        return {};
    }
    // A value set but not yet written reads back before update().
    const auto pending = m_pending.constFind(*it);
    if (pending != m_pending.constEnd()) {
        return *pending;
    }
    if (m_adding || m_state != State::OnRow || *it >= m_row.size()) {
        return {};
    }
    return m_row[*it];
}

QVariant Recordset::toStored(const QString &field, const QVariant &value) const
{
    // Unknown fields, columns that are not currency, and null or invalid values are stored exactly
    // as given.
    const int i = m_fieldIndex.value(field.toLower(), -1);
    if (i < 0 || !m_currencyField[i] || value.isNull() || !value.isValid()) {
        return value;
    }
    // Currency columns keep four decimals, ties to even: the amounts of the stored files and of
    // the previous version's files were rounded so.
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        return QVariant(value.value<Currency>().toDouble());
    }
    if (value.metaType().id() == QMetaType::QString) {
        bool ok = false;
        const Currency c = Currency::fromString(value.toString(), &ok);
        return ok ? QVariant(c.toDouble()) : value;
    }
    // A number past the range is kept as given rather than stored as 0: the calculation names
    // such a value when it meets it.
    bool ok = false;
    const Currency c = Currency::fromVariant(value, &ok);
    return ok ? QVariant(c.toDouble()) : value;
}

bool Recordset::setValue(const QString &field, const QVariant &value)
{
    const auto it = m_fieldIndex.constFind(field.toLower());
    if (it == m_fieldIndex.constEnd()) {
        // m_error holds the latest failure; m_setError keeps only the first since the last update,
        // and that one is the error update() reports.
        m_error = QStringLiteral("no such field: ") + field;
    } else if (!m_adding && m_state != State::OnRow) {
        m_error = QStringLiteral("no current row");
    } else {
        m_pending.insert(*it, toStored(field, value));
        return true;
    }
    if (m_setError.isEmpty()) {
        m_setError = m_error;
    }
    return false;
}

void Recordset::addNew()
{
    if (!attached() && m_closedUnder) {
        return;
    }
    // beginMove() writes any earlier edit before the new row starts.
    beginMove();
    m_adding = true;
    m_pending.clear();
    m_setError.clear();
}

bool Recordset::update()
{
    if (!attached()) {
        return false;
    }
    // A pending setValue() failure also fails the write that beginMove() makes, so a move after
    // such a failure reports it through failed().
    if (!m_setError.isEmpty()) {
        // Writing the other fields would store a row that lacks the one the caller meant to set.
        m_error = m_setError;
        m_setError.clear();
        m_pending.clear();
        m_adding = false;
        return false;
    }
    // Nothing to write: succeeds only when there is a current row to have written.
    if (!m_adding && m_pending.isEmpty()) {
        return m_state == State::OnRow;
    }
    QStringList names;
    QVariantList params;
    QList<int> keys = m_pending.keys();
    // Sorted positions put the columns in table order, so the same set of fields always gives the
    // same SQL text.
    std::sort(keys.begin(), keys.end());
    for (int i : keys) {
        names << quoteIdentifier(m_fieldNames[i]);
        params << m_pending.value(i);
    }
    const QString table = quoteIdentifier(m_table);
    if (m_adding) {
        QString sql;
        // Every column takes its default, for example from an addNew() followed directly by
        // update().
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i) {
                marks << QStringLiteral("?");
            }
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(u',') +
                  QStringLiteral(") VALUES (") + marks.join(u',') + u')';
        }
        // On a failed write, the pending values and m_adding stay, so the caller can call update()
        // again or cancelUpdate(); the next move drops them.
        if (!m_connection->exec(sql, params)) {
            m_error = m_connection->lastError();
            return false;
        }
        const qint64 rowid = m_connection->lastInsertRowId();
        m_adding = false;
        m_pending.clear();
        // The new row becomes current in the order of the current index, with its own m_position.
        return loadRow(rowid);
    }
    if (m_state != State::OnRow) {
        m_error = QStringLiteral("no current row");
        return false;
    }
    QStringList sets;
    for (const QString &n : std::as_const(names)) {
        sets << n + QStringLiteral(" = ?");
    }
    // The rowid goes last, matching the placeholder in WHERE after all the SET placeholders.
    params << QVariant::fromValue(m_rowid);
    if (!m_connection->exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(u',') +
                                QStringLiteral(" WHERE rowid = ?"),
                            params)) {
        m_error = m_connection->lastError();
        return false;
    }
    // Setting the rowid alias moves the row to a new rowid: with id 7 set to 12, the reload has to
    // look for 12, not 7.
    if (m_rowidAlias >= 0 && m_pending.contains(m_rowidAlias)) {
        m_rowid = m_pending.value(m_rowidAlias).toLongLong();
    }
    m_pending.clear();
    return loadRow(m_rowid);
}

// The cursor does not move; the current row reads again as stored.
void Recordset::cancelUpdate()
{
    m_pending.clear();
    m_setError.clear();
    m_adding = false;
}

void Recordset::beginMove()
{
    // Cleared first, so failed() describes only this move, including a failed write of pending
    // edits.
    m_failed = false;
    if (!flushPending()) {
        // A move never stays put (a walk would loop for ever): the edit is dropped and the failure
        // kept for failed().
        qCWarning(lcDb) << "changes to a row of" << m_table << "were not written:" << m_error;
        m_pending.clear();
        m_adding = false;
        m_failed = true;
    }
    // Cleared after the flush, because update() has to see it to refuse writing a partly set row.
    m_setError.clear();
}

bool Recordset::flushPending()
{
    if (m_adding || !m_pending.isEmpty()) {
        return update();
    }
    return true;
}

bool Recordset::deleteCurrent()
{
    // A recordset closed by its owner passes this check and fails below as "no current row", since
    // it has no connection.
    if (!attached() && m_closedUnder) {
        return false;
    }
    if (!m_connection || m_state != State::OnRow) {
        m_error = QStringLiteral("no current row");
        return false;
    }
    // Unsaved edits to the deleted row are dropped, not written.
    m_pending.clear();
    if (!m_connection->exec(QStringLiteral("DELETE FROM ") + quoteIdentifier(m_table) +
                                QStringLiteral(" WHERE rowid = ?"),
                            {QVariant::fromValue(m_rowid)})) {
        m_error = m_connection->lastError();
        return false;
    }
    // m_rowid and m_position stay, so the next step continues from the deleted row's place.
    m_state = State::OnDeleted;
    m_row.clear();
    return true;
}

bool Recordset::gotoBookmark(qint64 bookmark)
{
    if (!attached()) {
        return false;
    }
    beginMove();
    // A bookmark whose row is gone, or whose read fails, leaves the cursor at EOF.
    if (!loadRow(bookmark)) {
        m_state = State::AfterLast;
        m_row.clear();
        return false;
    }
    return true;
}

bool rewind(Recordset &recordset, const QString &index)
{
    // requery() moves to the first row and setIndex() moves again in the index's order; setIndex()
    // is skipped when requery() fails.
    if (recordset.requery() && recordset.setIndex(index)) {
        return true;
    }
    qCWarning(lcDb) << "cannot put the recordset of" << recordset.table() << "back:" << recordset.lastError();
    return false;
}

} // namespace qmz3::db
