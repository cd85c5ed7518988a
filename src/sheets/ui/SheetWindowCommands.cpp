#include "sheets/ui/SheetWindowCommands.h"

#include "common/MenuIds.h"
#include "common/ui/MdiFrame.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/SheetHooks.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qmz3::sheets {

namespace {

// The window exists at most once: a second command brings it forward and restarts its history.
template <typename Window> void openSheetWindow(common::MdiFrame *mdi, Window *existing)
{
    Window *w = existing;
    if (!w) {
        w = new Window();
        mdi->addChild(w);
        w->showMaximized();
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        mdi->mdiArea()->setActiveSubWindow(sub);
    }
    w->Display();
    w->Form_Activate();
}

} // namespace

void installSheetWindows(common::MdiFrame &mdi)
{
    common::MdiFrame *frame = &mdi;
    mdi.setCommand(menu::mnu_C1, [frame] { openSheetWindow(frame, Frm_C1B::ActiveC1B()); });
    mdi.setCommand(menu::mnu_D1, [frame] { openSheetWindow(frame, Frm_D1B::ActiveD1B()); });

    SheetHooks &hooks = sheetHooks();
    hooks.StatusBarDsp = [frame](int kind) { frame->StatusBarDsp(static_cast<common::KeyHints>(kind)); };
    hooks.menuCommand = [frame](menu::Id item) { frame->trigger(item); };
    hooks.openTakeOffWindow = [frame] { openSheetWindow(frame, Frm_C1B::ActiveC1B()); };

    QObject::connect(mdi.mdiArea(), &QMdiArea::subWindowActivated, frame, [](QMdiSubWindow *sub) {
        if (auto *w = sub ? qobject_cast<SheetWindow *>(sub->widget()) : nullptr) {
            sheetHooks().StatusBarDsp(w->statusBarKind());
        }
    });
    QObject::connect(frame, &common::MdiFrame::childMenusChanged, frame,
                     [](common::WindowId window, bool enabled) {
                         SheetWindow *w = nullptr;
                         if (window == common::WindowId::Frm_C1B) {
                             w = Frm_C1B::ActiveC1B();
                         } else if (window == common::WindowId::Frm_D1B) {
                             w = Frm_D1B::ActiveD1B();
                         }
                         if (w) {
                             w->setOwnMenusEnabled(enabled);
                         }
                     });
}

} // namespace qmz3::sheets
