#pragma once

#include "CommandLine.h"

namespace qmz3::bench {

// qmz3-bench lha a ARCHIVE FILE...   packs the files with the archiver's pack command line
// qmz3-bench lha e ARCHIVE FOLDER    extracts with its extract command line
// Prints the time, the MB per second of original data and the archive's size.
int runLhaBench(const CommandLine &line);
QString lhaUsage();

} // namespace qmz3::bench
