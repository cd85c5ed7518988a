#include "sheets/SheetEditState.h"

namespace qmz3::sheets {

UndoKind SheetEditState::activeUndoKind() const
{
    if (gActiveSheet == QStringLiteral("C1")) {
        return UndoKind::TakeOff;
    }
    if (gActiveSheet == QStringLiteral("D1")) {
        return UndoKind::ReferenceList;
    }
    return UndoKind::None;
}

SheetEditState &sheetEditState()
{
    static SheetEditState state;
    return state;
}

} // namespace qmz3::sheets
