// The name dialog of the card imports (Frm_OCR) and its help window.

#include "exchange/cards/ui/Frm_OCR.h"
#include "exchange/cards/ui/help_外部入力.h"

#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace qmz3::exchange;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

// Each test gets its own temporary root, and dir is the QMZ3/ST/DATA path under it, which is where
// the dialog looks for an existing .SD3 file.
class CardImportDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        dir = root.path(u"QMZ3/ST/DATA"_s);
    }
    test::TempRoot root;
    QString dir;
};

TEST_F(CardImportDialog, TheModeSetsTheCaptionAndTheProposal)
{
    // Mode 0 is the OCR import and leaves the name box empty, ignoring the proposed name; mode 1
    // (QMZPC) puts the proposal into the box.
    Frm_OCR ocr(0, u"無視"_s, dir);
    EXPECT_EQ(ocr.windowTitle(), u"OCR入力"_s);
    EXPECT_TRUE(ocr.nameBox()->text().isEmpty());
    Frm_OCR qmzpc(1, u"ABC"_s, dir);
    EXPECT_EQ(qmzpc.windowTitle(), u"QMZPC入力"_s);
    EXPECT_EQ(qmzpc.nameBox()->text(), u"ABC"_s);
}

TEST_F(CardImportDialog, OkNeedsANameAndAsksBeforeReplacingAnExistingFile)
{
    QFile existing(dir + u"/既存.SD3"_s);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    // The scripted answers are used in order: Ok for the missing-name warning, then No and Yes for
    // the two replace questions.
    test::ScriptedDialogs dialogs{Answer::Ok, Answer::No, Answer::Yes};
    Frm_OCR form(0, QString(), dir);
    // A name of only spaces counts as missing, so this first OK_Click only warns.
    form.nameBox()->setText(u"   "_s);
    form.OK_Click();
    form.nameBox()->setText(u" 既存 "_s);
    form.OK_Click(); // No: the dialog stays
    EXPECT_EQ(form.result(), 0);
    form.OK_Click(); // Yes
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    // The surrounding spaces are trimmed and .SD3 is appended, which is why " 既存 " finds the
    // existing file.
    EXPECT_EQ(form.OcrBukkenName(), u"既存.SD3"_s);
    ASSERT_EQ(dialogs.texts().size(), 3);
    EXPECT_EQ(dialogs.texts()[0], u"ﾌｧｲﾙ名を入力して下さい。"_s);
    EXPECT_EQ(dialogs.texts()[1], dir + u"/既存.SD3は既に存在します。上書きしますか？"_s);
    EXPECT_EQ(dialogs.messages()[1].title, u"ｺﾝﾊﾞｰﾄ"_s);
}

TEST_F(CardImportDialog, CancelAsksAndAnAnsweredNameDoesNotSurviveIt)
{
    QFile existing(dir + u"/既存.SD3"_s);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    test::ScriptedDialogs dialogs{Answer::No, Answer::No, Answer::Yes};
    Frm_OCR form(0, QString(), dir);
    form.nameBox()->setText(u"既存"_s);
    form.OK_Click();     // not replaced: the name stays set, the dialog open
    form.CANCEL_Click(); // No: back to the name
    EXPECT_EQ(form.result(), 0);
    form.CANCEL_Click(); // Yes
    EXPECT_EQ(form.result(), int(QDialog::Rejected));
    // The name left set by the refused replace is cleared once the dialog is rejected.
    EXPECT_TRUE(form.OcrBukkenName().isEmpty());
    EXPECT_EQ(dialogs.texts().value(1), u"変換処理を中止します。よろしいですか"_s);

    // Closing the window otherwise cancels too, without a question.
    Frm_OCR closed(1, u"ABC"_s, dir);
    closed.show();
    // Earlier messages are dropped so that the check below sees only what close() produced.
    dialogs.clear();
    closed.close();
    EXPECT_TRUE(closed.OcrBukkenName().isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(CardImportDialog, TheNameBoxRefusesWhatCannotStandInAFileName)
{
    Frm_OCR form(0, QString(), dir);
    form.show();
    // keyClicks types each character through the widget, so the filter drops every refused
    // character and keeps the underscore.
    QTest::keyClicks(form.nameBox(), u"a\"b*c.d/e:f;g<h>i?j\\k|l_"_s);
    EXPECT_EQ(form.nameBox()->text(), u"abcdefghijkl_"_s);
    // The same refused set is checked directly, one character at a time, with its code shown on
    // failure.
    for (QChar c : u"\"*./:;<>?\\|"_s) {
        EXPECT_TRUE(isRefusedInFileName(c)) << int(c.unicode());
    }
    EXPECT_FALSE(isRefusedInFileName(u'_'));
}

TEST(CardImportHelp, NamesBothImportsNotes)
{
    // One help text holds the notes for both the OCR import and the QMZPC import.
    const QString text = help_外部入力::text();
    EXPECT_TRUE(text.startsWith(u"＜ＯＣＲ入力の注意事項＞"_s));
    for (const QString &part : {u"＜ＱＭＺＰＣ入力の注意事項＞"_s, u"３．加工コードの変換"_s,
                                u"に拾いデータも含めて自動変換します。また材質無しは９をＸに変換します。"_s,
                                u"ＱＭＺＰＣ変換では、物件ファイルのみＷｉｎｄｏｗｓ版に変換することができます。"_s}) {
        EXPECT_TRUE(text.contains(part)) << qPrintable(part);
    }
    help_外部入力 window;
    EXPECT_EQ(window.windowTitle(), u"外部入力ヘルプ"_s);
}

} // namespace
