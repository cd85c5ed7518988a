#pragma once

#include "sheets/UndoKind.h"

#include <QString>

namespace qmz3::sheets {

// The state the sheet grids share across windows: which grid has the focus (gActiveSheet "C1",
// "D1", "D1MST"), the input modes, and gSSBusy, on while the program itself pastes into a grid
// so that no undo step is recorded for the cells it changes.
struct SheetEditState
{
    QString gActiveSheet;
    int gInputMode = 0;
    int gInputModeC1 = 0;
    int gInputModeD1 = 0;
    bool gSSBusy = false;

    // The undo kind of the grid that has the focus ("C1", "D1"; none for the others).
    UndoKind activeUndoKind() const;
};

SheetEditState &sheetEditState();

} // namespace qmz3::sheets
