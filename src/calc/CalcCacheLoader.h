#pragma once

#include "calc/CalcCache.h"

#include <QString>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

// CalcOpen's caches: reads the settings, the project copies of the masters, the decomposition
// rules and 節階変換 of the open project into cache. False with an error text when a table
// cannot be read.
[[nodiscard]] bool loadCalcCache(db::Connection &project, CalcCache &cache, QString *error = nullptr);

} // namespace qmz3::calc
