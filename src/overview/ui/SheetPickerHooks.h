#pragma once

namespace qmz3::common {
class MdiFrame;
}

namespace qmz3::overview::ui {

// Connects the sheet windows' picker hooks to this subsystem's windows: F1 in the member columns
// (the member reference window, writing through the active sheet window's Buzai_SetRow), F1 in
// the shape columns, ｶﾞｾｯﾄ計算, the class question of マスタ追加, the refresh of the member
// reference window after it and its closing with the last sheet window.
void connectSheetPickers(common::MdiFrame *frame);

} // namespace qmz3::overview::ui
