/*
 * Tests addToCompanyMaster writing sheet rows into the fixture's master tables, with sizes reading
 * back one kind's material rows ordered by size A then size B. The cases cover new rows against
 * existing ones under the overwrite flag, kinds that differ only in case, weld rows filed under a
 * given joint code, and a failing insert that must leave none of the sheet's rows.
 */
#include "masters/AddToBuzaiMst.h"
#include "MasterFixture.h"

using namespace Qt::StringLiterals;

namespace qmz3::masters {
namespace {

class AddToBuzaiMstTest : public test::MasterFixture
{
protected:
    QStringList sizes(const QString &kind)
    {
        return rows(u"SELECT \"材種コード\", \"サイズＡ\", \"サイズＢ\", \"単位重量\", \"単位面積\", "
                    u"\"省略記号\" FROM \"材料マスター\" "
                    "WHERE \"材種コード\" = ? ORDER BY 2, 3"_s,
                    {kind});
    }
};

TEST_F(AddToBuzaiMstTest, NewRowsAreAddedExistingOnesFollowTheAnswer)
{
    // H 100 x 50 is shipped (9.3 kg, "105"); 999 x 1 is new; a row without sizes is skipped.
    BuzaiSheet sheet(BuzaiMode::SteelSizes);
    // Row 1 matches a shipped row. Row 2 is new, and its non-numeric weight and blank area are
    // stored as 0. Row 3 has no sizes.
    sheet.setRow(1, {u"H"_s, u"100"_s, u"50"_s, u"5"_s, u"7"_s, u"11"_s, u"0.5"_s, QString()});
    sheet.setRow(2, {u"H"_s, u"999"_s, u"1"_s, QString(), QString(), u"abc"_s, QString(), u"Z9"_s});
    sheet.setRow(3, {u"H"_s, QString(), QString(), QString(), QString(), u"5"_s});
    const int before = int(sizes(u"H"_s).size());

    // Rows 1..3 are added with the final flag false, so the shipped row keeps 9.3, 0.39 and "105"
    // and only row 2 is added.
    ASSERT_TRUE(addToCompanyMaster(m_master, 0, sheet, 1, 3, u"H"_s, 0, false).ok);
    QStringList h = sizes(u"H"_s);
    EXPECT_EQ(h.size(), before + 1);
    EXPECT_TRUE(h.contains(u"H|100|50|9.3|0.39|105"_s));
    EXPECT_TRUE(h.contains(u"H|999|1|0|0|Z9"_s));

    // With true, row 1 overwrites the shipped row with 11 and 0.5, and the empty abbreviation cell
    // becomes null.
    ASSERT_TRUE(addToCompanyMaster(m_master, 0, sheet, 1, 1, u"H"_s, 0, true).ok);
    h = sizes(u"H"_s);
    EXPECT_EQ(h.size(), before + 1);
    EXPECT_TRUE(h.contains(u"H|100|50|11|0.5|<null>"_s));
}

TEST_F(AddToBuzaiMstTest, AKindInAnotherCaseMeetsTheSameRow)
{
    BuzaiSheet sheet(BuzaiMode::SteelSizes);
    sheet.setRow(1, {u"h"_s, u"100"_s, u"50"_s, u"5"_s, u"7"_s, u"12"_s});
    const int before = int(sizes(u"H"_s).size());
    // Lower-case "h" overwrites the H row and is stored as given. Reading it back through "H"
    // shows the column compares without case.
    ASSERT_TRUE(addToCompanyMaster(m_master, 0, sheet, 1, 1, u"h"_s, 0, true).ok);
    const QStringList h = sizes(u"H"_s);
    EXPECT_EQ(h.size(), before);
    EXPECT_TRUE(h.contains(u"h|100|50|12|0|<null>"_s));
}

TEST_F(AddToBuzaiMstTest, WeldRowsGoUnderTheLoadedJointType)
{
    BuzaiSheet sheet(BuzaiMode::WeldSizes);
    sheet.setRow(1, {u"WQ"_s, u"77"_s, u"1.5"_s});
    sheet.setRow(2, {u"WQ"_s, u"0"_s, u"9"_s});
    // In weld mode the argument 3 becomes the joint code, and the row with size 0 is skipped.
    ASSERT_TRUE(addToCompanyMaster(m_master, 2, sheet, 1, 2, u"WQ"_s, 3, false).ok);
    EXPECT_EQ(
        rows(
            u"SELECT \"継手コード\", \"溶接サイズ\", \"換算率\" FROM \"溶接マスター\" WHERE \"溶接サイズ\" = 77"_s),
        QStringList{u"3|77|1.5"_s});
    EXPECT_TRUE(rows(u"SELECT * FROM \"溶接マスター\" WHERE \"溶接サイズ\" = 0"_s).isEmpty());
}

TEST_F(AddToBuzaiMstTest, AFailureAddsNothing)
{
    // The trigger aborts only the insert whose size A is 2, so row 1 goes in before row 2 fails.
    ASSERT_TRUE(
        m_cn.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON \"材料マスター\" WHEN NEW.\"サイズＡ\" = 2 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    BuzaiSheet sheet(BuzaiMode::SteelSizes);
    sheet.setRow(1, {u"Q"_s, u"1"_s});
    sheet.setRow(2, {u"Q"_s, u"2"_s});
    // The fixture connection stays closed during the call and is reopened to read back the result.
    m_cn.close();
    const StoreResult r = addToCompanyMaster(m_master, 0, sheet, 1, 2, u"Q"_s, 0, false);
    EXPECT_FALSE(r.ok);
    ASSERT_TRUE(m_cn.open(m_master));
    EXPECT_TRUE(sizes(u"Q"_s).isEmpty());
}

} // namespace
} // namespace qmz3::masters
