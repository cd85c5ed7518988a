#pragma once

namespace qmz3::shell {
class MDIFrm_STMENU;
}

namespace qmz3::sheets {

// Connects the editing window's 部材検索置換 button to the member search on the open project and
// empties the search criteria, as every load of the editing window does. The take-off window
// connects its own buttons (拾い一覧: Frm_C1_INDEX::Display, 他拾い参照: Frm_C1_INDEX_2::Start) and
// fills takeOffWindowLink() so that the search can jump into it.
void installSheetListWindows(shell::MDIFrm_STMENU &mdi);

} // namespace qmz3::sheets
