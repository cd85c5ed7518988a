#pragma once

#include "CommandLine.h"

namespace qmz3::bench {

// qmz3-bench export FILE --csv OUT [--layout 0|1|2] [--units STEEL,BOLT]
// qmz3-bench export FILE --txt OUT [--steel-net] [--bolt-net] [--note-net]
//                                  [--weld-mode 1..7] [--paint-mode 1..7] [--fire-mode 1..7]
// Writes what the CSV or the ZAZUZID標準TXT dialog writes with those choices and prints the time.
int runExportBench(const CommandLine &line);
QString exportUsage();

} // namespace qmz3::bench
