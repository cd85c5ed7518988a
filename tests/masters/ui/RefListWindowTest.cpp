#include "common/Paths.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "masters/RefListMaster.h"
#include "masters/ui/BuzaiGrid.h"
#include "masters/ui/Frm_D1B_MST.h"
#include "overview/BuzaiTransfer.h"
#include "overview/ui/SheetTarget.h"
#include "sheets/SheetCalculators.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetUndo.h"
#include "sheets/ui/Frm_D1B.h"
#include "support/ScriptedDialogs.h"
#include "support/SheetWindowFixture.h"
#include "support/TempRoot.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>

#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Answer = qmz3::common::Dialogs::Answer;

namespace qmz3::masters::ui {
namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int countLists(const QString &file, const QString &symbol)
{
    db::Connection cn;
    EXPECT_TRUE(cn.open(file, db::Connection::Mode::ReadOnly));
    return cn
        .scalar(
            u"SELECT COUNT(*) FROM \"鉄骨参照リストマスター（Ｄ１）\" WHERE rtrim(\"登録リスト記号\") = ?"_s,
            {symbol})
        .toInt();
}

class RefListWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        common::paths().setRoot(m_root.root());
        m_master = common::mstFile(u"鉄骨参照リストマスター.SD3"_s);
        m_work = common::tempFile(u"鉄骨参照リストマスター.SD3"_s);
        ASSERT_TRUE(db::copyDatabase(m_master, m_work));
    }
    void TearDown() override { common::paths().reset(); }

    test::TempRoot m_root;
    QString m_master;
    QString m_work;
};

TEST_F(RefListWindow, ANewListIsStoredThroughTheSelectorAndOnClosing)
{
    test::ScriptedDialogs dialogs{Answer::Yes};
    {
        Frm_D1B_MST window(Frm_D1B_MST::Edit);
        ASSERT_TRUE(window.isUsable());
        EXPECT_TRUE(window.cmbKigou()->currentText().isEmpty());
        EXPECT_EQ(window.SS()->sheet().lastDataRow(), 0);
        window.SS()->setCellText(1, 1, u"NEWLIST"_s);
        window.SS()->setCellText(1, 4, u"H"_s);
        window.SS()->setCellText(2, 4, u"PL"_s);
        ASSERT_TRUE(window.cmbKigou_GotFocus());
        // Saved under the empty item: the grid is cleared for the next list.
        EXPECT_EQ(window.SS()->sheet().lastDataRow(), 0);
        window.cmbKigou()->setCurrentIndex(0);
        window.cmbKigou_Click(0);
        bool found = false;
        for (int r = 1; r <= window.SS()->rowCount(); ++r) {
            found = found || window.SS()->cellText(r, 1) == u"NEWLIST";
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(countLists(m_master, u"NEWLIST"_s), 0) << "only the work copy holds it yet";
        window.close();
    }
    EXPECT_EQ(dialogs.texts(), QStringList{u"修正内容を保存しますか？"_s});
    EXPECT_EQ(countLists(m_master, u"NEWLIST"_s), 1);
    EXPECT_FALSE(QFileInfo::exists(m_work));
}

TEST_F(RefListWindow, NoThenYesLeavesTheMasterAndAFailedCheckKeepsTheWindow)
{
    const QByteArray before = bytesOf(m_master);
    test::ScriptedDialogs dialogs;
    Frm_D1B_MST window(Frm_D1B_MST::Edit);
    window.show();
    window.SS()->setCellText(1, 1, u"LONE"_s); // a list without a 材種
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList{u"参照リスト記号に対する拾いが未登録のデータがあります。"_s});
    EXPECT_EQ(dialogs.messages()[0].title, u"入力チェック"_s);

    window.SS()->setCellText(1, 4, u"H"_s);
    dialogs.clear();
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
        ASSERT_TRUE(cn.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON \"鉄骨参照リストマスター（Ｄ９）\" "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"_s));
    }
    test::ScriptedDialogs dialogs{Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit);
    window.show();
    window.SS()->setCellText(1, 1, u"FAIL"_s);
    window.SS()->setCellText(1, 4, u"H"_s);
    window.close();
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(dialogs.texts().size(), 2);
    EXPECT_EQ(window.SS()->cellText(1, 1), u"FAIL"_s);
    EXPECT_EQ(bytesOf(m_master), before);
    EXPECT_TRUE(QFileInfo::exists(m_work));
    dialogs.script({Answer::No, Answer::Yes});
    window.close();
}

TEST_F(RefListWindow, TheMasterMemberReferenceWritesIntoTheActiveRow)
{
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit);
    window.SS()->setCellText(1, 1, u"A"_s);
    window.SS()->setActiveCell(2, 4);
    overview::BuzaiPick pick;
    pick.kind = u"H"_s;
    pick.ints = {u" 200"_s, u" 100"_s, u"  5"_s, u"  8"_s};
    pick.tenths = {u" "_s, u" "_s, u"5"_s, u" "_s};
    ASSERT_TRUE(overview::ui::masterGridWriter());
    EXPECT_TRUE(overview::ui::masterGridWriter()(pick));
    EXPECT_EQ(window.SS()->cellText(2, 4).trimmed(), u"H"_s);
    EXPECT_EQ(window.SS()->cellText(2, 5).trimmed(), u"200"_s);
    EXPECT_EQ(window.SS()->cellText(2, 10), u"5"_s);
    EXPECT_EQ(window.SS()->cellText(1, 1), u"A"_s);
    // Outside the member columns nothing is written.
    window.SS()->setActiveCell(3, 20);
    EXPECT_FALSE(overview::ui::masterGridWriter()(pick));
    window.close();
}

TEST_F(RefListWindow, CalculatorsAndModesFollowTheCellTheMenuIsOpenedFor)
{
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit);
    BuzaiGrid *grid = window.SS();
    grid->setCellText(1, 1, u"CALC"_s);
    grid->setCellText(1, 4, u"BX"_s);
    grid->setCellText(1, 5, u"300"_s);
    grid->setCellText(1, 7, u"200"_s);
    grid->setCellText(3, 4, u"H "_s);
    const QStringList h = {u"400"_s, u"200"_s, u"8"_s, u"13"_s};
    for (int i = 0; i < h.size(); ++i) {
        grid->setCellText(3, 5 + 2 * i, h[i]);
    }
    grid->setCellText(5, 4, u"BB"_s);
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
    window.mnuEdit_Click(14);
    EXPECT_EQ(grid->cellText(2, 15), u"    70"_s);
    grid->setActiveCell(4, 14);
    window.SS_MenuEnabled(14, 4);
    window.mnuEdit_Click(15);
    EXPECT_EQ(grid->cellText(4, 14), u"    96"_s);
    EXPECT_EQ(grid->cellText(4, 15), u"   374"_s);
    // A disabled item (a shortcut while the menu was set for another cell) does nothing.
    grid->setCellText(6, 4, u"BX"_s);
    grid->setCellText(6, 5, u"300"_s);
    grid->setCellText(6, 7, u"200"_s);
    grid->setActiveCell(7, 15);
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
        EXPECT_EQ(sheets::sheetEditState().gInputMode, m.mode) << m.item;
        EXPECT_EQ(grid->activeColumn(), m.toColumn) << m.item;
        window.SS_MenuEnabled(m.toColumn, 2);
        for (int item = 19; item <= 22; ++item) {
            EXPECT_EQ(window.editAction(item)->isEnabled(), item != m.item) << m.item << " " << item;
        }
    }
    window.close();
}

TEST_F(RefListWindow, TypedTextGoesThroughTheColumnsKeyFilter)
{
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    Frm_D1B_MST window(Frm_D1B_MST::Edit);
    window.show();
    QApplication::setActiveWindow(&window);
    BuzaiGrid *grid = window.SS();
    struct Case
    {
        int column;
        const char *typed, *cell;
    } cases[] = {
        {1, "abc", "ABC"}, {5, "12a3", "123"}, {13, "1-2", "-"}, {18, "ab", "AB"},         {21, "5r", "5R"},
        {21, "x7", " 7"},   {27, "ai", "A"},    {33, "fe", "E"},  {35, "abcdefg", "ABCDE"},
    };
    int row = 0;
    for (const Case &c : cases) {
        ++row;
        grid->setFocus();
        grid->setActiveCell(row, c.column);
        QTest::keyClicks(grid, QString::fromLatin1(c.typed).left(1));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed).mid(1));
        grid->endEdit();
        EXPECT_EQ(grid->cellText(row, c.column), QString::fromLatin1(c.cell)) << c.column << " " << c.typed;
    }
    window.close();
}

class RefListToProject : public test::SheetWindowFixture
{
};

TEST_F(RefListToProject, ADoubleClickCopiesTheListIntoTheOpenReferenceList)
{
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
    auto *sheet = open<sheets::Frm_D1B>();
    Frm_D1B_MST window(Frm_D1B_MST::Browse);
    ASSERT_TRUE(window.isUsable());
    window.cmbKigou()->setCurrentIndex(0);
    window.cmbKigou_Click(0);
    int second = -1;
    for (int r = 1; r <= window.SS()->rowCount() && second < 0; ++r) {
        if (window.SS()->cellText(r, 1) == u"BASE") {
            second = r + 1;
        }
    }
    ASSERT_GT(second, 0);
    window.SS_DblClick(second);
    EXPECT_EQ(doc().header.imKigou, u"BASE"_s);
    EXPECT_TRUE(doc().cell(1, 1).isEmpty());
    EXPECT_EQ(doc().cell(1, 4).trimmed(), u"PL"_s);
    EXPECT_EQ(doc().cell(2, 4).trimmed(), u"H"_s);
    EXPECT_EQ(doc().lastDataRow(), 2);
    Q_UNUSED(sheet);
}

} // namespace
} // namespace qmz3::masters::ui
