#pragma once

#include "project/SheetKind.h"
#include "sheets/UndoKind.h"

#include <QString>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

class SheetDocument;
struct SheetLists;

// The SEQ entry box takes digits up to five characters; control keys pass.
[[nodiscard]] bool seqEntryAccepts(const QString &current, int keyCode);

// The grid row (1-based) whose SEQ column equals the text, up to the last row holding data;
// 0 when none does.
int SEQ_GoToRow(const SheetDocument &doc, const QString &seq);

// The F7 search after the entry: commits the shown sheet (leave mode 2), then finds the detail
// row, or else the sheet header, carrying the SEQ among the sheets of the kind and shows that
// sheet with the undo kind.
struct SeqSearchResult
{
    bool committed = false; // false: the user kept the sheet, nothing else happened
    int row = 0;            // the row to make active (column 2); 0 leaves the cell alone
    bool sheetChanged = false;
};
SeqSearchResult SEQ_Search(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists,
                           project::SheetKind kind, const QString &seq, UndoKind undoKind);

} // namespace qmz3::sheets
