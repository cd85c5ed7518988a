#include "db/Connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qmz3::db;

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
    EXPECT_EQ(c.scalar(QStringLiteral("SELECT \"記号\" FROM \"拾い（Ｃ１）\"")).toString(), evil);
    EXPECT_EQ(c.listTables(), QStringList{QStringLiteral("拾い（Ｃ１）")});
    EXPECT_TRUE(c.hasTable(QStringLiteral("拾い（Ｃ１）")));
    EXPECT_TRUE(c.hasColumn(QStringLiteral("拾い（Ｃ１）"), QStringLiteral("記号")));
    EXPECT_EQ(quoteIdentifier(QStringLiteral("a\"b")), QStringLiteral("\"a\"\"b\""));
    EXPECT_TRUE(c.close());
    EXPECT_FALSE(c.close());
}
