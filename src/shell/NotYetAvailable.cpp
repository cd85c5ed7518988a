#include "shell/NotYetAvailable.h"

#include "common/Dialogs.h"

namespace qmz3::shell {

QString notYetAvailableText()
{
    return QStringLiteral("この機能はまだ使用できません。");
}

void notYetAvailable()
{
    // An empty title gives the application's.
    common::dialogs().message(notYetAvailableText(), QString(), common::Dialogs::Icon::Information,
                              common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
}

} // namespace qmz3::shell
