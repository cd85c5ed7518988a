#pragma once

#include <QString>
#include <QStringList>

namespace qmz3::bench {

// Checks a command line of the bench against what its command takes, before anything is read or
// written: every option known to the command, each value of the form its option takes, no option
// twice (but --report of print, once per code), outputs that can go together and no word more or
// fewer than the command's own. args is the whole command line, the program's name first.
// Returns the reason in Japanese, empty when the line is sound; --help lines are not checked.
QString commandLineError(const QStringList &args);

} // namespace qmz3::bench
