#pragma once

#include "sheets/SheetDocument.h"
#include "sheets/UndoKind.h"

#include <QString>

namespace qmz3::sheets {

// Undo history of the sheet grids: one snapshot file of the grid's cells per step in TEMP, one
// series per kind; UndoKind::None does nothing.
// Level 1 is the state the sheet was shown in; at most 11 levels, so ten steps can be undone.
constexpr int UndoMaxLevel = 11;

QString UndoKindName(UndoKind kind);
// <TEMP>/C9_01.Tmp and so on.
QString UndoFilePath(UndoKind kind, int level);
// The level of the snapshot that shows the grid's present state (0: no history).
int undoLevel(UndoKind kind);
// Forgets the levels of both kinds (tests; a new program run).
void resetUndoLevels();

// Raises the level by one; at the top, drops the oldest snapshot and shifts the others down.
void UndoAdvance(UndoKind kind);
// Records the grid's present state as the next step; with truncate, the redo steps above it go.
// False when the snapshot could not be written.
[[nodiscard]] bool UndoSave(const SheetDocument &doc, UndoKind kind, bool truncate);
// fromLevel <= 0: deletes every snapshot file of the kind and empties the history. Otherwise
// deletes the snapshots from that level up. Only files named exactly <kind>_<two digits>.Tmp are
// touched, never other files in TEMP.
void UndoClear(int fromLevel, UndoKind kind);
// The common part of undo (direction 0) and redo (1): loads the snapshot of the next level into
// the document. At the end of the history it shows "元に戻りません。" or "やり直しできません。" and
// returns false.
[[nodiscard]] bool UndoLoad(SheetDocument &doc, UndoKind kind, int direction);
[[nodiscard]] inline bool UndoExec(SheetDocument &doc, UndoKind kind)
{
    return UndoLoad(doc, kind, 0);
}
[[nodiscard]] inline bool RedoExec(SheetDocument &doc, UndoKind kind)
{
    return UndoLoad(doc, kind, 1);
}
// The undo and redo items' state (UndoMenuSet).
[[nodiscard]] bool undoEnabled(UndoKind kind);
[[nodiscard]] bool redoEnabled(UndoKind kind);

// The grid's data file: every cell text and the row count, restored exactly by loadGridData.
[[nodiscard]] bool saveGridData(const SheetDocument &doc, const QString &path);
[[nodiscard]] bool loadGridData(SheetDocument &doc, const QString &path);

} // namespace qmz3::sheets
