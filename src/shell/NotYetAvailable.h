#pragma once

#include <QString>

namespace qmz3::shell {

// The box of a command whose window the program does not have yet: said, so that the click is not
// taken for a fault or for work done.
void notYetAvailable();
QString notYetAvailableText();

} // namespace qmz3::shell
