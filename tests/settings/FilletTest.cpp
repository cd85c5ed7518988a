/*
 * Checks how fillet-size settings travel between a FilletSettings value and their tables.
 * LoadFillet fills the switch (kinou) and a 30-row grid of text cells, and SaveFillet writes them
 * back as numbers; two helpers decide whether thicknesses are duplicates and where Enter moves in
 * the grid. The fixture seeds the project's switch row and rows キー 1 to 30. Each test loads, edits
 * cells, saves and reads the tables back with SQL through one(). A trigger that aborts one update
 * stands for a failing save, which must leave the switch and the sizes as they were.
 */
#include "settings/Fillet.h"
#include "support/ProjectFixture.h"

using namespace Qt::StringLiterals;

namespace qmz3::settings {
namespace {

// The project's 隅肉サイズ with rows キー 1..n and the switch row of 計算情報.
class FilletTest : public test::ProjectFixture
{
protected:
    // Worked rows: k = 1 gives 板厚 6 and 隅肉０ 4.5, k = 2 gives 12 and 4.5, and k = 3 to 30 give 0
    // and 0. Every row has 隅肉１ NULL and 隅肉２ 0.
    void SetUp() override
    {
        ProjectFixture::SetUp();
        exec(u"INSERT INTO \"計算情報\" (\"キー\", \"隅肉サイズ機能\") VALUES (1, 1)"_s);
        for (int k = 1; k <= 30; ++k) {
            exec(
                u"INSERT INTO \"隅肉サイズ\" (\"キー\", \"板厚\", \"隅肉０\", \"隅肉１\", \"隅肉２\") VALUES (?, ?, ?, NULL, 0)"_s,
                {k, k < 3 ? 6 * k : 0, k < 3 ? 4.5 : 0});
        }
    }
    // Reads the first value of a query on the project connection; unlike SettingsFixture::one, it
    // does not check failed() first.
    QVariant one(const QString &sql) { return m_project.connection().scalar(sql).value(); }
};

TEST_F(FilletTest, LoadShowsRowsInKeyOrderAndNullsAsZero)
{
    FilletSettings f;
    QString error;
    ASSERT_TRUE(LoadFillet(m_project.connection(), Store::Project, f, &error)) << qPrintable(error);
    EXPECT_EQ(f.kinou, 1);
    // For row キー 1 the NULL 隅肉１ shows as "0", the same as the stored 0 of 隅肉２.
    EXPECT_EQ(f.cells[0], (std::array<QString, 4>{u"6"_s, u"4.5"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(f.cells[1][0], u"12"_s);
    EXPECT_EQ(f.cells[29][0], u"0"_s);
}

TEST_F(FilletTest, SaveWritesNumbersAndSkipsRowsTheTableLacks)
{
    // With キー 5 gone the table holds 29 rows, so only grid rows 0 to 28 have a key to go back to.
    exec(u"DELETE FROM \"隅肉サイズ\" WHERE \"キー\" = 5"_s);
    FilletSettings f;
    QString error;
    ASSERT_TRUE(LoadFillet(m_project.connection(), Store::Project, f, &error));
    f.kinou = 0;
    f.cells[0] = {u"9"_s, u""_s, u"abc"_s, u"7"_s};
    // The last grid row stands for no stored row: the table is never grown.
    f.cells[29] = {u"25"_s, u"8"_s, u"8"_s, u"8"_s};
    ASSERT_TRUE(SaveFillet(m_project.connection(), Store::Project, f, &error)) << qPrintable(error);
    EXPECT_EQ(one(u"SELECT \"隅肉サイズ機能\" FROM \"計算情報\""_s).toInt(), 0);
    // The text is typeof(隅肉０) followed by the four values. A blank and "abc" both become 0.0, and
    // the numbers are stored as real, so "9" reads back as 9.0.
    EXPECT_EQ(
        one(u"SELECT typeof(\"隅肉０\") || \"板厚\" || \"隅肉０\" || \"隅肉１\" || \"隅肉２\" FROM \"隅肉サイズ\" WHERE \"キー\" = 1"_s)
            .toString(),
        u"real9.00.00.07.0"_s);
    EXPECT_EQ(one(u"SELECT count(*) FROM \"隅肉サイズ\" WHERE \"板厚\" = 25"_s).toInt(), 0);
    // There are 29 rows before and after, so the save neither inserts the unmatched grid row nor
    // deletes any row.
    EXPECT_EQ(one(u"SELECT count(*) FROM \"隅肉サイズ\""_s).toInt(), 29);
}

// A table whose keys are not exactly 1 to 30 (a converted or older file): each grid row goes back
// to the key it was read from, so an unchanged save changes nothing and an edit lands on its row.
TEST_F(FilletTest, SaveWritesEachRowBackToItsOwnKey)
{
    struct Case
    {
        const char *what;
        QString keep; // the keys left in the table
        int edited;   // the key of the second row read
    };
    // Worked keys: "keys from 11" leaves 11 to 40, so the second row read is 12; "a few rows"
    // leaves 3, 7 and 30, so it is 7.
    const Case cases[] = {
        {"a gap", u"\"キー\" <> 5"_s, 2},
        {"a gap before the edited row", u"\"キー\" <> 1"_s, 3},
        {"keys from 11", u"\"キー\" > 10"_s, 12},
        {"a few rows", u"\"キー\" IN (3, 7, 30)"_s, 7},
    };
    // Each row appears as キー:板厚/隅肉０/隅肉１/隅肉２ in key order. A row written to another key, added or
    // dropped changes this text.
    const QString table = u"SELECT group_concat(\"キー\" || ':' || \"板厚\" || '/' || \"隅肉０\" || '/' || \"隅肉１\" || '/' || \"隅肉２\", ' ') FROM (SELECT * FROM \"隅肉サイズ\" ORDER BY \"キー\")"_s;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        exec(u"DELETE FROM \"隅肉サイズ\""_s);
        for (int k = 1; k <= 40; ++k) {
            // Setting 板厚 to key + 100 makes each row's origin visible after a save.
            exec(u"INSERT INTO \"隅肉サイズ\" (\"キー\", \"板厚\", \"隅肉０\", \"隅肉１\", \"隅肉２\") VALUES (?, ?, 1, 2, 3)"_s,
                 {k, k + 100});
        }
        exec(u"DELETE FROM \"隅肉サイズ\" WHERE NOT ("_s + c.keep + u")"_s);
        const std::string before = one(table).toString().toStdString();
        FilletSettings f;
        QString error;
        ASSERT_TRUE(LoadFillet(m_project.connection(), Store::Project, f, &error)) << qPrintable(error);
        ASSERT_TRUE(SaveFillet(m_project.connection(), Store::Project, f, &error)) << qPrintable(error);
        // A load followed by an unchanged save must leave the table text identical.
        EXPECT_EQ(one(table).toString().toStdString(), before);

        f.cells[1] = {u"55"_s, u"5"_s, u"6"_s, u"7"_s};
        ASSERT_TRUE(SaveFillet(m_project.connection(), Store::Project, f, &error)) << qPrintable(error);
        EXPECT_EQ(one(u"SELECT \"キー\" FROM \"隅肉サイズ\" WHERE \"板厚\" = 55"_s).toInt(), c.edited);
        // Exactly one row holds 55, so the edit neither lands on key 2 nor is written twice.
        EXPECT_EQ(one(u"SELECT count(*) FROM \"隅肉サイズ\" WHERE \"板厚\" = 55"_s).toInt(), 1);
    }
}

TEST_F(FilletTest, AFailedSaveKeepsSwitchAndSizes)
{
    FilletSettings f;
    QString error;
    ASSERT_TRUE(LoadFillet(m_project.connection(), Store::Project, f, &error));
    f.kinou = 0;
    f.cells[0][0] = u"40"_s;
    f.cells[29][0] = u"99"_s;
    // The abort fires on the row of キー 30, the last grid row. The switch change and the row 1 edit
    // from the same save must not survive it.
    exec(
        u"CREATE TRIGGER fail BEFORE UPDATE ON \"隅肉サイズ\" WHEN NEW.\"キー\" = 30 BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s);
    EXPECT_FALSE(SaveFillet(m_project.connection(), Store::Project, f, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(one(u"SELECT \"隅肉サイズ機能\" FROM \"計算情報\""_s).toInt(), 1);
    EXPECT_EQ(one(u"SELECT \"板厚\" FROM \"隅肉サイズ\" WHERE \"キー\" = 1"_s).toDouble(), 6.0);
}

TEST(FilletCompany, TheSwitchLivesInTheFilletMaster)
{
    test::TempRoot root;
    db::Connection cn;
    // The company store keeps its switch in 隅肉機能 rather than 計算情報; the file is the fillet master
    // inside the temp root's tree.
    ASSERT_TRUE(cn.open(root.path(u"QMZ3/MST/鉄骨隅肉マスター.SD3"_s)));
    FilletSettings f;
    QString error;
    ASSERT_TRUE(LoadFillet(cn, Store::Company, f, &error)) << qPrintable(error);
    f.kinou = 1;
    f.cells[0] = {u"12"_s, u"6"_s, u"7"_s, u"8"_s};
    ASSERT_TRUE(SaveFillet(cn, Store::Company, f, &error)) << qPrintable(error);
    EXPECT_EQ(cn.scalar(u"SELECT \"隅肉サイズ機能\" FROM \"隅肉機能\""_s).value().toInt(), 1);
    EXPECT_EQ(cn.scalar(u"SELECT \"隅肉１\" FROM \"隅肉サイズ\" WHERE \"キー\" = 1"_s).value().toDouble(), 7.0);
}

TEST(FilletChecks, DuplicateThickness)
{
    struct Case
    {
        const char *what;
        QString a, b;
        bool duplicate;
    };
    // Values equal to four decimals count as duplicates (12.00001 against 12). Zero, blank and
    // text that is not a number are all read as zero, and two zeros are not duplicates.
    const Case cases[] = {
        {"same thickness", u"12"_s, u"12"_s, true}, {"same at four decimals", u"12.00001"_s, u"12"_s, true},
        {"different", u"12"_s, u"12.5"_s, false},   {"both zero", u"0"_s, u"0"_s, false},
        {"blank and zero", u""_s, u"0"_s, false},   {"not a number counts as zero", u"x"_s, u"0"_s, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FilletSettings f;
        // Rows 3 and 17 are far apart, so the check is not limited to neighbouring rows.
        f.cells[3][0] = c.a;
        f.cells[17][0] = c.b;
        EXPECT_EQ(hasDuplicateThickness(f), c.duplicate);
    }
}

TEST(FilletChecks, EnterMoves)
{
    struct Case
    {
        GridCell from;
        bool shift;
        GridCell to;
    };
    // Rows run 1 to 30 and columns 1 to 4. Enter moves right and wraps to column 1 of the next
    // row, except on row 30, where it wraps within the row. Shift+Enter moves left and wraps to
    // column 4 of the row above, or within row 1.
    const Case cases[] = {
        {{5, 1}, false, {5, 2}}, {{5, 4}, false, {6, 1}}, {{30, 4}, false, {30, 1}},
        {{5, 2}, true, {5, 1}},  {{5, 1}, true, {4, 4}},  {{1, 1}, true, {1, 4}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(filletEnterMove(c.from, c.shift), c.to)
            << c.from.row << "," << c.from.column << " " << c.shift;
    }
}

} // namespace
} // namespace qmz3::settings
