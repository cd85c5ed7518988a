#include "db/Recordset.h"
#include "common/AtomicFile.h"
#include "common/Currency.h"
#include "db/Connection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qmz3::db;
using qmz3::common::Currency;

namespace {

// A sheet header table with a unique primary key and a non-unique display-order index, as the
// project template declares them.
class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_db.open(m_dir.filePath(QStringLiteral("p.SD3")), Connection::Mode::Create));
        ASSERT_TRUE(m_db.execScript(QStringLiteral(
            "CREATE TABLE \"拾い（Ｃ１）\" (\"キー\" INTEGER NOT NULL, \"出力順キー\" INTEGER, "
            "\"記号\" TEXT COLLATE NOCASE, \"長さ\" CURRENCY, \"備考\" TEXT DEFAULT ' ', "
            "PRIMARY KEY (\"キー\"));"
            "CREATE INDEX \"拾い（Ｃ１）.出力順キー\" ON \"拾い（Ｃ１）\" (\"出力順キー\");"
            "CREATE TABLE \"部材\" (\"材種コード\" TEXT COLLATE NOCASE, \"サイズ\" INTEGER, \"名称\" TEXT);"
            "CREATE UNIQUE INDEX \"部材.PrimaryKey\" ON \"部材\" (\"材種コード\", \"サイズ\");")));
        // Inserted out of key order; display numbers 20 and 10 are shared by two sheets each.
        const QVariantList rows[] = {
            {3, 20, QStringLiteral("C3")},         {1, 10, QStringLiteral("c1")},
            {5, 20, QStringLiteral("C5")},         {2, 10, QStringLiteral("C2")},
            {4, QVariant(), QStringLiteral("C4")},
        };
        for (const QVariantList &r : rows) {
            ASSERT_TRUE(
                m_db.exec(QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"記号\") "
                                         "VALUES (?, ?, ?)"),
                          r));
        }
        ASSERT_TRUE(m_rs.open(m_db, QStringLiteral("拾い（Ｃ１）")));
    }

    QList<int> walk(bool backwards = false)
    {
        QList<int> keys;
        if (backwards) {
            for (m_rs.moveLast(); !m_rs.isBOF(); m_rs.movePrevious()) {
                keys << m_rs.value(QStringLiteral("キー")).toInt();
            }
            EXPECT_FALSE(m_rs.failed()) << qPrintable(m_rs.lastError());
        } else {
            for (m_rs.moveFirst(); !m_rs.isEOF(); m_rs.moveNext()) {
                keys << m_rs.value(QStringLiteral("キー")).toInt();
            }
            EXPECT_FALSE(m_rs.failed()) << qPrintable(m_rs.lastError());
        }
        return keys;
    }

    QTemporaryDir m_dir;
    Connection m_db;
    Recordset m_rs;
};

TEST_F(RecordsetTest, WalksInIndexOrderBothWays)
{
    ASSERT_TRUE(m_rs.setIndex(QStringLiteral("PrimaryKey")));
    EXPECT_EQ(walk(), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(walk(true), (QList<int>{5, 4, 3, 2, 1}));
    // Equal display numbers keep insertion order; the Null display number sorts first.
    ASSERT_TRUE(m_rs.setIndex(QStringLiteral("出力順キー")));
    EXPECT_EQ(walk(), (QList<int>{4, 1, 2, 3, 5}));
    EXPECT_EQ(walk(true), (QList<int>{5, 3, 2, 1, 4}));
    EXPECT_FALSE(m_rs.setIndex(QStringLiteral("無い索引")));
}

// A step past either end leaves the cursor there; a step back from it lands on the end row; a
// further step past it stays past it.
TEST_F(RecordsetTest, StepsOffAndBackOntoEitherEnd)
{
    using Move = void (Recordset::*)();
    using Past = bool (Recordset::*)() const;
    const struct
    {
        const char *name;
        Move toEnd, outward, inward;
        Past isPast;
        int endKey;
    } cases[] = {
        {"past the last row", &Recordset::moveLast, &Recordset::moveNext, &Recordset::movePrevious,
         &Recordset::isEOF, 5},
        {"before the first row", &Recordset::moveFirst, &Recordset::movePrevious, &Recordset::moveNext,
         &Recordset::isBOF, 4},
    };
    ASSERT_TRUE(m_rs.setIndex(QStringLiteral("出力順キー")));
    for (const auto &c : cases) {
        (m_rs.*c.toEnd)();
        (m_rs.*c.outward)();
        EXPECT_TRUE((m_rs.*c.isPast)()) << c.name;
        (m_rs.*c.outward)();
        EXPECT_TRUE((m_rs.*c.isPast)()) << c.name;
        (m_rs.*c.inward)();
        ASSERT_FALSE((m_rs.*c.isPast)()) << c.name;
        EXPECT_EQ(m_rs.value(QStringLiteral("キー")).toInt(), c.endKey) << c.name;
    }
}

// A walk starts on the first row wherever the cursor was left, and says when a read error ended it.
TEST_F(RecordsetTest, WalkFromTheFirstRow)
{
    ASSERT_TRUE(m_rs.setIndex(QStringLiteral("出力順キー")));
    m_rs.moveLast();
    QList<int> keys;
    const auto collect = [&keys](Recordset &r) { keys << r.value(QStringLiteral("キー")).toInt(); };
    EXPECT_TRUE(m_rs.walkFromFirst(collect));
    EXPECT_EQ(keys, (QList<int>{4, 1, 2, 3, 5}));

    keys.clear();
    faults::failStatement(3);
    const bool complete = m_rs.walkFromFirst(collect);
    faults::failStatement(0);
    EXPECT_FALSE(complete);
    EXPECT_TRUE(m_rs.failed());
    EXPECT_EQ(keys, (QList<int>{4, 1}));
}

TEST_F(RecordsetTest, SeekModesOnNonUniqueIndex)
{
    ASSERT_TRUE(m_rs.setIndex(QStringLiteral("出力順キー")));
    struct Case
    {
        const char *name;
        QVariant key;
        Recordset::SeekMode mode;
        int expectedKey; // 0: not found
    } cases[] = {
        {"first equal finds the first inserted", 20, Recordset::SeekMode::FirstEQ, 3},
        {"last equal finds the last inserted", 20, Recordset::SeekMode::LastEQ, 5},
        {"missing equal", 15, Recordset::SeekMode::FirstEQ, 0},
        {"at or after a gap", 15, Recordset::SeekMode::AfterEQ, 3},
        {"at or after an existing value", 10, Recordset::SeekMode::AfterEQ, 1},
        {"after skips all equal rows", 10, Recordset::SeekMode::After, 3},
        {"after the last value", 20, Recordset::SeekMode::After, 0},
        {"last before", 20, Recordset::SeekMode::Before, 2},
        {"last at or before", 20, Recordset::SeekMode::BeforeEQ, 5},
        {"before the first value reaches the null key", 10, Recordset::SeekMode::Before, 4},
        {"null key equal", QVariant(), Recordset::SeekMode::FirstEQ, 4},
    };
    for (const Case &c : cases) {
        const bool found = m_rs.seek({c.key}, c.mode);
        EXPECT_EQ(found, c.expectedKey != 0) << c.name;
        if (c.expectedKey) {
            EXPECT_EQ(m_rs.value(QStringLiteral("キー")).toInt(), c.expectedKey) << c.name;
        } else {
            EXPECT_TRUE(m_rs.isEOF()) << c.name;
        }
    }
    // From a sought row the walk goes on in index order.
    ASSERT_TRUE(m_rs.seek({10}, Recordset::SeekMode::LastEQ));
    m_rs.moveNext();
    EXPECT_EQ(m_rs.value(QStringLiteral("キー")).toInt(), 3);
}

TEST_F(RecordsetTest, TextKeysCompareCaseInsensitivelyAndPrefixSeeks)
{
    Recordset rs;
    ASSERT_TRUE(rs.open(m_db, QStringLiteral("部材")));
    ASSERT_TRUE(rs.setIndex(QStringLiteral("PrimaryKey")));
    for (const auto &[kind, size] : {std::pair{"h", 300}, {"H", 200}, {"L", 50}, {"C", 100}}) {
        rs.addNew();
        rs.setValue(QStringLiteral("材種コード"), QString::fromLatin1(kind));
        rs.setValue(QStringLiteral("サイズ"), size);
        ASSERT_TRUE(rs.update());
    }
    ASSERT_TRUE(rs.seek({QStringLiteral("H")}, Recordset::SeekMode::FirstEQ));
    EXPECT_EQ(rs.value(QStringLiteral("サイズ")).toInt(), 200) << "first of the kind in key order";
    ASSERT_TRUE(rs.seek({QStringLiteral("h"), 300}));
    EXPECT_EQ(rs.text(QStringLiteral("材種コード")), QStringLiteral("h"));
    ASSERT_TRUE(rs.seek({QStringLiteral("H"), 0}, Recordset::SeekMode::AfterEQ));
    EXPECT_EQ(rs.value(QStringLiteral("サイズ")).toInt(), 200);
    EXPECT_FALSE(rs.seek({QStringLiteral("Z")}, Recordset::SeekMode::AfterEQ));
    EXPECT_TRUE(rs.isEOF());
}

TEST_F(RecordsetTest, AddUpdateDeleteWriteThrough)
{
    ASSERT_TRUE(m_rs.setIndex(QStringLiteral("PrimaryKey")));
    m_rs.addNew();
    m_rs.setValue(QStringLiteral("キー"), 9);
    m_rs.setValue(QStringLiteral("長さ"), 0.29 * 100);
    ASSERT_TRUE(m_rs.update());
    EXPECT_EQ(m_rs.value(QStringLiteral("キー")).toInt(), 9) << "the added row becomes current";
    EXPECT_EQ(m_rs.text(QStringLiteral("備考")), QStringLiteral(" ")) << "unset fields take the default";
    EXPECT_TRUE(m_rs.isNull(QStringLiteral("記号")));
    EXPECT_EQ(Currency::fromVariant(m_rs.value(QStringLiteral("長さ"))), Currency::fromInt(29));
    // A number past the range of the column's type is kept as given, never stored wrapped or as 0.
    m_rs.setValue(QStringLiteral("長さ"), 1e20);
    ASSERT_TRUE(m_rs.update());
    EXPECT_EQ(m_rs.value(QStringLiteral("長さ")).toDouble(), 1e20);

    // Changing a key moves the row in the index; the cursor stays on it.
    ASSERT_TRUE(m_rs.seek({2}));
    m_rs.setValue(QStringLiteral("キー"), 7);
    m_rs.setValue(QStringLiteral("長さ"), Currency::fromString(QStringLiteral("1.23456")));
    ASSERT_TRUE(m_rs.update()) << qPrintable(m_rs.lastError());
    m_rs.moveNext();
    EXPECT_EQ(m_rs.value(QStringLiteral("キー")).toInt(), 9);
    EXPECT_EQ(
        m_db.scalar(QStringLiteral("SELECT \"長さ\" FROM \"拾い（Ｃ１）\" WHERE \"キー\" = 7")).value().toDouble(),
        1.2346);

    // Deleting keeps the place: the next row is the one after the deleted one.
    ASSERT_TRUE(m_rs.seek({3}));
    ASSERT_TRUE(m_rs.deleteCurrent());
    EXPECT_TRUE(m_rs.isDeleted());
    m_rs.moveNext();
    EXPECT_EQ(m_rs.value(QStringLiteral("キー")).toInt(), 4);
    EXPECT_EQ(walk(), (QList<int>{1, 4, 5, 7, 9}));
    EXPECT_EQ(m_rs.recordCount().value(), 5);

    // A pending change is written when the cursor moves, as a table recordset does.
    ASSERT_TRUE(m_rs.seek({1}));
    m_rs.setValue(QStringLiteral("記号"), QStringLiteral("新"));
    m_rs.moveNext();
    EXPECT_EQ(
        m_db.scalar(QStringLiteral("SELECT \"記号\" FROM \"拾い（Ｃ１）\" WHERE \"キー\" = 1")).value().toString(),
        QStringLiteral("新"));

    // A failing insert (duplicate key) reports false and leaves the table unchanged.
    m_rs.addNew();
    m_rs.setValue(QStringLiteral("キー"), 1);
    EXPECT_FALSE(m_rs.update());
    m_rs.cancelUpdate();
    EXPECT_EQ(m_rs.recordCount().value(), 5);
}

TEST_F(RecordsetTest, EmptyTableBookmarksAndClosing)
{
    Recordset rs;
    ASSERT_TRUE(rs.open(m_db, QStringLiteral("部材")));
    EXPECT_TRUE(rs.isBOF());
    EXPECT_TRUE(rs.isEOF());
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF());

    ASSERT_TRUE(m_rs.setIndex(QStringLiteral("PrimaryKey")));
    ASSERT_TRUE(m_rs.seek({4}));
    const qint64 mark = m_rs.bookmark();
    m_rs.moveFirst();
    ASSERT_TRUE(m_rs.gotoBookmark(mark));
    EXPECT_EQ(m_rs.value(QStringLiteral("キー")).toInt(), 4);

    EXPECT_FALSE(Recordset().close()) << "closing a closed recordset fails";
    // Closing the connection ends its recordsets.
    EXPECT_TRUE(m_db.close());
    EXPECT_FALSE(m_rs.isOpen());
    EXPECT_FALSE(rs.isOpen());
    EXPECT_FALSE(m_rs.close());
}

TEST(AtomicFile, FailedReplaceLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("物件.SD3"));
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();

    QString error;
    EXPECT_FALSE(qmz3::common::copyFileAtomic(dir.filePath(QStringLiteral("missing")), target, &error));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
    f.close();

    // Copy over a folder-less target fails cleanly and leaves no scratch file behind.
    const QString source = dir.filePath(QStringLiteral("new.SD3"));
    QFile s(source);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("new");
    s.close();
    EXPECT_FALSE(
        qmz3::common::copyFileAtomic(source, dir.filePath(QStringLiteral("no/such/dir/x.SD3")), &error));

    ASSERT_TRUE(qmz3::common::copyFileAtomic(source, target, &error)) << qPrintable(error);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no scratch file left";
}

TEST(Compact, CompactsInPlaceAndKeepsRows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("c.SD3"));
    {
        Connection c;
        ASSERT_TRUE(c.open(path, Connection::Mode::Create));
        ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE t (v TEXT)")));
        // One transaction: a commit per row would wait for the disk two thousand times.
        Transaction rows(c);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {QString(200, u'x')}));
        }
        ASSERT_TRUE(rows.commit());
        ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM t WHERE rowid > 10")));
    }
    const qint64 before = QFileInfo(path).size();
    QString error;
    ASSERT_TRUE(compactFile(path, &error)) << qPrintable(error);
    EXPECT_LT(QFileInfo(path).size(), before);
    Connection c;
    ASSERT_TRUE(c.open(path));
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT count(*) FROM t")).value().toInt(), 10);
    EXPECT_FALSE(compactFile(dir.filePath(QStringLiteral("none.SD3"))));
}

TEST(Transaction, RollsBackUnlessCommitted)
{
    QTemporaryDir dir;
    Connection c;
    ASSERT_TRUE(c.open(dir.filePath(QStringLiteral("t.SD3")), Connection::Mode::Create));
    ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    {
        Transaction outer(c);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
        {
            Transaction inner(c);
            ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO t VALUES (2)")));
        } // inner rolled back
        EXPECT_TRUE(outer.commit());
    }
    {
        Transaction t(c);
        ASSERT_TRUE(c.exec(QStringLiteral("INSERT INTO t VALUES (3)")));
    }
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT group_concat(v) FROM t")).value().toString(), QStringLiteral("1"));
}

} // namespace
