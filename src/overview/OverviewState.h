#pragma once

#include <QString>

namespace qmz3::overview {

// The values that the overview screens and the pickers keep for the open program: the last
// overview screen activated, and where the member reference window and the gusset calculator left
// off. (NewFileFlag belongs to the shell's state, the gusset settings to the sheet engine.) One
// instance; tests reset it.
struct OverviewState
{
    // "G1", "G2", "G3" or "A5": the error list opens on the matching category.
    QString GamenId;
    int gBuzaiRefTab = 0;
    int gBuzaiRefRow = 0;
};

OverviewState &overviewState();
// Back to the values at program start.
void resetOverviewState();

} // namespace qmz3::overview
