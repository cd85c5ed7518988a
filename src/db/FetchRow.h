#pragma once

#include "db/Statement.h"

namespace qmz3::db {

// Moves a report's row cursor on: hasRow tells whether a row is current. False when the read
// failed (hasRow is then false too): the report stops on the failure instead of ending as if the
// rows had ended.
[[nodiscard]] inline bool fetchRow(Statement &rows, bool &hasRow)
{
    hasRow = false;
    switch (rows.fetch()) {
    case Fetch::Row:
        hasRow = true;
        return true;
    case Fetch::End:
        return true;
    case Fetch::Failed:
        return false;
    }
    return false;
}

} // namespace qmz3::db
