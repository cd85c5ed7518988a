// The Jet reader over real Jet 3 and Jet 4 files: tables, column types, rows, Null, non-ASCII
// texts, dates, and files it must refuse.

#include "exchange/jet/JetFile.h"
#include "support/TempRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qmz3::exchange;

namespace {

QString fixture(const char *name)
{
    return qmz3::test::fixturePath(QStringLiteral("jet/") + QString::fromUtf8(name));
}

// Rows of a table, all of them.
QList<QVariantList> allRows(JetFile &file, const QString &table)
{
    QList<QVariantList> rows;
    EXPECT_TRUE(file.rows(table, [&](const QVariantList &row) {
        rows.append(row);
        return true;
    })) << file.error().toStdString();
    return rows;
}

TEST(JetFile, ListsTheUserTablesOfAJet3File)
{
    JetFile file;
    ASSERT_TRUE(file.open(fixture("nwind-jet3.mdb"), "CP1252")) << file.error().toStdString();
    EXPECT_EQ(file.jetVersion(), 3);
    const QStringList expected = {
        QStringLiteral("Order Details"), QStringLiteral("Orders"),     QStringLiteral("Products"),
        QStringLiteral("Shippers"),      QStringLiteral("Categories"), QStringLiteral("Customers"),
        QStringLiteral("Employees"),     QStringLiteral("Suppliers"),  QStringLiteral("Umsätze"),
    };
    EXPECT_EQ(file.tables(), expected);
    // Names are found without regard to case, as Jet finds them.
    EXPECT_TRUE(file.hasTable(QStringLiteral("umsätze")));
    EXPECT_FALSE(file.hasTable(QStringLiteral("Umsatze")));
}

TEST(JetFile, GivesColumnsWithTheirTypesAndRowsWithTypedValues)
{
    JetFile file;
    ASSERT_TRUE(file.open(fixture("nwind-jet3.mdb"), "CP1252"));
    QList<JetColumn> columns;
    ASSERT_TRUE(file.columns(QStringLiteral("Products"), &columns));
    const struct
    {
        const char *name;
        JetType type;
    } expected[] = {
        {"ProductID", JetType::Long},      {"ProductName", JetType::Text},  {"SupplierID", JetType::Long},
        {"CategoryID", JetType::Long},     {"QuantityPerUnit", JetType::Text},
        {"UnitPrice", JetType::Currency},  {"UnitsInStock", JetType::Integer},
        {"UnitsOnOrder", JetType::Integer}, {"ReorderLevel", JetType::Integer},
        {"Discontinued", JetType::Boolean},
    };
    ASSERT_EQ(columns.size(), int(std::size(expected)));
    for (int i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(columns[i].type, expected[i].type) << expected[i].name;
    }
    EXPECT_EQ(columns[1].size, 40);

    const QList<QVariantList> rows = allRows(file, QStringLiteral("Products"));
    ASSERT_EQ(rows.size(), 77);
    const QVariantList &chai = rows[0];
    EXPECT_EQ(chai[0], QVariant(qint64(1)));
    EXPECT_EQ(chai[1], QVariant(QStringLiteral("Chai")));
    EXPECT_EQ(chai[4], QVariant(QStringLiteral("10 boxes x 20 bags")));
    EXPECT_DOUBLE_EQ(chai[5].toDouble(), 18.0);
    EXPECT_EQ(chai[6], QVariant(qint64(39)));
    // Yes/No as Jet stores it: 0 and -1.
    EXPECT_EQ(chai[9], QVariant(qint64(0)));
    int discontinued = 0;
    for (const QVariantList &row : rows) {
        discontinued += row[9] == QVariant(qint64(-1)) ? 1 : 0;
    }
    EXPECT_EQ(discontinued, 8);
}

TEST(JetFile, TellsNullFromTextAndReadsJet3TextsInTheGivenCodePage)
{
    JetFile file;
    ASSERT_TRUE(file.open(fixture("nwind-jet3.mdb"), "CP1252"));
    const QList<QVariantList> rows = allRows(file, QStringLiteral("Customers"));
    ASSERT_GE(rows.size(), 3);
    // ALFKI has no region: Null, not an empty text.
    EXPECT_EQ(rows[0][0], QVariant(QStringLiteral("ALFKI")));
    EXPECT_TRUE(rows[0][6].isNull());
    EXPECT_FALSE(rows[0][5].isNull());
    EXPECT_EQ(rows[1][4], QVariant(QStringLiteral("Avda. de la Constitución 2222")));
    EXPECT_EQ(rows[1][5], QVariant(QStringLiteral("México D.F.")));

    // The table with a non-ASCII name is read by that name; its dates are dates.
    const QList<QVariantList> sales = allRows(file, QStringLiteral("Umsätze"));
    ASSERT_FALSE(sales.isEmpty());
    EXPECT_EQ(sales[0][0], QVariant(qint64(10330)));
    EXPECT_EQ(sales[0][3].toDateTime(), QDateTime(QDate(1994, 11, 16), QTime(0, 0)));
    EXPECT_EQ(sales[0][10], QVariant(QStringLiteral("Barquisimeto")));

    // Over many pages the null mask stays with its row: every order is read, and exactly the
    // orders without a region or a shipping date have Null there.
    const QList<QVariantList> orders = allRows(file, QStringLiteral("Orders"));
    ASSERT_EQ(orders.size(), 830);
    int noRegion = 0, notShipped = 0;
    for (const QVariantList &row : orders) {
        noRegion += row[11].isNull() ? 1 : 0;
        notShipped += row[5].isNull() ? 1 : 0;
    }
    EXPECT_EQ(noRegion, 507);
    EXPECT_EQ(notShipped, 21);
    EXPECT_EQ(allRows(file, QStringLiteral("Order Details")).size(), 2155);
}

TEST(JetFile, ReadsJet4DatesAndMemoTexts)
{
    JetFile file;
    ASSERT_TRUE(file.open(fixture("datetest-jet4.mdb")));
    EXPECT_EQ(file.jetVersion(), 4);
    EXPECT_EQ(file.tables(), QStringList{QStringLiteral("DateTest")});
    QList<JetColumn> columns;
    ASSERT_TRUE(file.columns(QStringLiteral("DateTest"), &columns));
    ASSERT_EQ(columns.size(), 6);
    EXPECT_EQ(columns[1].type, JetType::DateTime);
    EXPECT_EQ(columns[4].type, JetType::Memo);
    EXPECT_EQ(columns[5].type, JetType::Text);

    const QList<QVariantList> rows = allRows(file, QStringLiteral("DateTest"));
    ASSERT_EQ(rows.size(), 6);
    EXPECT_EQ(rows[0][1].toDateTime(), QDateTime(QDate(2021, 12, 2), QTime(0, 0)));
    // Dates far from today come whole, not clipped to the 1900 epoch.
    EXPECT_EQ(rows[1][1].toDateTime().date().year(), 9999);
    EXPECT_LT(rows[2][1].toDateTime().date().year(), 1900);
    EXPECT_EQ(rows[5][4], QVariant(QStringLiteral("New line\r\nin field")));
    EXPECT_EQ(rows[5][5], QVariant(QStringLiteral("No new line")));
}

TEST(JetFile, StopsWhenAskedAndNamesAMissingTable)
{
    JetFile file;
    ASSERT_TRUE(file.open(fixture("nwind-jet3.mdb"), "CP1252"));
    int seen = 0;
    EXPECT_TRUE(file.rows(QStringLiteral("Orders"), [&](const QVariantList &) { return ++seen < 3; }));
    EXPECT_EQ(seen, 3);

    QList<JetColumn> columns;
    EXPECT_FALSE(file.columns(QStringLiteral("拾い（Ｃ１）"), &columns));
    EXPECT_TRUE(file.error().contains(QStringLiteral("拾い（Ｃ１）")));
    EXPECT_FALSE(file.rows(QStringLiteral("拾い（Ｃ１）"), [](const QVariantList &) { return true; }));
}

TEST(JetFile, RefusesWhatIsNotAJetDatabase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString text = dir.filePath(QStringLiteral("物件.SD2"));
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(8192, 'x'));
    f.close();
    const QString empty = dir.filePath(QStringLiteral("empty.SD2"));
    QFile(empty).open(QIODevice::WriteOnly);

    for (const QString &path : {text, empty, dir.filePath(QStringLiteral("none.SD2"))}) {
        JetFile file;
        EXPECT_FALSE(file.open(path)) << path.toStdString();
        EXPECT_FALSE(file.isOpen());
        EXPECT_FALSE(file.error().isEmpty());
        EXPECT_TRUE(file.tables().isEmpty());
    }
}

} // namespace
