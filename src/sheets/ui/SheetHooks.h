#pragma once

#include "common/Hook.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QWidget;

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

class SheetDocument;
class SheetWindow;
struct SheetLists;

// How the 計  算 button marks a calculated grid row.
struct CalculatedRow
{
    bool touched = false; // false: the row's result cells stay as they were
    bool quantityRed = false, weightRed = false; // colours of columns 36 and 38
    bool stars = false;   // every cell shows stars, all black
};

struct SheetCalculation
{
    bool ok = true;
    QString error;
    QVector<CalculatedRow> rows; // one per grid row
};

// What the sheet windows need from the folders above them, installed when the project window is
// built. Calling one that nobody installed is a wiring fault (common::Hook).
struct SheetHooks
{
    // The calculation of the shown sheet as it stands on screen (unsaved edits included; nothing
    // is stored): writes the result columns and totals into the document.
    common::Hook<SheetCalculation(project::ProjectDb &project, SheetDocument &document,
                                  const SheetLists &lists)>
        calcSheet{"calcSheet"};

    // Pickers. The member reference window (modeless) writes back through Buzai_SetRow.
    common::Hook<void(SheetWindow *window)> memberReference{"memberReference"};
    // A shape picker by its form name with the cell's text: the chosen letter, or "" on cancel.
    common::Hook<QString(const QString &formName, const QString &current)> shapePicker{"shapePicker"};
    // The gusset/stiffener calculator with the H-section found above; it hands its results back
    // through SheetWindow::gussetSetRows.
    common::Hook<void(SheetWindow *window, const QString &zaisyu, const double sizes[4])> gussetCalculator{
        "gussetCalculator"};
    // The classification dialog of マスタ追加: 1, 2 or 3, or 0 when cancelled.
    common::Hook<int()> classify{"classify"};
    // The member reference window's kind list refresh after マスタ追加.
    common::Hook<void()> memberReferenceRefresh{"memberReferenceRefresh"};
    // The last sheet window has closed: the member reference window, which serves them, goes too.
    common::Hook<void()> closeMemberReference{"closeMemberReference"};
};

SheetHooks &sheetHooks();

} // namespace qmz3::sheets
