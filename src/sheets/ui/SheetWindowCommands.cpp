#include "sheets/ui/SheetWindowCommands.h"

#include "common/MenuIds.h"
#include "common/ui/MdiFrame.h"
#include "project/ui/Session.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_D1B.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace qmz3::sheets {

namespace {

// The window exists at most once: a second command brings it forward and restarts its history.
template <typename Window>
Window *openSheetWindow(const project::ui::Session &session, SheetsState &state, Window *existing)
{
    common::MdiFrame *mdi = session.frame();
    Q_ASSERT(mdi);
    Window *w = existing;
    if (!w) {
        w = new Window(session, state);
        mdi->addChild(w);
        w->showMaximized();
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(w->parentWidget())) {
        mdi->mdiArea()->setActiveSubWindow(sub);
    }
    w->Display();
    w->Form_Activate();
    return w;
}

} // namespace

Frm_C1B *showTakeOffWindow(const project::ui::Session &session, SheetsState &state)
{
    return openSheetWindow(session, state, Frm_C1B::OpenC1B());
}

void installSheetWindows(const project::ui::Session &session, SheetsState &state)
{
    common::MdiFrame *frame = session.frame();
    Q_ASSERT(frame);
    frame->setCommand(menu::mnu_C1, [session, s = &state] { showTakeOffWindow(session, *s); });
    frame->setCommand(menu::mnu_D1,
                      [session, s = &state] { openSheetWindow(session, *s, Frm_D1B::OpenD1B()); });

    QObject::connect(frame->mdiArea(), &QMdiArea::subWindowActivated, frame, [frame](QMdiSubWindow *sub) {
        if (auto *w = sub ? qobject_cast<SheetWindow *>(sub->widget()) : nullptr) {
            frame->StatusBarDsp(static_cast<common::KeyHints>(w->statusBarKind()));
        }
    });
    QObject::connect(frame, &common::MdiFrame::childMenusChanged, frame,
                     [](common::WindowId window, bool enabled) {
                         SheetWindow *w = nullptr;
                         if (window == common::WindowId::Frm_C1B) {
                             w = Frm_C1B::OpenC1B();
                         } else if (window == common::WindowId::Frm_D1B) {
                             w = Frm_D1B::OpenD1B();
                         }
                         if (w) {
                             w->setOwnMenusEnabled(enabled);
                         }
                     });
}

} // namespace qmz3::sheets
