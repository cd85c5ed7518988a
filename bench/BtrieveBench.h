#pragma once

#include "CommandLine.h"

namespace qmz3::bench {

// qmz3-bench btrieve FILE [--record-length N]
// Prints the facts of a record manager's data file (format, page size, record length, record
// count, keys) and then every record in key-0 order, one line each in hexadecimal, reading as the
// card import does with records of N bytes (1300 unless given). A refused file ends the program
// with the record manager's status.
int runBtrieveBench(const CommandLine &line);
QString btrieveUsage();

} // namespace qmz3::bench
