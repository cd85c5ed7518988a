#pragma once

#include "sheets/SheetKeys.h"

#include <QString>
#include <QStringList>

class QAbstractItemView;
class QKeyEvent;

namespace qmz3::sheets {

// What the sheet grid keys work on: a window's grid with its cells (1-based rows and columns)
// and the window's own part of the work. The take-off and reference-list windows and the
// reference-list master window each give one, so that their grids share one key handling.
class SheetKeyTarget
{
public:
    virtual ~SheetKeyTarget() = default;

    virtual GridKind gridKind() const = 0;
    virtual InputMode inputMode() const = 0;
    // The grid view itself: a typed character starts its editor.
    virtual QAbstractItemView *view() const = 0;
    [[nodiscard]] virtual bool isEditing() const = 0;
    virtual int rowCount() const = 0;
    virtual int activeRow() const = 0;
    virtual int activeColumn() const = 0;
    // Makes the cell the active one, leaving edit mode.
    virtual void setActiveCell(int row, int column) = 0;
    // Whole rows of the selection selected (Shift+Space).
    virtual void selectActiveRows() = 0;

    virtual QString cell(int row, int column) const = 0;
    // Writes a cell as it stands; formatCell and refreshCells follow where the key work needs them.
    virtual void setCell(int row, int column, const QString &text) = 0;
    // The items of a coded column (empty for a plain one).
    virtual QStringList columnItems(int column) const = 0;
    // A cell that takes no typed input.
    [[nodiscard]] virtual bool isLockedCell(int column) const = 0;
    // The changed cell formatted or re-selected (the cell-change work).
    virtual void formatCell(int row, int column) = 0;
    // Shows changed cells.
    virtual void refreshCells(int row1, int column1, int row2, int column2) = 0;
    // An undo step for this grid; a grid without undo history ignores it.
    virtual void undoStep() = 0;

    // The window's own commands behind the keys.
    virtual void switchInputMode(InputMode mode) = 0;
    virtual void memberReference() = 0;
    // The shape picker for column 27 or 33: the chosen letter, or empty when cancelled.
    virtual QString pickShape(int column, const QString &zaisyu, const QString &current) = 0;
    virtual void copyRowAbove() = 0;
    virtual void seqSearch() = 0;
};

// The grid's key-down work (Enter walk, Delete, ".", F1, F3, F5, F7, F10..F12, Home, End); true
// when the key was used.
[[nodiscard]] bool SS_KeyDown(SheetKeyTarget &grid, int key, Qt::KeyboardModifiers modifiers);
// A character typed on a cell that is not being edited: filtered by the column, picked from the
// list in the coded columns, or the start of an edit. False when the grid keeps the key.
[[nodiscard]] bool SS_KeyPress(SheetKeyTarget &grid, QChar typed);
// A key pressed on the grid itself (not in an open editor): Shift+Space, SS_KeyDown, then
// SS_KeyPress. The key-up needs no work. True when the key was used.
[[nodiscard]] bool sheetGridKey(SheetKeyTarget &grid, QKeyEvent *event);

// The shape picker's name for the row's 材種 in column 27 (fire-proofing) or 33 (painting).
QString shapePickerName(const QString &zaisyu, int column);

} // namespace qmz3::sheets
