#pragma once

namespace qmz3::common {

// Marks, for its lifetime, a run that lets window events through (the calculation and its steps,
// printing, backup and restore, copies, conversions, docking, imports, a new project's creation).
// While any run holds, the open project is the run's: nothing may close it, open or create another,
// or end the program; the windows that could do so ask RunHold::active() and refuse. Keyed on the
// run itself, not on its progress window, so the hold lasts however that window fares, and it is
// given back however the run returns.
class RunHold
{
public:
    RunHold();
    ~RunHold();
    RunHold(const RunHold &) = delete;
    RunHold &operator=(const RunHold &) = delete;

    // True while at least one run holds.
    [[nodiscard]] static bool active();
};

} // namespace qmz3::common
