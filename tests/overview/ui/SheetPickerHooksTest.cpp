#include "overview/ui/SheetPickerHooks.h"
#include "MasterWindowPick.h"
#include "common/ui/FormRegistry.h"
#include "overview/BuzaiTransfer.h"
#include "overview/OverviewState.h"
#include "overview/ui/BuzaiSanshouWindow.h"
#include "overview/ui/SheetTarget.h"
#include "project/ProjectState.h"
#include "sheets/SheetUndo.h"
#include "sheets/ui/Frm_C1B.h"
#include "support/ScriptedDialogs.h"
#include "support/SheetWindowFixture.h"
#include "shell/ShellState.h"

#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

// A take-off window whose F1 keys reach this subsystem's pickers.
class SheetPickerHooks : public test::SheetWindowFixture
{
protected:
    void SetUp() override
    {
        test::SheetWindowFixture::SetUp();
        exec(u"INSERT INTO \"物件材料マスター\" (\"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", "
             u"\"サイズＤ\") "
             "VALUES ('H', 300, 150, 6.5, 9)"_s);
        shell::resetShellState(m_root.root());
        project::projectState().WorkFile = m_file;
        overview::resetOverviewState();
        overview::ui::connectSheetPickers(nullptr);
    }
    void TearDown() override
    {
        delete common::loadedWindow<overview::ui::BuzaiSanshouWindow>(common::WindowId::Frm_部材参照);
        shell::resetShellState();
        test::SheetWindowFixture::TearDown();
    }
};

TEST_F(SheetPickerHooks, F1PicksMembersAndShapesIntoTheTakeOffRow)
{
    open<sheets::Frm_C1B>();
    at(1, 6);
    key(Qt::Key_F1);
    auto *ref = common::loadedWindow<overview::ui::BuzaiSanshouWindow>(common::WindowId::Frm_部材参照);
    ASSERT_NE(ref, nullptr);
    const auto found = ref->kindList(0)->findItems(u"H"_s, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    ref->kindClicked(0, 1, found.first()->row() + 1);
    ref->sizeList(0)->setCurrentCell(0, 0);
    ASSERT_TRUE(ref->Buzai_Transfer(1));
    EXPECT_EQ(doc().cell(1, 4).trimmed(), u"H"_s);
    EXPECT_EQ(doc().cell(1, 5).trimmed(), u"300"_s);
    EXPECT_EQ(doc().cell(1, 9).trimmed() + doc().cell(1, 10), u"65"_s);

    // The girth shape picker of an H row: eight outlines, the clicked one lands in the cell.
    at(1, 27);
    QTimer::singleShot(0, [] {
        QWidget *picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), u"Frm_糸尺形状"_s);
        EXPECT_EQ(picker->findChildren<QToolButton *>().size(), 8);
        picker->findChild<QToolButton *>(u"SSCommand1(1)"_s)->click();
    });
    key(Qt::Key_F1);
    EXPECT_EQ(doc().cell(1, 27), u"B"_s);
}

TEST_F(SheetPickerHooks, AMemberPickedInTheReferenceWindowLandsInTheSheetRow)
{
    exec(u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"材種名称\", \"単位コード\") "
         u"VALUES (2, 'HT', '高力ボルト', '0')"_s);
    exec(u"INSERT INTO \"物件材料マスター\" (\"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", "
         u"\"サイズＤ\") VALUES ('HT', 20, 75, 0, 0)"_s);
    open<sheets::Frm_C1B>();
    at(2, 4);
    const auto steps = [] { return sheets::undoLevel(sheets::UndoKind::TakeOff); };
    const int before = steps();

    overview::overviewState().gBuzaiRefTab = 1;
    overview::overviewState().gBuzaiRefRow = 25; // beyond the list's rows: back to row 1
    auto *w = overview::ui::BuzaiSanshouWindow::showProjectWindow(nullptr);
    EXPECT_EQ(w->tabs()->currentIndex(), 1);
    EXPECT_EQ(w->findChild<QLabel *>(u"Label21"_s)->text(), u"高力ボルト"_s);
    EXPECT_EQ(w->findChild<QLabel *>(u"Label24"_s)->text(), u"個"_s);
    w->sizeList(1)->setCurrentCell(0, 0);
    ASSERT_TRUE(w->Buzai_Transfer(2));
    EXPECT_EQ(doc().cell(2, 4), u"HT"_s);
    EXPECT_EQ(doc().cell(2, 5), u"  20"_s);
    EXPECT_EQ(doc().cell(2, 7), u"  75"_s);
    EXPECT_EQ(doc().cell(2, 9), u"   "_s);

    w->tabs()->setCurrentIndex(0);
    EXPECT_EQ(overview::overviewState().gBuzaiRefTab, 0);
    const auto found = w->kindList(0)->findItems(u"H"_s, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    w->kindClicked(0, 1, found.first()->row() + 1);
    w->sizeList(0)->setCurrentCell(0, 0);
    ASSERT_TRUE(w->Buzai_Transfer(1));
    EXPECT_EQ(doc().cell(2, 4) + doc().cell(2, 5) + doc().cell(2, 6) + doc().cell(2, 9) + doc().cell(2, 10),
              u"H  300   6"_s + u"5"_s);
    EXPECT_EQ(steps(), before + 2); // each write is a step of the sheet's undo

    w->sizeList(0)->setCurrentCell(5, 0); // an empty row writes nothing
    EXPECT_FALSE(w->Buzai_Transfer(1));
    // While the master editor's grid has the focus, the project window's picks go nowhere.
    sheets::sheetEditState().activeGrid = sheets::ActiveGrid::ReferenceListMaster;
    w->sizeList(0)->setCurrentCell(0, 0);
    EXPECT_FALSE(w->Buzai_Transfer(1));
    EXPECT_EQ(steps(), before + 2);

    // The master variant reads the member master file and writes into the master editor's grid
    // only, not into the sheet window open beside it.
    QString written;
    overview::ui::sheetTargetHooks().masterGridWrite = [&](const overview::BuzaiPick &pick) {
        written = pick.kind + pick.ints[0];
        return true;
    };
    QTimer::singleShot(0, [] {
        auto *m = qobject_cast<overview::ui::BuzaiSanshouWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->objectName(), u"Frm_参照ﾘｽﾄﾏｽﾀ_部材参照"_s);
        const auto kinds = m->kindList(0)->findItems(u"H"_s, Qt::MatchExactly);
        ASSERT_FALSE(kinds.isEmpty());
        m->kindClicked(0, 1, kinds.first()->row() + 1);
        m->sizeList(0)->setCurrentCell(0, 0);
        EXPECT_TRUE(m->Buzai_Transfer(1));
        m->close();
    });
    doc().setCell(2, 4, QString());
    overview::ui::BuzaiSanshouWindow::showMasterWindow();
    overview::ui::sheetTargetHooks() = overview::ui::SheetTargetHooks();
    EXPECT_TRUE(written.startsWith(u"H "_s));
    EXPECT_EQ(doc().cell(2, 4), QString());
    EXPECT_EQ(steps(), before + 2);
}

TEST_F(SheetPickerHooks, TheMemberReferenceGoesWithTheLastSheetWindow)
{
    test::ScriptedDialogs dialogs;
    QWidget stranger; // shares the reference window's name, and stays
    stranger.setObjectName(u"Frm_部材参照"_s);
    stranger.show();
    open<sheets::Frm_C1B>();
    at(1, 6);
    key(Qt::Key_F1);
    auto *ref = common::loadedWindow<overview::ui::BuzaiSanshouWindow>(common::WindowId::Frm_部材参照);
    ASSERT_NE(ref, nullptr);
    ASSERT_TRUE(ref->isVisible());
    EXPECT_TRUE(m_window->close());
    EXPECT_FALSE(ref->isVisible());
    EXPECT_TRUE(stranger.isVisible());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(SheetPickerHooks, TheMasterGridTakesPicksThroughItsWriter)
{
    QString written;
    overview::ui::sheetTargetHooks().masterGridWrite = [&](const overview::BuzaiPick &pick) {
        written = pick.kind + pick.ints[0];
        return true;
    };
    test::pickFirstHIntoMasterGrid();
    overview::ui::sheetTargetHooks() = overview::ui::SheetTargetHooks();
    EXPECT_TRUE(written.startsWith(u"H "_s));
}

} // namespace
