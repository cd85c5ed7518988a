#include "overview/OverviewState.h"

namespace qmz3::overview {

OverviewState &overviewState()
{
    static OverviewState state;
    return state;
}

void resetOverviewState()
{
    overviewState() = OverviewState{};
}

} // namespace qmz3::overview
