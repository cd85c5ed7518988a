/*
 * Tests the sheet index list against a project database seeded through SQL. indexLoad fills a
 * SheetIndexList from the 拾い（Ｃ１） sheet table and SheetLists. Index_Copy reads a block of sheets
 * and their detail rows into a SheetClip and tags the ClipState. Index_InsertCopy writes that
 * buffer as new sheets under the lowest free keys and renumbers the display order, and
 * Index_Delete removes sheets together with their detail rows. The clip buffer and state are
 * fixture members, so one copy can be inserted twice; results are checked through the order() and
 * rowsOf() snapshots and the list's own cells.
 */
#include "support/ProjectFixture.h"

#include "sheets/SheetIndex.h"
#include "sheets/SheetLists.h"
#include "support/ScriptedDialogs.h"

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;

namespace {

class SheetIndexTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        // Replaces the part table with two parts, codes 1 and 2, and reopens the project so that
        // Hiroi_ListSet loads them into m_lists before any test runs.
        exec(QStringLiteral("DELETE FROM \"物件概要２部位\""));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要２部位\" (\"部位コード\", \"部位名称\", \"使用区分\") VALUES "
            "(1, '柱', 1), (2, '梁', 1)"));
        reopen();
        ASSERT_TRUE(Hiroi_ListSet(m_project, project::SheetKind::TakeOff, m_lists));
    }

    void addSheet(int key, int dspNo, const QString &kigou, const QString &seq = QStringLiteral("   10"))
    {
        // Every sheet gets the same part, section, floors, name, length, multiplier and painting
        // values; only the key, display number, symbol and SEQ vary.
        exec(QStringLiteral(
                 "INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\", \"部位\", \"節\", \"階（１）\", "
                 "\"階（２）\", \"記号\", \"部分名称\", \"資料長さ\", \"倍数\", \"塗装指示\", \"ＳＥＱ\") "
                 "VALUES (?1, ?2, ' 1', ' 1', ' 2', '  ', ?3, '柱脚', '  1500', '  2', '1', ?4)"),
             {key, dspNo, kigou, seq});
    }
    void addRow(Slot slot, int linkKey, int detailKey, const QString &zaisyu)
    {
        // Every detail row carries SEQ '   77' and filled multiplier, list symbol, process and
        // floor fields, so a test can see which of them a copy blanks.
        exec(QStringLiteral("INSERT INTO ") + db::quoteIdentifier(slotTable(slot)) +
                 QStringLiteral(" (\"リンクキー\", \"明細キー\", \"材種コード\", \"サイズＡ\", \"倍数\", "
                                "\"参照リスト記号\", \"加工コード\", \"耐火階\", \"ＳＲＣ階\", \"ＳＥＱ\") "
                                "VALUES (?1, ?2, ?3, ' 300 ', '  4', 'L-1', ' 1', ' 2', ' 3', '   77')"),
             {linkKey, detailKey, zaisyu});
    }
    QString query(const QString &sql, const QVariantList &params = {})
    {
        return m_project.connection().scalar(sql, params).value().toString();
    }
    // Sheets in display order as "key:number".
    QString order(Slot slot = Slot::C1)
    {
        // Sorting by display number then key makes ties show in key order; an empty table gives a
        // NULL group_concat and so an empty string.
        return query(
            QStringLiteral("SELECT group_concat(k, ' ') FROM (SELECT \"キー\" || ':' || \"出力順キー\" AS k "
                           "FROM ") +
            db::quoteIdentifier(slotTable(slot)) + QStringLiteral(" ORDER BY \"出力順キー\", \"キー\")"));
    }
    // The detail rows of a sheet as "明細キー:材種:SEQ".
    QString rowsOf(int key, Slot slot = Slot::C9)
    {
        // trim drops the padding of 材種コード, so each entry reads like "1:H:   77".
        return query(QStringLiteral("SELECT group_concat(k, ',') FROM (SELECT \"明細キー\" || ':' || "
                                    "trim(\"材種コード\") || ':' || \"ＳＥＱ\" AS k FROM ") +
                         db::quoteIdentifier(slotTable(slot)) +
                         QStringLiteral(" WHERE \"リンクキー\" = ?1 ORDER BY \"明細キー\")"),
                     {key});
    }
    QString listKeys(const SheetIndexList &list)
    {
        QStringList keys;
        // Only rows up to lastDataRow are read, so trailing spare rows are left out.
        for (int r = 1; r <= list.lastDataRow(); ++r) {
            keys << list.cell(r, IndexKeyColumn) + u':' + list.cell(r, IndexDspNoColumn);
        }
        return keys.join(u' ');
    }
    // Five sheets with keys 1, 2, 4, 5, 7 at display numbers 1..5; sheet 4 has rows 1, 2, 5, 9.
    void fiveSheets()
    {
        // The gaps at keys 3, 6 and 8 let the insert tests show that copies take the lowest free
        // keys.
        const int keys[] = {1, 2, 4, 5, 7};
        for (int i = 0; i < 5; ++i) {
            addSheet(keys[i], i + 1, QStringLiteral("C%1").arg(keys[i]));
        }
        addRow(Slot::C9, 4, 1, QStringLiteral("H"));
        addRow(Slot::C9, 4, 2, QStringLiteral("L"));
        addRow(Slot::C9, 4, 5, QStringLiteral("PL"));
        addRow(Slot::C9, 4, 9, QStringLiteral("C"));
        addRow(Slot::C9, 5, 3, QStringLiteral("BH"));
    }

    SheetLists m_lists;
    SheetClip m_clip;
    ClipState m_state;
};

TEST_F(SheetIndexTest, ListShowsSheetsInDisplayOrderWithSpareRows)
{
    fiveSheets();
    // Sheet 2 gets part ' 9', which the lists lack, and painting ' ' in place of '1'.
    exec(
        QStringLiteral("UPDATE \"拾い（Ｃ１）\" SET \"部位\" = ' 9', \"塗装指示\" = ' ' WHERE \"キー\" = 2"));
    SheetIndexList list(SheetKind::TakeOff);
    indexLoad(list, m_project, m_lists);
    EXPECT_EQ(list.rowCount(), 5 + IndexSpareRows);
    // Part code ' 1' shows as its name 柱 and painting '1' shows as あり.
    EXPECT_EQ(list.row(1), (QStringList{QStringLiteral("柱"), QStringLiteral(" 1"), QStringLiteral(" 2"),
                                        QStringLiteral("  "), QStringLiteral("C1"), QStringLiteral("柱脚"),
                                        QStringLiteral("  2"), QStringLiteral("あり"),
                                        QStringLiteral("   10"), QStringLiteral("1"), QStringLiteral("1")}));
    // A part code the lists do not hold shows no name; painting off shows nothing.
    EXPECT_EQ(list.cell(2, 1), QString());
    EXPECT_EQ(list.cell(2, 8), QString());
    EXPECT_EQ(listKeys(list), QStringLiteral("1:1 2:2 4:3 5:4 7:5"));
    // rowOfDspNo finds the row by its displayed number, so display 4 is row 4.
    EXPECT_EQ(list.rowOfDspNo(QStringLiteral("4")), 4);
}

TEST_F(SheetIndexTest, CopiesInsertWithLowestFreeKeysGaplessRowsAndBlankSeq)
{
    fiveSheets();
    SheetIndexList list(SheetKind::TakeOff);
    indexLoad(list, m_project, m_lists);
    // Rows 3..5 hold sheets 4, 5 and 7, so the state is tagged as a take-off sheet copy of three.
    ASSERT_TRUE(Index_Copy(list, m_project, 3, 5, m_clip, m_state));
    EXPECT_EQ(m_state.gClipKind, QStringLiteral("H2_SubTC9"));
    EXPECT_EQ(m_state.gClipRowCount, 3);

    QString error;
    ASSERT_TRUE(Index_InsertCopy(list, m_project, m_lists, 2, m_clip, m_state, &error)) << qPrintable(error);
    // Copies of 4, 5, 7 become 3, 6, 8 at rows 2..4; the former rows 2 onward move down by three.
    EXPECT_EQ(order(), QStringLiteral("1:1 3:2 6:3 8:4 2:5 4:6 5:7 7:8"));
    EXPECT_EQ(listKeys(list), QStringLiteral("1:1 3:2 6:3 8:4 2:5 4:6 5:7 7:8"));
    EXPECT_EQ(list.cell(2, 5), QStringLiteral("C4"));
    EXPECT_EQ(list.cell(2, 9), QStringLiteral("     "));
    // Detail keys 1, 2, 5, 9 become 1..4 in the copy and each SEQ is blanked, while the source
    // sheet keeps its keys and SEQs.
    EXPECT_EQ(rowsOf(3), QStringLiteral("1:H:     ,2:L:     ,3:PL:     ,4:C:     "));
    EXPECT_EQ(rowsOf(6), QStringLiteral("1:BH:     "));
    EXPECT_EQ(rowsOf(4), QStringLiteral("1:H:   77,2:L:   77,5:PL:   77,9:C:   77"));
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT \"ＳＥＱ\" || '|' || \"記号\" || '|' || \"資料長さ\" FROM \"拾い（Ｃ１）\" "
                  "WHERE \"キー\" = 3")),
              QStringLiteral("     |C4|  1500"));

    // The buffer stays: inserting it again gives independent copies under other keys.
    ASSERT_TRUE(Index_InsertCopy(list, m_project, m_lists, 1, m_clip, m_state));
    // Inserting at row 1 takes the next free keys 9, 10 and 11 and pushes all eight earlier sheets
    // down.
    EXPECT_EQ(order(), QStringLiteral("9:1 10:2 11:3 1:4 3:5 6:6 8:7 2:8 4:9 5:10 7:11"));
    EXPECT_EQ(rowsOf(9), rowsOf(3));
}

TEST_F(SheetIndexTest, ReferenceListCopyBlanksTheColumnsListsDoNotHave)
{
    exec(QStringLiteral(
        "INSERT INTO \"登録リスト（Ｄ１）\" (\"キー\", \"出力順キー\", \"登録リスト記号\", \"塗装指示\", "
        "\"ＳＥＱ\") VALUES (1, 1, 'L-1', '1', '    5')"));
    addRow(Slot::D9, 1, 4, QStringLiteral("H"));
    SheetIndexList list(SheetKind::ReferenceList);
    indexLoad(list, m_project, m_lists);
    ASSERT_TRUE(Index_Copy(list, m_project, 1, 1, m_clip, m_state));
    EXPECT_EQ(m_state.gClipKind, QStringLiteral("H2_SubTD9"));
    // The reference list goes in at row 2 under the free key 2 of the D1 table.
    ASSERT_TRUE(Index_InsertCopy(list, m_project, m_lists, 2, m_clip, m_state));
    EXPECT_EQ(order(Slot::D1), QStringLiteral("1:1 2:2"));
    EXPECT_EQ(list.cell(2, 5), QStringLiteral("L-1"));
    EXPECT_EQ(list.cell(2, 8), QStringLiteral("あり"));
    // Detail key 4 becomes 1 and the multiplier is kept, while list symbol, process, both floors
    // and SEQ are blanked.
    EXPECT_EQ(query(QStringLiteral(
                  "SELECT \"明細キー\" || '|' || \"倍数\" || '|' || \"参照リスト記号\" || '|' || "
                  "\"加工コード\" || '|' || \"耐火階\" || '|' || \"ＳＲＣ階\" || '|' || \"ＳＥＱ\" "
                  "FROM \"登録リスト（Ｄ９）\" WHERE \"リンクキー\" = 2")),
              QStringLiteral("1|  4|     |  |  |  |     "));

    // Reference lists are not inserted into the take-off list, nor after a copy in a sheet grid.
    SheetIndexList takeOff(SheetKind::TakeOff);
    // A take-off list holding only spare rows refuses a reference-list copy.
    takeOff.setRowCount(IndexSpareRows);
    EXPECT_FALSE(Index_InsertCopy(takeOff, m_project, m_lists, 1, m_clip, m_state));
    // A "C9" tag, as a grid row copy leaves it, is refused as well, and neither table changes.
    m_state.gClipKind = QStringLiteral("C9");
    EXPECT_FALSE(Index_InsertCopy(list, m_project, m_lists, 1, m_clip, m_state));
    EXPECT_EQ(order(), QString());
    EXPECT_EQ(order(Slot::D1), QStringLiteral("1:1 2:2"));
}

TEST_F(SheetIndexTest, InsertBelowTheLastSheetKeepsItsRowAsDisplayNumber)
{
    fiveSheets();
    SheetIndexList list(SheetKind::TakeOff);
    indexLoad(list, m_project, m_lists);
    ASSERT_TRUE(Index_Copy(list, m_project, 1, 1, m_clip, m_state));
    ASSERT_TRUE(Index_InsertCopy(list, m_project, m_lists, 8, m_clip, m_state));
    // Row 8 lies below the last sheet at row 5, so the copy takes display number 8, and display 6
    // becomes the lowest unused.
    EXPECT_EQ(order(), QStringLiteral("1:1 2:2 4:3 5:4 7:5 3:8"));
    EXPECT_EQ(Index_FreeDspNo(m_project, SheetKind::TakeOff), 6);
    // Rows 6 and 7 hold no sheet but are numbered.
    EXPECT_FALSE(list.rowHoldsSheet(6));
    EXPECT_EQ(list.cell(7, IndexDspNoColumn), QStringLiteral("7"));
}

TEST_F(SheetIndexTest, InsertThatRunsOutOfKeysWritesNothing)
{
    fiveSheets();
    SheetIndexList list(SheetKind::TakeOff);
    indexLoad(list, m_project, m_lists);
    ASSERT_TRUE(Index_Copy(list, m_project, 1, 2, m_clip, m_state));
    // Every key but 9999 taken: the first copy would get it, the second finds none.
    exec(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 9998) "
                        "INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\") SELECT n, 1000 + n FROM k "
                        "WHERE n NOT IN (SELECT \"キー\" FROM \"拾い（Ｃ１）\")"));
    const QString before = order();
    // The list is copied before the call so it can be compared once the insert has failed.
    const SheetIndexList listBefore = list;
    QString error;
    // The failed insert writes no sheet and no detail row and leaves the list as it was: the
    // 拾い（Ｃ９） table still holds only its five rows.
    EXPECT_FALSE(Index_InsertCopy(list, m_project, m_lists, 1, m_clip, m_state, &error));
    EXPECT_EQ(error, QStringLiteral("拾いデータは9999件を超えて作成できません。"));
    EXPECT_EQ(order(), before);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM \"拾い（Ｃ９）\"")), QStringLiteral("5"));
    EXPECT_EQ(listKeys(list), listKeys(listBefore));
}

TEST_F(SheetIndexTest, DeleteRemovesSheetsRowsAndRenumbers)
{
    fiveSheets();
    SheetIndexList list(SheetKind::TakeOff);
    indexLoad(list, m_project, m_lists);
    // Rows 3..4 hold sheets 4 and 5; both go with their detail rows, and sheet 7 moves up to
    // display 3.
    ASSERT_TRUE(Index_Delete(list, m_project, 3, 4));
    EXPECT_EQ(order(), QStringLiteral("1:1 2:2 7:3"));
    EXPECT_EQ(rowsOf(4), QString());
    EXPECT_EQ(rowsOf(5), QString());
    EXPECT_EQ(listKeys(list), QStringLiteral("1:1 2:2 7:3"));
    // The loaded list had 5 + IndexSpareRows rows, and it loses the two deleted ones.
    EXPECT_EQ(list.rowCount(), 30 - 2);
}

TEST_F(SheetIndexTest, DeleteKeepsAtLeastTwentyRows)
{
    struct Case
    {
        const char *shows;
        int rows;
        int first, last;
        int expected;
    };
    // The list never drops below 20 rows: 25 - 3 = 22 stays, while 21 - 2 = 19 is raised to 20.
    const Case cases[] = {
        {"three of 25 rows leave 22", 25, 1, 3, 22},
        {"one of 21 rows leaves 20", 21, 1, 1, 20},
        {"two of 21 rows still leave 20", 21, 1, 2, 20},
    };
    for (const Case &c : cases) {
        SheetIndexList list(SheetKind::TakeOff);
        list.setRowCount(c.rows);
        // Deleting rows of a list that was never loaded still returns true.
        ASSERT_TRUE(Index_Delete(list, m_project, c.first, c.last)) << c.shows;
        EXPECT_EQ(list.rowCount(), c.expected) << c.shows;
    }
}

TEST_F(SheetIndexTest, FreeDisplayNumberIsTheLowestUnused)
{
    EXPECT_EQ(Index_FreeDspNo(m_project, SheetKind::TakeOff), 1);
    addSheet(1, 1, QStringLiteral("A"));
    addSheet(2, 2, QStringLiteral("B"));
    addSheet(3, 4, QStringLiteral("C"));
    // Display numbers 1, 2 and 4 are in use, so 3 is the lowest free one; the empty table earlier
    // gave 1.
    EXPECT_EQ(Index_FreeDspNo(m_project, SheetKind::TakeOff), 3);
}

TEST_F(SheetIndexTest, SelectionHoldsSheetsOnlyWhenEveryRowHasOne)
{
    fiveSheets();
    SheetIndexList list(SheetKind::TakeOff);
    indexLoad(list, m_project, m_lists);
    SheetIndexList refs(SheetKind::ReferenceList);
    refs.setRowCount(3);
    refs.setCell(1, 5, QStringLiteral("L-1"));
    refs.setCell(2, 9, QStringLiteral("    3")); // an SEQ alone is no reference list
    struct Case
    {
        const char *shows;
        const SheetIndexList &list;
        int first, last;
        bool expected;
    };
    const Case cases[] = {
        {"sheets only", list, 1, 5, true},
        {"a spare row in the block", list, 4, 6, false},
        {"reference list with a symbol", refs, 1, 1, true},
        {"reference list with only an SEQ", refs, 1, 2, false},
    };
    for (const Case &c : cases) {
        // ChkTSS_Data is true only when every row from first to last holds a sheet; in a reference
        // list, the symbol in column 5 marks a row as holding one.
        EXPECT_EQ(ChkTSS_Data(c.list, c.first, c.last), c.expected) << c.shows;
    }

    // A copy of such a block keeps an invalid entry that inserts as an empty row.
    ASSERT_TRUE(Index_Copy(list, m_project, 5, 6, m_clip, m_state));
    ASSERT_EQ(m_clip.gSheetClip.size(), 2);
    EXPECT_TRUE(m_clip.gSheetClip[0].valid);
    EXPECT_FALSE(m_clip.gSheetClip[1].valid);
    ASSERT_TRUE(Index_InsertCopy(list, m_project, m_lists, 1, m_clip, m_state));
    // The copy of sheet 7 takes key 3 at display 1, and the invalid entry fills display 2 as an
    // empty row, so the old sheets start at 3.
    EXPECT_EQ(order(), QStringLiteral("3:1 1:3 2:4 4:5 5:6 7:7"));
}

TEST_F(SheetIndexTest, CancelAfterDeletingTheShownSheetShowsANewBlankSheet)
{
    test::ScriptedDialogs dialogs;
    fiveSheets();
    // While sheet 5 still exists, cancelling on it returns 0.
    EXPECT_EQ(indexCancelKey(m_project, SheetKind::TakeOff, 5), 0);
    exec(QStringLiteral("DELETE FROM \"拾い（Ｃ１）\" WHERE \"キー\" = 5"));
    exec(QStringLiteral("UPDATE \"拾い（Ｃ１）\" SET \"出力順キー\" = 4 WHERE \"キー\" = 7"));
    exec(QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\") VALUES (8, 5)"));
    // Once sheet 5 is gone, cancelling creates a blank sheet under the lowest free key, 3, at the
    // display number after the last one, 6, and returns its key.
    const int key = indexCancelKey(m_project, SheetKind::TakeOff, 5);
    EXPECT_EQ(key, 3);
    EXPECT_EQ(order(), QStringLiteral("1:1 2:2 4:3 7:4 8:5 3:6"));
}

} // namespace
