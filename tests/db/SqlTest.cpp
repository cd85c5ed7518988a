#include "db/Sql.h"

#include <gtest/gtest.h>

using namespace qmz3::db;
using namespace Qt::StringLiterals;

TEST(Sql, QuotesNames)
{
    const struct
    {
        QString name;
        QString quoted;
    } cases[] = {
        {u"部材"_s, u"\"部材\""_s},
        {u""_s, u"\"\""_s},
        {u"a\"b"_s, u"\"a\"\"b\""_s},
        {u"\""_s, u"\"\"\"\""_s},
        {u"x\"; DROP TABLE t; --"_s, u"\"x\"\"; DROP TABLE t; --\""_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(quoteIdentifier(c.name), c.quoted) << c.name.toStdString();
    }
}

TEST(Sql, ListsNamesAndParameters)
{
    EXPECT_EQ(nameList({}), u""_s);
    EXPECT_EQ(nameList({u"キー"_s}), u"\"キー\""_s);
    EXPECT_EQ(nameList({u"a"_s, u"b\"c"_s, u"d"_s}), u"\"a\", \"b\"\"c\", \"d\""_s);
    EXPECT_EQ(nameList({u"a"_s, u"b"_s}, u","), u"\"a\",\"b\""_s);

    const struct
    {
        qsizetype n;
        QString positional;
        QString numbered;
    } cases[] = {
        {0, u""_s, u""_s},
        {1, u"?"_s, u"?1"_s},
        {3, u"?, ?, ?"_s, u"?1,?2,?3"_s},
        {11, u"?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"_s, u"?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11"_s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(placeholders(c.n), c.positional) << c.n;
        EXPECT_EQ(numberedPlaceholders(c.n), c.numbered) << c.n;
    }
}
