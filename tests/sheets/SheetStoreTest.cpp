/*
 * Database-backed tests of saving, reading, ordering and deleting take-off sheets and reference
 * lists, on a project fixture whose tables SetUp refills. Each test drives the sheet functions
 * with a SheetDocument and the SheetLists built by Hiroi_ListSet. It then checks the header table
 * 拾い（Ｃ１） and the detail table 拾い（Ｃ９） with SQL, the messages recorded by ScriptedDialogs, and what
 * the document shows. db::faults fails one statement or step at a time, and a second read-only
 * connection holding an open read keeps deletes from going through.
 */
#include "support/ProjectFixture.h"

#include "db/Connection.h"
#include "db/FaultSteps.h"
#include "sheets/SheetCells.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetStore.h"
#include "support/ReadRow.h"
#include "support/ScriptedDialogs.h"

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;
using Answer = common::Dialogs::Answer;

namespace {

class SheetStoreTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        // The reopen comes after the direct inserts and before Hiroi_ListSet, so the lists every
        // test shares are built from these rows.
        ProjectFixture::SetUp();
        // Two parts in use of three, floors with nodes, two processes, a joint name.
        exec(QStringLiteral("DELETE FROM \"物件概要２部位\""));
        // Part 2 is marked not in use (使用区分 0). The lists therefore hold only 柱 and 間柱, and a
        // stored part code 2 selects nothing.
        exec(QStringLiteral(
            "INSERT INTO \"物件概要２部位\" (\"部位コード\", \"部位名称\", \"使用区分\") VALUES "
            "(1, '柱', 1), (2, '梁', 0), (3, '間柱', 1)"));
        exec(QStringLiteral("DELETE FROM \"節階基準\""));
        // Nodes ' 1' and ' 2' occur while floor 'R ' has a blank node; the node list checked later
        // is blank, ' 1', ' 2'.
        exec(QStringLiteral("INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\") VALUES "
                            "(1, ' 1', ' 1'), (2, ' 2', ' 1'), (3, ' 3', ' 2'), (4, 'R ', '  ')"));
        exec(QStringLiteral("DELETE FROM \"物件概要２加工\""));
        exec(QStringLiteral(
            "INSERT INTO \"物件概要２加工\" (\"加工コード\", \"加工名称\", \"使用区分\") VALUES "
            "(1, '切断', 1), (2, '孔明', 1)"));
        reopen();
        ASSERT_TRUE(Hiroi_ListSet(m_project, project::SheetKind::TakeOff, m_lists));
    }

    // Number of header rows in the slot's table, C1 by default.
    int headerCount(Slot slot = Slot::C1)
    {
        return m_project.connection()
            .scalar(QStringLiteral("SELECT count(*) FROM ") + db::quoteIdentifier(slotTable(slot))).value()
            .toInt();
    }
    // Detail keys of one sheet (rows whose リンクキー is `key`) in key order, joined with commas, for
    // example "1,3,7".
    QString detailKeys(int key)
    {
        return m_project.connection()
            .scalar(QStringLiteral("SELECT group_concat(\"明細キー\") FROM (SELECT \"明細キー\" FROM "
                                   "\"拾い（Ｃ９）\" WHERE \"リンクキー\" = ?1 ORDER BY \"明細キー\")"),
                    {key}).value()
            .toString();
    }
    // Sheets in display order as "key:number".
    QString order(Slot slot = Slot::C1)
    {
        // Sorting by display number and then by key makes ties show in a fixed order, for example
        // "1:1 2:2 4:3 3:4".
        return m_project.connection()
            .scalar(QStringLiteral(
                        "SELECT group_concat(k, ' ') FROM (SELECT \"キー\" || ':' || \"出力順キー\" AS k "
                        "FROM ") +
                    db::quoteIdentifier(slotTable(slot)) +
                    QStringLiteral(" ORDER BY \"出力順キー\", \"キー\")")).value()
            .toString();
    }

    // Built once in SetUp and used by most tests; ListsFromTheProjectTables builds its own after
    // changing the tables.
    SheetLists m_lists;
    SheetDocument m_doc{project::SheetKind::TakeOff};
};

TEST_F(SheetStoreTest, SaveDropsGapsAndStoresTheHeaderAsShown)
{
    test::ScriptedDialogs dialogs;
    // On the refilled tables, Hiroi_First gives sheet key 1 with a 100-row grid.
    Hiroi_First(m_doc, m_project, m_lists);
    EXPECT_EQ(m_doc.header.lblKey, QStringLiteral("1"));
    EXPECT_EQ(m_doc.rowCount(), 100);
    // Combo indexes count within the list items: index 2 of the parts list is 間柱, and index 4 of
    // the floors is R.
    m_doc.header.cmbBui.index = 2;  // 間柱, code 3
    m_doc.header.cmbKai1.index = 4; // R
    m_doc.header.imKigou = QStringLiteral("c1");
    m_doc.header.imNag = QStringLiteral("1.500");
    m_doc.header.imMen = QStringLiteral("0.0");
    m_doc.header.cmbSrcKai.text = QStringLiteral("5");
    m_doc.setCell(1, 4, QStringLiteral("H "));
    m_doc.setCell(3, 5, QStringLiteral("400"));
    m_doc.setCell(5, 36, QStringLiteral("12.000")); // a result only: not a filled row
    m_doc.setCell(7, 2, QStringLiteral("   "));     // blanks only: not a filled row either
    m_doc.setCell(7, 14, QStringLiteral("900"));
    // The detail keys saved are the grid rows that count as filled, 1, 3 and 7. Row 5 is left out,
    // and the blank-only cell does not stop row 7 from counting through its column 14 value.
    ASSERT_TRUE(Hiroi_Commit(m_doc, m_project, m_lists, 2));
    EXPECT_EQ(detailKeys(1), QStringLiteral("1,3,7"));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    db::Connection &c = m_project.connection();
    // The header is stored in padded form. The part is " 3" and the floor "R ". 記号 is upper-cased
    // and padded to ten characters, "1.500" becomes "  1500", 0.0 leaves 資料面積 blank, and ＳＲＣ階
    // becomes " 5".
    EXPECT_EQ(c.scalar(QStringLiteral(
                           "SELECT \"部位\" || '|' || \"階（１）\" || '|' || \"記号\" || '|' || \"資料長さ\" "
                           "|| '|' || \"資料面積\" || '|' || \"ＳＲＣ階\" FROM \"拾い（Ｃ１）\"")).value()
                  .toString(),
              QStringLiteral(" 3|R |C1        |  1500|     | 5"));

    // Shown again, the rows close up and the header comes back.
    SheetDocument again(project::SheetKind::TakeOff);
    // Read back, the saved rows close up to rows 1 to 3, with values right-aligned (" 400", "
    // 900") and a row count of 103.
    Hiroi_Select(again, m_project, m_lists, 1);
    EXPECT_EQ(again.cell(1, 4), QStringLiteral("H "));
    EXPECT_EQ(again.cell(2, 5), QStringLiteral(" 400"));
    EXPECT_EQ(again.cell(3, 14), QStringLiteral("   900"));
    EXPECT_EQ(again.rowCount(), 103);
    EXPECT_EQ(again.header.cmbBui.index, 2);
    EXPECT_EQ(again.header.imNag, QStringLiteral("  1.500"));
    // " 5" matches no list item, so the combo has no index but keeps the stored text.
    EXPECT_EQ(again.header.cmbSrcKai.index, -1);
    EXPECT_EQ(again.header.cmbSrcKai.text, QStringLiteral(" 5"));
}

TEST_F(SheetStoreTest, StoredCodesTheListsNoLongerOfferAreKept)
{
    test::ScriptedDialogs dialogs;
    Hiroi_First(m_doc, m_project, m_lists);
    // Values written straight into the table: part 2 is not in use, node ' 9' is not in the node
    // list, and 記号 is X1.
    exec(QStringLiteral(
        "UPDATE \"拾い（Ｃ１）\" SET \"部位\" = ' 2', \"節\" = ' 9', \"記号\" = 'X1        '"));
    Hiroi_Select(m_doc, m_project, m_lists, 1);
    EXPECT_EQ(m_doc.header.cmbBui.index, -1) << "part 2 is not in use";
    // Although the part combo has no selection, saving writes back ' 2' and ' 9' rather than
    // blanks.
    ASSERT_TRUE(Hiroi_Commit(m_doc, m_project, m_lists, 2));
    EXPECT_EQ(m_project.connection()
                  .scalar(QStringLiteral("SELECT \"部位\" || \"節\" FROM \"拾い（Ｃ１）\"")).value()
                  .toString(),
              QStringLiteral(" 2 9"));
}

TEST_F(SheetStoreTest, CommitDecisions)
{
    // Leave mode 1 returns true without asking or saving. Mode 2 saves a sheet with header
    // content, deletes an empty one silently, and asks before deleting one with rows but no
    // header. Mode 0 returns false, and when Yes is answered it clears the grid but keeps the
    // sheet. sheetKept means exactly one header row remains.
    struct Case
    {
        const char *name;
        bool headerContent;
        bool gridRows;
        int leaveMode;
        QList<Answer> answers;
        bool expectedResult;
        bool sheetKept;
        bool gridCleared;
        int questions;
    } cases[] = {
        {"leave mode 1 never asks or saves", false, true, 1, {}, true, true, false, 0},
        {"header content saves", true, true, 2, {}, true, true, false, 0},
        {"empty sheet left is deleted silently", false, false, 2, {}, true, false, false, 0},
        {"empty sheet and add stays", false, false, 0, {}, false, true, false, 0},
        {"rows without header, No stays", false, true, 2, {Answer::No}, false, true, false, 1},
        {"rows without header, Yes deletes", false, true, 2, {Answer::Yes}, true, false, false, 1},
        {"rows without header, add and Yes clears the grid",
         false,
         true,
         0,
         {Answer::Yes},
         false,
         true,
         true,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from empty tables so that Hiroi_First makes a fresh sheet.
        exec(QStringLiteral("DELETE FROM \"拾い（Ｃ１）\""));
        exec(QStringLiteral("DELETE FROM \"拾い（Ｃ９）\""));
        test::ScriptedDialogs dialogs;
        SheetDocument doc(project::SheetKind::TakeOff);
        Hiroi_First(doc, m_project, m_lists);
        if (c.headerContent) {
            doc.header.imMei = QStringLiteral("柱");
        }
        if (c.gridRows) {
            doc.setCell(2, 4, QStringLiteral("H "));
        }
        // Each answer is queued for one question, in order.
        for (Answer a : c.answers) {
            dialogs.script({a});
        }
        EXPECT_EQ(Hiroi_Commit(doc, m_project, m_lists, c.leaveMode), c.expectedResult);
        EXPECT_EQ(headerCount() == 1, c.sheetKept);
        // Row 2 is empty after the commit if nothing was put there or the commit cleared the grid.
        EXPECT_EQ(doc.cell(2, 4).isEmpty(), c.gridCleared || !c.gridRows);
        EXPECT_EQ(dialogs.messages().size(), c.questions);
        if (c.questions) {
            // The question is this fixed text, and No is its default answer.
            EXPECT_EQ(dialogs.messages()[0].text,
                      QStringLiteral("拾いデータが未記入のため、このデータの作成、又は更新は行われません。\r"
                                     "よろしいですか？"));
            EXPECT_EQ(dialogs.messages()[0].defaultAnswer, Answer::No);
        }
    }
}

// Sheet 1 of three rows read with a failure, at each statement of the move to it in turn: the user
// is told, and leaving the sheet neither writes what was shown over it nor deletes it.
TEST_F(SheetStoreTest, ASheetNotReadWholeIsToldAndNeitherSavedNorDeleted)
{
    // Dumps every column of every row of both tables in rowid order, so any write or delete
    // between two calls changes the string.
    auto stored = [&] {
        QString out;
        for (const char16_t *table : {u"拾い（Ｃ１）", u"拾い（Ｃ９）"}) {
            db::Statement st = m_project.connection().prepare(
                QStringLiteral("SELECT * FROM ") + db::quoteIdentifier(QString::fromUtf16(table)) +
                QStringLiteral(" ORDER BY rowid"));
            EXPECT_TRUE(st.forEachRow([&] {
                for (int c = 0; c < st.columnCount(); ++c) {
                    out += st.value(c).toString() + u'|';
                }
                out += u'\n';
            }));
        }
        return out;
    };
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "a sheet with a header" : "a sheet with a blank header");
        exec(QStringLiteral("DELETE FROM \"拾い（Ｃ１）\""));
        exec(QStringLiteral("DELETE FROM \"拾い（Ｃ９）\""));
        // A single bare header row, then reopen, so Hiroi_First shows key 1 and the save below
        // fills it.
        exec(QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\") VALUES (1, 1)"));
        reopen();
        SheetDocument made(project::SheetKind::TakeOff);
        Hiroi_First(made, m_project, m_lists);
        made.header.imKigou = header ? QStringLiteral("C1") : QString();
        for (int r = 1; r <= 3; ++r) {
            made.setCell(r, 4, QStringLiteral("H "));
            made.setCell(r, 15, QString::number(1000 * r));
        }
        // This is the baseline that every failing round below must leave untouched.
        ASSERT_TRUE(Hiroi_Save(made, m_project, m_lists, 1));
        const QString before = stored();

        // A failure index of 0 fails nothing, as the resets after each round show. statementsRun
        // then counts the statements Hiroi_First ran, which sets how many rounds follow.
        db::faults::failStatement(0);
        SheetDocument clean(project::SheetKind::TakeOff);
        Hiroi_First(clean, m_project, m_lists);
        const qint64 statements = db::faults::statementsRun();
        // The clean read must see all three saved rows, or the rounds would compare against a
        // wrong baseline.
        ASSERT_EQ(clean.dataRowCount(), 3);
        for (qint64 k = 1; k <= statements; ++k) {
            test::ScriptedDialogs dialogs; // a question is answered No
            SheetDocument shown(project::SheetKind::TakeOff);
            // Round k fails only the k-th statement of the read and turns failing off before the
            // commit, so the commit itself runs without faults.
            db::faults::failStatement(k);
            Hiroi_First(shown, m_project, m_lists);
            db::faults::failStatement(0);
            // A failed statement must reach the user as at least one dialog text.
            EXPECT_FALSE(dialogs.texts().isEmpty()) << "statement " << k << " failed unnoticed";
            (void)Hiroi_Commit(shown, m_project, m_lists, 2);
            EXPECT_EQ(stored().toStdString(), before.toStdString()) << "statement " << k << ": " << qPrintable(dialogs.texts().join(u'|'));
            if (stored() != before) {
                // Once the stored rows differ, every later round would start from the changed
                // tables and report the same failure.
                return; // the sheet is gone; the rounds after would only repeat it
            }
        }
    }
}

TEST_F(SheetStoreTest, SheetDeletedElsewhereIsSavedUnderANewKey)
{
    test::ScriptedDialogs dialogs;
    Hiroi_First(m_doc, m_project, m_lists);
    m_doc.header.imKigou = QStringLiteral("G1");
    m_doc.setCell(1, 4, QStringLiteral("H "));
    // The header row is deleted behind the shown sheet.
    exec(QStringLiteral("DELETE FROM \"拾い（Ｃ１）\""));
    // The commit still succeeds. The sheet gets a key that is neither null nor 0, with 記号 "G1"
    // padded and one detail row linked to that key.
    ASSERT_TRUE(Hiroi_Commit(m_doc, m_project, m_lists, 2));
    EXPECT_EQ(m_project.connection()
                  .scalar(QStringLiteral("SELECT count(*) FROM \"拾い（Ｃ１）\" WHERE \"キー\" IS NULL OR "
                                         "\"キー\" = 0")).value()
                  .toInt(),
              0);
    EXPECT_EQ(m_project.connection()
                  .scalar(QStringLiteral("SELECT \"記号\" FROM \"拾い（Ｃ１）\" WHERE \"キー\" = ?1"),
                          {m_doc.header.lblKey.toInt()}).value()
                  .toString(),
              QStringLiteral("G1        "));
    EXPECT_EQ(detailKeys(m_doc.header.lblKey.toInt()), QStringLiteral("1"));
}

TEST_F(SheetStoreTest, FailedDetailInsertLeavesTheSheetAsItWas)
{
    test::ScriptedDialogs dialogs;
    Hiroi_First(m_doc, m_project, m_lists);
    m_doc.header.imKigou = QStringLiteral("OLD");
    m_doc.setCell(1, 4, QStringLiteral("H "));
    ASSERT_TRUE(Hiroi_Commit(m_doc, m_project, m_lists, 2));
    // The trigger aborts only the insert of detail key 2, so the first detail row of the new save
    // goes in before the failure.
    exec(QStringLiteral(
        "CREATE TRIGGER fail_second BEFORE INSERT ON \"拾い（Ｃ９）\" WHEN NEW.\"明細キー\" = 2 "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    m_doc.header.imKigou = QStringLiteral("NEW");
    m_doc.setCell(2, 4, QStringLiteral("L "));
    // A failed save returns false and shows exactly one message. The stored header keeps "OLD" and
    // the details keep only key 1, so neither part of the failed save is kept.
    EXPECT_FALSE(Hiroi_Commit(m_doc, m_project, m_lists, 2)) << "the user stays on the sheet";
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(
        m_project.connection().scalar(QStringLiteral("SELECT \"記号\" FROM \"拾い（Ｃ１）\"")).value().toString(),
        QStringLiteral("OLD       "));
    EXPECT_EQ(detailKeys(1), QStringLiteral("1"));
    EXPECT_EQ(m_doc.cell(2, 4), QStringLiteral("L ")) << "the grid keeps the user's rows";
}

TEST_F(SheetStoreTest, AColumnOfALaterReleaseIsNeverDroppedBySaving)
{
    test::ScriptedDialogs dialogs;
    Hiroi_First(m_doc, m_project, m_lists);
    m_doc.header.imKigou = QStringLiteral("C1");
    m_doc.setCell(1, 4, QStringLiteral("H "));
    ASSERT_TRUE(Hiroi_Commit(m_doc, m_project, m_lists, 2));
    // A detail column that the code does not know, filled with a value that must survive.
    exec(QStringLiteral("ALTER TABLE \"拾い（Ｃ９）\" ADD COLUMN \"新項目\" TEXT"));
    exec(QStringLiteral("UPDATE \"拾い（Ｃ９）\" SET \"新項目\" = 'later'"));
    m_doc.setCell(2, 4, QStringLiteral("L "));
    // The save is refused with a message naming the column, and the table keeps that value and its
    // single detail row.
    EXPECT_FALSE(Hiroi_Commit(m_doc, m_project, m_lists, 2)) << "the user stays on the sheet";
    EXPECT_EQ(dialogs.texts(),
              QStringList{
                  QStringLiteral("新しいバージョンの項目（新項目）があるため、この拾いは保存できません。")});
    EXPECT_EQ(m_project.connection().scalar(
                  QStringLiteral("SELECT group_concat(\"新項目\") FROM \"拾い（Ｃ９）\"")).value(),
              QVariant(QStringLiteral("later")));
    EXPECT_EQ(detailKeys(1), QStringLiteral("1"));

    // A read of the columns that fails is no table without the later column: every step of the
    // save failed in turn, the save is refused and told, and the column keeps its values.
    db::faults::failStep(0);
    (void)Hiroi_Commit(m_doc, m_project, m_lists, 2);
    // With 0 nothing fails; stepsRun counts the steps of one whole commit, which bounds the
    // rounds.
    const qint64 steps = db::faults::stepsRun();
    for (qint64 k = 1; k <= steps; ++k) {
        test::ScriptedDialogs failing;
        db::faults::failStep(k);
        // Whichever step fails, the save must be refused, told exactly once, and leave the unknown
        // column's value.
        const bool saved = Hiroi_Commit(m_doc, m_project, m_lists, 2);
        db::faults::failStep(0);
        EXPECT_FALSE(saved) << "step " << k;
        EXPECT_EQ(failing.texts().size(), 1) << "step " << k << ": " << qPrintable(failing.texts().join(u'|'));
        EXPECT_EQ(m_project.connection().scalar(
                      QStringLiteral("SELECT group_concat(\"新項目\") FROM \"拾い（Ｃ９）\"")).value(),
                  QVariant(QStringLiteral("later")))
            << "step " << k;
    }
}

TEST_F(SheetStoreTest, DisplayOrderAndKeys)
{
    test::ScriptedDialogs dialogs;
    Hiroi_First(m_doc, m_project, m_lists); // creates key 1, number 1
    // After the first sheet, each add takes the next free key and the display number after the one
    // given. After 1 this gives 2:2, and after 2 it gives 3:3.
    Hiroi_Add(m_doc, m_project, m_lists, 1);
    Hiroi_Add(m_doc, m_project, m_lists, 2);
    EXPECT_EQ(order(), QStringLiteral("1:1 2:2 3:3"));
    // Adding again after display number 2 gives key 4 the number 3 and moves key 3 to number 4.
    Hiroi_Add(m_doc, m_project, m_lists, 2);
    EXPECT_EQ(order(), QStringLiteral("1:1 2:2 4:3 3:4"));
    EXPECT_EQ(m_doc.header.lblKey, QStringLiteral("4"));

    // A freed key is reused; a display number no sheet has puts the new sheet first.
    exec(QStringLiteral("DELETE FROM \"拾い（Ｃ１）\" WHERE \"キー\" = 2"));
    // Once key 2 is deleted, it is the lowest free key and is returned.
    EXPECT_EQ(Hiroi_NewKey(m_project, SheetKind::TakeOff), 2);
    // Display number 0 is below every existing sheet, so the new sheet is listed first.
    ASSERT_TRUE(Hiroi_NewRecord(m_project, SheetKind::TakeOff, 0));
    EXPECT_EQ(order(), QStringLiteral("2:0 1:1 4:2 3:3"));

    // Next on the last sheet says so and stays.
    Hiroi_Select(m_doc, m_project, m_lists, 3);
    // Next from the last sheet shows the message, and both the document and the project's current
    // C1 record stay on key 3.
    Hiroi_Next(m_doc, m_project, m_lists, m_doc.header.lblDspNo.toInt());
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("次の拾いﾃﾞｰﾀはありません。"));
    EXPECT_EQ(m_doc.header.lblKey, QStringLiteral("3"));
    EXPECT_EQ(m_project.rs(Slot::C1).value(QStringLiteral("キー")).toInt(), 3);
    // Prev from key 3, at number 3, reaches key 4 at number 2.
    Hiroi_Prev(m_doc, m_project, m_lists, m_doc.header.lblDspNo.toInt());
    EXPECT_EQ(m_doc.header.lblKey, QStringLiteral("4"));

    // Deleting the last sheet in display order shows the one before it.
    Hiroi_Select(m_doc, m_project, m_lists, 3);
    // The confirmation is answered Yes.
    dialogs.script({Answer::Yes});
    // Key 3 is last in display order, so after the delete the sheet before it, key 4, is shown.
    Hiroi_Delete(m_doc, m_project, m_lists, m_doc.header.lblDspNo.toInt());
    EXPECT_EQ(m_doc.header.lblKey, QStringLiteral("4"));
    Hiroi_Select(m_doc, m_project, m_lists, 3);
    // Selecting 3 again gives the not-found message.
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("選択した拾いﾃﾞｰﾀがありません。"));
}

TEST_F(SheetStoreTest, DeletingTheOnlySheetMakesANewOneAndFullKeysAreRefused)
{
    test::ScriptedDialogs dialogs{Answer::Yes};
    Hiroi_First(m_doc, m_project, m_lists);
    // Deleting the only sheet leaves a new one with key 1 and display number 1.
    Hiroi_Delete(m_doc, m_project, m_lists, 1);
    EXPECT_EQ(order(), QStringLiteral("1:1"));

    // Fills keys 2 to 9999 so that, with key 1, every key up to 9999 is taken.
    exec(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 2 UNION ALL SELECT n + 1 FROM k WHERE n < 9999) "
                        "INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\") SELECT n, n FROM k"));
    // With no free key, NewKey returns 0, and NewRecord refuses with the limit message and adds no
    // row.
    EXPECT_EQ(Hiroi_NewKey(m_project, SheetKind::TakeOff), 0);
    dialogs.clear();
    EXPECT_FALSE(Hiroi_NewRecord(m_project, SheetKind::TakeOff, 1));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("拾いデータは9999件を超えて作成できません。")});
    EXPECT_EQ(headerCount(), 9999);
}

TEST_F(SheetStoreTest, ListsFromTheProjectTables)
{
    // The part names hold a blank first item plus only the parts in use. The code list runs in
    // step with them and ends with an extra blank entry.
    EXPECT_EQ(m_lists.cmbBui, (QStringList{QString(), QStringLiteral("柱"), QStringLiteral("間柱")}));
    EXPECT_EQ(m_lists.gBuiCode,
              (QStringList{QString(), QStringLiteral(" 1"), QStringLiteral(" 3"), QString()}));
    EXPECT_EQ(m_lists.cmbSetsu, (QStringList{QString(), QStringLiteral(" 1"), QStringLiteral(" 2")}));
    EXPECT_EQ(m_lists.cmbSrcKai.mid(0, 3),
              (QStringList{QString(), QStringLiteral(" 0"), QStringLiteral(" 1")}));
    // Index 1 of the fire-proofing floors is " 1", unlike the ＳＲＣ階 list, where " 0" comes at index
    // 1.
    EXPECT_EQ(m_lists.columnItems[30].value(1), QStringLiteral(" 1"))
        << "no \" 0\" among fire-proofing floors";
    EXPECT_EQ(m_lists.columnItems[19].size(), 3) << "two processes are not padded";

    // Four processes in use pad the column to seven items.
    exec(QStringLiteral("INSERT INTO \"物件概要２加工\" (\"加工コード\", \"加工名称\", \"使用区分\") VALUES "
                        "(3, '開先', 1), (4, '曲げ', 1)"));
    exec(QStringLiteral("DELETE FROM \"物件概要２材質\""));
    // Material X has a blank name and is listed as "X:材質無し"; B is not in use.
    exec(QStringLiteral("INSERT INTO \"物件概要２材質\" VALUES ('A', 'SS400   ', 1), ('B', 'SN400B  ', 0), "
                        "('X', '        ', 1)"));
    exec(QStringLiteral("DELETE FROM \"継手コード名称\""));
    exec(QStringLiteral("INSERT INTO \"継手コード名称\" VALUES (1, '溶接    '), (3, '高力ボルト')"));
    reopen();
    SheetLists lists;
    ASSERT_TRUE(Hiroi_ListSet(m_project, project::SheetKind::TakeOff, lists));
    EXPECT_EQ(lists.columnItems[19].size(), 7);
    EXPECT_EQ(lists.gKakouCode.size(), 7);
    EXPECT_TRUE(lists.columnItems[3].contains(QStringLiteral("X:材質無し")));
    EXPECT_TRUE(lists.columnItems[3].contains(QStringLiteral("2:") + QString(8, u' ')));

    // A loaded code becomes its list item; an unknown one stays as it is.
    SheetDocument doc(project::SheetKind::TakeOff);
    // The SS_ComboSel functions turn stored codes into list items. "2" becomes "2:現場", and "1"
    // becomes " 1:切断" with its code right-aligned, while "Z" matches nothing and stays.
    doc.setCell(1, 20, QStringLiteral("2"));
    doc.setCell(1, 19, QStringLiteral("1"));
    doc.setCell(1, 25, QStringLiteral("Z"));
    SS_ComboSelKougen(doc, lists, 1);
    SS_ComboSelKakou(doc, lists, 1);
    SS_ComboSelTaika(doc, lists, 1);
    EXPECT_EQ(doc.cell(1, 20), QStringLiteral("2:現場"));
    EXPECT_EQ(doc.cell(1, 19), QStringLiteral(" 1:切断"));
    EXPECT_EQ(doc.cell(1, 25), QStringLiteral("Z"));
    // Column 3 keeps only its first character when the row's kind is unknown.
    doc.setCell(1, 3, QStringLiteral("A:SS400"));
    SS_ComboSelZaisitu(doc, lists, 1);
    EXPECT_EQ(doc.cell(1, 3), QStringLiteral("A"));
    // SS_CellChange pads a one-character value to two: "5" in column 21 becomes " 5", and "h" in
    // column 4 becomes "h " without being upper-cased.
    doc.setCell(1, 21, QStringLiteral("5"));
    SS_CellChange(doc, lists, 21, 1);
    EXPECT_EQ(doc.cell(1, 21), QStringLiteral(" 5"));
    doc.setCell(1, 4, QStringLiteral("h"));
    SS_CellChange(doc, lists, 4, 1);
    EXPECT_EQ(doc.cell(1, 4), QStringLiteral("h "));
}

} // namespace

TEST_F(SheetStoreTest, DeletingASheetTakesItsDetailRowsWithItOrNothing)
{
    struct Case
    {
        const char *name;
        SheetKind kind;
        const char *header, *detail;
    } const cases[] = {
        {"take-off sheet", SheetKind::TakeOff, "拾い（Ｃ１）", "拾い（Ｃ９）"},
        {"reference list", SheetKind::ReferenceList, "登録リスト（Ｄ１）", "登録リスト（Ｄ９）"},
    };
    // Both sheet kinds use the same header and detail layout: sheet 1 has detail rows 1.1 and 1.2,
    // and sheet 2 has 2.1.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString header = db::quoteIdentifier(QString::fromUtf8(c.header));
        const QString detail = db::quoteIdentifier(QString::fromUtf8(c.detail));
        exec(QStringLiteral("DELETE FROM ") + header);
        exec(QStringLiteral("DELETE FROM ") + detail);
        exec(QStringLiteral("INSERT INTO ") + header + QStringLiteral(" (\"キー\", \"出力順キー\") VALUES (1, 1), (2, 2)"));
        exec(QStringLiteral("INSERT INTO ") + detail +
             QStringLiteral(" (\"リンクキー\", \"明細キー\") VALUES (1, 1), (1, 2), (2, 1)"));
        // Header rows are listed by key, detail rows as "link.detail", each in sorted order.
        auto rows = [&](const QString &table) {
            const QString key = table == header ? QStringLiteral("\"キー\"")
                                                : QStringLiteral("\"リンクキー\" || '.' || \"明細キー\"");
            return m_project.connection()
                .scalar(QStringLiteral("SELECT group_concat(k, ' ') FROM (SELECT ") + key +
                        QStringLiteral(" AS k FROM ") + table + QStringLiteral(" ORDER BY k)")).value()
                .toString();
        };

        // Another program reading the file keeps the delete from being committed: the sheet stays
        // whole, header and detail rows.
        {
            // The read transaction stays open while `held` has a row pending. Both go out of scope
            // at the end of this block, before the checks below.
            db::Connection reader;
            ASSERT_TRUE(reader.open(m_project.connection().path(), db::Connection::Mode::ReadOnly));
            ASSERT_TRUE(reader.exec(QStringLiteral("BEGIN")));
            db::Statement held = reader.prepare(QStringLiteral("SELECT * FROM ") + header);
            ASSERT_TRUE(test::readRow(held));
            QString error;
            // The error joins the kind's own "could not delete" line with the in-use line, and
            // both tables keep every row.
            EXPECT_FALSE(deleteSheet(m_project, c.kind, 1, &error));
            EXPECT_EQ(error, (c.kind == SheetKind::TakeOff ? QStringLiteral("拾いデータを削除できませんでした。")
                                                : QStringLiteral("リストデータを削除できませんでした。")) +
                                 QStringLiteral("\nファイルが他のプログラムで使用中です。"));
        }
        EXPECT_EQ(rows(header), QStringLiteral("1 2"));
        EXPECT_EQ(rows(detail), QStringLiteral("1.1 1.2 2.1"));

        // With the reader gone, the delete removes header 1 and its two detail rows together and
        // leaves sheet 2 whole.
        ASSERT_TRUE(deleteSheet(m_project, c.kind, 1));
        EXPECT_EQ(rows(header), QStringLiteral("2"));
        EXPECT_EQ(rows(detail), QStringLiteral("2.1")) << "the detail rows of the deleted sheet go too";
    }
}

TEST_F(SheetStoreTest, ADeleteThatFailsIsToldAndTheSheetStaysShown)
{
    exec(QStringLiteral("INSERT INTO \"拾い（Ｃ１）\" (\"キー\", \"出力順キー\") VALUES (1, 1)"));
    exec(QStringLiteral("INSERT INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\") VALUES (1, 1)"));
    reopen();
    Hiroi_First(m_doc, m_project, m_lists);
    // The reader holds an open read on the detail table while the sheet is deleted.
    db::Connection reader;
    ASSERT_TRUE(reader.open(m_project.connection().path(), db::Connection::Mode::ReadOnly));
    ASSERT_TRUE(reader.exec(QStringLiteral("BEGIN")));
    db::Statement held = reader.prepare(QStringLiteral("SELECT * FROM \"拾い（Ｃ９）\""));
    ASSERT_TRUE(test::readRow(held));
    test::ScriptedDialogs dialogs{Answer::Yes};
    // The confirmation is answered Yes, so the delete is tried and its failure is shown as a
    // second message.
    Hiroi_Delete(m_doc, m_project, m_lists, 1);
    EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("この拾いデータを削除してもいいですか"),
                                            QStringLiteral("拾いデータを削除できませんでした。\n"
                                                           "ファイルが他のプログラムで使用中です。")}));
    // The pending statement is released before the reader closes.
    held = db::Statement();
    reader.close();
    // The header and detail rows are both still there, and the project's current record is still
    // key 1.
    EXPECT_EQ(headerCount(), 1);
    EXPECT_EQ(detailKeys(1), QStringLiteral("1"));
    EXPECT_EQ(m_project.rs(Slot::C1).value(QStringLiteral("キー")).toInt(), 1)
        << "the shown sheet stays current";
}
