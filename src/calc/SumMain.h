#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace qmz3::db {
class Connection;
}

namespace qmz3::calc {

struct SumResult
{
    bool ok = true;         // false: a table could not be read or written, see error
    bool cancelled = false; // stopped by 中止 (CancelFlag is then 1)
    bool outOfRange = false; // a sum left the range of Currency: error is the whole message
    QString error;
    std::int64_t keisanRows = 0; // calculated rows read
    int axisMisses = 0;          // keys the axes lacked (each given a column of its own)
};

// The summary run: builds every summary, axis and comparison table from 計算 in the fixed order
// of the kinds (大集計 first, 節別集計 last), one progress run per table, through
// common::progress() and common::dialogs(). The tables are expected empty (the calculation run
// empties them). Clears CancelFlag first; a cancel leaves the kinds already built complete, the
// interrupted one partly filled and the later ones empty. A database error rolls back every
// summary row of the run.
SumResult SumMain(db::Connection &project);

// The summary and axis tables that the summary run fills, in kind order (the material bill not
// included).
const QStringList &summaryOutputTables();

} // namespace qmz3::calc
