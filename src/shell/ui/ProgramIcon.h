#pragma once

#include <QIcon>

namespace qmz3::shell {

// The program's icon: a steel H section on the splash's green, drawn at the usual sizes.
QIcon programIcon();

} // namespace qmz3::shell
