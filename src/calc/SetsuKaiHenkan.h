#pragma once

#include <QString>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

// RebuildSetsuKaiHenkan: numbers the floors of 節階基準 bottom to top into 節階変換, each with the
// section it belongs to (a blank 節 carries the section of the floor below). A 節 that is not a
// section number 0..255 stops the rebuild with an error text and leaves 節階変換 as it was; so
// does a table that cannot be read or written, and then *badInput (when given) is false.
[[nodiscard]] bool RebuildSetsuKaiHenkan(db::Connection &project, QString *error = nullptr,
                                         bool *badInput = nullptr);

} // namespace qmz3::calc
