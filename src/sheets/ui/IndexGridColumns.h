#pragma once

#include "project/SheetKind.h"

class QTableWidget;

namespace qmz3::sheets {

// The columns of a sheet list grid (TSS): captions, widths in the grid's character units, the
// row-header width and row height, the hidden key columns. The take-off list, the reference list
// and the other-project viewer's list all show their sheets through it, so they cannot drift apart.
void setIndexGridColumns(QTableWidget *grid, project::SheetKind kind);

// Pixels of one character unit of the list grids.
constexpr double IndexCharUnit = 7.5;

} // namespace qmz3::sheets
