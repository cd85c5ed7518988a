#include "common/Hook.h"

#include "common/Dialogs.h"
#include "common/Log.h"

#include <utility>

namespace qmz3::common {

namespace {
UnwiredHookHandler g_handler = nullptr;
}

QString notConnectedText()
{
    return QStringLiteral("この機能の処理が組み込まれていません。");
}

UnwiredHookHandler setUnwiredHookHandler(UnwiredHookHandler handler)
{
    return std::exchange(g_handler, handler);
}

void unwiredHookCalled(const char *hookName)
{
    if (g_handler) {
        g_handler(hookName);
        return;
    }
    Q_ASSERT_X(false, hookName, "hook called before it was installed");
    qCCritical(lcWiring, "hook %s called before it was installed", hookName);
    // An empty title gives the application's.
    dialogs().message(notConnectedText(), QString(), Dialogs::Icon::Information, Dialogs::Buttons::Ok,
                      Dialogs::Answer::Ok);
}

} // namespace qmz3::common
