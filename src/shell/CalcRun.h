#pragma once

#include <QString>

#include <cstdint>
#include <functional>

namespace qmz3::db {
class Connection;
}
namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::shell {

// How each step of a calculation run ended, as the run sees it.
enum class StepOutcome {
    Done,      // went through
    Stopped,   // the input check listed errors of level E or F: the calculation must not run
    Cancelled, // 中止 was pressed (CancelFlag is 1)
    Failed,    // a table could not be read or written; error says which
};

// The steps of the run. The defaults are the input check, the calculation, the summaries and the
// material bill of the open project; tests put their own in.
struct CalcRunSteps
{
    std::function<StepOutcome(db::Connection &, QString &error)> check;
    std::function<StepOutcome(db::Connection &, QString &error)> calculate;
    std::function<StepOutcome(db::Connection &, QString &error)> summarise;
    std::function<StepOutcome(db::Connection &, QString &error)> materialBill;
};
CalcRunSteps defaultCalcRunSteps();

// What the window does around the run: menus and toolbar (all off, then on again), the busy pointer,
// the pointer centred before a question, and the print settings after the closing question (the
// question is asked only when print is set). Without print, tellEnd tells how the run ended in an
// information box and, after input errors, shows the error list (showErrors).
struct CalcRunWindow
{
    std::function<void(bool enabled)> setAllMenus;
    std::function<void(bool busy)> busyPointer;
    std::function<void()> centrePointer;
    std::function<void()> print;
    bool tellEnd = false;
    std::function<void()> showErrors;
};

struct CalcRunReport
{
    bool started = false; // false: the user declined the first question; nothing changed
    // The status written into バージョン: 1 finished, 2 finished with unit-weight mismatches,
    // 3 stopped by input errors, 4 cancelled or stopped by a failure.
    std::uint8_t status = 0;
    QString error; // the failure that stopped the run, shown to the user
};

// The calculation run of the MDI window (計算(&C)..., mode 0 with the input check; mode 1, the
// hidden Ctrl+Alt+K, without it): confirmation, menus off, orphan take-off rows deleted, ＳＥＱ
// renumbered, output tables emptied, then check, calculation, summaries and material bill while
// nothing cancels, the project's recordsets reopened, menus on, the status written.
//
// The status says "cancelled" from the moment the output tables are emptied until the run has
// gone through, so a run that is cancelled, fails or is cut short never leaves a status that
// says finished over emptied tables. A run whose project was closed under it (or closed and opened
// on another file) stops at its next write: it writes and shows nothing more and reports status 4.
CalcRunReport RunCalculation(project::ProjectDb &project, int mode, const CalcRunWindow &window = {},
                             const CalcRunSteps &steps = defaultCalcRunSteps());

// The output tables the run empties, in order (the first two only in mode 0).
const QStringList &calcOutputTables();

// Steps of the run, exposed for tests.
[[nodiscard]] bool DeleteOrphanC9Rows(db::Connection &project, QString &error);
[[nodiscard]] bool ClearCalcResults(db::Connection &project, int mode, QString &error);

} // namespace qmz3::shell
