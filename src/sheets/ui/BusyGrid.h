#pragma once

#include <QPointer>

namespace qmz3::sheets {

class SheetGrid;

// Hourglass pointer and grid drawing off for the length of a command. A grid that went with its
// window during the command (closed under a dialog it opened) is left alone.
class BusyGrid
{
public:
    explicit BusyGrid(SheetGrid *grid);
    ~BusyGrid();
    BusyGrid(const BusyGrid &) = delete;
    BusyGrid &operator=(const BusyGrid &) = delete;

private:
    QPointer<SheetGrid> m_grid;
};

} // namespace qmz3::sheets
