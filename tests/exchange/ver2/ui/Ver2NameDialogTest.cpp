// The name dialog of the Ver.2 export: its preset, the characters it refuses, its checks.

#include "exchange/ver2/ui/Frm_BKCNV.h"

#include "support/ScriptedDialogs.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;

namespace {

// a plus 20 物 is 1 + 40 = 41 bytes. The last 物 would need bytes 40 and 41, so the preset stops at
// a plus 19 of them (39 bytes) rather than splitting a character.
TEST(Ver2NameDialog, PresetsTheSourceNameCutAtAWholeCharacter)
{
    // 41 bytes: a full-width character would straddle the 40th byte.
    Frm_BKCNV dialog(QStringLiteral("a") + QString(20, u'物'));
    EXPECT_EQ(dialog.nameBox()->text(), QStringLiteral("a") + QString(19, u'物'));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("物件データ変換　ファイル名入力"));
}

TEST(Ver2NameDialog, RefusesPathCharactersAsTheyAreTyped)
{
    Frm_BKCNV dialog{QString()};
    QTest::keyClicks(dialog.nameBox(), QStringLiteral("A*.B/:;<>?\\|\"C"));
    EXPECT_EQ(dialog.nameBox()->text(), QStringLiteral("ABC"));
}

TEST(Ver2NameDialog, OkChecksTheNameAndStaysOnAWrongOne)
{
    const struct
    {
        QString typed;
        QString message;
    } cases[] = {
        {QString(21, u'物'), QStringLiteral("ファイル名を４０バイト以内で入力し直してください。")},
        {QStringLiteral("  "), QStringLiteral("出力ファイル名を入力してください。")},
        {QString(20, u'物'), QString()},
    };
    for (const auto &c : cases) {
        test::ScriptedDialogs dialogs;
        Frm_BKCNV dialog(QStringLiteral("物件"));
        // Raising the box's limit lets a 21-character name reach the OK check instead of being cut
        // while it is typed.
        dialog.nameBox()->setMaxLength(100);
        dialog.nameBox()->setText(c.typed);
        // Close_Click runs the OK check. A bad name shows a warning and leaves result() empty. A
        // good name is returned as typed and the dialog is accepted.
        dialog.Close_Click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.texts().isEmpty());
            EXPECT_EQ(dialog.result(), c.typed);
            EXPECT_EQ(dialog.QDialog::result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList{c.message});
            EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Warning);
            EXPECT_TRUE(dialog.result().isEmpty());
        }
    }
    Frm_BKCNV cancelled(QStringLiteral("物件"));
    // Insert_Click leaves result() empty.
    cancelled.Insert_Click();
    EXPECT_TRUE(cancelled.result().isEmpty());
}

} // namespace
