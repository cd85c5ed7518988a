#pragma once

namespace qmz3::app {

// The program's course: splash, launcher, project window and back.

// Loads and shows a fresh launcher (at start-up and whenever the project window closes without
// ending the program).
void showLauncher();
// Shows the project window on the project the launcher has just opened or created; false when it
// could not open it.
[[nodiscard]] bool openProjectWindow();
// The start after the splash: the launcher, then the warnings of the start.
void afterSplash();
// The 計  算 button of the sheet windows runs the calculation on the shown sheet.
void installSheetCalculation();

} // namespace qmz3::app
