#include "sheets/ui/SheetListCommands.h"

#include "common/ui/FormRegistry.h"
#include "sheets/BukkenDB.h"
#include "sheets/MemberSearch.h"
#include "sheets/SheetLists.h"
#include "sheets/SheetNav.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_C1_INDEX.h"
#include "sheets/ui/Frm_C1_INDEX_2.h"
#include "sheets/ui/Frm_D1_INDEX.h"
#include "sheets/ui/Frm_部材検索置換.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetHooks.h"
#include "shell/ui/MDIFrm_STMENU.h"

namespace qmz3::sheets {

using namespace Qt::StringLiterals;

void installSheetListWindows(shell::MDIFrm_STMENU &mdi)
{
    searchCriteria() = SearchCriteria();
    TakeOffWindowLink &link = takeOffWindowLink();
    if (!link.referenceWindowLoaded) {
        link.referenceWindowLoaded = [] { return common::Form_IsLoaded(u"Frm_部材参照"_s); };
    }
    shell::MDIFrm_STMENU *frame = &mdi;
    // The sheet windows' 拾い一覧 / リスト一覧 and 他拾い参照 buttons; the window has committed its
    // sheet before and shows whatever the list left in its document after.
    SheetHooks &hooks = sheetHooks();
    hooks.indexList = [](SheetWindow *w, int kind) {
        const IndexHost host{&w->document(), {}};
        if (kind == SlotC1) {
            Frm_C1_INDEX::Display(w->project(), w->lists(), host, w);
        } else {
            Frm_D1_INDEX::Display(w->project(), w->lists(), host, w);
        }
    };
    hooks.otherProject = [](SheetWindow *w) { Frm_C1_INDEX_2::Start(w->project(), w->lists(), w); };
    // The search jumps into the take-off window, opened by the frame's "C9 拾い" when needed.
    link.loaded = []() -> SheetDocument * {
        Frm_C1B *w = Frm_C1B::ActiveC1B();
        return w ? &w->document() : nullptr;
    };
    link.open = [frame]() -> SheetDocument * {
        if (!Frm_C1B::ActiveC1B()) {
            frame->trigger(u"mnu_C1"_s);
        }
        Frm_C1B *w = Frm_C1B::ActiveC1B();
        return w ? &w->document() : nullptr;
    };
    link.refresh = [] {
        if (Frm_C1B *w = Frm_C1B::ActiveC1B()) {
            w->showDocument();
        }
    };
    link.selectRow = [](int row) {
        if (Frm_C1B *w = Frm_C1B::ActiveC1B()) {
            w->grid()->setActiveCell(row, 2);
            w->activateWindow();
        }
    };
    mdi.setCommand(u"Frm_部材検索置換"_s,
                   [frame] { Frm_部材検索置換::Display(bukken(), sheetLists(), frame); });
}

} // namespace qmz3::sheets
