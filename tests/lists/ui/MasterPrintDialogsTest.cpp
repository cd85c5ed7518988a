/*
 * Drives two master print dialogs through their public widgets and click handlers. A PrintService
 * over a RecordingPresenter counts what gets printed, and ScriptedDialogs records message boxes.
 * The first test walks select-all, the range check boxes, range validation and printing. The
 * second checks that date and range boxes follow their check boxes and that a blank year is
 * refused.
 */
#include "lists/ListsFixture.h"

#include "lists/ui/MasterPrintDialogs.h"
#include "print/PrintService.h"
#include "support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace qmz3;
using namespace qmz3::lists;
using namespace qmz3::lists::ui;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

class MasterPrintDialogsTest : public test::ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        // The master database opens read-only from the fixture root before each test, ahead of any
        // dialog that reads it.
        ASSERT_TRUE(master.open(root.path(u"QMZ3/MST/鉄骨部材マスター.SD3"_s), db::Connection::Mode::ReadOnly));
    }
    RecordingPresenter presenter;
    // printing is declared after presenter, so the presenter is already constructed when the
    // service takes it.
    PrintService printing{presenter};
    db::Connection master;
};

TEST_F(MasterPrintDialogsTest, AllSelectEnablesTheRangesAndOkPrintsTheLists)
{
    Frm_Mst_Buzai_Print dialog(master, printing);
    // Before select-all, ranges 5..7 are disabled and their page boxes hold "1".
    for (int i = 5; i <= 7; ++i) {
        EXPECT_FALSE(dialog.chkS[i]->isEnabled());
        EXPECT_FALSE(dialog.cmbS[i]->isEnabled());
        EXPECT_EQ(dialog.txtPage[i]->text(), u"1"_s);
    }
    // Argument 1 checks lists 4..7 and enables the range check boxes 5..7; argument 0 reverses
    // this.
    dialog.CmdALLSelect_Click(1);
    for (int i = 4; i <= 7; ++i) {
        EXPECT_TRUE(dialog.chkM[i]->isChecked());
    }
    for (int i = 5; i <= 7; ++i) {
        EXPECT_TRUE(dialog.chkS[i]->isEnabled());
        EXPECT_FALSE(dialog.cmbS[i]->isEnabled()) << "until the range is checked";
    }
    dialog.chkS[5]->setChecked(true);
    EXPECT_TRUE(dialog.cmbS[5]->isEnabled());
    EXPECT_TRUE(dialog.txtPage[5]->isEnabled());

    // A range whose end lies before its start is refused with the list's message.
    dialog.cmbS[5]->setCurrentIndex(3);
    dialog.cmbE[5]->setCurrentIndex(2);
    // The recorder exists before the click so the refusal message is captured.
    test::ScriptedDialogs boxes;
    dialog.PRT_OK_Click();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, u"鋼材ﾘｽﾄ 材種の設定が不正です。"_s);
    EXPECT_TRUE(presenter.shown.empty());

    // Index 0 is the empty item. OK moves the start to index 1, prints the four checked lists and
    // leaves the dialog enabled.
    dialog.cmbS[5]->setCurrentIndex(0);
    dialog.cmbE[5]->setCurrentIndex(0);
    dialog.PRT_OK_Click();
    EXPECT_EQ(dialog.cmbS[5]->currentIndex(), 1) << "the empty item runs from the first code";
    EXPECT_EQ(presenter.shown.size(), 4u);
    EXPECT_TRUE(dialog.isEnabled());

    dialog.CmdALLSelect_Click(0);
    for (int i = 5; i <= 7; ++i) {
        EXPECT_FALSE(dialog.chkS[i]->isEnabled());
        EXPECT_FALSE(dialog.cmbS[i]->isEnabled());
    }
}

TEST_F(MasterPrintDialogsTest, DateBoxesFollowTheirCheckBox)
{
    Frm_Mst_Sanshou_Print dialog(printing);
    EXPECT_FALSE(dialog.date.B_H2->isEnabled());
    EXPECT_FALSE(dialog.cmbS->isEnabled());
    dialog.date.B_H1->setChecked(true);
    EXPECT_TRUE(dialog.date.B_H3->isEnabled());
    dialog.chkM->setChecked(true);
    EXPECT_TRUE(dialog.cmbE->isEnabled());
    dialog.date.B_H3->setText(QString());
    test::ScriptedDialogs boxes;
    dialog.PRT_OK_Click();
    ASSERT_EQ(boxes.messages().size(), 1);
    EXPECT_EQ(boxes.messages()[0].text, u"年を正しく入力してください。"_s);
    EXPECT_EQ(boxes.messages()[0].title, u"印刷設定"_s);
}

} // namespace
