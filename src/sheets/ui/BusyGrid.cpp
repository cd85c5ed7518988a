#include "sheets/ui/BusyGrid.h"

#include "sheets/ui/SheetGrid.h"

#include <QApplication>

namespace qmz3::sheets {

BusyGrid::BusyGrid(SheetGrid *grid) : m_grid(grid)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_grid->setDrawing(false);
}

BusyGrid::~BusyGrid()
{
    if (m_grid) {
        m_grid->setDrawing(true);
    }
    QApplication::restoreOverrideCursor();
}

} // namespace qmz3::sheets
