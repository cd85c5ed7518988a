#pragma once

#include "sheets/SheetColumns.h"
#include "sheets/UndoKind.h"


namespace qmz3::sheets {

// The grid that had the focus last: where the pickers write.
enum class ActiveGrid {
    None,
    TakeOff,             // the take-off window's (or the other-project viewer's)
    ReferenceList,       // the reference-list window's
    ReferenceListMaster, // the reference-list master editor's
};

// The state the sheet grids share across windows: which grid has the focus, the input modes, and
// gSSBusy, on while the program itself pastes into a grid so that no undo step is recorded for
// the cells it changes.
struct SheetEditState
{
    ActiveGrid activeGrid = ActiveGrid::None;
    InputMode gInputMode = InputMode::Standard;
    InputMode gInputModeC1 = InputMode::Standard;
    InputMode gInputModeD1 = InputMode::Standard;
    bool gSSBusy = false;

    // The undo kind of the grid that has the focus (the take-off and reference-list windows'; none
    // for the others).
    UndoKind activeUndoKind() const;
};

SheetEditState &sheetEditState();

} // namespace qmz3::sheets
