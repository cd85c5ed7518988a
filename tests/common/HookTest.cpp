#include "common/Hook.h"

#include "support/ScriptedDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace qmz3::common {
namespace {

TEST(Hook, CallsTheInstalledRoutineWithItsArgumentsAndForgetsItOnNull)
{
    Hook<int(int, QString &)> hook("sample");
    EXPECT_FALSE(hook.installed());
    hook = [](int n, QString &out) {
        out = QString::number(n);
        return n * 2;
    };
    ASSERT_TRUE(hook.installed());
    QString out;
    EXPECT_EQ(hook(21, out), 42);
    EXPECT_EQ(out, QStringLiteral("21"));
    hook = nullptr;
    EXPECT_FALSE(hook.installed());

    // A hook assigned from another (as a struct of hooks is reset) is that hook, not a routine
    // that calls it: an empty one stays uninstalled.
    Hook<int(int, QString &)> copy("copy");
    copy = hook;
    EXPECT_FALSE(copy.installed());
}

TEST(Hook, AnUninstalledCallFailsTheTestWithTheHooksName)
{
    const Hook<int()> hook("calcSheet");
    EXPECT_NONFATAL_FAILURE((void)hook(), "calcSheet");
}

// Without a handler (a release build: no assertion) the user is told and the call answers the
// default value.
TEST(Hook, WithoutAHandlerTheUserIsToldAndTheDefaultComesBack)
{
#ifdef QT_NO_DEBUG
    const UnwiredHookHandler testHandler = setUnwiredHookHandler(nullptr);
    test::ScriptedDialogs dialogs;
    const Hook<QString(int)> hook("seqEntry");
    const QString answer = hook(1);
    setUnwiredHookHandler(testHandler);
    EXPECT_TRUE(answer.isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().front().text, notConnectedText());
#else
    GTEST_SKIP() << "a debug build stops on the assertion";
#endif
}

} // namespace
} // namespace qmz3::common
