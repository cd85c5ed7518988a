/*
 * Tests the reference-list master window against a temporary root. Each test starts from a fresh
 * work copy of the master database, because the edit-mode window opens that copy. Closing with a
 * Yes answer is expected to store the work copy into the master and remove it. ScriptedDialogs
 * answers the message boxes in order and records their texts, so a test can check both what was
 * asked and what reached the master file. db::faults fails one chosen statement so a test can
 * check that a failed read leaves the window and the master unchanged. A derived fixture keeps a
 * shown, active edit window so that real key events reach the grid and its editors. A second
 * fixture opens a project sheet that receives a list by double click.
 */
#include "common/Paths.h"
#include "common/ui/CloseGuard.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "masters/RefListMaster.h"
#include "masters/ui/BuzaiGrid.h"
#include "masters/ui/Frm_D1B_MST.h"
#include "overview/BuzaiTransfer.h"
#include "overview/ui/GussetWindow.h"
#include "sheets/SheetCalculators.h"
#include "sheets/SheetClipboard.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetKeys.h"
#include "sheets/SheetUndo.h"
#include "sheets/ui/Frm_D1B.h"
#include "support/QtPrinters.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/SheetWindowFixture.h"
#include "support/StoredRows.h"
#include "support/TempRoot.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>

#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Answer = qmz3::common::Dialogs::Answer;

namespace qmz3::masters::ui {
namespace {

// Returns the whole file, or an empty array when it cannot be opened, so a missing file compares
// equal only to another unreadable one.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Counts the D1 rows whose list symbol equals `symbol` once trailing blanks are cut, so padded
// stored symbols still match. The file is opened read-only, so counting never changes the file
// that is being compared. EXPECT is used instead of ASSERT because ASSERT cannot return from a
// function that returns int.
int countLists(const QString &file, const QString &symbol)
{
    db::Connection cn;
    EXPECT_TRUE(cn.open(file, db::Connection::Mode::ReadOnly));
    return cn
        .scalar(
            u"SELECT COUNT(*) FROM \"鉄骨参照リストマスター（Ｄ１）\" WHERE rtrim(\"登録リスト記号\") = ?"_s,
            {symbol}).value()
        .toInt();
}

class RefListWindow : public ::testing::Test
{
protected:
    // The master and the work copy are named from the same file under the temporary root. The copy
    // must exist before any window is built.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // Every later path lookup, including the window's own, resolves under the temporary root
        // until TearDown resets it.
        common::paths().setRoot(m_root.root());
        m_master = common::mstFile(u"鉄骨参照リストマスター.SD3"_s);
        m_work = common::masterWorkFile(u"鉄骨参照リストマスター.SD3"_s);
        ASSERT_TRUE(db::copyDatabase(m_master, m_work));
    }
    // Resetting the root keeps one test's temporary paths from reaching the next test.
    void TearDown() override { common::paths().reset(); }
    // Two lists in the work copy: LA of an H and a PL row, LB of an L row.
    void storeTwoLists()
    {
        // Opened in the default mode for writing, because the lists are saved into the work copy,
        // not into the master.
        db::Connection cn;
        ASSERT_TRUE(cn.open(m_work));
        sheets::SheetDocument lists(project::SheetKind::ReferenceList);
        lists.setRowCount(10);
        // Cell indexes here are zero-based. Index 0 is the grid's column 1 (the symbol), 3 is
        // column 4 (the kind) and 4 is column 5 (the first size). The 42 entries fill the whole
        // row.
        const auto row = [](const QString &symbol, const QString &kind, const QString &a) {
            QStringList cells(42);
            cells[0] = symbol;
            cells[3] = kind;
            cells[4] = a;
            return cells;
        };
        lists.setRow(1, row(u"LA"_s, u"H"_s, u"300"_s));
        // An empty symbol continues the list above, so LA holds two rows and LB one.
        lists.setRow(2, row(QString(), u"PL"_s, u"9"_s));
        lists.setRow(3, row(u"LB"_s, u"L"_s, u"65"_s));
        // On failure the error text is printed with the assertion.
        const StoreResult saved = SaveRefListMst(cn, lists, QString());
        ASSERT_TRUE(saved.ok) << qPrintable(saved.error);
    }

    test::TempRoot m_root;
    QString m_master;
    QString m_work;
};

TEST_F(RefListWindow, ANewListIsStoredThroughTheSelectorAndOnClosing)
{
    // The single Yes answers the save question asked on closing.
    test::ScriptedDialogs dialogs{Answer::Yes};
    {
        Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
        ASSERT_TRUE(window.isUsable());
        // A new edit window starts with nothing picked and no data rows.
        EXPECT_TRUE(window.cmbKigou()->currentText().isEmpty());
        EXPECT_EQ(window.SS()->sheet().lastDataRow(), 0);
        // A symbol in column 1 and a kind in column 4 on each row is what the input check needs to
        // let the save through.
        window.SS()->setCellText(1, 1, u"NEWLIST"_s);
        window.SS()->setCellText(1, 4, u"H"_s);
        window.SS()->setCellText(2, 4, u"PL"_s);
        // Focusing the selector runs the save of the grid's rows into the work copy and reports
        // whether it succeeded.
        ASSERT_TRUE(window.cmbKigou_GotFocus());
        // Saved under the empty item: the grid is cleared for the next list.
        EXPECT_EQ(window.SS()->sheet().lastDataRow(), 0);
        window.cmbKigou()->setCurrentIndex(0);
        // Calling the click handler after setting the index does what a user pick does. The loop
        // below searches every row, so the test does not depend on the row where NEWLIST lands.
        window.cmbKigou_Click(0);
        bool found = false;
        for (int r = 1; r <= window.SS()->rowCount(); ++r) {
            found = found || window.SS()->cellText(r, 1) == u"NEWLIST";
        }
        EXPECT_TRUE(found);
        // Until the window closes, only the work copy has been written.
        EXPECT_EQ(countLists(m_master, u"NEWLIST"_s), 0) << "only the work copy holds it yet";
        window.close();
    }
    // Exactly one question is asked on closing. The Yes moves the list into the master and the
    // work copy is removed.
    EXPECT_EQ(dialogs.texts(), QStringList{u"修正内容を保存しますか？"_s});
    EXPECT_EQ(countLists(m_master, u"NEWLIST"_s), 1);
    EXPECT_FALSE(QFileInfo::exists(m_work));
}

// The list picked in the selector cannot be read at any statement: the failure is told, the
// selector goes back to the list the grid holds, and saving on closing deletes no list.
TEST_F(RefListWindow, APickedListNotReadKeepsTheShownOneAndTheSaveDeletesNothing)
{
    storeTwoLists();
    // Picks an item by trimmed text and calls the click handler the way a user pick does. A
    // missing item is recorded as a failure, but the calling loop keeps running.
    const auto pick = [](Frm_D1B_MST &window, const QString &symbol) {
        for (int i = 0; i < window.cmbKigou()->count(); ++i) {
            if (window.cmbKigou()->itemText(i).trimmed() == symbol) {
                window.cmbKigou()->setCurrentIndex(i);
                window.cmbKigou_Click(i);
                return;
            }
        }
        ADD_FAILURE() << "no list " << qPrintable(symbol);
    };
    const QString work = m_work;
    // A previous close removes the work copy, so it is copied again from the master before each
    // window is built. An empty `shown` leaves the new window on the item it opens with.
    const auto open = [&](const QString &shown) {
        if (!QFileInfo::exists(work)) {
            EXPECT_TRUE(db::copyDatabase(m_master, work));
        }
        auto window = std::make_unique<Frm_D1B_MST>(Frm_D1B_MST::Edit, test::recordingPrinting());
        if (!shown.isEmpty()) {
            pick(*window, shown);
        }
        return window;
    };
    // The number of statements one successful LB pick runs. It is the upper bound of the fault
    // loop below.
    qint64 statements = 0;
    {
        // Read whole and saved, the lists are as the window writes them: the rows to keep.
        test::ScriptedDialogs dialogs{Answer::Yes};
        auto clean = open(u"LA"_s);
        ASSERT_TRUE(clean->isUsable());
        ASSERT_EQ(clean->SS()->cellText(1, 1).trimmed(), u"LA"_s);
        // With 0 armed, no statement fails. The count read right after the pick is taken as the
        // pick's statement total.
        db::faults::failStatement(0);
        pick(*clean, u"LB"_s);
        statements = db::faults::statementsRun();
        ASSERT_EQ(clean->SS()->cellText(1, 4).trimmed(), u"L"_s);
        // Going back to LA before the Yes save makes the master hold the lists as the window
        // itself writes them. `before` is taken from that state, so the comparison below sees only
        // changes made by a failed pick.
        pick(*clean, u"LA"_s);
        clean->close();
        ASSERT_TRUE(dialogs.texts() == QStringList{u"修正内容を保存しますか？"_s})
            << qPrintable(dialogs.texts().join(u'\n'));
    }
    // A zero count would make the fault loop test nothing.
    ASSERT_GT(statements, 0);
    const QStringList before = test::storedRows(m_master);
    ASSERT_EQ(countLists(m_master, u"LB"_s), 1);
    // From the empty item a new window shows, and from another list.
    for (const QString &shown : {QString(), u"LA"_s}) {
        SCOPED_TRACE(qPrintable(u"from \""_s + shown + u'"'));
        // Each statement of the pick is made to fail once, one window per statement.
        for (qint64 n = 1; n <= statements; ++n) {
            SCOPED_TRACE(n);
            // No answers are scripted, because the read failure is only told to the user.
            test::ScriptedDialogs dialogs;
            auto window = open(shown);
            // The fault is armed only around the pick and cleared at once, so the save on closing
            // runs without faults.
            db::faults::failStatement(n);
            pick(*window, u"LB"_s);
            db::faults::failStatement(0);
            const QStringList told = dialogs.texts();
            EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const QString &t) {
                return t.startsWith(u"参照リストマスターを読み込めませんでした。"_s);
            })) << qPrintable(told.join(u'\n'));
            // The selector goes back to the list the grid still holds.
            EXPECT_EQ(window->cmbKigou()->currentText().trimmed(), shown);
            // Both answers are scripted just before closing, for the questions the close asks.
            dialogs.script({Answer::Yes, Answer::Yes});
            window->close();
            // The window is destroyed before the master is read, so everything its closing writes
            // is already in the file.
            window.reset();
            // An empty difference means the save on closing neither removed nor altered any stored
            // list.
            EXPECT_EQ(test::changedRows(before, test::storedRows(m_master)), QStringList());
        }
    }
}

// A pick by mouse: the press gives the selector the focus (its save runs), the list opens, and the
// pick hands the focus back from the list to the selector. Each pick shows its list, and the
// selector names what the grid holds, so that the window saves and closes.
TEST_F(RefListWindow, AMousePickOfAnotherListSwitchesTheGrid)
{
    storeTwoLists();
    test::ScriptedDialogs dialogs;
    Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
    // The window must be shown and active for focus changes and the popup list to behave as they
    // do for a user.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QComboBox *combo = window.cmbKigou();
    // Imitates a mouse pick. The focus is given with the mouse reason, as a press would give it,
    // and this runs the selector's focus-in save. The popup item is then reached with Home and
    // Down and picked with Return instead of clicking at an item's position.
    const auto pickWithMouse = [&](const QString &symbol) {
        // After a pick the selector keeps the focus, so later picks send no second focus-in.
        if (!combo->hasFocus()) {
            combo->setFocus(Qt::MouseFocusReason);
        }
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        ASSERT_TRUE(list->isVisible());
        int row = 0;
        while (row < combo->count() && combo->itemText(row).trimmed() != symbol) {
            ++row;
        }
        ASSERT_LT(row, combo->count()) << qPrintable(symbol);
        QTest::keyClick(list, Qt::Key_Home);
        for (int i = 0; i < row; ++i) {
            QTest::keyClick(list, Qt::Key_Down);
        }
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_FALSE(list->isVisible());
    };
    // Collects the non-empty symbols in grid order. Each list shows its symbol once, on its first
    // row.
    const auto symbols = [&] {
        QStringList shown;
        for (int r = 1; r <= window.SS()->rowCount(); ++r) {
            if (const QString s = window.SS()->cellText(r, 1).trimmed(); !s.isEmpty()) {
                shown.append(s);
            }
        }
        return shown;
    };
    // The grid holds the focus first, so the first pick's focus-in on the selector is a real
    // change of focus.
    window.SS()->setFocus();
    for (const QString &symbol : {u"LA"_s, u"LB"_s, u"全件"_s, u"LA"_s}) {
        SCOPED_TRACE(qPrintable(symbol));
        pickWithMouse(symbol);
        EXPECT_EQ(combo->currentText().trimmed(), symbol);
        // The 全件 item shows both stored lists, LA before LB. Any other item shows only its own
        // list.
        EXPECT_EQ(symbols(), symbol == u"全件"_s ? (QStringList{u"LA"_s, u"LB"_s}) : QStringList{symbol});
    }
    // While the grid held only stored lists, no pick raised a message.
    EXPECT_EQ(dialogs.texts(), QStringList());

    // A grid the check refuses: the press on the selector sends the focus back to the grid and
    // leaves the list closed, so that no pick replaces the unsaved rows.
    window.SS()->setFocus();
    window.SS()->setCellText(3, 1, u"LONE"_s); // a list without a 材種
    // A real click this time, so the press itself raises the input check.
    QTest::mouseClick(combo, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList{u"参照リスト記号に対する拾いが未登録のデータがあります。"_s});
    EXPECT_FALSE(combo->view()->isVisible());
    EXPECT_TRUE(window.SS()->hasFocus());
    // The bad symbol is cleared so that the input check passes when the window closes.
    window.SS()->setCellText(3, 1, QString());

    dialogs.clear();
    dialogs.script({Answer::Yes});
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList{u"修正内容を保存しますか？"_s});
    // After several picks and saves, each list is stored exactly once in the master.
    EXPECT_EQ(countLists(m_master, u"LA"_s), 1);
    EXPECT_EQ(countLists(m_master, u"LB"_s), 1);
}

TEST_F(RefListWindow, NoThenYesLeavesTheMasterAndAFailedCheckKeepsTheWindow)
{
    // Byte snapshot of the master, to prove later that nothing was written to it.
    const QByteArray before = bytesOf(m_master);
    test::ScriptedDialogs dialogs;
    Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
    window.show();
    window.SS()->setCellText(1, 1, u"LONE"_s); // a list without a 材種
    // The input check refuses the close. The window stays open and shows one message with the
    // check's title and buttons.
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList{u"参照リスト記号に対する拾いが未登録のデータがあります。"_s});
    EXPECT_EQ(dialogs.messages()[0].title, u"入力チェック"_s);
    EXPECT_EQ(dialogs.messages()[0].buttons, common::Dialogs::Buttons::CancelTryContinue);

    // Giving the row a kind lets the next close pass the check.
    window.SS()->setCellText(1, 4, u"H"_s);
    dialogs.clear();
    // Four answers for four questions asked in this order. The close then ends with the window
    // hidden, the master unchanged byte for byte and the work copy removed.
    dialogs.script({Answer::No, Answer::No, Answer::No, Answer::Yes});
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialogs.texts().size(), 4);
    EXPECT_EQ(bytesOf(m_master), before);
    EXPECT_FALSE(QFileInfo::exists(m_work));
}

TEST_F(RefListWindow, AFailedSaveKeepsTheWindowOpenAndTheMasterWhole)
{
    const QByteArray before = bytesOf(m_master);
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(m_work));
        // The trigger lives only in the work copy and aborts every insert into the D9 table, so
        // the save fails partway while the master has no trigger.
        ASSERT_TRUE(cn.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON \"鉄骨参照リストマスター（Ｄ９）\" "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    }
    test::ScriptedDialogs dialogs{Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
    window.show();
    window.SS()->setCellText(1, 1, u"FAIL"_s);
    window.SS()->setCellText(1, 4, u"H"_s);
    // The failed save asks two questions and keeps the window open with the typed rows. The master
    // is untouched and the work copy is kept for a later try.
    window.close();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(window.SS()->cellText(1, 1), u"FAIL"_s);
    EXPECT_EQ(bytesOf(m_master), before);
    EXPECT_TRUE(QFileInfo::exists(m_work));
    // No followed by Yes lets this last close go through without saving, so the test ends with the
    // window closed.
    dialogs.script({Answer::No, Answer::Yes});
    window.close();
}

TEST_F(RefListWindow, RowsCopiedBeforeTheWindowClosedAreInsertedAfterItOpensAgain)
{
    // Clears copied rows that an earlier test may have left in the shared clip state.
    sheets::resetClipState();
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    {
        Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
        window.SS()->setCellText(1, 4, u"H"_s);
        window.SS()->setCellText(2, 4, u"PL"_s);
        window.SS()->setActiveCell(1, 1);
        // SS_MenuEnabled takes the column first and then the row. It sets the menu items for that
        // cell before the copy item is used.
        window.SS()->selectRows(1, 2);
        window.SS_MenuEnabled(1, 1);
        window.mnuEdit_Click(sheets::ItemCopy);
        // The copied rows must outlive this window, which is destroyed at the end of the block.
        window.close();
    }
    Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
    // A kind in row 1 of the new window shows where the inserted rows go.
    window.SS()->setCellText(1, 4, u"C"_s);
    window.SS()->setActiveCell(1, 1);
    window.SS()->selectRows(1, 1);
    window.SS_MenuEnabled(1, 1);
    // The insert item is enabled only because copied rows exist from the previous window.
    ASSERT_TRUE(window.editAction(sheets::ItemInsertCopyRow)->isEnabled());
    window.mnuEdit_Click(sheets::ItemInsertCopyRow);
    // Both copied rows go in above the active row, so C moves from row 1 to row 3.
    EXPECT_EQ((QStringList{window.SS()->cellText(1, 4), window.SS()->cellText(2, 4), window.SS()->cellText(3, 4)}),
              (QStringList{u"H"_s, u"PL"_s, u"C"_s}));
    // A paste over whole rows puts in the same rows.
    window.SS()->setActiveCell(5, 1);
    // A single whole-row selection at row 5 receives both copied rows, in rows 5 and 6.
    window.SS()->selectRows(5, 5);
    window.SS_MenuEnabled(1, 5);
    window.mnuEdit_Click(sheets::ItemPaste);
    EXPECT_EQ((QStringList{window.SS()->cellText(5, 4), window.SS()->cellText(6, 4)}), (QStringList{u"H"_s, u"PL"_s}));
}

TEST_F(RefListWindow, TheMasterMemberReferenceWritesIntoTheActiveRow)
{
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
    window.SS()->setCellText(1, 1, u"A"_s);
    window.SS()->setActiveCell(2, 4);
    overview::BuzaiPick pick;
    pick.kind = u"H"_s;
    // The ints are the four sizes, blank-padded. The tenths are their decimal digits, blank when a
    // size has none.
    pick.ints = {u" 200"_s, u" 100"_s, u"  5"_s, u"  8"_s};
    pick.tenths = {u" "_s, u" "_s, u"5"_s, u" "_s};
    // Writes into the active row of the open master window and returns true when it wrote. The
    // sizes go to columns 5, 7, 9 and 11 and their tenths to 6, 8, 10 and 12. So the third tenth,
    // "5", lands in column 10.
    EXPECT_TRUE(writeIntoRefListMaster(pick));
    EXPECT_EQ(window.SS()->cellText(2, 4).trimmed(), u"H"_s);
    EXPECT_EQ(window.SS()->cellText(2, 5).trimmed(), u"200"_s);
    EXPECT_EQ(window.SS()->cellText(2, 10), u"5"_s);
    // Only the active row changes. The symbol row above keeps its text.
    EXPECT_EQ(window.SS()->cellText(1, 1), u"A"_s);
    // Outside the member columns nothing is written.
    window.SS()->setActiveCell(3, 20);
    // Column 20 is not a member column, so the call writes nothing and returns false.
    EXPECT_FALSE(writeIntoRefListMaster(pick));
    window.close();
}

TEST_F(RefListWindow, CalculatorsAndModesFollowTheCellTheMenuIsOpenedFor)
{
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
    BuzaiGrid *grid = window.SS();
    grid->setCellText(1, 1, u"CALC"_s);
    // Row 1 is a BX with sizes in columns 5 and 7. Row 3 is an H with four sizes in columns 5, 7,
    // 9 and 11.
    grid->setCellText(1, 4, u"BX"_s);
    grid->setCellText(1, 5, u"300"_s);
    grid->setCellText(1, 7, u"200"_s);
    grid->setCellText(3, 4, u"H "_s);
    const QStringList h = {u"400"_s, u"200"_s, u"8"_s, u"13"_s};
    for (int i = 0; i < h.size(); ++i) {
        grid->setCellText(3, 5 + 2 * i, h[i]);
    }
    grid->setCellText(5, 4, u"BB"_s);
    // The expected enabled state of edit items 3, 14, 15, 16 and 17 for the cell the menu is set
    // for.
    struct Case
    {
        const char *what;
        int column, row;
        bool reference, fb, stiffener, gusset, stud;
    } cases[] = {
        {"寸法Ｌ of the first row", 15, 1, false, false, false, false, false},
        {"寸法Ｌ below a member", 15, 2, false, true, true, true, false},
        {"寸法Ｗ", 14, 2, false, false, true, true, false},
        {"個所", 16, 2, false, false, false, false, true},
        {"a size column", 6, 2, true, false, false, false, false},
        {"fire-proofing shape of a BB", 27, 5, false, false, false, false, false},
        {"painting shape of a BB", 33, 5, true, false, false, false, false},
    };
    for (const Case &c : cases) {
        window.SS_MenuEnabled(c.column, c.row);
        // The menu is set per cell, so each case reads the states right after setting it for that
        // cell.
        EXPECT_EQ(window.editAction(3)->isEnabled(), c.reference) << c.what;
        EXPECT_EQ(window.editAction(14)->isEnabled(), c.fb) << c.what;
        EXPECT_EQ(window.editAction(15)->isEnabled(), c.stiffener) << c.what;
        EXPECT_EQ(window.editAction(16)->isEnabled(), c.gusset) << c.what;
        EXPECT_EQ(window.editAction(17)->isEnabled(), c.stud) << c.what;
    }

    // The calculators write into the active cell from the member above it.
    sheets::gGussetParam().MmUnit = 1;
    grid->setActiveCell(2, 15);
    window.SS_MenuEnabled(15, 2);
    // Item 14 on row 2, column 15 uses the BX on row 1 and writes "70" right-aligned in six
    // characters.
    window.mnuEdit_Click(14);
    EXPECT_EQ(grid->cellText(2, 15), u"    70"_s);
    grid->setActiveCell(4, 14);
    window.SS_MenuEnabled(14, 4);
    // Item 15 on row 4 uses the H on row 3 and writes two cells, 96 into column 14 and 374 into
    // column 15.
    window.mnuEdit_Click(15);
    EXPECT_EQ(grid->cellText(4, 14), u"    96"_s);
    EXPECT_EQ(grid->cellText(4, 15), u"   374"_s);
    // A disabled item (a shortcut while the menu was set for another cell) does nothing.
    grid->setCellText(6, 4, u"BX"_s);
    grid->setCellText(6, 5, u"300"_s);
    grid->setCellText(6, 7, u"200"_s);
    grid->setActiveCell(7, 15);
    // The menu is set for row 1, where item 14 is off. The click on the active cell in row 7
    // therefore writes nothing, even though row 6 holds a member.
    window.SS_MenuEnabled(15, 1);
    window.mnuEdit_Click(14);
    EXPECT_TRUE(grid->cellText(7, 15).isEmpty());

    // The modes: the current one's item is off, and a cell past column 17 goes to the new group.
    struct ModeCase
    {
        int item, fromColumn, toColumn;
        sheets::InputMode mode;
    } modes[] = {
        {20, 20, 25, sheets::InputMode::FireProofing},
        {21, 10, 10, sheets::InputMode::Painting},
        {22, 33, 36, sheets::InputMode::Results},
        {19, 40, 17, sheets::InputMode::Standard},
    };
    for (const ModeCase &m : modes) {
        window.SS_MenuEnabled(m.fromColumn, 2);
        grid->setActiveCell(2, m.fromColumn);
        window.mnuEdit_Click(m.item);
        EXPECT_EQ(window.inputMode(), m.mode) << m.item;
        // The window's mode and the shared edit state must agree after every switch.
        EXPECT_EQ(sheets::sheetEditState().gInputMode, m.mode) << m.item;
        EXPECT_EQ(grid->activeColumn(), m.toColumn) << m.item;
        window.SS_MenuEnabled(m.toColumn, 2);
        // After the menu is set again, only the item of the current mode among 19 to 22 is
        // disabled.
        for (int item = 19; item <= 22; ++item) {
            EXPECT_EQ(window.editAction(item)->isEnabled(), item != m.item) << m.item << " " << item;
        }
    }
    window.close();
}

// A right click in the editing master opens the 編集 items in a popup set for the clicked cell; an
// item picked there acts on the active cell, and Escape closes the popup with nothing done. The
// popup's loop runs for the master's window, which is therefore not deleted under it.
TEST_F(RefListWindow, TheRightClickPopupOffersTheEditItemsOfTheClickedCell)
{
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
    BuzaiGrid *grid = window.SS();
    grid->setCellText(1, 1, u"POP"_s);
    grid->setCellText(1, 4, u"BX"_s);
    grid->setCellText(1, 5, u"300"_s);
    grid->setCellText(1, 7, u"200"_s);
    sheets::gGussetParam().MmUnit = 1;
    // Two passes over the same cell: Escape first, then a pick of item 14.
    for (const bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "FB picked" : "Escape");
        bool fbOffered = false;
        int loops = 0;
        // A zero-delay timer fires inside the popup's own event loop. It inspects the open popup,
        // counts the modal loops running for the window, and then either picks or escapes.
        QTimer::singleShot(0, [&] {
            auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            loops = common::ModalLoop::runningFor(&window);
            fbOffered = popup->actions().contains(window.editAction(14)) && window.editAction(14)->isEnabled();
            if (pick) {
                popup->setActiveAction(window.editAction(14));
                QTest::keyClick(popup, Qt::Key_Return);
            } else {
                QTest::keyClick(popup, Qt::Key_Escape);
            }
        });
        grid->setActiveCell(2, 15);
        // The emit returns only after the popup has closed, so the values set by the timer can be
        // checked right after it.
        emit grid->rightClicked(2, 15, window.mapToGlobal(QPoint(40, 40)));
        EXPECT_TRUE(fbOffered);
        EXPECT_EQ(loops, 1) << "the popup's loop runs for the master's window";
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // The pick writes the same FB value the menu gives. Escape leaves the cell empty.
        EXPECT_EQ(grid->cellText(2, 15), pick ? u"    70"_s : QString());
    }
    window.close();
}

TEST_F(RefListWindow, TypedTextGoesThroughTheColumnsKeyFilter)
{
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
    window.show();
    // The window must be active for the typed keys to reach the grid.
    QApplication::setActiveWindow(&window);
    BuzaiGrid *grid = window.SS();
    struct Case
    {
        int column;
        const char *typed, *cell;
    } cases[] = {
        {1, "abc", "ABC"}, {5, "12a3", "123"}, {13, "1-2", "-"}, {18, "ab", "AB"},         {21, "5r", "5R"},
        {21, "x7", " 7"},  {27, "ai", "A"},    {33, "fe", "E"},  {35, "abcdefg", "ABCDE"},
    };
    int row = 0;
    for (const Case &c : cases) {
        // Each case gets its own row, so the typed texts do not meet.
        ++row;
        grid->setFocus();
        grid->setActiveCell(row, c.column);
        // The first key starts the edit on the grid. The remaining keys go to whatever has the
        // focus then, which is the opened editor.
        QTest::keyClicks(grid, QString::fromLatin1(c.typed).left(1));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed).mid(1));
        // Ending the edit commits the editor's text so the cell can be read.
        grid->endEdit();
        EXPECT_EQ(grid->cellText(row, c.column), QString::fromLatin1(c.cell)) << c.column << " " << c.typed;
    }
    window.close();
}

// An edit-mode window shown and active, so that keys reach its grid and editors.
class RefListKeys : public RefListWindow
{
protected:
    // The base SetUp runs first so the work copy and paths exist before the window is built.
    void SetUp() override
    {
        RefListWindow::SetUp();
        m_window = std::make_unique<Frm_D1B_MST>(Frm_D1B_MST::Edit, test::recordingPrinting());
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
        grid()->setFocus();
    }
    // The answers let this close go through without saving. The window is destroyed before the
    // base TearDown resets the paths it uses.
    void TearDown() override
    {
        test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
        m_window->close();
        m_window.reset();
        RefListWindow::TearDown();
    }
    BuzaiGrid *grid() const { return m_window->SS(); }
    void key(int row, int column, Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        grid()->setActiveCell(row, column);
        QTest::keyClick(grid(), k, mods);
    }
    // Typed on a cell that is not being edited; Enter (on the editor, if one opened) ends it.
    void type(int row, int column, const QString &text)
    {
        grid()->setFocus();
        grid()->setActiveCell(row, column);
        QTest::keyClicks(grid(), text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    bool pictureShown(const char *name) const
    {
        // Visibility relative to the window, so only the child's own shown or hidden state counts.
        return m_window->findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(m_window.get());
    }

    std::unique_ptr<Frm_D1B_MST> m_window;
};

TEST_F(RefListKeys, EnterHomeAndEndWalkTheWholeRowInEveryMode)
{
    using sheets::InputMode;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    struct Case
    {
        InputMode mode;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        // Every case starts on row 5. `rowStep` is the expected change of row, +1 past column 39
        // and -1 before column 1.
        int from, to, rowStep;
    } cases[] = {
        {InputMode::Standard, Qt::Key_Return, {}, 1, 2, 0},
        {InputMode::Standard, Qt::Key_Return, {}, 6, 7, 0},
        {InputMode::Standard, Qt::Key_Return, {}, 16, 17, 0},
        {InputMode::Standard, Qt::Key_Return, {}, 24, 25, 0},
        {InputMode::Standard, Qt::Key_Return, {}, 39, 1, 1},
        // Unlike the reference-list sheet, the painting mode does not skip from 16 to 32.
        {InputMode::Painting, Qt::Key_Return, {}, 16, 17, 0},
        {InputMode::Painting, Qt::Key_Enter, {}, 35, 36, 0},
        {InputMode::FireProofing, Qt::Key_Return, shift, 25, 24, 0},
        {InputMode::FireProofing, Qt::Key_Return, shift, 7, 5, 0},
        {InputMode::Standard, Qt::Key_Return, shift, 2, 1, 0},
        {InputMode::Standard, Qt::Key_Return, shift, 1, 39, -1},
        {InputMode::Results, Qt::Key_Home, {}, 30, 2, 0},
        {InputMode::Standard, Qt::Key_End, {}, 3, 24, 0},
        {InputMode::FireProofing, Qt::Key_End, {}, 3, 30, 0},
        {InputMode::Painting, Qt::Key_End, {}, 3, 35, 0},
        {InputMode::Results, Qt::Key_End, {}, 3, 17, 0},
    };
    for (const Case &c : cases) {
        // The mode is set directly, not through the menu, before each key.
        m_window->SS_InputMode(c.mode);
        key(5, c.from, c.key, c.mods);
        EXPECT_EQ(grid()->activeColumn(), c.to) << int(c.mode) << " " << c.key << " from " << c.from;
        EXPECT_EQ(grid()->activeRow(), 5 + c.rowStep) << int(c.mode) << " " << c.key << " from " << c.from;
    }
}

TEST_F(RefListKeys, F3CopiesFromTheRowAboveAndFunctionKeysSwitchTheModes)
{
    grid()->setCellText(1, 1, u"TOP"_s);
    grid()->setCellText(1, 5, u" 300"_s);
    grid()->setCellText(1, 6, u"5"_s);
    // F3 on column 6 copies both cells of the size from the row above, 5 and 6.
    key(2, 6, Qt::Key_F3); // both cells of the size
    EXPECT_EQ(grid()->cellText(2, 5), u" 300"_s);
    EXPECT_EQ(grid()->cellText(2, 6), u"5"_s);
    key(3, 5, Qt::Key_F3, Qt::ShiftModifier); // Shift+F3 does nothing
    EXPECT_TRUE(grid()->cellText(3, 5).isEmpty());
    // Row 1 has no row above, so F3 leaves its cell as it was.
    key(1, 6, Qt::Key_F3); // nor does F3 on the first row
    EXPECT_EQ(grid()->cellText(1, 6), u"5"_s);
    // A copied symbol begins a new list, so row 2 gets the list separator.
    key(2, 1, Qt::Key_F3); // a copied symbol starts a list
    EXPECT_EQ(grid()->cellText(2, 1), u"TOP"_s);
    EXPECT_TRUE(m_window->hasSeparator(2));
    // F5 copies the whole row above through the clipboard as tab-separated text, and the active
    // column stays 6.
    key(3, 6, Qt::Key_F5); // the whole row above, through the clipboard
    EXPECT_EQ(grid()->cellText(3, 1), u"TOP"_s);
    EXPECT_EQ(grid()->cellText(3, 5), u" 300"_s);
    EXPECT_TRUE(m_window->hasSeparator(3));
    EXPECT_EQ(grid()->activeColumn(), 6);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(u"TOP\t"_s));

    struct Case
    {
        Qt::Key key;
        int menuItem;
        sheets::InputMode mode;
        const char *picture;
    } cases[] = {
        {Qt::Key_F11, 0, sheets::InputMode::FireProofing, "picTB"},
        {Qt::Key_F12, 0, sheets::InputMode::Painting, "picTC"},
        {Qt::Key_unknown, 22, sheets::InputMode::Results, "picTD"},
        {Qt::Key_F10, 0, sheets::InputMode::Standard, "picTA"},
    };
    for (const Case &c : cases) {
        if (c.menuItem != 0) {
            m_window->SS_MenuEnabled(2, 2);
            m_window->mnuEdit_Click(c.menuItem);
        } else {
            key(2, 2, c.key);
        }
        EXPECT_EQ(m_window->inputMode(), c.mode) << c.picture;
        for (const char *name : {"picTA", "picTB", "picTC", "picTD"}) {
            EXPECT_EQ(pictureShown(name), qstrcmp(name, c.picture) == 0) << c.picture << " " << name;
        }
        EXPECT_EQ(pictureShown("SSPanel2"), c.mode == sheets::InputMode::Results) << c.picture;
    }
}

TEST_F(RefListKeys, TheGradeColumnShowsNothingAsTheMasterStoresNoGrade)
{
    // Three ways of putting "A" into column 3. Each leaves the cell empty.
    const std::pair<const char *, std::function<void(int row)>> ways[] = {
        {"typed", [this](int row) { type(row, 3, u"A"_s); }},
        {"pasted",
         [this](int row) {
             // The pasted row is empty, empty, A, H, so column 3 would receive A and column 4
             // would receive H.
             QGuiApplication::clipboard()->setText(u"\t\tA\tH\r\n"_s);
             grid()->setActiveCell(row, 1);
             m_window->SS_MenuEnabled(1, row);
             m_window->mnuEdit_Click(sheets::ItemPaste);
             EXPECT_EQ(grid()->cellText(row, 4), u"H"_s) << "the rest of the row is pasted";
         }},
        {"copied from the row above",
         [this](int row) {
             // The row above is given a grade directly, so that F3 has a grade to copy.
             grid()->setCellText(row - 1, 3, u"A"_s); // as a stored row could never hold
             key(row, 3, Qt::Key_F3);
         }},
    };
    int row = 1;
    for (const auto &[how, put] : ways) {
        // The ways use rows 3, 5 and 7.
        row += 2;
        put(row);
        EXPECT_EQ(grid()->cellText(row, 3), QString()) << how;
    }
}

TEST_F(RefListKeys, TypedCellsAreFormattedAndTheSymbolDrawsTheSeparator)
{
    struct Case
    {
        int column;
        QString typed, cell;
    } cases[] = {
        {4, u"h"_s, u"H "_s},    {4, u"bx"_s, u"BX"_s},   {20, u"1"_s, u"1:工場"_s}, {20, u"3"_s, QString()},
        {24, u"1"_s, u"あり"_s}, {31, u"2"_s, u"なし"_s}, {21, u"5"_s, u" 5"_s},     {1, u"abc"_s, u"ABC"_s},
    };
    int row = 1;
    for (const Case &c : cases) {
        ++row;
        type(row, c.column, c.typed);
        EXPECT_EQ(grid()->cellText(row, c.column), c.cell) << c.column << " " << c.typed.toStdString();
    }
    // Only the last row, which holds a symbol, draws a separator.
    EXPECT_FALSE(m_window->hasSeparator(row - 1));
    EXPECT_TRUE(m_window->hasSeparator(row));
    // Deleting the symbol removes the separator as well.
    key(row, 1, Qt::Key_Delete);
    EXPECT_TRUE(grid()->cellText(row, 1).isEmpty());
    EXPECT_FALSE(m_window->hasSeparator(row));
}

TEST_F(RefListKeys, TheGussetCalculatorWritesIntoTheActiveRow)
{
    {
        // The calculator offers the member master's sections of the kinds marked for it.
        db::Connection cn;
        // The member master under the temporary root is edited. Only the two H sections added
        // below remain, and H is marked for the gusset calculator.
        ASSERT_TRUE(cn.open(common::mstFile(u"鉄骨部材マスター.SD3"_s)));
        ASSERT_TRUE(cn.exec(u"DELETE FROM \"材料マスター\" WHERE \"材種コード\" = 'H'"_s));
        ASSERT_TRUE(cn.exec(u"UPDATE \"材種マスター\" SET \"ガセット\" = 1 WHERE \"材種コード\" = 'H'"_s));
        ASSERT_TRUE(cn.exec(
            u"INSERT INTO \"材料マスター\" (\"材種コード\", \"サイズＡ\", \"サイズＢ\", "
            u"\"サイズＣ\", \"サイズＤ\") VALUES ('H', 300, 150, 6.5, 9), ('H', 200, 100, 5.5, 8)"_s));
    }
    // The calculator's data is loaded again so it sees the edited member master.
    sheets::Gusset_Init();
    test::ScriptedDialogs dialogs;
    // From column 4, the member reads H, 300, 150, 6 with tenth 5, and 9, which the calculator
    // lists as "H 300.0 150.0 6.5 9.0".
    const QStringList member{u"H "_s,  u" 300"_s, u" "_s,   u" 150"_s, u" "_s,
                             u"  6"_s, u"5"_s,    u"  9"_s, u" "_s};
    grid()->setCellText(1, 1, u"GUS"_s);
    for (int c = 0; c < member.size(); ++c) {
        grid()->setCellText(1, 4 + c, member[c]);
    }
    grid()->setFocus();
    grid()->setActiveCell(2, 14);
    m_window->SS_MenuEnabled(14, 2);
    ASSERT_TRUE(m_window->editAction(16)->isEnabled());
    bool shown = false;
    // The zero-delay timer runs inside the calculator's modal loop. It fills the dialog, runs its
    // two buttons and accepts it, so the menu call below returns.
    QTimer::singleShot(0, [&shown] {
        auto *w = qobject_cast<overview::ui::GussetWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        shown = true;
        EXPECT_EQ(w->objectName(), u"Frm_参照ﾘｽﾄﾏｽﾀ_ガセット"_s);
        EXPECT_EQ(w->findChild<QComboBox *>(u"Combo1"_s)->currentText(), u"H   300.0  150.0   6.5   9.0"_s);
        for (int i = 0; i < 4; ++i) {
            w->findChild<QCheckBox *>(u"Check1(%1)"_s.arg(i))->setChecked(true);
        }
        w->findChild<QLineEdit *>(u"ImNumber1(0)"_s)->setText(u"100"_s);
        w->findChild<QLineEdit *>(u"ImNumber1(1)"_s)->setText(u"50"_s);
        w->findChild<QCheckBox *>(u"SSCheck1"_s)->setChecked(false);
        w->findChild<QRadioButton *>(u"Option1(0)"_s)->setChecked(true);
        w->Command3_Click();
        EXPECT_TRUE(w->Command1_Click());
        w->accept();
    });
    // Item 16 opens the gusset calculator for the active cell on row 2.
    m_window->mnuEdit_Click(16);
    ASSERT_TRUE(shown);
    // No message is expected while the rows are written.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'/').toStdString();
    QStringList rows;
    for (int r = 2; r <= 6; ++r) {
        rows << (grid()->cellText(r, 4) + u'|' + grid()->cellText(r, 13) + u'|' +
                 grid()->cellText(r, 14).trimmed() + u'|' + grid()->cellText(r, 15).trimmed());
    }
    // Rows 2 to 6 show the kind, column 13 and the trimmed columns 14 and 15 of the five rows the
    // calculator wrote.
    EXPECT_EQ(rows, (QStringList{u"PL||172|282"_s, u"PL|-|100|121"_s, u"WQ|||426"_s, u"PL||72|282"_s,
                                 u"WQ|||426"_s}));
    EXPECT_EQ(grid()->cellText(1, 1), u"GUS"_s) << "the member row stays";
}

TEST_F(RefListWindow, BrowsingIgnoresKeysAndEdits)
{
    {
        db::Connection cn;
        // The list is saved into the master, not into the work copy, and the browse window still
        // shows it.
        ASSERT_TRUE(cn.open(m_master));
        sheets::SheetDocument lists(project::SheetKind::ReferenceList);
        lists.setRowCount(10);
        lists.setCell(1, 1, u"BROWSE"_s);
        lists.setCell(1, 4, u"H"_s);
        lists.setCell(2, 4, u"PL"_s);
        ASSERT_TRUE(SaveRefListMst(cn, lists, QString()).ok);
    }
    Frm_D1B_MST window(Frm_D1B_MST::Browse, test::recordingPrinting());
    ASSERT_TRUE(window.isUsable());
    window.show();
    QApplication::setActiveWindow(&window);
    BuzaiGrid *grid = window.SS();
    window.cmbKigou()->setCurrentIndex(0);
    window.cmbKigou_Click(0);
    int first = 0;
    for (int r = 1; r <= grid->rowCount() && first == 0; ++r) {
        first = grid->cellText(r, 1) == u"BROWSE" ? r : 0;
    }
    ASSERT_GT(first, 0);
    // Snapshot of the grid, compared row by row after every key and click below.
    const BuzaiSheet before = grid->sheet();
    grid->setFocus();
    struct Case
    {
        int column;
        Qt::Key key;
    } cases[] = {{1, Qt::Key_Delete}, {1, Qt::Key_X}, {4, Qt::Key_F3}, {4, Qt::Key_F11}, {4, Qt::Key_F1}};
    for (const Case &c : cases) {
        grid->setActiveCell(first + 1, c.column);
        QTest::keyClick(grid, c.key);
        EXPECT_FALSE(grid->isEditing()) << c.key;
    }
    grid->setActiveCell(first, 1);
    QTest::keyClick(grid, Qt::Key_Delete);
    // The model is zero-based, so index(first - 1, 3) is the kind cell of the list's first row.
    const QRect cell = grid->visualRect(grid->model()->index(first - 1, 3));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_FALSE(grid->isEditing());
    // F11 was ignored too, so the mode is still Standard.
    EXPECT_EQ(window.inputMode(), sheets::InputMode::Standard);
    const BuzaiSheet after = grid->sheet();
    for (int r = 1; r <= before.rowCount(); ++r) {
        EXPECT_EQ(after.row(r), before.row(r)) << r;
    }
    window.close();
}

class RefListToProject : public test::SheetWindowFixture
{
};

TEST_F(RefListToProject, ADoubleClickCopiesTheListIntoTheOpenReferenceList)
{
    // The list is stored straight into the master that the browse window reads.
    const QString master = common::mstFile(u"鉄骨参照リストマスター.SD3"_s);
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(master));
        sheets::SheetDocument grid(project::SheetKind::ReferenceList);
        grid.setRowCount(10);
        grid.setCell(1, 1, u"BASE"_s);
        grid.setCell(1, 2, u"柱脚"_s);
        grid.setCell(1, 4, u"PL"_s);
        grid.setCell(1, 5, u"25"_s);
        grid.setCell(2, 4, u"H"_s);
        grid.setCell(2, 5, u"200"_s);
        ASSERT_TRUE(SaveRefListMst(cn, grid, QString()).ok);
    }
    // The project's reference-list sheet is opened to receive the list. Its pointer is not used
    // further.
    auto *sheet = open<sheets::Frm_D1B>();
    Frm_D1B_MST window(Frm_D1B_MST::Browse, test::recordingPrinting());
    ASSERT_TRUE(window.isUsable());
    window.cmbKigou()->setCurrentIndex(0);
    window.cmbKigou_Click(0);
    int second = -1;
    for (int r = 1; r <= window.SS()->rowCount() && second < 0; ++r) {
        if (window.SS()->cellText(r, 1) == u"BASE") {
            // The double click is aimed at the list's second row. The whole list is still copied,
            // starting with its first row.
            second = r + 1;
        }
    }
    ASSERT_GT(second, 0);
    window.SS_DblClick(second);
    // The symbol goes into the document's header, and row 1's symbol cell stays empty. The list's
    // two rows become the document's only data rows.
    EXPECT_EQ(doc().header.imKigou, u"BASE"_s);
    EXPECT_TRUE(doc().cell(1, 1).isEmpty());
    EXPECT_EQ(doc().cell(1, 4).trimmed(), u"PL"_s);
    EXPECT_EQ(doc().cell(2, 4).trimmed(), u"H"_s);
    EXPECT_EQ(doc().lastDataRow(), 2);
    Q_UNUSED(sheet);
}

// A click on the cell already current, then typing at once (within the double-click time, while
// the click's own edit waits): every key reaches the cell, the first one included.
TEST_F(RefListWindow, AKeyTypedRightAfterAClickOnTheCurrentCellIsKept)
{
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit, test::recordingPrinting());
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    BuzaiGrid *grid = window.SS();
    grid->setFocus();
    // The cell is made current before it is clicked, so the click lands on the cell already
    // current.
    grid->setActiveCell(6, 2);
    // The model is zero-based, so index(5, 1) is row 6, column 2.
    const QPoint at = grid->visualRect(grid->model()->index(5, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    // The first key goes to the grid, and the rest go to the editor it opens.
    QTest::keyClicks(grid, u"Q"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"WE"_s);
    // The wait outlasts the double-click interval, so the edit held back by the click has had its
    // chance to start before the cell is read.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    grid->endEdit();
    EXPECT_EQ(grid->cellText(6, 2), u"QWE"_s);
    window.close();
}

} // namespace
} // namespace qmz3::masters::ui
