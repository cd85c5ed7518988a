/*
 * Tests the two general-settings windows. Frm_KEISAN works directly on SettingsFixture's copy of
 * the calculation master. It shows stored values as options and pictures, lets only the shown
 * tab's frames take input, and on close checks the scrap percentage and saves without asking.
 * Frm_Mst_KEISAN works on KeisanMaster's work copy under a temp root; on close it asks whether to
 * save, asks again after a No, and then saves the copy back, drops it, or stays open. A failed
 * save-back keeps both the window and the work copy.
 */
#include "../SettingsFixture.h"
#include "common/Paths.h"
#include "settings/KeisanMaster.h"
#include "settings/ui/HijyuDialog.h"
#include "settings/ui/KeisanWindows.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using Answer = qmz3::common::Dialogs::Answer;

namespace qmz3::settings::ui {
namespace {

template <typename T> T *child(QWidget *w, const QString &name)
{
    T *c = w->findChild<T *>(name);
    EXPECT_NE(c, nullptr) << qPrintable(name);
    return c;
}

// Returns false both for an unchecked button and for a missing one, which child has already
// recorded as a failure.
bool checked(QWidget *w, const QString &name)
{
    auto *b = child<QRadioButton>(w, name);
    return b && b->isChecked();
}

using ProjectKeisanTest = test::SettingsFixture;

TEST_F(ProjectKeisanTest, ShowsTheStoredChoicesAndTheStudPicture)
{
    // A NULL スタッドピッチ is shown as "0" in ImNumber1.
    exec(u"UPDATE \"画面オプション\" SET \"超音波小数\" = 1, \"スタッド配置\" = 1, \"スタッド端数\" = 1, "
         "\"スタッドピッチ\" = NULL"_s);
    exec(u"UPDATE \"分解ＢＢ\" SET \"分解フラグ\" = 0, \"溶接フラグ\" = 0"_s);
    test::ScriptedDialogs dialogs;
    auto *w = new Frm_KEISAN(m_cn);
    w->show();
    EXPECT_TRUE(checked(w, u"Option23(0)"_s)) << "切り捨て(最低１箇所を見る)";
    EXPECT_TRUE(checked(w, u"Option4(1)"_s));
    EXPECT_FALSE(child<QCheckBox>(w, u"Check4"_s)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, u"Check1"_s)->isChecked());
    EXPECT_FALSE(child<QLabel>(w, u"Image1(1)"_s)->isHidden());
    EXPECT_TRUE(child<QLabel>(w, u"Image1(0)"_s)->isHidden());
    EXPECT_EQ(child<QLabel>(w, u"Label50(1)"_s)->text(), u"×１"_s);
    EXPECT_EQ(child<QLabel>(w, u"Label50(0)"_s)->text(), u"↓"_s);
    EXPECT_EQ(child<QLineEdit>(w, u"ImNumber1"_s)->text(), u"0"_s);
    // Tab handling: only the shown tab's frames take input.
    EXPECT_TRUE(child<QWidget>(w, u"Frame22"_s)->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, u"Frame7"_s)->isEnabled());
    child<QTabWidget>(w, u"SSTab1"_s)->setCurrentIndex(1);
    EXPECT_TRUE(child<QWidget>(w, u"Frame8"_s)->isEnabled());
    EXPECT_FALSE(child<QWidget>(w, u"Frame23"_s)->isEnabled());
    // With tab 1 shown, this click changes nothing. On tab 2 the same click turns Label50(1) into
    // ×２.
    child<QRadioButton>(w, u"Option21(0)"_s)->click();
    EXPECT_EQ(child<QLabel>(w, u"Label50(1)"_s)->text(), u"×１"_s)
        << "the frame takes no input on another tab";
    child<QTabWidget>(w, u"SSTab1"_s)->setCurrentIndex(2);
    child<QRadioButton>(w, u"Option21(0)"_s)->click();
    EXPECT_EQ(child<QLabel>(w, u"Label50(1)"_s)->text(), u"×２"_s);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(ProjectKeisanTest, ClosingChecksThePercentageAndSavesWithoutAsking)
{
    struct Case
    {
        const char *what;
        bool print;
        QString typed;
        QString message; // empty: closes and saves
        int stored;
    };
    // Worked cases: printed and blank saves 0, and printed 100 saves 100. Printed 150 is refused,
    // so the -1 set before each case stays; not printed saves 150 without any check.
    const Case cases[] = {
        {"printed, blank", true, u""_s, {}, 0},
        {"printed, 100", true, u"100"_s, {}, 100},
        {"printed, 150", true, u"150"_s, u"スクラップ数量割合には１００以下を入力してください。"_s, -1},
        {"not printed, any value", false, u"150"_s, {}, 150},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // -1 marks "nothing saved" for the refused case.
        exec(u"UPDATE \"画面オプション\" SET \"スクラップ数量割合\" = -1"_s);
        test::ScriptedDialogs dialogs;
        auto *w = new Frm_KEISAN(m_cn);
        w->show();
        child<QRadioButton>(w, c.print ? u"Option24(1)"_s : u"Option24(0)"_s)->click();
        child<QLineEdit>(w, u"ImNumber2"_s)->setText(c.typed);
        child<QPushButton>(w, u"Command1"_s)->click();
        // Lets whatever the click queued run before the checks.
        QApplication::processEvents();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.texts().isEmpty());
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{c.message});
            EXPECT_TRUE(w->isVisible());
            // The refused window stays open on tab 2, where the box is, and the test deletes it.
            EXPECT_EQ(child<QTabWidget>(w, u"SSTab1"_s)->currentIndex(), 2);
            delete w;
        }
        EXPECT_EQ(one(u"SELECT \"スクラップ数量割合\" FROM \"画面オプション\""_s).toInt(), c.stored);
    }
}

// The company window on the launcher's work copy of the master.
class CompanyKeisanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        common::paths().setRoot(m_root.root());
        // Each test starts with a work copy of the master under the temp root.
        ASSERT_TRUE(QFile::copy(KeisanMaster::masterPath(), KeisanMaster::workPath()));
    }
    void TearDown() override { common::paths().reset(); }

    // Reads the master file itself, read-only on a separate connection, so only a save-back
    // changes what it returns.
    static QVariant master(const QString &sql)
    {
        db::Connection cn;
        EXPECT_TRUE(cn.open(KeisanMaster::masterPath(), db::Connection::Mode::ReadOnly));
        return cn.scalar(sql).value();
    }

    test::TempRoot m_root;
};

TEST_F(CompanyKeisanTest, TheCloseQuestionSavesDiscardsOrStays)
{
    struct Case
    {
        const char *what;
        QList<Answer> answers;
        int questions; // boxes shown
        bool closed;
        bool saved;
    };
    // Cancel stays open after one question, and Yes saves. No brings the 再確認 question, where Yes
    // discards and No leads to a third question whose Yes saves.
    const Case cases[] = {
        {"Cancel keeps the window", {Answer::Cancel}, 1, false, false},
        {"Yes saves", {Answer::Yes}, 1, true, true},
        {"No, No asks again, then Yes saves", {Answer::No, Answer::No, Answer::Yes}, 3, true, true},
        {"No, Yes discards", {Answer::No, Answer::Yes}, 2, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A case that closed the window has removed the work copy, so it is copied again.
        if (!QFile::exists(KeisanMaster::workPath())) {
            ASSERT_TRUE(QFile::copy(KeisanMaster::masterPath(), KeisanMaster::workPath()));
        }
        const int before = master(u"SELECT \"ＢＨフラグ\" FROM \"自動単重設定\""_s).toInt();
        test::ScriptedDialogs dialogs;
        {
            Frm_Mst_KEISAN w;
            ASSERT_TRUE(w.loaded());
            w.show();
            child<QTabWidget>(&w, u"SSTab1"_s)->setCurrentIndex(1);
            // Clicks the opposite of the master's ＢＨフラグ, so a save shows up as a changed master.
            child<QRadioButton>(&w, before == 0 ? u"Option11(1)"_s : u"Option11(0)"_s)->click();
            for (Answer a : c.answers) {
                // One answer per message box, used in order.
                dialogs.script({a});
            }
            child<QPushButton>(&w, u"Command1"_s)->click();
            EXPECT_EQ(dialogs.messages().size(), c.questions);
            EXPECT_EQ(dialogs.texts().first(), u"すべて保存しますか"_s);
            EXPECT_EQ(dialogs.messages().first().title, u"確認"_s);
            if (c.questions > 1) {
                EXPECT_EQ(dialogs.texts()[1], u"保存しなくてもよろしいですか？"_s);
                EXPECT_EQ(dialogs.messages()[1].title, u"再確認"_s);
            }
            EXPECT_EQ(w.isVisible(), !c.closed);
            // The work copy exists exactly as long as the window stays open.
            EXPECT_EQ(QFile::exists(KeisanMaster::workPath()), !c.closed);
            if (!c.closed) {
                // Discards to close the window that Cancel kept open, so the next case starts
                // clean.
                dialogs.script({Answer::No, Answer::Yes});
                child<QPushButton>(&w, u"Command1"_s)->click();
            }
        }
        EXPECT_EQ(master(u"SELECT \"ＢＨフラグ\" FROM \"自動単重設定\""_s).toInt() != before, c.saved);
    }
}

TEST_F(CompanyKeisanTest, DiscardingDropsWhatTheDialogsWrote)
{
    test::ScriptedDialogs dialogs;
    Frm_Mst_KEISAN w;
    w.show();
    // The specific-gravity dialog of BH writes the work copy as it closes.
    QTimer::singleShot(0, [] {
        QWidget *d = QApplication::activeModalWidget();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->objectName(), u"Frm_MST_単重BH"_s);
        d->findChild<QLineEdit *>(u"ImText1"_s)->setText(u"8.5"_s);
        d->close();
    });
    child<QTabWidget>(&w, u"SSTab1"_s)->setCurrentIndex(1);
    child<QPushButton>(&w, u"SSCommand7"_s)->click();
    {
        db::Connection work;
        ASSERT_TRUE(work.open(KeisanMaster::workPath(), db::Connection::Mode::ReadOnly));
        // Closing the dialog has already written 8.5 to the work copy.
        EXPECT_EQ(work.scalar(u"SELECT \"ＢＨ比重\" FROM \"自動単重設定\""_s).value().toDouble(), 8.5);
    }
    dialogs.script({Answer::No, Answer::Yes});
    EXPECT_TRUE(w.close());
    // No then Yes discards: the master keeps its 7.85 and the work copy is gone.
    EXPECT_EQ(master(u"SELECT \"ＢＨ比重\" FROM \"自動単重設定\""_s).toDouble(), 7.85);
    EXPECT_FALSE(QFile::exists(KeisanMaster::workPath()));
}

TEST_F(CompanyKeisanTest, AFailedSaveKeepsTheWindowOpenAndTheMasterAsItWas)
{
    test::ScriptedDialogs dialogs;
    Frm_Mst_KEISAN w;
    w.show();
    child<QTabWidget>(&w, u"SSTab1"_s)->setCurrentIndex(1);
    child<QRadioButton>(&w, u"Option11(1)"_s)->click();
    // A master that cannot be replaced (a folder in its place).
    ASSERT_TRUE(QFile::rename(KeisanMaster::masterPath(), KeisanMaster::masterPath() + u".old"_s));
    ASSERT_TRUE(QDir().mkdir(KeisanMaster::masterPath()));
    dialogs.script({Answer::Yes});
    EXPECT_FALSE(w.close());
    ASSERT_EQ(dialogs.texts().size(), 2);
    // Two texts appear: the question, then the failure message.
    EXPECT_TRUE(dialogs.texts()[1].startsWith(u"鉄骨計算マスターを保存できませんでした。"_s));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QFile::exists(KeisanMaster::workPath()));
    // Once the master can be written again, the same window saves.
    ASSERT_TRUE(QDir().rmdir(KeisanMaster::masterPath()));
    // With the master back in place, the same open window saves on the next Yes.
    ASSERT_TRUE(QFile::rename(KeisanMaster::masterPath() + u".old"_s, KeisanMaster::masterPath()));
    dialogs.script({Answer::Yes});
    EXPECT_TRUE(w.close());
    EXPECT_EQ(master(u"SELECT \"ＢＨフラグ\" FROM \"自動単重設定\""_s).toInt(), 1);
}

TEST_F(CompanyKeisanTest, ThePercentageCheckOfTheCompanyWindow)
{
    test::ScriptedDialogs dialogs;
    Frm_Mst_KEISAN w;
    w.show();
    child<QRadioButton>(&w, u"Option24(1)"_s)->click();
    auto *box = child<QLineEdit>(&w, u"ImText1"_s);
    box->setText(u"150"_s);
    EXPECT_FALSE(w.close());
    // The company message differs from the project's, and this window stays on the tab it was
    // showing.
    EXPECT_EQ(dialogs.texts(), QStringList{u"１００以下を入力してください。"_s});
    EXPECT_EQ(child<QTabWidget>(&w, u"SSTab1"_s)->currentIndex(), 0) << "the tab shown stays";
    box->setText(u"20"_s);
    dialogs.script({Answer::Yes});
    EXPECT_TRUE(w.close());
    // スクラップ数量 1 (printed) and the rate 20 both reached the master.
    EXPECT_EQ(master(u"SELECT \"スクラップ数量\" || '/' || \"スクラップ数量割合\" FROM \"画面オプション\""_s)
                  .toString(),
              u"1/20"_s);
}

} // namespace
} // namespace qmz3::settings::ui
