#pragma once

#include "project/SheetKind.h"

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace qmz3::sheets {

class SheetWindow;

// What the sheet windows need from windows that other parts of the program provide. Each hook is
// empty until its provider connects it; the sheet windows then leave the command out.
struct SheetHooks
{
    // The MDI frame: the function-key captions of the status bar (0 clear, 4 take-off, 5 list),
    // and the menu state of a window that activates (0) or unloads (1).
    std::function<void(int kind)> StatusBarDsp;
    std::function<void(const QString &windowName, int state)> SetMdiMenuState;
    // Menu commands the frame carries out, by the frame's item names: "mnu_G1", "mnu_G2",
    // "mnu_G3", "mnu_KKIJYUN", "mnu_MST_SANSYOU", "mnu_MST_HENSYUU", "mnu_C1", "mnu_D1",
    // "mnu_UDTILE", "mnu_LRTILE", "mnu_CASCADE".
    std::function<void(const QString &command)> menuCommand;

    // Replaces the window's own calculation of the shown sheet (detail slot 2 or 5) when set.
    std::function<void(SheetWindow *window, int detailSlot)> calcSheet;

    // Pickers. The member reference window (modeless) writes back through Buzai_SetRow.
    std::function<void(SheetWindow *window)> memberReference;
    // A shape picker by its form name with the cell's text: the chosen letter, or "" on cancel.
    std::function<QString(const QString &formName, const QString &current)> shapePicker;
    // The gusset/stiffener calculator with the H-section found above; it hands its results back
    // through SheetWindow::gussetSetRows.
    std::function<void(SheetWindow *window, const QString &zaisyu, const double sizes[4])> gussetCalculator;
    // The classification dialog of マスタ追加: 1, 2 or 3, or 0 when cancelled.
    std::function<int()> classify;
    // The member reference window's kind list refresh after マスタ追加.
    std::function<void()> memberReferenceRefresh;
    // The sheet index list of a kind and the other-project viewer.
    std::function<void(SheetWindow *window, project::SheetKind kind)> indexList;
    std::function<void(SheetWindow *window)> otherProject;
    // The SEQ entry; when empty the window's own Dlg_SEQSearch asks.
    std::function<QString()> seqEntry;
};

SheetHooks &sheetHooks();

} // namespace qmz3::sheets
