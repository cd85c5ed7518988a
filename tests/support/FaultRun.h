#pragma once

#include "db/Connection.h"
#include "db/FaultSteps.h"

#include <QtGlobal>

namespace qmz3::test {

// Runs run() with the fault hook armed by arm(n) and disarms it afterwards. With n 0 it runs clean
// and leaves the hook's counts of the run to be read.
template <typename Run>
auto withFault(void (*arm)(qint64), qint64 n, Run &&run)
{
    arm(n);
    auto result = run();
    if (n > 0) {
        arm(0);
    }
    return result;
}

// run() with the n-th step of the database layer failed (db::faults::failStep).
template <typename Run>
auto withStepFailed(qint64 n, Run &&run)
{
    return withFault(&db::faults::failStep, n, run);
}

// run() with the n-th statement failed (db::faults::failStatement).
template <typename Run>
auto withStatementFailed(qint64 n, Run &&run)
{
    return withFault(&db::faults::failStatement, n, run);
}

} // namespace qmz3::test
