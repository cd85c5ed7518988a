#pragma once

#include <QString>

namespace qmz3::overview {

// The values that the overview screens and the pickers keep for the open program: the guided
// entry of a new project, the last overview screen activated, and where the member reference
// window and the gusset calculator left off. One instance; tests reset it.
struct GussetParam
{
    int PLCheck[4] = {0, 0, 0, 0};
    QString AlphaBeta[2];
    int Approx = 1;
    int MmUnit = 1;
    int PasteMode[2] = {0, -1};
};

struct OverviewState
{
    // 1 from the creation of a project until 物件概要３ is first activated.
    int NewFileFlag = 0;
    // "G1", "G2", "G3" or "A5": the error list opens on the matching category.
    QString GamenId;
    int gBuzaiRefTab = 0;
    int gBuzaiRefRow = 0;
    GussetParam gGussetParam;
};

OverviewState &overviewState();
// Back to the values at program start.
void resetOverviewState();
// The gusset settings as the MDI window's load resets them.
void Gusset_Init();

} // namespace qmz3::overview
