#pragma once

#include "project/SheetKind.h"
#include "sheets/ui/TakeOffWindowLink.h"

namespace qmz3::project::ui {
class Session;
}

namespace qmz3::sheets {

struct SheetsState;

// Connects the sheet lists of the session's project to its frame and the sheet windows: the
// 部材検索置換 button (the criteria are emptied, as every load of the editing window does),
// "C9 拾い" with its sheet list, and the search's way into the take-off window.
// Called after installSheetWindows, whose "C9 拾い" opens the take-off window for a jump.
void installSheetListWindows(const project::ui::Session &session, SheetsState &state);

// The search's way into the take-off window of the session's frame: the window is opened as
// "C9 拾い" opens it, without its list.
TakeOffWindowLink takeOffWindowLink(const project::ui::Session &session, SheetsState &state);

class SheetWindow;

// The sheet windows' 拾い一覧 / リスト一覧 and 他拾い参照 buttons; the window has committed its
// sheet before and shows whatever the list left in its document after. False when the window was
// closed and deleted while its list was open: the caller then touches it no more.
[[nodiscard]] bool showIndexList(SheetWindow *window, project::SheetKind kind);
[[nodiscard]] bool showOtherProject(SheetWindow *window);

} // namespace qmz3::sheets
