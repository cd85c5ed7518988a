#pragma once

#include "db/Statement.h"

namespace qmz3::print {

// Moves a report's row cursor on: hasRow tells whether a row is current. False when the read
// failed (hasRow is then false too): the report stops on the failure instead of ending as if the
// rows had ended.
[[nodiscard]] inline bool fetchRow(db::Statement &rows, bool &hasRow)
{
    hasRow = false;
    switch (rows.fetch()) {
    case db::Fetch::Row:
        hasRow = true;
        return true;
    case db::Fetch::End:
        return true;
    case db::Fetch::Failed:
        return false;
    }
    return false;
}

} // namespace qmz3::print
