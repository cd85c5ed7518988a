#include "common/RunHold.h"

namespace qmz3::common {

namespace {
// Runs nest (the print that a preview starts inside its own run): a count, not a flag.
int g_runs = 0;
} // namespace

RunHold::RunHold()
{
    ++g_runs;
}

RunHold::~RunHold()
{
    --g_runs;
}

bool RunHold::active()
{
    return g_runs > 0;
}

} // namespace qmz3::common
