/*
 * Checks DataFileBuilder against a real database file. loadCsv binds each CSV field by the
 * declared type of the column its header names, and rejects sources that do not fit the schema
 * with an error naming the culprit. build() leaves an existing target unchanged when one source
 * fails. Each case creates its database under its own QTemporaryDir.
 */
#include "datagen/DataFileBuilder.h"
#include "db/Connection.h"
#include "support/ReadRow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

// One column of each type the tests bind: whole numbers, currency, reals and text.
const QString Schema = u"CREATE TABLE \"t\" (\"n\" INTEGER, \"c\" CURRENCY, \"r\" REAL, \"s\" TEXT);"_s;

void writeFile(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}

} // namespace

TEST(DataFileBuilder, BindsEachFieldByItsColumnType)
{
    QTemporaryDir dir;
    db::Connection c;
    ASSERT_TRUE(c.open(dir.filePath(u"a.SD3"_s), db::Connection::Mode::Create));
    ASSERT_TRUE(c.execScript(Schema));
    datagen::DataFileBuilder builder;
    // The header lists the columns in reverse table order, so fields are matched by name, not
    // position. The second record is all empty unquoted fields and the third has a quoted empty
    // text.
    ASSERT_TRUE(builder.loadCsv(c, u"t"_s, u"s,r,c,n\n\"  x \",7.85,66.0,12\n,,,\n\"\",0,0,0\n"_s))
        << qPrintable(builder.error());

    db::Statement st =
        c.prepare(u"SELECT typeof(n), typeof(c), typeof(r), typeof(s), s FROM t ORDER BY rowid"_s);
    ASSERT_TRUE(qmz3::test::readRow(st));
    EXPECT_EQ(st.value(0).toString(), u"integer"_s);
    EXPECT_NE(st.value(1).toString(), u"text"_s) << "a currency is stored as a number";
    EXPECT_EQ(st.value(2).toString(), u"real"_s);
    EXPECT_EQ(st.value(4).toString(), u"  x "_s) << "padding is kept";
    ASSERT_TRUE(qmz3::test::readRow(st));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(st.value(i).toString(), u"null"_s) << "empty unquoted fields are NULL, column " << i;
    ASSERT_TRUE(qmz3::test::readRow(st));
    EXPECT_EQ(st.value(3).toString(), u"text"_s) << "a quoted empty field is the empty text";
}

TEST(DataFileBuilder, RefusesSourcesThatDoNotFitTheSchema)
{
    struct Case
    {
        const char *name;
        QString table;
        QString csv;
        QString mentions;
    };
    const Case cases[] = {
        {"unknown table", u"u"_s, u"n\n1\n"_s, u"\"u\""_s},
        {"unknown column", u"t"_s, u"n,x\n1,2\n"_s, u"\"x\""_s},
        {"column named twice", u"t"_s, u"n,n\n1,2\n"_s, u"\"n\""_s},
        {"fraction in a whole-number column", u"t"_s, u"n\n1\n1.5\n"_s, u"line 3"_s},
        {"currency with more than four decimals", u"t"_s, u"c\n0.12345\n"_s, u"\"c\""_s},
        {"text in a number column", u"t"_s, u"r\nabc\n"_s, u"\"r\""_s},
        {"record of the wrong length", u"t"_s, u"n,s\n1\n"_s, u"line 2"_s},
    };
    for (const Case &k : cases) {
        QTemporaryDir dir;
        db::Connection c;
        ASSERT_TRUE(c.open(dir.filePath(u"a.SD3"_s), db::Connection::Mode::Create));
        ASSERT_TRUE(c.execScript(Schema));
        datagen::DataFileBuilder builder;
        EXPECT_FALSE(builder.loadCsv(c, k.table, k.csv)) << k.name;
        EXPECT_TRUE(builder.error().contains(k.mentions)) << k.name << ": " << qPrintable(builder.error());
    }
}

TEST(DataFileBuilder, AFailedBuildLeavesTheStagedFileAsItWas)
{
    QTemporaryDir dir;
    const QString schema = dir.filePath(u"x.sql"_s);
    const QString contents = dir.filePath(u"x"_s);
    const QString target = dir.filePath(u"x.SD3"_s);
    ASSERT_TRUE(QDir().mkpath(contents));
    writeFile(schema, Schema);
    writeFile(contents + u"/t.csv"_s, u"n,s\n1,one\n"_s);

    datagen::DataFileBuilder builder;
    // The first build succeeds, so the target holds the single row one before the failing build.
    ASSERT_TRUE(builder.build(schema, contents, target)) << qPrintable(builder.error());

    // The first record of the new file is valid, so the check below also shows that no part of a
    // failed file reaches the target.
    writeFile(contents + u"/t.csv"_s, u"n,s\n2,two\nbad,three\n"_s);
    EXPECT_FALSE(builder.build(schema, contents, target));
    EXPECT_TRUE(builder.error().contains(u"t.csv"_s)) << qPrintable(builder.error());

    db::Connection c;
    ASSERT_TRUE(c.open(target, db::Connection::Mode::ReadOnly));
    EXPECT_EQ(c.scalar(u"SELECT group_concat(s) FROM t"_s).value().toString(), u"one"_s);
    c.close();
    // Only x.sql and x.SD3 count here: the contents directory x is not a file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no scratch file is left behind";
}
