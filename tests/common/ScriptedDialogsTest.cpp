#include "support/ScriptedDialogs.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

using namespace qmz3::common;
using qmz3::test::ScriptedDialogs;
using Answer = Dialogs::Answer;

TEST(ScriptedDialogs, AnswersInOrderThenDefaultsAndRecordsEverything)
{
    Dialogs *before = &dialogs();
    {
        ScriptedDialogs scripted{Answer::No, Answer::Cancel};
        EXPECT_EQ(&dialogs(), &scripted);

        EXPECT_FALSE(dialogs().yesNo(QStringLiteral("q1"), QStringLiteral("T")));
        EXPECT_EQ(dialogs().yesNoCancel(QStringLiteral("q2")), Answer::Cancel);
        EXPECT_TRUE(dialogs().yesNo(QStringLiteral("q3"))) << "script ran out: the default answer";
        dialogs().error(QStringLiteral("e"));

        ASSERT_EQ(scripted.messages().size(), 4);
        EXPECT_EQ(scripted.texts(), (QStringList{QStringLiteral("q1"), QStringLiteral("q2"),
                                                 QStringLiteral("q3"), QStringLiteral("e")}));
        const auto &m = scripted.messages()[0];
        EXPECT_EQ(m.title, QStringLiteral("T"));
        EXPECT_EQ(m.icon, Dialogs::Icon::Question);
        EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
        EXPECT_EQ(m.answer, Answer::No);
        EXPECT_EQ(scripted.messages()[3].icon, Dialogs::Icon::Critical);

        scripted.scriptFiles({QStringLiteral("/a.SD3")});
        EXPECT_EQ(dialogs().openFile({QStringLiteral("開く"), {}, {}, {}}), QStringLiteral("/a.SD3"));
        EXPECT_EQ(dialogs().saveFile({}), QString()) << "file script ran out: cancelled";
        ASSERT_EQ(scripted.fileDialogs().size(), 2);
        EXPECT_EQ(scripted.fileDialogs()[0].kind, ScriptedDialogs::FileKind::Open);
        EXPECT_EQ(scripted.fileDialogs()[0].request.title, QStringLiteral("開く"));
        EXPECT_EQ(scripted.fileDialogs()[1].kind, ScriptedDialogs::FileKind::Save);
    }
    EXPECT_EQ(&dialogs(), before) << "uninstalled on destruction";
}
