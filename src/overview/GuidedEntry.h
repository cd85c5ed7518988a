#pragma once

#include <QString>

namespace qmz3::overview {

// The guided entry of a new project: 物件概要１, then (after the floor list is written by its
// close) 物件概要２, then 物件概要３, whose first activation ends it (NewFileFlag of the shell's
// state back to 0). The MDI frame asks which screen to show first; the screens report their
// activation and close here and show the screen returned.
namespace GuidedEntry {

enum class Screen { None, G1, G2, G3, SetsuKai };

// The screen the MDI frame shows as soon as it loads: G1 for a new project, else None.
Screen firstScreen();
// A screen was activated: sets GamenId; 物件概要３ ends the guided entry.
void activated(Screen screen);
// A screen has closed after its checks passed: the screen to show next, None when the guided
// entry does not continue.
Screen closed(Screen screen);
// Whether the guided entry is running (NewFileFlag 1).
[[nodiscard]] bool isNewFile();

QString gamenId(Screen screen);
QString formName(Screen screen);

} // namespace GuidedEntry

} // namespace qmz3::overview
