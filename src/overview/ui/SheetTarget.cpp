#include "overview/ui/SheetTarget.h"

#include "overview/BuzaiTransfer.h"
#include "sheets/SheetEditState.h"
#include "sheets/ui/SheetWindow.h"

namespace qmz3::overview::ui {

SheetTargetHooks &sheetTargetHooks()
{
    static SheetTargetHooks hooks;
    return hooks;
}

SheetTarget currentSheetTarget()
{
    SheetTarget target;
    target.activeGrid = sheets::sheetEditState().activeGrid;
    if (target.activeGrid == sheets::ActiveGrid::ReferenceListMaster) {
        target.write = [](const BuzaiPick &pick) { return sheetTargetHooks().masterGridWrite(pick); };
    } else if (sheets::SheetWindow *window = sheets::SheetWindow::activeSheetWindow()) {
        target.write = [window](const BuzaiPick &pick) {
            QString code = pick.joint;
            return window->Buzai_SetRow(code, pick.kind, {pick.ints.begin(), pick.ints.end()},
                                        {pick.tenths.begin(), pick.tenths.end()}, pick.page);
        };
    }
    return target;
}

} // namespace qmz3::overview::ui
