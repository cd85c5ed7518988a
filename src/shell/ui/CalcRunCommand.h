#pragma once

#include <functional>

namespace qmz3::shell {

class MDIFrm_STMENU;

// Connects 計算(&C)..., the 計算 button and Ctrl+Alt+K of the MDI window to the calculation run on
// the open project. print, when given, opens the print settings after the closing question.
// tellEnd, without print: the end is told in an information box, and input errors open the error
// list (ｴﾗｰﾘｽﾄ表示, mnu_ErrList).
void installCalcRun(MDIFrm_STMENU &mdi, std::function<void()> print = {}, bool tellEnd = false);

} // namespace qmz3::shell
