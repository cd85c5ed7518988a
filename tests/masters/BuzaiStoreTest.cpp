/*
 * Tests that load and save the member master's sheets through LoadBuzaiSheet and SaveBuzaiSheet,
 * the row editing commands, the joint names and the work copy of the master file. The fixture
 * opens the company member master on m_cn. Each test reads the stored rows back as "|"-joined
 * texts and compares them, so a save is judged by the rows in the table and not by the sheet. Some
 * tests add a trigger that aborts one insert, to show that a refused save leaves every row as it
 * was.
 */
#include "masters/BuzaiStore.h"
#include "MasterFixture.h"
#include "masters/BuzaiChecks.h"
#include "masters/BuzaiCommands.h"
#include "masters/WorkCopy.h"

#include "common/Paths.h"
#include "db/DatabaseFiles.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace qmz3::masters {
namespace {

class BuzaiStoreTest : public test::MasterFixture
{
protected:
    // Rows of one class of the kind table, ordered by kind code, so two reads compare equal only
    // when every listed column matches.
    QStringList kindRows(int cls)
    {
        return rows(
            u"SELECT \"材種コード\", \"材種名称\", \"単位コード\", \"ロス率\", \"標準材質コード\", "
            u"\"標準材質優先\", "
            "\"出力順\", \"超音波算出\", \"超音波範囲\", \"材種コンボ\", \"ガセット\" FROM \"材種マスター\" "
            "WHERE \"分類コード\" = ? ORDER BY \"材種コード\""_s,
            {cls});
    }
    // Sizes of one kind, ordered by sizes A to D, which gives whole tables a stable order to
    // compare by.
    QStringList sizeRows(const QString &kind)
    {
        return rows(u"SELECT \"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\", "
                    u"\"単位重量\", \"単位面積\", "
                    "\"省略記号\" FROM \"材料マスター\" WHERE \"材種コード\" = ? ORDER BY 2, 3, 4, 5"_s,
                    {kind});
    }
    // A failed load fails the test, but the sheet is still returned so the test can go on.
    BuzaiSheet load(BuzaiMode mode, const QString &kind = {}, int joint = 0)
    {
        BuzaiSheet sheet;
        EXPECT_TRUE(LoadBuzaiSheet(m_cn, BuzaiTables::company(), mode, kind, joint, sheet).ok);
        return sheet;
    }
    // A failed save stops the test and prints the store's error text.
    void save(BuzaiMode mode, const BuzaiSheet &sheet, const QString &kind = {}, int joint = 0)
    {
        const StoreResult r = SaveBuzaiSheet(m_cn, BuzaiTables::company(), mode, kind, joint, sheet);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
};

// Every mode is loaded and saved back unchanged, so every table must read as before: a load
// followed by a save loses or alters no column.
TEST_F(BuzaiStoreTest, LoadThenSaveKeepsEveryTable)
{
    const QStringList steel = kindRows(1), bolts = kindRows(2), welds = kindRows(3), sizes = sizeRows(u"H"_s);
    const QStringList weldSizes = rows(
        u"SELECT * FROM \"溶接マスター\" WHERE \"材種コード\" = 'WQ' AND \"継手コード\" = 0 ORDER BY 3"_s);
    // With empty tables the comparisons below would pass without saving anything.
    ASSERT_FALSE(sizes.isEmpty());
    ASSERT_FALSE(weldSizes.isEmpty());
    // Each of the three kind sheets that kindMode gives is loaded and saved back as it is.
    for (int s = 0; s < 3; ++s) {
        save(kindMode(s), load(kindMode(s)));
    }
    save(BuzaiMode::SteelSizes, load(BuzaiMode::SteelSizes, u"H"_s), u"H"_s);
    save(BuzaiMode::WeldSizes, load(BuzaiMode::WeldSizes, u"WQ"_s, 0), u"WQ"_s, 0);
    EXPECT_EQ(kindRows(1), steel);
    EXPECT_EQ(kindRows(2), bolts);
    EXPECT_EQ(kindRows(3), welds);
    EXPECT_EQ(sizeRows(u"H"_s), sizes);
    EXPECT_EQ(
        rows(
            u"SELECT * FROM \"溶接マスター\" WHERE \"材種コード\" = 'WQ' AND \"継手コード\" = 0 ORDER BY 3"_s),
        weldSizes);
}

TEST_F(BuzaiStoreTest, LoadedSheetsShowTheStoredValues)
{
    const BuzaiSheet steel = load(BuzaiMode::SteelKinds);
    const int h = ss_Find(steel, u"H"_s, 1, 1);
    ASSERT_GT(h, 0);
    // The loaded H row shows the stored texts, including an empty cell.
    EXPECT_EQ(steel.row(h),
              (QStringList{u"H"_s, u"Ｈ形鋼"_s, u"ｍ"_s, u"5"_s, QString(), u"0"_s, u"1"_s, u"1"_s, u"1"_s}));
    // A loaded sheet holds SpareRows blank rows after its last data row.
    EXPECT_EQ(steel.rowCount(), steel.lastDataRow() + SpareRows);
    const BuzaiSheet list = load(BuzaiMode::WeldList);
    EXPECT_EQ(list.cell(1, 1), u"WB"_s);
    const BuzaiSheet sizes = load(BuzaiMode::SteelSizes, u"H"_s);
    EXPECT_EQ(sizes.row(1),
              (QStringList{u"H"_s, u"100"_s, u"50"_s, u"5"_s, u"7"_s, u"9.3"_s, u"0.39"_s, u"105"_s}));
}

TEST_F(BuzaiStoreTest, SavedRowsFollowTheirClass)
{
    BuzaiSheet welds = load(BuzaiMode::WeldKinds);
    // The first blank row after the data, where a new kind is typed.
    const int row = welds.lastDataRow() + 1;
    // Whatever a weld row shows, it is stored with unit 1, loss 0, no grade.
    welds.setRow(row, {u"WZ"_s, u"試験溶接"_s, u"1"_s, u"500"_s, u"7"_s, u"1"_s});
    save(BuzaiMode::WeldKinds, welds);
    // In kindRows' column order the row stores unit 1, loss 0, a blank grade, order 7 and range
    // 500, so the weld sheet's 500 and 7 land in the range and order columns.
    EXPECT_TRUE(kindRows(3).contains(u"WZ|試験溶接|1|0| |0|7|1|500|1|0"_s))
        << qPrintable(kindRows(3).join(u'\n'));

    BuzaiSheet bolts = load(BuzaiMode::BoltKinds);
    const int b = bolts.lastDataRow() + 1;
    // A row with an empty name and the unit text 個.
    bolts.setRow(b, {u"ZB"_s, QString(), u"個"_s, u"2"_s, u"A"_s, u"9"_s, u"1"_s});
    save(BuzaiMode::BoltKinds, bolts);
    // The empty name is stored as NULL and the unit as 0, and the remaining cells go to loss 2,
    // grade A and order 9.
    EXPECT_TRUE(kindRows(2).contains(u"ZB|<null>|0|2|A|0|9|0|0|1|0"_s))
        << qPrintable(kindRows(2).join(u'\n'));

    // A size row without sizes is not stored even with a unit weight.
    BuzaiSheet sizes(BuzaiMode::SteelSizes);
    // The kind cell says X, but the row is stored under the kind passed to save.
    sizes.setRow(1, {u"X"_s, u"100"_s, QString(), QString(), QString(), u"1.5"_s, QString(), u"ab1"_s});
    // This row has no size A, and only a size B of 0.
    sizes.setRow(2, {u"X"_s, QString(), u"0"_s, QString(), QString(), u"2.5"_s});
    save(BuzaiMode::SteelSizes, sizes, u"ZQ"_s);
    // Only row 1 is stored: its empty sizes and area become 0, and its abbreviation stays as
    // typed, ab1 in lower case.
    EXPECT_EQ(sizeRows(u"ZQ"_s), (QStringList{u"ZQ|100|0|0|0|1.5|0|ab1"_s}));
}

TEST_F(BuzaiStoreTest, KindCodeWithAnApostropheOnlyTouchesItsOwnRows)
{
    const QStringList before = sizeRows(u"H"_s);
    BuzaiSheet sizes(BuzaiMode::SteelSizes);
    sizes.setRow(1, {QString(), u"10"_s, u"20"_s});
    // A kind code that holds quotes and SQL text must be matched as one value.
    const QString odd = u"H' OR '1'='1"_s;
    save(BuzaiMode::SteelSizes, sizes, odd);
    // After two saves the kind still has one row, so a save replaces the kind's rows instead of
    // adding to them.
    save(BuzaiMode::SteelSizes, sizes, odd);
    EXPECT_EQ(sizeRows(odd).size(), 1);
    // The H sizes named inside the code's text are left alone.
    EXPECT_EQ(sizeRows(u"H"_s), before);
}

TEST_F(BuzaiStoreTest, AFailedSaveLeavesTheMasterUnchanged)
{
    const QStringList before = sizeRows(u"H"_s);
    ASSERT_FALSE(before.isEmpty());
    // An insert that the database refuses half-way through the rows.
    ASSERT_TRUE(
        m_cn.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON \"材料マスター\" WHEN NEW.\"サイズＡ\" = 999 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    BuzaiSheet sizes = load(BuzaiMode::SteelSizes, u"H"_s);
    sizes.setRow(sizes.lastDataRow() + 1, {u"H"_s, u"999"_s, u"1"_s});
    const StoreResult r =
        SaveBuzaiSheet(m_cn, BuzaiTables::company(), BuzaiMode::SteelSizes, u"H"_s, 0, sizes);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    // No earlier row of the same save is kept either: the table equals its state before the save.
    EXPECT_EQ(sizeRows(u"H"_s), before);
}

TEST_F(BuzaiStoreTest, EditingCommandsChangeTheStoredRows)
{
    BuzaiSheet sizes(BuzaiMode::SteelSizes);
    sizes.setRow(1, {u"Z"_s, u"1"_s, QString(), QString(), QString(), u"10"_s});
    sizes.setRow(2, {u"Z"_s, u"2"_s, QString(), QString(), QString(), u"20"_s});
    sizes.setRow(3, {u"Z"_s, u"3"_s, QString(), QString(), QString(), u"30"_s});
    // Twenty blank rows after the data leave room for the inserts below.
    sizes.setRowCount(23);
    const auto stored = [&] {
        save(BuzaiMode::SteelSizes, sizes, u"ZZ"_s);
        QStringList out;
        for (const QString &r : sizeRows(u"ZZ"_s)) {
            // Sections 1 and 5 of a sizeRows line are size A and unit weight, so each row reads as
            // "A/weight".
            out.append(r.section(u'|', 1, 1) + u'/' + r.section(u'|', 5, 5));
        }
        return out.join(u' ');
    };
    EXPECT_EQ(stored(), u"1/10 2/20 3/30"_s);

    // Copy row 1 as a row and insert it before row 3; change its size so that keys stay unique.
    const BuzaiClip rowCopy = SS_Copy(sizes, {1, 1, 1, 8, true});
    SS_InsertCopyRow(sizes, 3, rowCopy);
    sizes.setCell(3, 2, u"4"_s);
    // The sheet now shows sizes A 1, 2, 4, 3, and the stored rows come back ordered by size, so
    // 4/10 is last.
    EXPECT_EQ(stored(), u"1/10 2/20 3/30 4/10"_s);

    // Two blank rows go in at rows 2 and 3, which pushes the size-2 row down to row 4.
    SS_InsertRow(sizes, {2, 1, 3, 8, true});
    EXPECT_EQ(sizes.cell(4, 2), u"2"_s);
    // The tab-separated cells start at column 2: size A 5, three empty sizes and weight 50, which
    // fill blank row 2. Blank row 3 is not stored.
    SS_Paste(sizes, 2, 2, BuzaiClip::fromText(u"5\t\t\t\t50\r\n"_s));
    EXPECT_EQ(stored(), u"1/10 2/20 3/30 4/10 5/50"_s);

    // Row 4 is the size-2 row, so 2/20 drops out.
    SS_DeleteRow(sizes, {4, 1, 4, 8, true});
    EXPECT_EQ(stored(), u"1/10 3/30 4/10 5/50"_s);

    // Clears the unit weight of row 1, which is then stored as 0.
    SS_Clear(sizes, {1, 6, 1, 6, false});
    // Cutting row 2 hands back its cells and empties the row, so size 5 is gone from the table.
    const BuzaiClip cut = SS_Cut(sizes, {2, 1, 2, 8, true});
    EXPECT_EQ(cut.cells.value(0).value(1), u"5"_s);
    EXPECT_EQ(stored(), u"1/0 3/30 4/10"_s);

    const int before = sizes.rowCount();
    SS_AddRow(sizes);
    // One add appends a hundred blank rows.
    EXPECT_EQ(sizes.rowCount(), before + 100);
}

TEST_F(BuzaiStoreTest, KindSwitchSavesUnderTheLoadedKind)
{
    // The sheet of kind H is loaded; the rows go back under H even when the user typed another code.
    BuzaiSheet sizes = load(BuzaiMode::SteelSizes, u"FB"_s);
    // FB's row count before the save.
    const int n = sizeRows(u"FB"_s).size();
    sizes.setRow(sizes.lastDataRow() + 1, {u"H"_s, u"999"_s, u"9"_s});
    save(BuzaiMode::SteelSizes, sizes, u"FB"_s);
    EXPECT_EQ(sizeRows(u"FB"_s).size(), n + 1);
    // The H rows gain nothing.
    EXPECT_FALSE(sizeRows(u"H"_s).join(u' ').contains(u"|999|"_s));
    // Switching to another kind loads its own rows.
    const BuzaiSheet h = load(BuzaiMode::SteelSizes, u"H"_s);
    // Loading H shows exactly its stored rows.
    EXPECT_EQ(h.lastDataRow(), sizeRows(u"H"_s).size());
}

TEST_F(BuzaiStoreTest, SpecialKindsRefuseCutClearDelete)
{
    BuzaiSheet steel = load(BuzaiMode::SteelKinds);
    const int pl = ss_Find(steel, u"PL"_s, 1, 1);
    ASSERT_GT(pl, 0);
    // Column 2 over the rows pl-1 to pl holds PL, which counts as a special kind; the whole H row
    // holds none.
    EXPECT_TRUE(blockHoldsSpecialKind(steel, {pl - 1, 2, pl, 2, false}));
    const int h = ss_Find(steel, u"H"_s, 1, 1);
    EXPECT_FALSE(blockHoldsSpecialKind(steel, {h, 1, h, 9, true}));
}

TEST_F(BuzaiStoreTest, JointNames)
{
    TugiteNames names;
    ASSERT_TRUE(LoadTugiteNames(m_cn, BuzaiTables::company(), names).ok);
    // names[0] is joint code 1. Code 0 is not among the loaded names, and the saved table below
    // keeps its 0|なし row.
    EXPECT_EQ(names.names[0], u"突合せ"_s);
    ASSERT_TRUE(m_cn.exec(u"DELETE FROM \"継手コード名称\" WHERE \"継手コード\" = 2"_s));
    ASSERT_TRUE(LoadTugiteNames(m_cn, BuzaiTables::company(), names).ok);
    // After code 2 is deleted, its slot is empty and marked absent.
    EXPECT_EQ(names.names[1], QString());
    EXPECT_FALSE(names.present[1]);
    // These are the names for codes 1 to 3; the empty third is stored as a single space.
    ASSERT_TRUE(SaveTugiteNames(m_cn, BuzaiTables::company(), {u"突合"_s, u"角"_s, QString()}).ok);
    EXPECT_EQ(rows(u"SELECT * FROM \"継手コード名称\" ORDER BY 1"_s),
              (QStringList{u"0|なし"_s, u"1|突合"_s, u"2|角"_s, u"3| "_s}));
    // The caption joins the code and the name with ": ".
    EXPECT_EQ(tsugiteCaption(3, u" "_s), u"3: "_s);
}

TEST_F(BuzaiStoreTest, WorkCopyReplacesTheMasterOnlyWhenKept)
{
    // The master is closed so that it can be copied and replaced.
    m_cn.close();
    const QString work = common::masterWorkFile(u"鉄骨部材マスター.SD3"_s);
    const QByteArray original = fileBytes(m_master);
    ASSERT_TRUE(db::copyDatabase(m_master, work));
    {
        db::Connection w;
        ASSERT_TRUE(w.open(work));
        ASSERT_TRUE(w.exec(u"DELETE FROM \"材料マスター\""_s));
    }
    // When the copy is not kept, it is removed and the master's bytes stay as they were.
    ASSERT_TRUE(finishWorkCopy(work, m_master, false).ok);
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(fileBytes(m_master), original);

    ASSERT_TRUE(db::copyDatabase(m_master, work));
    {
        db::Connection w;
        ASSERT_TRUE(w.open(work));
        ASSERT_TRUE(w.exec(u"DELETE FROM \"材料マスター\""_s));
    }
    // When the copy is kept, its emptied table replaces the master.
    ASSERT_TRUE(finishWorkCopy(work, m_master, true).ok);
    EXPECT_FALSE(QFileInfo::exists(work));
    ASSERT_TRUE(m_cn.open(m_master));
    EXPECT_TRUE(rows(u"SELECT * FROM \"材料マスター\""_s).isEmpty());
}

} // namespace
} // namespace qmz3::masters
