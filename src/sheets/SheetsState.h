#pragma once

#include "sheets/MemberSearch.h"
#include "sheets/SheetLists.h"
#include "sheets/TahiroiViewer.h"

namespace qmz3::sheets {

// What the sheet windows of one open project share: made when the project window is built and
// handed to the windows that use it, gone with the project window. Not here, as they outlive it:
// the grids' clip state, which describes the system clipboard's rows, and the copied sheets it
// tags (both can be pasted into the next project opened); the focus and input modes and the
// gusset settings, which the member master opened from the launcher uses without a project.
struct SheetsState
{
    SheetLists sheetLists;           // the code lists of the take-off and reference-list windows
    SearchCriteria searchCriteria;   // the member search's, emptied as the editing window loads
    SearchCodeLists searchCodeLists; // the search windows' lists, filled as the criteria window loads
    TahiroiViewer tahiroi;           // the other-project viewer
    bool undoFailureTold = false;    // an undo snapshot failed and the user was told; on until one is written
};

} // namespace qmz3::sheets
