#include "common/Paths.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "masters/RefListMaster.h"
#include "masters/ui/BuzaiGrid.h"
#include "masters/ui/Frm_D1B_MST.h"
#include "overview/BuzaiTransfer.h"
#include "overview/ui/SheetTarget.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetUndo.h"
#include "sheets/ui/Frm_D1B.h"
#include "support/ScriptedDialogs.h"
#include "support/SheetWindowFixture.h"
#include "support/TempRoot.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>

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
