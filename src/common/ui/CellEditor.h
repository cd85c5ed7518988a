#pragma once

class QAbstractItemView;
class QWidget;

namespace qmz3::common {

// The editor open in the view's current cell: the cell's index widget, or else the child of the
// viewport that holds the focus (a delegate's editor); null when there is none. The grids end an
// edit with it, committing what was typed, when a command runs while a cell is being edited.
QWidget *openCellEditor(const QAbstractItemView &view);

} // namespace qmz3::common
