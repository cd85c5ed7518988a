#pragma once

#include <QString>

#include <cstdint>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

struct CalcResult
{
    bool ok = true;         // false: stopped by an error, see error
    bool cancelled = false; // stopped by 中止
    bool failed = false;    // a table could not be read or written (error says so; not shown yet)
    QString error;
    std::int64_t keisanRows = 0;
    std::int64_t unmatchRows = 0;
    std::int64_t sheets = 0;
    std::int64_t passes = 0;
};

// CalcMain: calculates every take-off sheet of the open project into 計算 and lists missing unit
// weights in アンマッチ, after rebuilding 節階変換. Both tables are expected empty (the run command
// empties them). Progress and 中止 go through common::progress(); count overflows are shown
// through common::dialogs() and the run goes on. Each overflow box offers "以降を表示しない"; once
// chosen, the later overflows of the run are listed in one box when the run ends.
//
// Input that the check would have refused never crashes the run nor vanishes silently: a 節 that
// is not a section number, a floor a sheet names that is not in 節・階基準, a reference list
// that does not exist, a value of a master or setting table that is no number or does not fit
// (named by table, row and column), and a row whose figures leave the range of Currency stop the
// run with a message (shown, and returned in error). CancelFlag is
// then set, so that the caller does not go on to the summaries. Rows written before a cancel or
// such a stop stay. A table that cannot be read or written (a failed COMMIT included) fails the
// run instead: failed is set, the run's rows are rolled back, and the caller shows the error.
// A run that reports ok has its rows in the file.
CalcResult CalcMain(db::Connection &project);

} // namespace qmz3::calc
