#include "db/Connection.h"
#include "db/FaultSteps.h"
#include "db/Recordset.h"
#include "support/ReadRow.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace qmz3::db;
using namespace Qt::StringLiterals;

TEST(Connection, OpenBindAndListTables)
{
    QTemporaryDir dir;
    Connection c;
    const QString path = dir.filePath(QStringLiteral("a.SD3"));
    EXPECT_FALSE(c.open(path)) << "a missing file is not created unless asked";
    ASSERT_TRUE(c.open(path, Connection::Mode::Create));
    EXPECT_FALSE(c.open(path)) << "an open connection cannot be opened again";
    ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE \"拾い（Ｃ１）\" (\"キー\" INTEGER, \"記号\" TEXT)")));
    // A value with quotes and SQL in it goes in as data.
    const QString evil = QStringLiteral("x'); DROP TABLE \"拾い（Ｃ１）\"; --");
    ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" VALUES (?, ?)"), {1, evil}));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT \"記号\" FROM \"拾い（Ｃ１）\"")).value().toString(), evil);
    EXPECT_EQ(c.listTables().value(), QStringList{QStringLiteral("拾い（Ｃ１）")});
    EXPECT_TRUE(c.hasTable(QStringLiteral("拾い（Ｃ１）")).value());
    EXPECT_TRUE(c.hasColumn(QStringLiteral("拾い（Ｃ１）"), QStringLiteral("記号")).value());
    EXPECT_EQ(quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_TRUE(c.close());
    EXPECT_FALSE(c.close());
}

namespace {

// A file with one table t(x) holding 1, 2, 3.
struct SmallFile
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("a.SD3"));
    Connection c;
    SmallFile()
    {
        EXPECT_TRUE(c.open(path, Connection::Mode::Create));
        EXPECT_TRUE(c.execScript(QStringLiteral("CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2), (3);")));
    }
};

} // namespace

TEST(Connection, DoubleQuotesNeverFallBackToText)
{
    SmallFile f;
    struct Case
    {
        const char *name;
        const char *sql;
    } const cases[] = {
        {"a missing column in a query", "SELECT \"個所\" FROM t"},
        {"a missing column in a condition", "SELECT x FROM t WHERE \"倍数\" = 1"},
        {"a missing column in an update", "UPDATE t SET x = \"個所\""},
        {"a quoted text in a new table's check", "CREATE TABLE u (y TEXT CHECK (y <> \"a\"))"},
        {"a quoted text in an index", "CREATE INDEX i ON t (x) WHERE x <> \"b\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(f.c.exec(QString::fromUtf8(c.sql))) << c.name;
        EXPECT_NE(f.c.lastErrorCode(), 0);
        EXPECT_FALSE(errorReason(f.c.lastErrorCode()).isEmpty());
    }
    EXPECT_TRUE(f.c.scalar(QStringLiteral("SELECT \"個所\" FROM t")).failed()) << "an error, not a query without rows";
    const Lookup<QVariant> none = f.c.scalar(QStringLiteral("SELECT x FROM t WHERE x > 5"));
    ASSERT_FALSE(none.failed());
    EXPECT_EQ(none.value(), QVariant());
}

// A look-up that failed has no value: taking one stops the program, never gives a default that
// the caller would read as the file's own answer ("no row", "no such table").
TEST(Connection, TheValueOfAFailedLookUpIsNeverTaken)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SmallFile f;
            const Lookup<QVariant> failed = f.c.scalar(QStringLiteral("SELECT \"個所\" FROM t"));
            (void)failed.value();
        },
        "the value of a failed look-up was taken");
    EXPECT_DEATH((void)Lookup<bool>::failure().value(), "the value of a failed look-up was taken");
}

TEST(Connection, AReadErrorIsToldApartFromTheEndOfTheRows)
{
    SmallFile f;
    struct Case
    {
        const char *name;
        const char *sql;
        int rows;
        bool failed;
    } const cases[] = {
        {"all rows read", "SELECT x FROM t", 3, false},
        {"no rows at all", "SELECT x FROM t WHERE x > 3", 0, false},
        // abs() of the smallest integer overflows when the third row is stepped to (rowid order).
        {"an error after two rows",
         "SELECT CASE WHEN x < 3 THEN x ELSE abs(x - 9223372036854775807 - 4) END FROM t", 2, true},
        {"a statement that does not prepare", "SELECT y FROM t", 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Statement st = f.c.prepare(QString::fromUtf8(c.sql));
        int rows = 0;
        EXPECT_EQ(st.forEachRow([&] { ++rows; }), !c.failed);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(st.failed(), c.failed);
        EXPECT_EQ(st.errorText().isEmpty(), !c.failed);
        bool ended = false;
        switch (st.fetch()) {
        case Fetch::Row:
            break;
        case Fetch::End:
            ended = !c.failed;
            break;
        case Fetch::Failed:
            ended = c.failed;
            break;
        }
        EXPECT_TRUE(ended) << "the loop stays ended, and a failed read stays failed";
        st.reset();
        EXPECT_EQ(st.failed(), !st.isValid()) << "reset starts afresh, but an unprepared statement stays failed";
    }
}

// fetch() and forEachRow(), the reads that cannot take a failed read for the end of the rows: rows
// and then a step that fails, a fault at the first step, a column asked for by a name the row
// lacks, and a stop by the caller, which is no failure.
TEST(Statement, ARowLoopTellsAFailedReadFromTheEndAndFromAStop)
{
    SmallFile f;
    const char *const all = "SELECT x FROM t ORDER BY x";
    // abs() of the smallest integer overflows when the third row is stepped to (rowid order).
    const char *const thirdFails =
        "SELECT CASE WHEN x < 3 THEN x ELSE abs(x - 9223372036854775807 - 4) END FROM t ORDER BY rowid";
    struct Case
    {
        const char *name;
        const char *sql;
        qint64 faultAt;    // the statement the fault hook fails from the read on, 0 none
        int stopAfter;     // onRow returns false after this many rows, 0 never
        bool missingName;  // onRow reads a column the row lacks by name
        bool whole;        // what forEachRow returns
        int handed;        // rows handed to onRow
        const char *steps; // fetch() read to its end, one outcome a step
    } const cases[] = {
        {"every row", all, 0, 0, false, true, 3, "row row row end"},
        {"no rows", "SELECT x FROM t WHERE x > 3", 0, 0, false, true, 0, "end"},
        {"rows, then a step that fails", thirdFails, 0, 0, false, false, 2, "row row failed"},
        {"the fault hook fails the read", all, 1, 0, false, false, 0, "failed"},
        {"the fault hook fails a later statement", all, 2, 0, false, true, 3, "row row row end"},
        {"stopped by the caller", all, 0, 1, false, true, 1, "row row row end"},
        {"stopped before a step that would fail", thirdFails, 0, 2, false, true, 2, "row row failed"},
        {"a missing column read by name", all, 0, 0, true, false, 1, "row failed"},
        {"a missing column read by name on the row it stops at", all, 0, 1, true, false, 1, "row failed"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Statement st = f.c.prepare(QString::fromUtf8(c.sql));
        ASSERT_TRUE(st.isValid()) << st.errorText().toStdString();
        faults::failStatement(c.faultAt);
        int handed = 0;
        const bool whole = st.forEachRow([&] {
            ++handed;
            if (c.missingName) {
                EXPECT_FALSE(st.value(u"z"_s).isValid());
            }
            return c.stopAfter == 0 || handed < c.stopAfter;
        });
        faults::failStatement(0);
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(handed, c.handed);
        EXPECT_EQ(st.failed(), !c.whole);
        EXPECT_EQ(st.errorText().isEmpty(), c.whole);

        // The same read one step at a time, to its end.
        st.reset();
        faults::failStatement(c.faultAt);
        QStringList steps;
        for (bool more = true; more;) {
            switch (st.fetch()) {
            case Fetch::Row:
                steps << u"row"_s;
                if (c.missingName) {
                    (void)st.value(u"z"_s);
                }
                break;
            case Fetch::End:
                steps << u"end"_s;
                more = false;
                break;
            case Fetch::Failed:
                steps << u"failed"_s;
                more = false;
                break;
            }
        }
        faults::failStatement(0);
        EXPECT_EQ(steps.join(u' '), QString::fromUtf8(c.steps));
    }
}

TEST(Connection, AValueThatCannotBeBoundFailsTheStatement)
{
    SmallFile f;
    Statement st = f.c.prepare(QStringLiteral("INSERT INTO t VALUES (?1)"));
    st.bind(1, 4).bind(2, 5); // there is no second parameter
    EXPECT_TRUE(st.failed());
    EXPECT_FALSE(st.exec());
    EXPECT_EQ(f.c.scalar(QStringLiteral("SELECT count(*) FROM t")).value().toInt(), 3) << "nothing was written";
    st.reset();
    st.bind(1, 4);
    EXPECT_TRUE(st.exec());
    EXPECT_EQ(f.c.scalar(QStringLiteral("SELECT count(*) FROM t")).value().toInt(), 4);
}

TEST(Connection, ACommitThatFailsLeavesNothingAndSaysSo)
{
    SmallFile f;
    // Another connection in the middle of a read holds a shared lock: the commit cannot take the
    // file, and the rows written in the transaction must not be taken for written.
    Connection reader;
    ASSERT_TRUE(reader.open(f.path, Connection::Mode::ReadOnly));
    ASSERT_TRUE(reader.exec(QStringLiteral("BEGIN")));
    Statement held = reader.prepare(QStringLiteral("SELECT x FROM t"));
    ASSERT_TRUE(qmz3::test::readRow(held));
    {
        Transaction tx(f.c);
        ASSERT_TRUE(tx.isActive());
        ASSERT_TRUE(f.c.exec(QStringLiteral("INSERT INTO t VALUES (9)")));
        EXPECT_FALSE(tx.commit());
        EXPECT_EQ(f.c.lastErrorCode() & 0xff, 5 /* SQLITE_BUSY */);
        EXPECT_EQ(errorReason(f.c.lastErrorCode()), QStringLiteral("ファイルが他のプログラムで使用中です。"));
    }
    held = Statement();
    ASSERT_TRUE(reader.exec(QStringLiteral("COMMIT")));
    EXPECT_EQ(f.c.scalar(QStringLiteral("SELECT count(*) FROM t WHERE x = 9")).value().toInt(), 0);
    EXPECT_TRUE(f.c.exec(QStringLiteral("INSERT INTO t VALUES (10)"))) << "the connection is usable again";
}

namespace {

// Collects what is logged, category and text, while it lives.
struct LogCapture
{
    static inline QStringList lines;
    QtMessageHandler previous;
    LogCapture()
    {
        lines.clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &text) {
            lines << QString::fromUtf8(context.category) + u' ' + text;
        });
    }
    ~LogCapture() { qInstallMessageHandler(previous); }
};

} // namespace

TEST(Connection, TheUserReadsWhatFailedInJapaneseAndTheLogKeepsSqlitesText)
{
    SmallFile f;
    struct Case
    {
        const char *name;
        const char *sql;
        QString reason;
    } const cases[] = {
        {"a missing table", "SELECT * FROM \"分解ＢＨ\"", QStringLiteral("ファイルの表または項目が足りません。")},
        {"a value the table refuses", "INSERT INTO t (rowid, x) VALUES (1, 1)",
         QStringLiteral("書き込む値がファイルの定義に合いません。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        ASSERT_FALSE(f.c.exec(QString::fromUtf8(c.sql)));
        const QString sqliteText = f.c.lastError();
        const QString shown = failureText(QStringLiteral("物件データを読み込めませんでした。"), f.c);
        EXPECT_EQ(shown, QStringLiteral("物件データを読み込めませんでした。\n") + c.reason);
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("qmz3.db "))) << log.lines[0].toStdString();
        EXPECT_TRUE(log.lines[0].contains(sqliteText)) << "the detail is kept for the log";
    }
}

TEST(Connection, FailuresGonePastOnPurposeLeaveATraceInTheLog)
{
    SmallFile f;
    LogCapture log;
    Recordset rs;
    ASSERT_TRUE(rs.open(f.c, QStringLiteral("t")));
    ASSERT_TRUE(f.c.exec(QStringLiteral("DROP TABLE t")));
    // Putting a shared cursor back after the work is done: the caller goes on, the log keeps it.
    EXPECT_FALSE(rewind(rs, QStringLiteral("PrimaryKey")));
    // A rollback after an error the caller reports: the error reported stays the first one.
    {
        Transaction tx(f.c);
        ASSERT_TRUE(tx.isActive());
        ASSERT_FALSE(f.c.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
        const QString first = f.c.lastError();
        ASSERT_TRUE(f.c.exec(QStringLiteral("COMMIT"))); // ends it behind the transaction's back
        tx.rollback();
        EXPECT_EQ(f.c.lastError(), first);
    }
    ASSERT_EQ(log.lines.size(), 2) << log.lines.join(u'\n').toStdString();
    for (const QString &line : std::as_const(log.lines)) {
        EXPECT_TRUE(line.startsWith(QStringLiteral("qmz3.db "))) << line.toStdString();
    }
}

TEST(Connection, AFullDiskKeepsItsReasonAndNoRollbackIsSentAfterIt)
{
    SmallFile f;
    // The file may not grow: SQLite reports a full disk and ends the whole transaction itself.
    ASSERT_TRUE(f.c.exec(QStringLiteral("CREATE TABLE big (b BLOB)")));
    const int pages = f.c.scalar(QStringLiteral("PRAGMA page_count")).value().toInt();
    ASSERT_TRUE(f.c.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages)));
    LogCapture log;
    {
        Transaction tx(f.c);
        ASSERT_TRUE(tx.isActive());
        ASSERT_FALSE(f.c.exec(QStringLiteral("INSERT INTO big VALUES (zeroblob(100000))")));
        ASSERT_EQ(f.c.lastErrorCode() & 0xff, 13 /* SQLITE_FULL */);
        tx.rollback();
        EXPECT_EQ(failureText(QStringLiteral("計算結果を書き込めませんでした。"), f.c),
                  QStringLiteral("計算結果を書き込めませんでした。\nディスクの空き容量が足りません。"));
    }
    for (const QString &line : std::as_const(log.lines)) {
        EXPECT_FALSE(line.contains(QStringLiteral("cannot rollback"))) << line.toStdString();
    }
    EXPECT_TRUE(f.c.exec(QStringLiteral("INSERT INTO t VALUES (4)"))) << "the connection is usable again";
}

// The fault hook counts each execution of a statement once (a reused statement once per reset,
// however many rows it steps) and fails exactly the armed one.
TEST(Connection, FaultHookFailsTheArmedStatementOnly)
{
    SmallFile f;
    auto run = [&f] {
        QStringList outcome;
        outcome << (f.c.exec(QStringLiteral("INSERT INTO t VALUES (4)")) ? u"ok"_s : u"fail"_s);
        Statement read = f.c.prepare(QStringLiteral("SELECT x FROM t ORDER BY x"));
        int rows = 0;
        outcome << (read.forEachRow([&] { ++rows; }) ? QString::number(rows) : u"fail"_s);
        read.reset();
        switch (read.fetch()) {
        case Fetch::Row:
            outcome << u"ok"_s;
            break;
        case Fetch::End:
            outcome << u"no row"_s;
            break;
        case Fetch::Failed:
            outcome << u"fail"_s;
            break;
        }
        outcome << (f.c.execScript(QStringLiteral("DELETE FROM t WHERE x = 4")) ? u"ok"_s : u"fail"_s);
        return outcome;
    };
    faults::failStatement(0);
    EXPECT_EQ(run(), (QStringList{u"ok"_s, u"4"_s, u"ok"_s, u"ok"_s}));
    EXPECT_EQ(faults::statementsRun(), 4);
    const QStringList failing[] = {{u"fail"_s, u"3"_s, u"ok"_s, u"ok"_s},
                                   {u"ok"_s, u"fail"_s, u"ok"_s, u"ok"_s},
                                   {u"ok"_s, u"4"_s, u"fail"_s, u"ok"_s},
                                   {u"ok"_s, u"4"_s, u"ok"_s, u"fail"_s}};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_TRUE(f.c.exec(QStringLiteral("DELETE FROM t WHERE x = 4")));
        faults::failStatement(n);
        EXPECT_EQ(run(), failing[n - 1]) << "statement " << n;
        EXPECT_EQ(f.c.lastErrorCode() & 0xff, 10 /* SQLITE_IOERR */) << "statement " << n;
    }
    faults::failStatement(0);
    Connection other;
    faults::failStatement(1);
    EXPECT_FALSE(other.open(f.path)) << "opening a file counts as a statement";
    faults::failStatement(0);
    EXPECT_TRUE(other.open(f.path));
}

// The hook counts every step as well: each row a read takes (and its end), each statement of a
// script, the reads an open makes; the armed step fails and nothing before it.
TEST(Connection, FaultHookFailsTheArmedStepOnly)
{
    SmallFile f;
    auto run = [&f] {
        QStringList outcome;
        outcome << (f.c.exec(QStringLiteral("INSERT INTO t VALUES (4)")) ? u"ok"_s : u"fail"_s);
        Statement read = f.c.prepare(QStringLiteral("SELECT x FROM t ORDER BY x"));
        int rows = 0;
        const bool whole = read.forEachRow([&] { ++rows; });
        outcome << (whole ? QString::number(rows) : u"fail after "_s + QString::number(rows));
        outcome << (f.c.execScript(QStringLiteral("DELETE FROM t WHERE x = 4; INSERT INTO t VALUES (5);\n"
                                                  "-- the last one\nDELETE FROM t WHERE x = 5;"))
                        ? u"ok"_s
                        : u"fail"_s);
        Connection other;
        outcome << (other.open(f.path) ? u"ok"_s : u"fail"_s);
        return outcome;
    };
    struct Case
    {
        int step;
        QStringList outcome;
        const char *rows; // t afterwards
    } const cases[] = {
        {0, {u"ok"_s, u"4"_s, u"ok"_s, u"ok"_s}, "1,2,3"},
        {1, {u"fail"_s, u"3"_s, u"ok"_s, u"ok"_s}, "1,2,3"},
        {2, {u"ok"_s, u"fail after 0"_s, u"ok"_s, u"ok"_s}, "1,2,3"},
        {3, {u"ok"_s, u"fail after 1"_s, u"ok"_s, u"ok"_s}, "1,2,3"},
        {5, {u"ok"_s, u"fail after 3"_s, u"ok"_s, u"ok"_s}, "1,2,3"},
        {6, {u"ok"_s, u"fail after 4"_s, u"ok"_s, u"ok"_s}, "1,2,3"}, // the step that finds the end
        {7, {u"ok"_s, u"4"_s, u"fail"_s, u"ok"_s}, "1,2,3,4"},
        {8, {u"ok"_s, u"4"_s, u"fail"_s, u"ok"_s}, "1,2,3"},
        {9, {u"ok"_s, u"4"_s, u"fail"_s, u"ok"_s}, "1,2,3,5"},
        {10, {u"ok"_s, u"4"_s, u"ok"_s, u"fail"_s}, "1,2,3"},
        {11, {u"ok"_s, u"4"_s, u"ok"_s, u"fail"_s}, "1,2,3"}, // its read of the catalogue
        // Its choice of the rollback journal only keeps the file self-contained: the open goes on.
        {12, {u"ok"_s, u"4"_s, u"ok"_s, u"ok"_s}, "1,2,3"},
        {13, {u"ok"_s, u"4"_s, u"ok"_s, u"ok"_s}, "1,2,3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.step);
        faults::failStatement(0);
        ASSERT_TRUE(f.c.exec(QStringLiteral("DELETE FROM t WHERE x > 3")));
        faults::failStep(c.step);
        faults::recordStatements(c.step == 0);
        EXPECT_EQ(run(), c.outcome);
        faults::recordStatements(false);
        if (c.step == 0) {
            EXPECT_EQ(faults::stepsRun(), 12);
            EXPECT_EQ(faults::statementsRun(), 4) << "the later steps are no statements of their own";
            const QByteArrayList texts = faults::recordedStatements();
            ASSERT_EQ(texts.size(), 4);
            EXPECT_EQ(texts[0], "INSERT INTO t VALUES (4)");
            EXPECT_EQ(texts[1], "SELECT x FROM t ORDER BY x");
            EXPECT_TRUE(texts[2].startsWith("DELETE FROM t WHERE x = 4; INSERT")) << texts[2].toStdString();
            EXPECT_EQ(texts[3], "open");
        }
        faults::failStatement(0);
        EXPECT_EQ(f.c.scalar(QStringLiteral("SELECT group_concat(x) FROM (SELECT x FROM t ORDER BY x)")).value().toString(),
                  QString::fromLatin1(c.rows));
    }
}

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Whether reading one more row failed, rather than giving a row or the end.
bool readFails(Statement &st)
{
    switch (st.fetch()) {
    case Fetch::Row:
    case Fetch::End:
        return false;
    case Fetch::Failed:
        return true;
    }
    return false;
}

QString rowsOf(Connection &c)
{
    return c.scalar(u"SELECT group_concat(x) FROM (SELECT x FROM t ORDER BY x)"_s).value().toString();
}

// What a run holds of an opening of the connection when the connection closes under it: a write
// with its value bound, a read not begun, a read stopped after its first row, a recordset on its
// first row, and a transaction with a row written in it.
struct Held
{
    Statement insert;
    Statement read;
    Statement midway;
    Recordset rs;
    std::optional<Transaction> tx;

    explicit Held(Connection &c)
        : insert(c.prepare(u"INSERT INTO t VALUES (?1)"_s)), read(c.prepare(u"SELECT x FROM t ORDER BY x"_s)),
          midway(c.prepare(u"SELECT x FROM t ORDER BY x"_s))
    {
        insert.bind(1, 9);
        EXPECT_TRUE(qmz3::test::readRow(midway));
        EXPECT_TRUE(rs.open(c, u"t"_s));
        tx.emplace(c);
        EXPECT_TRUE(tx->isActive());
        EXPECT_TRUE(c.exec(u"INSERT INTO t VALUES (7)"_s));
    }
};

// What a use of a held thing claimed, and the error it gives for it.
struct Outcome
{
    bool claimed;
    QString error;
};

} // namespace

// Nothing held of an opening runs after the connection has closed, whether it stays closed or is
// opened on another file: the closed file is not written through its zombie handle, the next file
// neither, and the caller is told why.
TEST(Connection, NothingOfAClosedOpeningRunsOnItsFileOrOnTheNext)
{
    struct Case
    {
        const char *name;
        Outcome (*use)(Held &, Connection &);
        bool toldByConnection; // the connection's failure says why too, for failureText()
    } const cases[] = {
        {"a write bound before the close",
         [](Held &h, Connection &) {
             return Outcome{h.insert.exec(), h.insert.errorText()};
         },
         true},
        {"a write reset, bound and run as a cached one is",
         [](Held &h, Connection &) {
             h.insert.reset();
             h.insert.bind(1, 9);
             return Outcome{h.insert.exec(), h.insert.errorText()};
         },
         true},
        {"a read not begun",
         [](Held &h, Connection &) {
             return Outcome{!readFails(h.read), h.read.errorText()};
         },
         true},
        {"a read stopped midway",
         [](Held &h, Connection &) {
             return Outcome{!readFails(h.midway), h.midway.errorText()};
         },
         true},
        {"a loop over the rows",
         [](Held &h, Connection &) {
             return Outcome{h.read.forEachRow([] {}), h.read.errorText()};
         },
         true},
        {"the row read before the close",
         [](Held &h, Connection &) {
             return Outcome{h.midway.value(0).isValid() || !h.midway.failed(), h.midway.errorText()};
         },
         true},
        {"a recordset's next row",
         [](Held &h, Connection &) {
             h.rs.moveNext();
             return Outcome{!h.rs.failed(), h.rs.lastError()};
         },
         false},
        {"a walk of a recordset",
         [](Held &h, Connection &) {
             return Outcome{h.rs.walkFromFirst([](Recordset &) {}), h.rs.lastError()};
         },
         false},
        {"a row edited through a recordset",
         [](Held &h, Connection &) {
             (void)h.rs.setValue(u"x"_s, 9);
             return Outcome{h.rs.update(), h.rs.lastError()};
         },
         false},
        {"a row added through a recordset",
         [](Held &h, Connection &) {
             h.rs.addNew();
             (void)h.rs.setValue(u"x"_s, 9);
             return Outcome{h.rs.update(), h.rs.lastError()};
         },
         false},
        {"a row deleted through a recordset",
         [](Held &h, Connection &) {
             return Outcome{h.rs.deleteCurrent(), h.rs.lastError()};
         },
         false},
        {"the commit of the transaction",
         [](Held &h, Connection &c) {
             return Outcome{h.tx->commit(), c.reason()};
         },
         true},
    };
    for (const bool reopened : {false, true}) {
        for (const Case &k : cases) {
            SCOPED_TRACE(std::string(k.name) + (reopened ? ", reopened on another file" : ", closed"));
            SmallFile f;
            const QString other = f.dir.filePath(u"b.SD3"_s);
            {
                Connection b;
                ASSERT_TRUE(b.open(other, Connection::Mode::Create));
                ASSERT_TRUE(
                    b.execScript(u"CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1), (2), (3);"_s));
            }
            const QByteArray closedBefore = bytesOf(f.path);
            const QByteArray otherBefore = bytesOf(other);
            {
                Held held(f.c);
                ASSERT_TRUE(f.c.close());
                std::optional<Transaction> own; // the next file's own work, under way
                if (reopened) {
                    ASSERT_TRUE(f.c.open(other));
                    own.emplace(f.c);
                    ASSERT_TRUE(f.c.exec(u"INSERT INTO t VALUES (8)"_s));
                }
                const Outcome outcome = k.use(held, f.c);
                EXPECT_FALSE(outcome.claimed);
                EXPECT_EQ(outcome.error.toStdString(), closedReason().toStdString());
                if (k.toldByConnection) {
                    EXPECT_EQ(failureText(u"計算結果を書き込めませんでした。"_s, f.c).toStdString(),
                              (u"計算結果を書き込めませんでした。\n"_s + closedReason()).toStdString());
                }
                held.tx.reset();
                if (reopened) {
                    EXPECT_EQ(rowsOf(f.c).toStdString(), "1,2,3,8")
                        << "the held transaction's end leaves the next file's alone";
                }
            } // the next file's work rolled back, what was held destroyed
            f.c.close();
            EXPECT_TRUE(bytesOf(f.path) == closedBefore) << "the closed file was written";
            EXPECT_TRUE(bytesOf(other) == otherBefore) << "the next file was written";
        }
    }
}

// The statements that a close outlives keep its handle until they are destroyed, but no lock or
// journal of its file: the file opened again is written at once, and neither what they would
// write nor what the closed opening had not committed reaches it.
TEST(Connection, AFileClosedUnderItsStatementsIsWrittenAgainAtOnce)
{
    SmallFile f;
    Held held(f.c);
    ASSERT_TRUE(f.c.close());
    EXPECT_FALSE(QFileInfo::exists(f.path + u"-journal"_s));
    ASSERT_TRUE(f.c.open(f.path));
    EXPECT_TRUE(f.c.exec(u"INSERT INTO t VALUES (4)"_s)) << f.c.lastError().toStdString();
    EXPECT_FALSE(held.insert.exec());
    EXPECT_TRUE(readFails(held.midway));
    EXPECT_EQ(rowsOf(f.c).toStdString(), "1,2,3,4");
}
