/*
 * Drives the settings dialogs and the fillet window as real widgets. Each test finds widgets by
 * object name, edits or clicks them, closes the window and reads the store back. ScriptedDialogs
 * records every message box text and answers questions from a script, so a refused close shows up
 * as its message and each question gets the answer the test queued. The gravity, bolt, anchor and
 * decomposition dialogs run on SettingsFixture's copy of the calculation master. The fillet window
 * runs on a project database, or, with no connection, on the company fillet master under a temp
 * root.
 */
#include "../SettingsFixture.h"
#include "common/Paths.h"
#include "settings/ui/AnchorDialog.h"
#include "settings/ui/BoltDialog.h"
#include "settings/ui/BunkaiDialog.h"
#include "settings/ui/FilletWindow.h"
#include "settings/ui/HijyuDialog.h"
#include "support/ProjectFixture.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Answer = qmz3::common::Dialogs::Answer;

namespace qmz3::settings::ui {
namespace {

// findChild searches all descendants by object name. A missing widget is recorded as a non-fatal
// failure and null is returned, so callers that must stop check the result with ASSERT_NE.
template <typename T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    EXPECT_NE(c, nullptr) << qPrintable(name);
    return c;
}

using SettingsDialogsTest = test::SettingsFixture;

TEST_F(SettingsDialogsTest, GravityDialogChecksBeforeItSaves)
{
    test::ScriptedDialogs dialogs;
    HijyuDialog d(Store::Project, m_cn, HijyuKind::BX, false, nullptr);
    d.show();
    EXPECT_EQ(d.windowTitle(), u"ＢＸの単重計算"_s);
    EXPECT_FALSE(child<QLabel>(&d, u"Image1(0)"_s)->isVisible()) << "no welds: the picture without them";
    auto *box = child<QLineEdit>(&d, u"ImText1"_s);
    EXPECT_EQ(box->text(), u"7.85"_s);
    box->setText(u"100"_s);
    // A refused close returns false and shows the limit message, and the dialog stays open.
    EXPECT_FALSE(d.close());
    EXPECT_EQ(dialogs.texts(), QStringList{u"９９．９９以下を入力してください。"_s});
    box->setText(u"8.1"_s);
    // Return in the box commits it, and Label0(1) echoes the value before any close.
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(child<QLabel>(&d, u"Label0(1)"_s)->text(), u"8.1"_s);
    EXPECT_TRUE(d.close());
    EXPECT_EQ(one(u"SELECT \"ＢＸ比重\" FROM \"自動単重設定\""_s).toDouble(), 8.1);
}

TEST_F(SettingsDialogsTest, BoltGridMovesOnEnterAndTheCloseRewritesTheTable)
{
    test::ScriptedDialogs dialogs;
    BoltDialog d(Store::Project, m_cn, BoltKind::HT, nullptr);
    d.show();
    SettingsGrid *g = d.grid();
    // setCurrentCell, currentRow and currentColumn count from 0, while cellText counts from 1. So
    // the cell edited at (3, 1) is read back as cellText(4, 2).
    g->setCurrentCell(2, 10); // row 3, column 11
    g->setFocus();
    // Enter on column index 10 wraps to index 1 of the next row.
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_EQ(g->currentRow(), 3);
    EXPECT_EQ(g->currentColumn(), 1);
    // Typing into a cell and Enter ends the edit and moves on.
    QTest::keyClick(g, Qt::Key_4);
    auto *editor = g->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    // The x and the dot are dropped, so "4" followed by "5x6." leaves 456.
    QTest::keyClicks(editor, u"5x6."_s); // the cells take whole grams only
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(g->cellText(4, 2), u"456"_s);
    EXPECT_EQ(g->currentColumn(), 2);
    // The max of 0 checked below shows that the blank box is saved as 0 for 径 12.
    child<QLineEdit>(&d, u"ImNumber1(0)"_s)->setText(u""_s);
    EXPECT_TRUE(d.close());
    EXPECT_EQ(
        one(u"SELECT \"単重\" FROM \"自動単重ＨＴ\" WHERE \"径\" = 12 AND \"首下長さ\" = 20"_s).toDouble(),
        456.0);
    // The close writes the whole table, which holds 500 rows afterwards.
    EXPECT_EQ(one(u"SELECT count(*) FROM \"自動単重ＨＴ\""_s).toInt(), 500);
    EXPECT_EQ(one(u"SELECT max(\"加える長さ\") FROM \"自動単重ＨＴ\" WHERE \"径\" = 12"_s).toInt(), 0);
}

TEST_F(SettingsDialogsTest, AnchorTotalFollowsTheLengthsAndTheCloseChecksDiameters)
{
    test::ScriptedDialogs dialogs;
    AnchorDialog d(Store::Company, m_cn, AnchorKind::AB, nullptr);
    d.show();
    SettingsGrid *g = d.grid();
    const QString lengths[] = {u"12.5"_s, u"20"_s, u"4.5"_s, u"0"_s, u"50"_s, u"250"_s};
    for (int c = 0; c < 6; ++c) {
        g->setCellText(1, c + 2, lengths[c]);
    }
    // Column 8 is the sum of columns 2 to 7: 12.5 + 20 + 4.5 + 0 + 50 + 250 = 337.0. Clearing the
    // 250 leaves 87.0.
    EXPECT_EQ(g->cellText(1, 8), u"337.0"_s);
    g->setCellText(1, 7, QString());
    EXPECT_EQ(g->cellText(1, 8), u"87.0"_s);
    g->setCellText(5, 1, QString());
    // A blank diameter is refused as 径０ and the cell is set to "0". A copy of row 2's diameter is
    // refused as a duplicate, and only a new value lets the close save.
    EXPECT_FALSE(d.close());
    EXPECT_EQ(dialogs.texts(), QStringList{u"径０は入力できません。"_s});
    EXPECT_EQ(g->cellText(5, 1), u"0"_s);
    g->setCellText(5, 1, g->cellText(2, 1));
    EXPECT_FALSE(d.close());
    EXPECT_EQ(dialogs.texts().last(), u"同一径は入力できません。"_s);
    g->setCellText(5, 1, u"77"_s);
    EXPECT_TRUE(d.close());
    EXPECT_EQ(one(u"SELECT \"計\" FROM \"自動単重ＡＢ\" WHERE \"キー\" = 1"_s).toDouble(), 87.0);
    EXPECT_EQ(one(u"SELECT \"径\" FROM \"自動単重ＡＢ\" WHERE \"キー\" = 5"_s).toInt(), 77);
}

// The project's fillet window: the grid greys out with the function off, and is saved anyway.
class FilletWindowTest : public test::ProjectFixture
{
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        common::paths().setRoot(m_root.root());
        // The switch starts off and every 板厚 is 0, so the grid opens disabled.
        exec(u"INSERT INTO \"計算情報\" (\"キー\", \"隅肉サイズ機能\") VALUES (1, 0)"_s);
        for (int k = 1; k <= 30; ++k) {
            exec(u"INSERT INTO \"隅肉サイズ\" (\"キー\", \"板厚\") VALUES (?, 0)"_s, {k});
        }
    }
    void TearDown() override
    {
        ProjectFixture::TearDown();
        common::paths().reset();
    }
};

TEST_F(FilletWindowTest, ProjectWindowGreysTheGridAndChecksOnlyWhenUsed)
{
    test::ScriptedDialogs dialogs;
    FilletWindow w(Store::Project, &m_project.connection(), nullptr);
    w.show();
    EXPECT_EQ(w.windowTitle(), u"隅肉溶接サイズ設定"_s);
    EXPECT_FALSE(w.grid()->isEnabled());
    // The 0xE0 grey is the background of the disabled cells.
    EXPECT_EQ(w.grid()->item(0, 0)->background().color(), QColor(0xE0, 0xE0, 0xE0));
    w.grid()->setCellText(1, 1, u"12"_s);
    w.grid()->setCellText(2, 1, u"12"_s);
    // Turning the function on enables the grid and makes the duplicate 12s a reason to refuse the
    // close. Turning it off again lets the same grid save, duplicates included.
    child<QRadioButton>(&w, u"Option1(1)"_s)->click();
    EXPECT_TRUE(w.grid()->isEnabled());
    EXPECT_FALSE(w.close());
    EXPECT_EQ(dialogs.texts(), QStringList{u"同一板厚は入力できません。"_s});
    child<QRadioButton>(&w, u"Option1(0)"_s)->click();
    EXPECT_TRUE(w.close());
    EXPECT_EQ(
        m_project.connection().scalar(u"SELECT count(*) FROM \"隅肉サイズ\" WHERE \"板厚\" = 12"_s).value().toInt(),
        2);
}

// Keys that are not 1 to 30: the window writes each grid row back to the row it showed.
TEST_F(FilletWindowTest, ProjectWindowSavesEachRowToTheKeyItShowed)
{
    exec(u"DELETE FROM \"隅肉サイズ\""_s);
    // Keys 2 to 31 have 板厚 equal to the key, so any row written to a neighbouring key shows up as
    // 板厚 <> キー.
    for (int k = 2; k <= 31; ++k) {
        exec(u"INSERT INTO \"隅肉サイズ\" (\"キー\", \"板厚\") VALUES (?, ?)"_s, {k, k});
    }
    test::ScriptedDialogs dialogs;
    FilletWindow w(Store::Project, &m_project.connection(), nullptr);
    ASSERT_TRUE(w.loaded());
    w.show();
    EXPECT_EQ(w.grid()->cellText(1, 1), u"2"_s);
    w.grid()->setCellText(1, 2, u"4.5"_s);
    EXPECT_TRUE(w.close());
    EXPECT_EQ(dialogs.texts(), QStringList());
    // An empty group_concat means no row moved.
    EXPECT_EQ(m_project.connection()
                  .scalar(u"SELECT group_concat(\"キー\") FROM \"隅肉サイズ\" WHERE \"板厚\" <> \"キー\""_s).value()
                  .toString()
                  .toStdString(),
              "");
    EXPECT_EQ(m_project.connection().scalar(u"SELECT \"隅肉０\" FROM \"隅肉サイズ\" WHERE \"キー\" = 2"_s).value().toDouble(),
              4.5);
}

TEST_F(FilletWindowTest, CompanyWindowAsksAndWritesTheMasterOnlyOnYes)
{
    const QString masterFile = m_root.path(u"QMZ3/MST/鉄骨隅肉マスター.SD3"_s);
    // Opens the master read-only on its own connection, so it reads the file rather than the
    // window's state.
    auto masterSize = [&] {
        db::Connection cn;
        EXPECT_TRUE(cn.open(masterFile, db::Connection::Mode::ReadOnly));
        return cn.scalar(u"SELECT \"隅肉０\" FROM \"隅肉サイズ\" WHERE \"キー\" = 1"_s).value().toDouble();
    };
    const double before = masterSize();
    test::ScriptedDialogs dialogs;
    {
        FilletWindow w(Store::Company, nullptr, nullptr);
        ASSERT_TRUE(w.loaded());
        w.show();
        w.grid()->setCellText(1, 2, u"9.5"_s);
        // No then Yes closes the window without writing the master; the single Yes below writes
        // it.
        dialogs.script({Answer::No, Answer::Yes});
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(masterSize(), before);
    {
        FilletWindow w(Store::Company, nullptr, nullptr);
        w.show();
        w.grid()->setCellText(1, 2, u"9.5"_s);
        dialogs.script({Answer::Yes});
        EXPECT_TRUE(w.close());
    }
    EXPECT_EQ(masterSize(), 9.5);
}

// Return on a focused 閉じる presses it, as Space does, in every settings dialog: no button of theirs
// stands in for the focused one.
TEST_F(SettingsDialogsTest, ReturnOnAFocusedCloseButtonPressesIt)
{
    test::TempRoot root;
    common::paths().setRoot(root.root());
    test::ScriptedDialogs dialogs;
    // Each dialog is built for the company store on m_cn. Return on its focused Command1 must hide
    // it without showing any message box.
    const struct
    {
        const char *dialog;
        std::function<std::unique_ptr<SettingsDialog>()> make;
    } cases[] = {
        {"単重計算",
         [&] { return std::make_unique<HijyuDialog>(Store::Company, m_cn, HijyuKind::BX, false, nullptr); }},
        {"ボルト", [&] { return std::make_unique<BoltDialog>(Store::Company, m_cn, BoltKind::HT, nullptr); }},
        {"アンカー",
         [&] { return std::make_unique<AnchorDialog>(Store::Company, m_cn, AnchorKind::AB, nullptr); }},
        {"分解",
         [&] {
             return std::make_unique<BunkaiDialog>(Store::Company, m_cn, BunkaiShape::BX, true, nullptr);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        const std::unique_ptr<SettingsDialog> d = c.make();
        d->show();
        auto *close = child<QPushButton>(d.get(), u"Command1"_s);
        ASSERT_NE(close, nullptr);
        // TabFocusReason and the ASSERT_EQ make sure the key reaches 閉じる itself rather than some
        // default button.
        close->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(d->focusWidget(), close);
        QTest::keyClick(close, Qt::Key_Return);
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(SettingsDialogsTest, DecompositionPatternsSwitchPanelAndPicture)
{
    test::TempRoot root;
    common::paths().setRoot(root.root());
    test::ScriptedDialogs dialogs;
    {
        BunkaiDialog d(Store::Company, m_cn, BunkaiShape::BX, true, nullptr);
        ASSERT_TRUE(d.loaded());
        d.show();
        // With welds on (the true argument), pattern 0's panel and picture show first, with the
        // combo defaults. Option2(1) swaps to panel 1 and its picture.
        EXPECT_TRUE(child<QWidget>(&d, u"Picture1(0)"_s)->isVisible());
        EXPECT_TRUE(child<QLabel>(&d, u"Image1(0)"_s)->isVisible());
        EXPECT_EQ(child<QComboBox>(&d, u"Combo1"_s)->currentText(), u"WQ:隅肉溶接"_s);
        EXPECT_EQ(child<QComboBox>(&d, u"Combo4"_s)->currentText(), u"CT:ＣＴ形鋼"_s);
        child<QRadioButton>(&d, u"Option2(1)"_s)->click();
        EXPECT_TRUE(child<QWidget>(&d, u"Picture1(1)"_s)->isVisible());
        EXPECT_FALSE(child<QWidget>(&d, u"Picture1(0)"_s)->isVisible());
        EXPECT_TRUE(child<QLineEdit>(&d, u"ImNumber1(1)"_s)->isVisible());
        EXPECT_TRUE(child<QLabel>(&d, u"Image1(1)"_s)->isVisible());
        EXPECT_TRUE(d.close());
    }
    // The close wrote pattern 1, and the three 溶接個所 values follow the slash.
    EXPECT_EQ(
        one(u"SELECT \"鋼材分解パターン\" || '/' || \"溶接個所鋼板\" || \"溶接個所形鋼\" || \"溶接個所形鋼鋼板\" FROM \"分解ＢＸ\""_s)
            .toString(),
        u"1/824"_s);
    {
        BunkaiDialog d(Store::Company, m_cn, BunkaiShape::BH, false, nullptr);
        d.show();
        EXPECT_TRUE(child<QLabel>(&d, u"Image1(1)"_s)->isVisible()) << "welds off: the picture without them";
        // For the company store, Combo3 is not created at all.
        EXPECT_EQ(d.findChild<QComboBox *>(u"Combo3"_s), nullptr) << "the company keeps no materials";
        EXPECT_TRUE(d.close());
    }
    // SettingsFixture does not reset the global paths, so this test resets them itself.
    common::paths().reset();
}

} // namespace
} // namespace qmz3::settings::ui
