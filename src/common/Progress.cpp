#include "common/Progress.h"

namespace qmz3::common {

namespace {
SilentProgress g_silentProgress;
Progress *g_progress = &g_silentProgress;
} // namespace

Progress &progress()
{
    return *g_progress;
}

void setProgress(Progress *p)
{
    g_progress = p ? p : &g_silentProgress;
}

} // namespace qmz3::common
