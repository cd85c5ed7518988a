/*
 * Drives CsvReader::parse over small texts and checks three things: the records it keeps, the
 * source line each record starts on, and that malformed quoting fails with an error message. Each
 * case uses a fresh reader, and records are compared as lists of strings built by shown().
 */
#include "datagen/CsvReader.h"

#include <gtest/gtest.h>

using qmz3::datagen::CsvReader;
using namespace Qt::StringLiterals;

namespace {

// Fields written as text; "<NULL>" stands for an empty unquoted field.
QList<QStringList> shown(const CsvReader &reader)
{
    // Nulls must be marked because QString() and an empty string compare equal in a QStringList,
    // so without the marker a NULL field and a quoted empty field would look alike.
    QList<QStringList> rows;
    for (const CsvReader::Record &r : reader.records()) {
        QStringList row;
        for (const QVariant &f : r.fields)
            row.append(f.isNull() ? QStringLiteral("<NULL>") : f.toString());
        rows.append(row);
    }
    return rows;
}

} // namespace

TEST(CsvReader, ReadsRecordsAsRfc4180WritesThem)
{
    struct Case
    {
        const char *name;
        QString text;
        QList<QStringList> expected;
    };
    const QString N = QStringLiteral("<NULL>");
    const Case cases[] = {
        {"empty unquoted field is NULL, quoted empty field is the empty text",
         QStringLiteral("a,b,c\n,\"\",x\n"),
         {{u"a"_s, u"b"_s, u"c"_s}, {N, QString(), u"x"_s}}},
        {"quoted field keeps commas, doubled quotes and line breaks",
         QStringLiteral("a\n\"x,\"\"y\"\"\nz\"\n"),
         {{u"a"_s}, {u"x,\"y\"\nz"_s}}},
        {"padding blanks are kept, quoted or not",
         QStringLiteral("a,b\n\"  x \",  y \n"),
         {{u"a"_s, u"b"_s}, {u"  x "_s, u"  y "_s}}},
        {"CRLF breaks and a missing final break",
         QStringLiteral("a,b\r\n1,2\r\n3,4"),
         {{u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}, {u"3"_s, u"4"_s}}},
        {"a trailing comma opens a last NULL field",
         QStringLiteral("a,b\n1,\n"),
         {{u"a"_s, u"b"_s}, {u"1"_s, N}}},
        {"blank lines are no records", QStringLiteral("a\n\n1\n\n"), {{u"a"_s}, {u"1"_s}}},
        {"a byte-order mark is not part of the first name",
         QStringLiteral("\uFEFF名称\nＨ形鋼\n"),
         {{u"名称"_s}, {u"Ｈ形鋼"_s}}},
    };
    for (const Case &c : cases) {
        CsvReader reader;
        ASSERT_TRUE(reader.parse(c.text)) << c.name << ": " << qPrintable(reader.error());
        EXPECT_EQ(shown(reader), c.expected) << c.name;
    }
}

TEST(CsvReader, RecordsKnowTheLineTheyStartOn)
{
    CsvReader reader;
    ASSERT_TRUE(reader.parse(QStringLiteral("a\n\"x\ny\"\n\nz\n")));
    ASSERT_EQ(reader.records().size(), 3);
    EXPECT_EQ(reader.records().at(1).line, 2);
    EXPECT_EQ(reader.records().at(2).line, 5);
}

TEST(CsvReader, RefusesMalformedQuotes)
{
    // In turn: a quote never closed, text after a closing quote, and a quote inside an unquoted
    // field.
    const QString bad[] = {
        QStringLiteral("a\n\"never closed\n"),
        QStringLiteral("a\n\"x\"y\n"),
        QStringLiteral("a\nx\"y\n"),
    };
    for (const QString &text : bad) {
        CsvReader reader;
        EXPECT_FALSE(reader.parse(text)) << qPrintable(text);
        EXPECT_FALSE(reader.error().isEmpty());
    }
}
