#include "sheets/ui/SheetListCommands.h"

#include "common/MenuIds.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/MdiFrame.h"
#include "project/ProjectDb.h"
#include "project/ui/Session.h"
#include "sheets/MemberSearch.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"
#include "sheets/SheetStore.h"
#include "sheets/SheetsState.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_C1_INDEX.h"
#include "sheets/ui/Frm_C1_INDEX_2.h"
#include "sheets/ui/Frm_D1_INDEX.h"
#include "sheets/ui/Frm_部材検索置換.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetWindowCommands.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

bool showIndexList(SheetWindow *w, project::SheetKind kind)
{
    const QPointer<SheetWindow> window = w;
    const IndexHost host{&w->document(), {}};
    if (kind == project::SheetKind::TakeOff) {
        Frm_C1_INDEX::Display(w->project(), w->lists(), host, w);
    } else {
        Frm_D1_INDEX::Display(w->project(), w->lists(), host, w);
    }
    return !window.isNull();
}

bool showOtherProject(SheetWindow *w)
{
    const QPointer<SheetWindow> window = w;
    Frm_C1_INDEX_2::Start(w->project(), w->lists(), w->sheetsState().tahiroi, w);
    return !window.isNull();
}

TakeOffWindowLink takeOffWindowLink(const project::ui::Session &session, SheetsState &state)
{
    TakeOffWindowLink link;
    link.referenceWindowLoaded = [] {
        return common::Form_IsLoaded(common::WindowId::Frm_部材参照);
    };
    link.loaded = []() -> SheetDocument * {
        Frm_C1B *w = Frm_C1B::OpenC1B();
        return w ? &w->document() : nullptr;
    };
    link.open = [session, s = &state]() -> SheetDocument * {
        return &showTakeOffWindow(session, *s)->document();
    };
    link.refresh = [] {
        if (Frm_C1B *w = Frm_C1B::OpenC1B()) {
            w->showDocument();
        }
    };
    link.selectRow = [](int row) {
        if (Frm_C1B *w = Frm_C1B::OpenC1B()) {
            w->grid()->setActiveCell(row, SheetCol::Memo);
            w->activateWindow();
        }
    };
    return link;
}

void installSheetListWindows(const project::ui::Session &session, SheetsState &state)
{
    state.searchCriteria = SearchCriteria();
    common::MdiFrame *frame = session.frame();
    Q_ASSERT(frame);
    // "C9 拾い" shows the take-off window and then its list. A sheet the window already showed is
    // committed first, so that 移動 in the list does not drop its edits.
    frame->setCommand(menu::mnu_C1, [session, s = &state] {
        const bool wasOpen = Frm_C1B::OpenC1B() != nullptr;
        Frm_C1B *w = showTakeOffWindow(session, *s);
        if (wasOpen) {
            w->grid()->endEdit();
            w->controlsToHeader();
            if (!Hiroi_Commit(w->document(), w->project(), w->lists(), 2)) {
                w->headerToControls();
                return;
            }
        }
        if (showIndexList(w, project::SheetKind::TakeOff)) {
            w->showDocument();
        }
    });
    // The search jumps into the take-off window, opening it without the list when needed.
    frame->setCommand(menu::Frm_部材検索置換,
                      [session, s = &state, link = takeOffWindowLink(session, state)] {
                          Frm_部材検索置換::Display(session.project(), *s, link, session.frame());
                      });
}

} // namespace qmz3::sheets
