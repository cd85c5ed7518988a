#pragma once

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace qmz3::common {

// The editor open in the view's current cell: the cell's index widget, or else the child of the
// viewport that holds the focus (a delegate's editor); null when there is none. The grids end an
// edit with it, committing what was typed, when a command runs while a cell is being edited.
QWidget *openCellEditor(const QAbstractItemView &view);

// Makes the drop-down list of a cell's combo editor wide enough for its items: the list is as
// narrow as the column otherwise, and items alike in their first characters ("L-1", "L-2" padded
// to their field) would all read the same, cut short.
void fitListToItems(QComboBox &combo);

} // namespace qmz3::common
