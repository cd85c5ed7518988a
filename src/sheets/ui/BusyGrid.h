#pragma once

namespace qmz3::sheets {

class SheetGrid;

// Hourglass pointer and grid drawing off for the length of a command.
class BusyGrid
{
public:
    explicit BusyGrid(SheetGrid *grid);
    ~BusyGrid();
    BusyGrid(const BusyGrid &) = delete;
    BusyGrid &operator=(const BusyGrid &) = delete;

private:
    SheetGrid *m_grid;
};

} // namespace qmz3::sheets
