#pragma once

#include "db/Connection.h"

#include <QString>

namespace qmz3::db {

// What an open does with a journal or log beside the file. Every open of the program checks it
// before taking it in (checkLogBeside); only the check itself opens otherwise: the scratch copy on
// which it takes the journal or log in, unchecked and in the journal mode the copy has, and the
// file alone, read without a lock and with neither looked for (was the file whole before?).
enum class Beside { Checked, TakenIn, LeftOut };

// Connection::open, treating what lies beside the file as beside says. For the db layer only.
[[nodiscard]] bool openBeside(Connection &connection, const QString &path, Connection::Mode mode, Beside beside);

} // namespace qmz3::db
