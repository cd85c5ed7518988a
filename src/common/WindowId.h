#pragma once

#include <QList>
#include <QString>

namespace qmz3::common {

// The windows whose activation and closing the project frame's menu rules know, by the system's
// own window names. A window's object name is written once, in windowName(), so that the rules and
// the window cannot drift apart.
enum class WindowId {
    None,  // no window (the frame has no active child)
    Other, // a window the menu rules do not know
    MDIFrm_STMENU,
    Frm_G1,
    Frm_G2,
    Frm_G3,
    Frm_節階基準,
    Frm_C1B,
    Frm_D1B,
    Frm_部材参照,
    Frm_部材編集,
    Frm_ErrorList,
    Frm_KEISAN,
    Frm_隅肉,
    Frm_印刷設定,
    Frm_Dokkingu,
    Frm_ErrorTan,
};

// What a window tells the frame's menu rules.
enum class WindowEvent {
    Activated,
    Closed,
};

// The object name of a window; empty for None and Other.
QString windowName(WindowId id);
// The window of an object name: None for an empty name, Other for a name the rules do not know.
WindowId windowIdOf(const QString &objectName);
// The fourteen windows that report their activation and closing, in the window collection's order.
const QList<WindowId> &reportingWindows();

} // namespace qmz3::common
