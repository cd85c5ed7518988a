#pragma once

#include "sheets/SheetColumns.h"
#include "sheets/UndoKind.h"

#include <QString>

namespace qmz3::sheets {

// The state the sheet grids share across windows: which grid has the focus (gActiveSheet "C1",
// "D1", "D1MST"), the input modes, and gSSBusy, on while the program itself pastes into a grid
// so that no undo step is recorded for the cells it changes.
struct SheetEditState
{
    QString gActiveSheet;
    InputMode gInputMode = InputMode::Standard;
    InputMode gInputModeC1 = InputMode::Standard;
    InputMode gInputModeD1 = InputMode::Standard;
    bool gSSBusy = false;

    // The undo kind of the grid that has the focus ("C1", "D1"; none for the others).
    UndoKind activeUndoKind() const;
};

SheetEditState &sheetEditState();

} // namespace qmz3::sheets
