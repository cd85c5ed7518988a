#include "sheets/ui/SheetListCommands.h"

#include "common/ui/FormRegistry.h"
#include "sheets/BukkenDB.h"
#include "sheets/MemberSearch.h"
#include "sheets/SheetLists.h"
#include "sheets/ui/Frm_部材検索置換.h"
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
    mdi.setCommand(u"Frm_部材検索置換"_s,
                   [frame] { Frm_部材検索置換::Display(bukken(), sheetLists(), frame); });
}

} // namespace qmz3::sheets
