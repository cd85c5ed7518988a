#include "shell/CommandNotConnected.h"

#include "common/Dialogs.h"
#include "common/Hook.h"

namespace qmz3::shell {

QString commandNotConnectedText()
{
    return common::notConnectedText();
}

void commandNotConnected()
{
    // An empty title gives the application's.
    common::dialogs().message(commandNotConnectedText(), QString(), common::Dialogs::Icon::Information,
                              common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
}

} // namespace qmz3::shell
