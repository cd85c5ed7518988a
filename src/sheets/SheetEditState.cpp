#include "sheets/SheetEditState.h"

namespace qmz3::sheets {

UndoKind SheetEditState::activeUndoKind() const
{
    switch (activeGrid) {
    case ActiveGrid::TakeOff:
        return UndoKind::TakeOff;
    case ActiveGrid::ReferenceList:
        return UndoKind::ReferenceList;
    case ActiveGrid::None:
    case ActiveGrid::ReferenceListMaster:
        break;
    }
    return UndoKind::None;
}

SheetEditState &sheetEditState()
{
    static SheetEditState state;
    return state;
}

} // namespace qmz3::sheets
