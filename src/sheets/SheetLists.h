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
    // False when a list could not be read whole: the lists both windows share, and those only the
    // take-off window uses. A sheet shown with such lists is not saved (a code the short list lacks
    // would be lost), as one whose rows could not be read.
    bool sharedWhole = true;
    bool takeOffWhole = true;
    [[nodiscard]] bool whole(project::SheetKind kind) const
    {
        return sharedWhole && (kind != project::SheetKind::TakeOff || takeOffWhole);
    }
};

// Builds the lists from the project tables: for take-off sheets every list, for reference lists
// only the lists both windows share, leaving the take-off-only lists as they were. False when a
// list could not be read whole (the lists then hold what was read, and whole(kind) says so); the
// caller tells the user.
[[nodiscard]] bool Hiroi_ListSet(project::ProjectDb &project, project::SheetKind kind, SheetLists &lists);

// The joint names 1..3 of the project (8 blanks for a missing row). *ok, when given, is false when
// the names could not be read.
QStringList LoadJointNames(project::ProjectDb &project, bool *ok = nullptr);

} // namespace qmz3::sheets
