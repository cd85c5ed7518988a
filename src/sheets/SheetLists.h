#pragma once

#include "project/SheetKind.h"
#include "sheets/SheetColumns.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

// The project's code lists that the sheet headers and the coded grid columns offer, with the code
// kept at each list position (entry 0 belongs to the blank first item where a list has one).
struct SheetLists
{
    // Header combos (take-off window).
    QStringList cmbBui, cmbSetsu, cmbKai, cmbKakou, cmbSrcKai, cmbTosou;
    // Code arrays.
    QStringList gBuiCode, gBuiName, gSetsuList, gKaiList, gKakouCode;
    QStringList gZaisyuBunrui, gZaisyuCode, gZaisyuCombo;
    QStringList gZaisituCode, gZaisituName;
    QStringList gKougenCode, gAriNasiCode, gTaikaCode, gTosouCode;
    QStringList gTsugiteName; // joints 1..3 at entries 1..3
    // Items of the coded grid columns, by grid column (1-based; empty for plain columns).
    QVector<QStringList> columnItems = QVector<QStringList>(GridColumns + 1);
};

// Builds the lists from the project tables: for take-off sheets every list, for reference lists
// only the lists both windows share, leaving the take-off-only lists as they were.
void Hiroi_ListSet(project::ProjectDb &project, project::SheetKind kind, SheetLists &lists);

// The joint names 1..3 of the project (8 blanks for a missing row).
QStringList LoadJointNames(project::ProjectDb &project);

} // namespace qmz3::sheets
