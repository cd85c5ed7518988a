#pragma once

#include <QString>

namespace qmz3::shell {

// The box of a command whose routine was not installed into the launcher (a wiring fault, seen only
// in a partial build or a test): said, so that the click is not taken for work done.
void commandNotConnected();
QString commandNotConnectedText();

} // namespace qmz3::shell
