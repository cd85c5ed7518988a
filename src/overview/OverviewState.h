#pragma once

#include <QString>

namespace qmz3::overview {

// The values that the overview screens and the pickers keep for the open program: the last
// overview screen activated, and where the member reference window and the gusset calculator left
// off. (NewFileFlag belongs to the shell's state.) One instance;
// tests reset it.
// The gusset calculator's settings, carried from one opening to the next (and read by the
// grid's stiffener command): the PL ticks, α and β, the approximate form, whole millimetres and
// the paste mode (overwrite, insert; -1 set).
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
