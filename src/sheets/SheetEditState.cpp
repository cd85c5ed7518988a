#include "sheets/SheetEditState.h"

namespace qmz3::sheets {

int SheetEditState::activeUndoKind() const
{
    if (gActiveSheet == QStringLiteral("C1")) {
        return 1;
    }
    if (gActiveSheet == QStringLiteral("D1")) {
        return 2;
    }
    return 0;
}

SheetEditState &sheetEditState()
{
    static SheetEditState state;
    return state;
}

} // namespace qmz3::sheets
