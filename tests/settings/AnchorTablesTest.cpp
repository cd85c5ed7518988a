/*
 * Checks the anchor settings helpers: the total of a row's length columns, the diameter check run
 * on close, the grid's Enter moves, and loading and saving the 自動単重 tables. The plain helpers use
 * TEST cases. Load and save run on a SettingsFixture database whose rows each test first alters,
 * and failWrites makes one row's write fail to show that a failed save leaves every row as it was.
 */
#include "settings/AnchorTables.h"
#include "SettingsFixture.h"

using namespace Qt::StringLiterals;

namespace qmz3::settings {
namespace {

using AnchorTablesTest = test::SettingsFixture;

// Diameters 10, 12, 14 and so on, one per row, so each case below breaks the check with a single
// changed cell.
AnchorSettings distinctDiameters()
{
    AnchorSettings a;
    for (int r = 0; r < AnchorSettings::Rows; ++r) {
        a.cells[r][0] = QString::number(10 + 2 * r);
    }
    return a;
}

TEST(AnchorChecks, TotalOfTheLengthColumns)
{
    std::array<QString, 11> row{u"16"_s, u"12.5"_s, u"20"_s,  u"4.5"_s, u"0"_s,
                                u"50"_s, u"250"_s,  u"999"_s, u"1.5"_s};
    // AB adds columns 1 to 6: 12.5 + 20 + 4.5 + 0 + 50 + 250 = 337.0. The diameter and columns 7
    // and 8 are left out, and an emptied cell counts as 0.
    EXPECT_EQ(anchorTotal(AnchorKind::AB, row), u"337.0"_s);
    row[6] = QString();
    EXPECT_EQ(anchorTotal(AnchorKind::AB, row), u"87.0"_s);
    row[6] = u"250"_s; // AR has no seventh length: its column 7 is 計
    EXPECT_EQ(anchorTotal(AnchorKind::AR, row), u"87.0"_s);
    row[3] = u"-2.5"_s;
    row[4] = u"x"_s;
    // A non-number counts as 0 and a negative is added as it is: 12.5 + 20 - 2.5 + 0 + 50 = 80.0.
    EXPECT_EQ(anchorTotal(AnchorKind::AR, row), u"80.0"_s);
}

TEST(AnchorChecks, DiametersAtClose)
{
    struct Case
    {
        const char *what;
        int row;
        QString value;
        QString message;
        QString after;
    };
    const Case cases[] = {
        {"all different", 0, u"10"_s, {}, u"10"_s},
        {"blank", 4, u""_s, u"径０は入力できません。"_s, u"0"_s},
        {"not a number", 4, u"a"_s, u"径０は入力できません。"_s, u"0"_s},
        {"zero", 10, u"0"_s, u"径０は入力できません。"_s, u"0"_s},
        {"same diameter twice", 8, u"12"_s, u"同一径は入力できません。"_s, u"12"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        AnchorSettings a = distinctDiameters();
        a.cells[c.row][0] = c.value;
        // The check also rewrites the cell: blank, non-number and zero become 0, while a duplicate
        // is kept; row 8's 12 repeats row 1.
        EXPECT_EQ(AnchorCloseMessage(a), c.message);
        EXPECT_EQ(a.cells[c.row][0], c.after);
    }
}

// Enter steps right and skips the total column (8 for AB, 7 for AR). Past the last column it goes
// to column 1 of the next row, or of the same row on the last row. Shift+Enter wraps back from
// column 1 to the last column of the row above, or of row 1 itself.
TEST(AnchorChecks, EnterMovesSkipTheTotal)
{
    struct Case
    {
        AnchorKind kind;
        GridCell from;
        bool shift;
        GridCell to;
    };
    const Case cases[] = {
        {AnchorKind::AB, {3, 7}, false, {3, 9}},    {AnchorKind::AB, {3, 11}, false, {4, 1}},
        {AnchorKind::AB, {11, 11}, false, {11, 1}}, {AnchorKind::AB, {1, 1}, true, {1, 11}},
        {AnchorKind::AB, {3, 9}, true, {3, 7}},     {AnchorKind::AB, {3, 1}, true, {2, 11}},
        {AnchorKind::AL, {2, 3}, false, {2, 4}},    {AnchorKind::AR, {2, 6}, false, {2, 8}},
        {AnchorKind::AR, {2, 8}, true, {2, 6}},     {AnchorKind::AR, {2, 10}, false, {3, 1}},
        {AnchorKind::AR, {2, 1}, true, {1, 10}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(anchorEnterMove(c.kind, c.from, c.shift), c.to)
            << int(c.kind) << " " << c.from.row << "," << c.from.column << " " << c.shift;
    }
}

TEST_F(AnchorTablesTest, SaveStoresTheSumOfTheStoredLengthsNotTheGridsTotal)
{
    exec(u"DELETE FROM \"自動単重ＡＬ\" WHERE \"キー\" = 11"_s);
    exec(u"UPDATE \"自動単重ＡＬ\" SET \"丸鋼単重\" = NULL WHERE \"キー\" = 2"_s);
    AnchorSettings a;
    QString error;
    ASSERT_TRUE(LoadAnchorSettings(m_cn, AnchorKind::AL, a, &error)) << qPrintable(error);
    EXPECT_EQ(a.cells[0][0], u"12"_s);
    EXPECT_EQ(a.cells[0][7], u"139.8"_s);
    EXPECT_EQ(a.cells[1][8], u"0"_s);
    a.cells[0] = {u"14"_s, u"1.5"_s, u"10"_s,  u""_s, u"2"_s,    u"x"_s,
                  u"40"_s, u"777"_s, u"0.9"_s, u""_s, u"0.004"_s};
    a.cells[10] = {u"99"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s, u"1"_s};
    // 計 is stored as the sum of columns 1 to 6, with blank and x as 0: 1.5 + 10 + 0 + 2 + 0 + 40 =
    // 53.5, not the 777 in the grid's total column. Row 10, whose table row was deleted, is not
    // added back, so the table keeps 10 rows.
    ASSERT_TRUE(SaveAnchorSettings(m_cn, AnchorKind::AL, a, &error)) << qPrintable(error);
    EXPECT_EQ(one(u"SELECT \"径\" || '/' || \"ワッシャー\" || '/' || \"モルタル\" || '/' || \"計\" || '/' || "
                  u"\"ナット重量\" || '/' "
                  "|| \"ワッシャー重量\" FROM \"自動単重ＡＬ\" WHERE \"キー\" = 1"_s)
                  .toString(),
              u"14/0.0/0.0/53.5/0.0/0.004"_s);
    EXPECT_EQ(one(u"SELECT count(*) FROM \"自動単重ＡＬ\""_s).toInt(), 10);
    EXPECT_EQ(one(u"SELECT count(*) FROM \"自動単重ＡＬ\" WHERE \"径\" = 99"_s).toInt(), 0);
}

TEST_F(AnchorTablesTest, AFailedSaveLeavesEveryRow)
{
    AnchorSettings a;
    QString error;
    ASSERT_TRUE(LoadAnchorSettings(m_cn, AnchorKind::AB, a, &error));
    const QVariant before = one(u"SELECT group_concat(\"径\" || ':' || \"計\") FROM \"自動単重ＡＢ\""_s);
    for (auto &row : a.cells) {
        row[1] = u"9"_s;
    }
    // The write for キー 11 fails. The diameters and totals read back must match those from before
    // the save.
    failWrites(u"自動単重ＡＢ"_s, u"UPDATE"_s, u"NEW.\"キー\" = 11"_s);
    EXPECT_FALSE(SaveAnchorSettings(m_cn, AnchorKind::AB, a, &error));
    EXPECT_EQ(one(u"SELECT group_concat(\"径\" || ':' || \"計\") FROM \"自動単重ＡＢ\""_s), before);
}

} // namespace
} // namespace qmz3::settings
