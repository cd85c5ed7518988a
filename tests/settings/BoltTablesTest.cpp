/*
 * Checks the bolt weight tables. Loading maps a kind's rows onto a grid of 50 lengths by 10
 * diameters, with one allowance per diameter and a rounding option. Saving writes the whole table
 * and the option, and a failed save leaves both as they were. The Enter and box moves wrap around
 * the grid. Load and save run on a SettingsFixture database.
 */
#include "settings/BoltTables.h"
#include "SettingsFixture.h"

using namespace Qt::StringLiterals;

namespace qmz3::settings {
namespace {

using BoltTablesTest = test::SettingsFixture;

TEST_F(BoltTablesTest, LoadShowsOnlyTheTenDiametersAndTheFiftyLengths)
{
    exec(u"DELETE FROM \"自動単重ＨＴ\""_s);
    // Length 5 and length 250 of diameter 16 land in column 2 at rows 0 and 49. The rows at
    // lengths 7, 255 and 0 and at diameter 14 show nowhere. A grid cell with no row stays empty,
    // while a Null weight shows 0.
    exec(u"INSERT INTO \"自動単重ＨＴ\" VALUES (16, 5, 120, 25), (16, 250, NULL, 30), (16, 7, 99, 31), "
         "(16, 255, 99, 31), (14, 10, 99, 40), (30, 0, 99, 41)"_s);
    exec(u"UPDATE \"計算情報\" SET \"首下丸めＨＴ\" = 4"_s);
    BoltSettings b;
    QString error;
    ASSERT_TRUE(LoadBoltSettings(m_cn, BoltKind::HT, b, &error)) << qPrintable(error);
    // A stored 4 loads as 1.
    EXPECT_EQ(b.rounding, 1);
    EXPECT_EQ(b.weights[0][2], u"120"_s);
    EXPECT_EQ(b.weights[49][2], u"0"_s); // Null shows as 0
    EXPECT_EQ(b.weights[1][2], QString());
    EXPECT_EQ(b.allowance[2], u"30"_s); // the last row of the diameter read
    EXPECT_EQ(b.allowance[0], u"0"_s);
    EXPECT_EQ(b.allowance[9], u"0"_s);
}

TEST_F(BoltTablesTest, SaveRewritesTheFiveHundredRowsAndTheOption)
{
    exec(u"INSERT INTO \"自動単重ＴＳ\" VALUES (14, 10, 99, 40)"_s);
    BoltSettings b;
    QString error;
    ASSERT_TRUE(LoadBoltSettings(m_cn, BoltKind::TS, b, &error));
    b.rounding = 0;
    b.weights[3][1] = u"321"_s; // 13 mm, 20 mm
    b.weights[4][1] = u""_s;
    b.allowance[1] = u""_s;
    b.allowance[9] = u"35"_s;
    ASSERT_TRUE(SaveBoltSettings(m_cn, BoltKind::TS, b, &error)) << qPrintable(error);
    // All 500 grid rows are written and the off-grid diameter 14 is gone; the emptied weight is
    // still stored as a real.
    EXPECT_EQ(one(u"SELECT count(*) FROM \"自動単重ＴＳ\""_s).toInt(), 500);
    EXPECT_EQ(one(u"SELECT count(*) FROM \"自動単重ＴＳ\" WHERE \"径\" = 14"_s).toInt(), 0);
    EXPECT_EQ(
        one(u"SELECT \"単重\" FROM \"自動単重ＴＳ\" WHERE \"径\" = 13 AND \"首下長さ\" = 20"_s).toDouble(),
        321.0);
    EXPECT_EQ(one(u"SELECT typeof(\"単重\") FROM \"自動単重ＴＳ\" WHERE \"径\" = 13 AND \"首下長さ\" = 25"_s)
                  .toString(),
              u"real"_s);
    // allowance[9] is diameter 30, so all its rows get 35; the emptied allowance of diameter 13 is
    // stored as 0.
    EXPECT_EQ(
        one(u"SELECT count(DISTINCT \"加える長さ\") || '/' || max(\"加える長さ\") FROM \"自動単重ＴＳ\" WHERE \"径\" = 30"_s)
            .toString(),
        u"1/35"_s);
    EXPECT_EQ(one(u"SELECT \"加える長さ\" FROM \"自動単重ＴＳ\" WHERE \"径\" = 13 LIMIT 1"_s).toInt(), 0);
    // The rounding 0 lands in 首下丸めＴＳ of the 計算情報 row with キー 1.
    EXPECT_EQ(one(u"SELECT \"首下丸めＴＳ\" || \"キー\" FROM \"計算情報\""_s).toString(), u"01"_s);
}

TEST_F(BoltTablesTest, AFailedSaveLeavesTableAndOptionWhole)
{
    BoltSettings b;
    QString error;
    ASSERT_TRUE(LoadBoltSettings(m_cn, BoltKind::BN, b, &error));
    const QVariant before = one(u"SELECT count(*) || '/' || sum(\"単重\") FROM \"自動単重ＢＮ\""_s);
    b.rounding = 0;
    b.weights[0][0] = u"5000"_s;
    // Inserting any diameter-30 row fails; the row count, the weight sum and the rounding option
    // must all stay as before.
    failWrites(u"自動単重ＢＮ"_s, u"INSERT"_s, u"NEW.\"径\" = 30"_s);
    EXPECT_FALSE(SaveBoltSettings(m_cn, BoltKind::BN, b, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(one(u"SELECT count(*) || '/' || sum(\"単重\") FROM \"自動単重ＢＮ\""_s), before);
    EXPECT_EQ(one(u"SELECT \"首下丸めＢＮ\" FROM \"計算情報\""_s).toInt(), 1);
}

TEST(BoltMoves, EnterAndShiftEnter)
{
    struct Case
    {
        GridCell from;
        bool shift;
        GridCell to;
    };
    const Case cases[] = {
        {{3, 5}, false, {3, 6}}, {{3, 11}, false, {4, 2}}, {{50, 11}, false, {50, 2}},
        {{7, 1}, false, {8, 2}}, {{3, 6}, true, {3, 5}},   {{3, 2}, true, {2, 11}},
        {{1, 2}, true, {1, 11}},
    };
    for (const Case &c : cases) {
        // Enter moves right through columns 2 to 11, then on to column 2 of the next row, staying
        // on row 50 at the end. From column 1 it goes to the next row's column 2. Shift+Enter
        // wraps from column 2 to column 11 of the row above, or of row 1 itself. The box moves
        // wrap between 0 and 9.
        EXPECT_EQ(boltEnterMove(c.from, c.shift), c.to)
            << c.from.row << "," << c.from.column << " " << c.shift;
    }
    EXPECT_EQ(boltBoxMove(9, false), 0);
    EXPECT_EQ(boltBoxMove(0, true), 9);
    EXPECT_EQ(boltBoxMove(4, false), 5);
}

} // namespace
} // namespace qmz3::settings
