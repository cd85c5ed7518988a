#pragma once

namespace qmz3::print {
class PrintService;
}

namespace qmz3::app {

// The program's course: splash, launcher, project window and back. The windows are given the
// program's print service, made once at its start.

// Every folder's reports, added once to the print service.
void addReports(print::PrintService &printing);

// Loads and shows a fresh launcher (at start-up and whenever the project window closes without
// ending the program).
void showLauncher(print::PrintService &printing);
// Shows the project window on the project the launcher has just opened or created; false when it
// could not open it.
[[nodiscard]] bool openProjectWindow(print::PrintService &printing);
// The start after the splash: the launcher, then the warnings of the start.
void afterSplash(print::PrintService &printing);
// The 計  算 button of the sheet windows runs the calculation on the shown sheet.
void installSheetCalculation();

} // namespace qmz3::app
