#pragma once

#include "db/Statement.h"

#include <gtest/gtest.h>

namespace qmz3::test {

// One row of a read in a test: true with a row, false at the end; a read that failed fails the
// test, so that it never passes for the end of the rows.
[[nodiscard]] inline bool readRow(db::Statement &st)
{
    switch (st.fetch()) {
    case db::Fetch::Row:
        return true;
    case db::Fetch::End:
        return false;
    case db::Fetch::Failed:
        ADD_FAILURE() << "the read failed: " << st.errorText().toStdString();
        return false;
    }
    return false;
}

} // namespace qmz3::test
