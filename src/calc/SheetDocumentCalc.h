#pragma once

#include "calc/SheetCalc.h"

namespace qmz3::db {
class Connection;
}

namespace qmz3::sheets {
class SheetDocument;
struct SheetLists;
} // namespace qmz3::sheets

namespace qmz3::calc {

// The 計  算 button of the sheet windows: reads the header controls and grid rows of the shown
// sheet, calculates them (CalcSheet) and writes the result columns 36 to 39 of each calculated
// row and the three totals (header.totals[0..2], the captions of Label9(0..2)) into the document.
// Rows whose cells stay as they were are left alone. The returned rows tell the window which
// result cells to paint red (a zero quantity or weight) and which show stars.
SheetCalcResult CalcSheetDocument(db::Connection &project, sheets::SheetDocument &document,
                                  const sheets::SheetLists &lists);

} // namespace qmz3::calc
