#include "sheets/ui/SheetHooks.h"

namespace qmz3::sheets {

SheetHooks &sheetHooks()
{
    static SheetHooks hooks;
    return hooks;
}

} // namespace qmz3::sheets
