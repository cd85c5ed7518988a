#include "db/Connection.h"

#include "common/AtomicFile.h"
#include "common/Log.h"
#include "db/DatabaseFiles.h"
#include "db/FaultSteps.h"
#include "db/OpenBeside.h"
#include "db/Recordset.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QUrl>

#include <sqlite3.h>

#include <atomic>
#include <utility>

namespace qmz3::db {

namespace {

// The files that connections of this process have open, by their canonical path, and how many.
struct OpenFiles
{
    QMutex mutex;
    QHash<QString, int> count;
};

OpenFiles &openFiles()
{
    static OpenFiles files;
    return files;
}

QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QFileInfo(path).absoluteFilePath() : resolved;
}

// Openings are numbered across the process, so that no two are ever taken for one another.
quint64 nextOpening()
{
    static std::atomic<quint64> last{0};
    return ++last;
}

void countOpen(const QString &key, int step)
{
    OpenFiles &files = openFiles();
    const QMutexLocker lock(&files.mutex);
    const int now = files.count.value(key) + step;
    if (now > 0) {
        files.count.insert(key, now);
    } else {
        files.count.remove(key);
    }
}

} // namespace

bool isOpenInThisProcess(const QString &path)
{
    OpenFiles &files = openFiles();
    const QMutexLocker lock(&files.mutex);
    return files.count.contains(canonical(path));
}

Connection::~Connection()
{
    close();
}

namespace {
// Set by openBeside for the one open it makes.
thread_local Beside g_beside = Beside::Checked;
} // namespace

bool openBeside(Connection &connection, const QString &path, Connection::Mode mode, Beside beside)
{
    const Beside before = std::exchange(g_beside, beside);
    const bool opened = connection.open(path, mode);
    g_beside = before;
    return opened;
}

bool Connection::open(const QString &path, Mode mode)
{
    const Beside beside = std::exchange(g_beside, Beside::Checked);
    if (m_db) {
        setLastError(QStringLiteral("connection is already open"), SQLITE_MISUSE);
        return false;
    }
    m_reason.clear();
    if (mode != Mode::Create && !QFileInfo(path).isFile()) {
        setLastError(QStringLiteral("file not found: ") + path, SQLITE_CANTOPEN);
        return false;
    }
    if (QString why; beside == Beside::Checked && QFileInfo(path).isFile() &&
                     !checkLogBeside(path, mode != Mode::ReadOnly, &why)) {
        setOwnFailure(why, SQLITE_CANTOPEN);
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
    if (faults::nextStatementFails()) {
        setLastError(faults::injectedText(), SQLITE_IOERR);
        return false;
    }
    QByteArray p = path.toUtf8();
    if (beside == Beside::LeftOut) {
        // Immutable: no lock, and neither a journal nor a log is looked for.
        flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        p = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(p.constData(), &db, flags, nullptr) != SQLITE_OK) {
        m_lastError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("cannot open ") + path;
        m_lastErrorCode = db ? sqlite3_extended_errcode(db) : SQLITE_CANTOPEN;
        sqlite3_close(db);
        return false;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Double quotes always name a column or table: a missing column is an error, never a text
    // that reads back as its own name.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A file that is not a database fails here rather than at the first real statement.
    char *err = nullptr;
    if (faults::nextStepFails(false)) {
        sqlite3_close(db);
        setLastError(faults::injectedText(), SQLITE_IOERR);
        return false;
    }
    if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err) != SQLITE_OK) {
        m_lastError = err ? QString::fromUtf8(err) : QStringLiteral("not a database: ") + path;
        m_lastErrorCode = sqlite3_extended_errcode(db);
        sqlite3_free(err);
        sqlite3_close(db);
        return false;
    }
    if (mode != Mode::ReadOnly && beside != Beside::TakenIn) {
        // Rollback journal, so that a closed file is one self-contained file.
        const bool injected = faults::nextStepFails(false);
        if (injected ||
            sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            // The file still works in the mode it has; only its self-containment is at stake.
            qCWarning(lcDb) << "cannot set the rollback journal on" << path
                            << (injected ? faults::injectedText() : QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }
    if (mode != Mode::ReadOnly) {
        // No changed page reaches the file before the commit, and the commit journals page 1 (its
        // change counter) before anything is written: a journal this program leaves hot always
        // holds page 1, by which the log check tells it from another file's (checkLogBeside).
        if (sqlite3_exec(db, "PRAGMA cache_spill = OFF", nullptr, nullptr, nullptr) != SQLITE_OK) {
            qCWarning(lcDb) << "cannot keep changed pages from the file until the commit on" << path
                            << QString::fromUtf8(sqlite3_errmsg(db));
        }
    }
    m_db = db;
    m_opening = nextOpening();
    m_path = path;
    m_openKey = canonical(path);
    countOpen(m_openKey, 1);
    setLastError({});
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
    // Statements not yet destroyed keep the handle alive after the close, as a zombie that still
    // has the file open, until they are finalised. Reset, they hold no lock on the file, and with
    // the transaction rolled back no journal either, so that the file can be opened and written
    // again meanwhile; they never run again (m_opening below).
    for (sqlite3_stmt *st = sqlite3_next_stmt(m_db, nullptr); st; st = sqlite3_next_stmt(m_db, st)) {
        // Its result repeats the statement's last error, which its step has already reported.
        (void)sqlite3_reset(st);
    }
    if (!sqlite3_get_autocommit(m_db)) {
        if (sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
            qCWarning(lcDb) << "rolling back the open transaction of" << m_path
                            << "failed:" << QString::fromUtf8(sqlite3_errmsg(m_db));
        }
    }
    const int rc = sqlite3_close_v2(m_db);
    if (rc != SQLITE_OK) {
        qCWarning(lcDb) << "closing" << m_path << "failed:" << sqlite3_errstr(rc);
    }
    m_db = nullptr;
    m_opening = 0;
    countOpen(m_openKey, -1);
    m_openKey.clear();
    m_path.clear();
    return rc == SQLITE_OK;
}

bool Connection::exec(const QString &sql, const QVariantList &params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    return st.exec();
}

bool Connection::execScript(const QString &sql)
{
    if (!m_db) {
        m_lastError = QStringLiteral("database is not open");
        return false;
    }
    const QByteArray text = sql.toUtf8();
    if (faults::nextStepFails(true, text.constData())) {
        setLastError(faults::injectedText(), SQLITE_IOERR);
        return false;
    }
    // Statement by statement rather than through sqlite3_exec, so that the fault hook reaches
    // each step of each statement of the script (its start above is the first one).
    const char *tail = text.constData();
    const char *const end = tail + text.size();
    bool started = false;
    while (tail < end) {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &st, &tail) != SQLITE_OK) {
            setLastError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_extended_errcode(m_db));
            return false;
        }
        if (!st) {
            continue; // white space or a comment
        }
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW) {
            if (started && faults::nextStepFails(false)) {
                sqlite3_finalize(st);
                setLastError(faults::injectedText(), SQLITE_IOERR);
                return false;
            }
            started = true;
            rc = sqlite3_step(st);
        }
        if (rc != SQLITE_DONE) {
            setLastError(QString::fromUtf8(sqlite3_errmsg(m_db)), sqlite3_extended_errcode(m_db));
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_finalize(st);
    }
    return true;
}

Lookup<QVariant> Connection::scalar(const QString &sql, const QVariantList &params)
{
    Statement st(*this, sql);
    st.bindAll(params);
    const bool row = st.next();
    if (st.failed()) {
        return Lookup<QVariant>::failure();
    }
    return Lookup<QVariant>::of(row ? st.value(0) : QVariant());
}

void Connection::setOwnFailure(const QString &reason, int code)
{
    setLastError(reason, code);
    m_reason = reason;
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

Lookup<QStringList> Connection::listTables() const
{
    if (!m_db) {
        return Lookup<QStringList>::failure();
    }
    QStringList names;
    Statement st(const_cast<Connection &>(*this),
                 QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                "'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (st.next()) {
        names << st.value(0).toString();
    }
    if (st.failed()) {
        // The reason stays in lastError() and here.
        qCWarning(lcDb) << "cannot list the tables of" << m_path << st.errorText();
        return Lookup<QStringList>::failure();
    }
    return Lookup<QStringList>::of(names);
}

Lookup<bool> Connection::hasTable(const QString &name) const
{
    if (!m_db) {
        return Lookup<bool>::failure();
    }
    // Exact spelling, as the catalogue walk of the previous version compared names.
    Statement st(
        const_cast<Connection &>(*this),
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='table' AND name = ?1 COLLATE BINARY"));
    st.bind(1, name);
    const bool found = st.next();
    if (st.failed()) {
        qCWarning(lcDb) << "cannot look for table" << name << "in" << m_path << st.errorText();
        return Lookup<bool>::failure();
    }
    return Lookup<bool>::of(found);
}

Lookup<QList<ColumnInfo>> Connection::columns(const QString &table) const
{
    if (!m_db) {
        return Lookup<QList<ColumnInfo>>::failure();
    }
    QList<ColumnInfo> result;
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
    if (st.failed()) {
        // A part of the columns would be taken for the whole table.
        qCWarning(lcDb) << "cannot read the columns of" << table << "in" << m_path << st.errorText();
        return Lookup<QList<ColumnInfo>>::failure();
    }
    return Lookup<QList<ColumnInfo>>::of(result);
}

Lookup<bool> Connection::hasColumn(const QString &table, const QString &column) const
{
    const Lookup<QList<ColumnInfo>> cols = columns(table);
    if (cols.failed()) {
        return Lookup<bool>::failure();
    }
    for (const ColumnInfo &c : cols.value()) {
        if (c.name.compare(column, Qt::CaseInsensitive) == 0) {
            return Lookup<bool>::of(true);
        }
    }
    return Lookup<bool>::of(false);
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
    m_opening = connection.m_opening;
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
    if (m_connection.m_opening != m_opening) {
        // COMMIT now would end the transaction of whatever file the connection holds now.
        m_active = false;
        m_connection.setOwnFailure(closedReason(), SQLITE_MISUSE);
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
    m_active = false;
    if (m_connection.m_opening != m_opening) {
        return; // the close rolled it back
    }
    // SQLite ends the whole transaction by itself after some failures (a full disk, an I/O
    // error); there is nothing left to roll back then, and a ROLLBACK would only fail.
    if (sqlite3_get_autocommit(m_connection.handle())) {
        qCWarning(lcDb) << "the transaction on" << m_connection.path()
                        << "had already ended:" << m_connection.lastError();
        return;
    }
    // The error that led here is the one to report, its reason included; keep it over the
    // rollback's own.
    const QString reported = m_connection.lastError();
    const int reportedCode = m_connection.lastErrorCode();
    const bool ok = m_savepoint.isEmpty() ? m_connection.exec(QStringLiteral("ROLLBACK"))
                                          : m_connection.exec(QStringLiteral("ROLLBACK TO ") + m_savepoint) &&
                                                m_connection.exec(QStringLiteral("RELEASE ") + m_savepoint);
    if (!ok) {
        qCWarning(lcDb) << "rollback on" << m_connection.path() << "failed:" << m_connection.lastError();
    }
    m_connection.setLastError(reported, reportedCode);
}

QString errorReason(int code)
{
    switch (code & 0xff) {
    case 0:
        return {};
    case SQLITE_FULL:
        return QStringLiteral("ディスクの空き容量が足りません。");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("ファイルが他のプログラムで使用中です。");
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("ファイルに書き込めません。");
    case SQLITE_CORRUPT:
        // Damage that the repair command may mend: the user is sent there.
        return damagedReason();
    case SQLITE_NOTADB:
        return QStringLiteral("ファイルの形式が違います。");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
        return QStringLiteral("ファイルを読み書きできません。");
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
        // The statements are the program's own: an error in one means the file lacks a table or
        // a column that it expects.
        return QStringLiteral("ファイルの表または項目が足りません。");
    case SQLITE_CONSTRAINT:
    case SQLITE_MISMATCH:
    case SQLITE_TOOBIG:
        return QStringLiteral("書き込む値がファイルの定義に合いません。");
    case SQLITE_NOMEM:
        return QStringLiteral("メモリが足りません。");
    default:
        return QStringLiteral("データベースの処理に失敗しました。");
    }
}

QString failureText(const QString &what, const QString &detail, int code)
{
    qCWarning(lcDb).noquote() << what << detail;
    const QString reason = errorReason(code);
    return reason.isEmpty() ? what : what + u'\n' + reason;
}

QString damagedReason()
{
    return QStringLiteral("ファイルが壊れています。修復してください。");
}

QString closedReason()
{
    return QStringLiteral("処理の途中でファイルが閉じられました。");
}

bool failedOnContent(const Connection &connection)
{
    return (connection.lastErrorCode() & 0xff) == SQLITE_NOTADB;
}

QString reasonOf(const Connection &connection)
{
    qCWarning(lcDb).noquote() << connection.lastError();
    if (!connection.reason().isEmpty()) {
        return connection.reason();
    }
    const QString reason = errorReason(connection.lastErrorCode());
    return reason.isEmpty() ? QStringLiteral("データベースの処理に失敗しました。") : reason;
}

QString failureText(const QString &what, const Connection &connection)
{
    if (!connection.reason().isEmpty()) {
        qCWarning(lcDb).noquote() << what << connection.lastError();
        return what + u'\n' + connection.reason();
    }
    return failureText(what, connection.lastError(), connection.lastErrorCode());
}

namespace faults {
namespace {
qint64 g_run = 0;
qint64 g_failAt = 0;
qint64 g_steps = 0;
qint64 g_failStepAt = 0;
bool g_recording = false;
QByteArrayList g_recorded;
} // namespace

void recordStatements(bool on)
{
    g_recording = on;
    if (on) {
        g_recorded.clear();
    }
}

const QByteArrayList &recordedStatements()
{
    return g_recorded;
}

void failStatement(qint64 n)
{
    g_failAt = n;
    g_failStepAt = 0;
    resetCount();
}

void failStep(qint64 n)
{
    g_failStepAt = n;
    g_failAt = 0;
    resetCount();
}

qint64 statementsRun()
{
    return g_run;
}

qint64 stepsRun()
{
    return g_steps;
}

void resetCount()
{
    g_run = 0;
    g_steps = 0;
}

bool nextStepFails(bool first, const char *sql)
{
    if (first && g_recording) {
        g_recorded.append(QByteArray(sql ? sql : ""));
    }
    const bool step = ++g_steps == g_failStepAt;
    return (first && ++g_run == g_failAt) || step;
}

bool nextStatementFails()
{
    return nextStepFails(true, "open");
}

QString injectedText()
{
    return QStringLiteral("injected fault");
}
} // namespace faults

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
        if (QFile::exists(scratch) && !QFile::remove(scratch)) {
            qCWarning(lcIo) << "cannot remove the scratch file" << scratch;
        }
        if (error) {
            *error = compactError;
        }
        return false;
    }
    return common::replaceWithScratch(scratch, path, error);
}

} // namespace qmz3::db
