#include "overview/ui/SheetTarget.h"

#include "overview/BuzaiTransfer.h"
#include "sheets/SheetEditState.h"
#include "sheets/ui/SheetWindow.h"

namespace qmz3::overview::ui {

namespace {
SheetTargetResolver &resolverSlot()
{
    static SheetTargetResolver resolver;
    return resolver;
}
std::function<bool(const BuzaiPick &)> &writerSlot()
{
    static std::function<bool(const BuzaiPick &)> writer;
    return writer;
}
} // namespace

void setMasterGridWriter(std::function<bool(const BuzaiPick &pick)> writer)
{
    writerSlot() = std::move(writer);
}

const std::function<bool(const BuzaiPick &pick)> &masterGridWriter()
{
    return writerSlot();
}

void setSheetTargetResolver(SheetTargetResolver resolver)
{
    resolverSlot() = std::move(resolver);
}

std::optional<SheetTarget> currentSheetTarget()
{
    if (resolverSlot()) {
        return resolverSlot()();
    }
    SheetTarget target;
    target.activeSheet = sheets::sheetEditState().gActiveSheet;
    if (target.activeSheet == u"D1MST") {
        target.write = masterGridWriter();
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
