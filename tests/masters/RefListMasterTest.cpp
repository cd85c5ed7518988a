/*
 * Tests SaveRefListMst, SansyoListMst_Dsp, the two symbol checks, the selector list and
 * SansyoListMst_Stud on the reference list master. The master has a list table (Ｄ１) that holds a
 * key, an output order key and a symbol for each list. It also has a detail table (Ｄ９) that holds
 * each list's rows under its key and a detail key. Grids are built from (row, column, text) cells:
 * column 1 holds a list's symbol and column 4 its kind. The shown argument of a save names the
 * stored lists the grid stands for: one symbol, every list, or none.
 */
#include "masters/RefListMaster.h"

#include "common/Paths.h"
#include "db/Connection.h"
#include "sheets/SheetDocument.h"
#include "support/TempRoot.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace qmz3::masters {
namespace {

using sheets::SheetDocument;

// Rows of a grid given as (row, column, text) cells.
struct Cell
{
    // One-based row and column, as setCell takes them.
    int row;
    int column;
    QString text;
};

SheetDocument gridOf(std::initializer_list<Cell> cells)
{
    // A reference list grid of 100 rows, the same count that a cleared grid has below.
    SheetDocument grid(project::SheetKind::ReferenceList);
    grid.setRowCount(100);
    for (const Cell &c : cells) {
        grid.setCell(c.row, c.column, c.text);
    }
    return grid;
}

class RefListMasterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        common::paths().setRoot(m_root.root());
        ASSERT_TRUE(m_cn.open(common::mstFile(u"鉄骨参照リストマスター.SD3"_s)));
        // Start from an empty master.
        ASSERT_TRUE(m_cn.exec(u"DELETE FROM \"鉄骨参照リストマスター（Ｄ９）\""_s));
        ASSERT_TRUE(m_cn.exec(u"DELETE FROM \"鉄骨参照リストマスター（Ｄ１）\""_s));
    }
    void TearDown() override
    {
        m_cn.close();
        common::paths().reset();
    }
    // Asserts the save and prints its error.
    void save(const SheetDocument &grid, const QString &shown)
    {
        const StoreResult r = SaveRefListMst(m_cn, grid, shown);
        ASSERT_TRUE(r.ok) << qPrintable(r.error);
    }
    // List rows as key|output order key|symbol, ordered by key.
    QStringList lists()
    {
        QStringList out;
        db::Statement st = m_cn.prepare(
            u"SELECT \"キー\", \"出力順キー\", \"登録リスト記号\" FROM \"鉄骨参照リストマスター（Ｄ１）\" ORDER BY 1"_s);
        EXPECT_TRUE(st.forEachRow([&] { out << u"%1|%2|%3"_s.arg(st.text(0), st.text(1), st.text(2)); }));
        return out;
    }
    // Detail rows ordered by list key and detail key; passing "*" compares whole rows.
    QStringList details(const QString &columns = u"\"キー\", \"明細キー\", \"材種コード\""_s)
    {
        QStringList out;
        db::Statement st = m_cn.prepare(
            u"SELECT %1 FROM \"鉄骨参照リストマスター（Ｄ９）\" ORDER BY \"キー\", \"明細キー\""_s.arg(
                columns));
        EXPECT_TRUE(st.forEachRow([&] {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c) {
                cells << st.text(c);
            }
            out << cells.join(u'|');
        }));
        return out;
    }

    test::TempRoot m_root;
    db::Connection m_cn;
};

TEST_F(RefListMasterTest, SaveThenShowGivesTheGridBack)
{
    SheetDocument grid = gridOf({{1, 1, u"a1"_s},
                                 {1, 2, u"柱脚"_s},
                                 {1, 4, u"pl"_s},
                                 {1, 5, u"100"_s},
                                 {1, 6, u"5"_s},
                                 {1, 14, u"1500"_s},
                                 {1, 16, u"2"_s},
                                 {1, 20, u"1:工場"_s},
                                 {1, 24, u"あり"_s},
                                 {1, 31, u"なし"_s},
                                 {1, 35, u"ab"_s},
                                 {1, 42, u"12"_s},
                                 {3, 4, u"H"_s},
                                 {3, 15, u"abc"_s},
                                 {4, 42, u"7"_s},
                                 {5, 1, u"B"_s},
                                 {6, 4, u"FB"_s}});
    save(grid, allListsText());
    // Symbols are stored upper-cased and padded to sixteen characters, and list keys and output
    // order keys start at 1.
    EXPECT_EQ(lists(), (QStringList{u"1|1|A1              "_s, u"2|2|B               "_s}));
    // The blank row 2 and the ＳＥＱ-only row 4 are not stored; B's first row is, without a 材種.
    EXPECT_EQ(details(), (QStringList{u"1|1|PL"_s, u"1|2|H "_s, u"2|1|  "_s, u"2|2|FB"_s}));
    // Detail texts are stored fixed-width. The symbol keeps its typed case, numbers are
    // right-aligned, and the abbreviation is upper-cased. The choice texts are stored as codes:
    // 1:工場 as 1, あり as 1 and なし as 2.
    EXPECT_EQ(details(u"\"登録リスト記号\", \"メモ\", \"サイズＡ\", \"寸法Ｗ\", \"寸法Ｌ\", \"個所\", "
                      u"\"工現指示\", \"分解溶接有無\", "
                      "\"塗装指示\", \"省略記号\", \"ＳＥＱ\""_s)
                  .first()
                  .toStdString(),
              u"a1              |柱脚            | 1005|  1500|      |  2|1|1|2|AB   |   12"_s.toStdString());

    SheetDocument shown(project::SheetKind::ReferenceList);
    // Shows every list back in a grid.
    ASSERT_TRUE(SansyoListMst_Dsp(m_cn, allListsText(), shown).ok);
    EXPECT_EQ(shown.rowCount(), 104);
    EXPECT_EQ(shown.cell(1, 1), u"a1"_s);
    EXPECT_EQ(shown.cell(1, 5), u" 100"_s);
    EXPECT_EQ(shown.cell(1, 6), u"5"_s);
    EXPECT_EQ(shown.cell(1, 20), u"1:工場"_s);
    EXPECT_EQ(shown.cell(1, 24), u"あり"_s);
    EXPECT_EQ(shown.cell(1, 31), u"なし"_s);
    EXPECT_EQ(shown.cell(1, 42), u"12"_s);
    // Row 2 holds the H detail row, which has no symbol of its own. B sits on row 3 because the
    // blank row and the ＳＥＱ-only row were dropped.
    EXPECT_TRUE(shown.cell(2, 1).isEmpty());
    EXPECT_EQ(shown.cell(3, 1), u"B"_s);

    // Saving what is shown keeps every row and key.
    const QStringList before = details(u"*"_s);
    save(shown, allListsText());
    // Saving the shown grid again writes the same rows and keys.
    EXPECT_EQ(details(u"*"_s), before);
}

TEST_F(RefListMasterTest, KeysSurviveNewListsTakeTheNextAndShownListsAreReplaced)
{
    save(
        gridOf(
            {{1, 1, u"A"_s}, {1, 4, u"H"_s}, {2, 1, u"B"_s}, {2, 4, u"H"_s}, {3, 1, u"C"_s}, {3, 4, u"H"_s}}),
        allListsText());
    // B alone shown and deleted from the grid; C and a new D with all lists.
    save(gridOf({}), u"B"_s);
    // Only B is deleted; A and C keep their keys.
    EXPECT_EQ(lists(), (QStringList{u"1|1|A               "_s, u"3|3|C               "_s}));
    save(
        gridOf(
            {{1, 1, u"A"_s}, {1, 4, u"H"_s}, {2, 1, u"C"_s}, {2, 4, u"L"_s}, {3, 1, u"D"_s}, {3, 4, u"P"_s}}),
        allListsText());
    // A and C keep keys 1 and 3; D takes 4, one past the largest key, not the freed 2.
    EXPECT_EQ(lists(),
              (QStringList{u"1|1|A               "_s, u"3|3|C               "_s, u"4|4|D               "_s}));
    // A shown and renamed to E: a new key, and A is gone.
    save(gridOf({{1, 1, u"E"_s}, {1, 4, u"H"_s}}), u"A"_s);
    EXPECT_EQ(lists(),
              (QStringList{u"3|3|C               "_s, u"4|4|D               "_s, u"5|5|E               "_s}));
    // Nothing shown: an empty grid changes nothing; all shown: it deletes every list.
    save(gridOf({}), QString());
    EXPECT_EQ(lists().size(), 3);
    save(gridOf({}), allListsText());
    EXPECT_TRUE(lists().isEmpty());
    EXPECT_TRUE(details().isEmpty());
}

TEST_F(RefListMasterTest, ASymbolWithAnApostropheIsOnlyItself)
{
    // Two lists; the first is named by a symbol that holds quotes and SQL text.
    save(gridOf({{1, 1, u"X' OR '1'='1"_s}, {1, 4, u"H"_s}, {2, 1, u"Y"_s}, {2, 4, u"L"_s}}), allListsText());
    save(gridOf({{1, 1, u"X' OR '1'='1"_s}, {1, 4, u"P"_s}}), u"X' OR '1'='1"_s);
    // Only that list's detail changes to P; Y keeps its L.
    EXPECT_EQ(details(), (QStringList{u"1|1|P "_s, u"2|1|L "_s}));
}

TEST_F(RefListMasterTest, AFailedSaveLeavesTheMasterUnchanged)
{
    save(gridOf({{1, 1, u"A"_s}, {1, 4, u"H"_s}}), allListsText());
    const QStringList before = details(u"*"_s);
    // The trigger refuses detail key 2, which is the new grid's second row.
    ASSERT_TRUE(m_cn.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON \"鉄骨参照リストマスター（Ｄ９）\" WHEN "
                          u"NEW.\"明細キー\" = 2 "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    const StoreResult r =
        SaveRefListMst(m_cn, gridOf({{1, 1, u"A"_s}, {1, 4, u"L"_s}, {2, 4, u"P"_s}}), allListsText());
    EXPECT_FALSE(r.ok);
    // Neither the details nor the list row change.
    EXPECT_EQ(details(u"*"_s), before);
    EXPECT_EQ(lists(), QStringList{u"1|1|A               "_s});
}

TEST_F(RefListMasterTest, ChecksAsATable)
{
    // A stored list OLD for the duplicate cases.
    save(gridOf({{1, 1, u"OLD"_s}, {1, 4, u"H"_s}}), allListsText());
    const QString noSymbol = u"参照リスト記号が未登録のデータがあります。"_s;
    const QString noRows = u"参照リスト記号に対する拾いが未登録のデータがあります。"_s;
    struct Case
    {
        const char *name;
        SheetDocument grid;
        QString shown;
        QString message;
    };
    // Symbols compare without case: a collides with A, and old collides with the stored OLD unless
    // the grid shows OLD itself or all lists.
    const Case cases[] = {
        {"an empty grid passes", gridOf({}), allListsText(), {}},
        {"a 材種 above the first symbol", gridOf({{1, 4, u"H"_s}, {2, 1, u"A"_s}, {2, 4, u"H"_s}}),
         allListsText(), noSymbol},
        {"a list without a 材種", gridOf({{1, 1, u"A"_s}, {1, 2, u"memo"_s}, {2, 1, u"B"_s}, {2, 4, u"H"_s}}),
         allListsText(), noRows},
        {"the last list without a 材種", gridOf({{1, 1, u"A"_s}, {1, 4, u"H"_s}, {3, 1, u"B"_s}}),
         allListsText(), noRows},
        {"the same symbol twice", gridOf({{1, 1, u"A"_s}, {1, 4, u"H"_s}, {2, 1, u"a"_s}, {2, 4, u"H"_s}}),
         allListsText(), u"参照リスト記号「A」が重複しています。"_s},
        {"another stored list in a single view", gridOf({{1, 1, u"old"_s}, {1, 4, u"H"_s}}), u"NEW"_s,
         u"参照リスト記号「old」が重複しています。"_s},
        {"another stored list in a new list", gridOf({{1, 1, u"OLD"_s}, {1, 4, u"H"_s}}), QString(),
         u"参照リスト記号「OLD」が重複しています。"_s},
        {"the shown list itself", gridOf({{1, 1, u"old"_s}, {1, 4, u"H"_s}}), u"OLD"_s, {}},
        {"a stored list among all lists", gridOf({{1, 1, u"OLD"_s}, {1, 4, u"H"_s}}), allListsText(), {}},
    };
    // CheckKigouDup runs only when CheckKigouRows passes, so each case gets the first message the
    // two checks give; an empty message is a pass.
    for (const Case &c : cases) {
        CheckResult result = CheckKigouRows(c.grid);
        if (result) {
            result = CheckKigouDup(m_cn, c.grid, c.shown);
        }
        EXPECT_EQ(result.message, c.message) << c.name;
    }
}

TEST_F(RefListMasterTest, SelectorListsAndAMissingList)
{
    save(gridOf({{1, 1, u"A"_s}, {1, 4, u"H"_s}, {2, 1, u"B"_s}, {2, 4, u"H"_s}}), allListsText());
    // The selector starts with 全件, then lists each stored symbol padded to sixteen characters, and
    // ends with an empty entry.
    EXPECT_EQ(kigouListItems(m_cn),
              (QStringList{u"全件"_s, u"A               "_s, u"B               "_s, QString()}));
    SheetDocument grid = gridOf({{7, 7, u"kept"_s}});
    bool missing = false;
    // Z is not stored, so missing is set and the grid keeps its cells.
    ASSERT_TRUE(SansyoListMst_Dsp(m_cn, u"Z               "_s, grid, &missing).ok);
    EXPECT_TRUE(missing);
    EXPECT_EQ(missingListText(), u"選択した参照ﾘｽﾄﾏｽﾀｰﾃﾞｰﾀがありません。"_s);
    EXPECT_EQ(grid.cell(7, 7), u"kept"_s);
    // Showing B replaces the grid with B's single row.
    ASSERT_TRUE(SansyoListMst_Dsp(m_cn, u"B               "_s, grid, &missing).ok);
    EXPECT_FALSE(missing);
    EXPECT_EQ(grid.cell(1, 1), u"B"_s);
    EXPECT_EQ(grid.lastDataRow(), 1);
    // An empty selection clears the grid to its 100 blank rows.
    ASSERT_TRUE(SansyoListMst_Dsp(m_cn, QString(), grid).ok);
    EXPECT_EQ(grid.lastDataRow(), 0);
    EXPECT_EQ(grid.rowCount(), 100);

    QVector<QStringList> rows;
    // Lower-case a finds list A; its single detail row has an empty first cell and the kind "H "
    // padded to two characters.
    ASSERT_TRUE(refListRows(m_cn, u"a"_s, rows).ok);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0][0].isEmpty());
    EXPECT_EQ(rows[0][3], u"H "_s);
}

TEST_F(RefListMasterTest, StudCount)
{
    const QString calc = common::mstFile(u"鉄骨計算マスター.SD3"_s);
    // Writes the stud arrangement, fraction and pitch into the calc master's 画面オプション, which
    // SansyoListMst_Stud reads through the calc path.
    const auto settings = [&](int arrangement, int fraction, int pitch) {
        db::Connection cn;
        ASSERT_TRUE(cn.open(calc));
        ASSERT_TRUE(cn.exec(
            u"UPDATE \"画面オプション\" SET \"スタッド配置\" = ?, \"スタッド端数\" = ?, \"スタッドピッチ\" = ?"_s,
            {arrangement, fraction, pitch}));
    };
    const SheetDocument grid =
        gridOf({{1, 15, u"1000"_s}, {2, 4, u"ST"_s}, {3, 16, u"5"_s}, {4, 15, u"x"_s}});
    settings(0, 0, 150);
    // For row 2 column 16 the length comes from the row above. With pitch 150, the length 1000
    // gives 14; with fraction 1 it gives 12, and with arrangement 1 it gives 7. Each count is
    // right-aligned in three characters.
    EXPECT_EQ(SansyoListMst_Stud(grid, 2, 16, calc), u" 14"_s);
    settings(0, 1, 150);
    EXPECT_EQ(SansyoListMst_Stud(grid, 2, 16, calc), u" 12"_s);
    settings(1, 0, 150);
    EXPECT_EQ(SansyoListMst_Stud(grid, 2, 16, calc), u"  7"_s);
    EXPECT_FALSE(SansyoListMst_Stud(grid, 1, 16, calc)); // row 1
    EXPECT_FALSE(SansyoListMst_Stud(grid, 3, 16, calc)); // a cell with text
    EXPECT_FALSE(SansyoListMst_Stud(grid, 5, 16, calc)); // a length that is no number
    EXPECT_FALSE(SansyoListMst_Stud(grid, 2, 15, calc)); // another column
    settings(0, 0, 0);
    // A pitch of 0 gives no count.
    EXPECT_FALSE(SansyoListMst_Stud(grid, 2, 16, calc));
}

} // namespace
} // namespace qmz3::masters
