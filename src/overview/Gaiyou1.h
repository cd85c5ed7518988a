#pragma once

#include "overview/CloseResult.h"

#include <QString>
#include <QStringList>

#include <array>

namespace qmz3::common {
class Dialogs;
}
namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::overview {

// The fields of 物件概要１ as the screen shows them (texts as typed, list positions).
struct Gaiyou1Form
{
    QString K_NO_Y, K_NO_M, K_NO_D, K_NO_MUNE, KMEI;
    int YOUTO = -1; // list position, -1 none
    QString youtoText;
    int KOZO = -1;
    QString kozoText;
    std::array<QString, 3> Text1;      // basement, general, penthouse counts
    std::array<QString, 3> areas;      // K_MENSEKI, Y_MENSEKI, N_YOUSEKI
    std::array<int, 3> loadedCounts{}; // the counts as loaded, to see whether they changed
};

// The use and structure lists: ten blanks first, then one entry per master row in key order.
QStringList Gaiyou1_UseList(const QString &masterFile);
QStringList Gaiyou1_StructureList(const QString &masterFile);

// Loads the row. A new project's name is preset to the work copy's file name without its
// extension; a zero area (never a stored value) is shown blank.
Gaiyou1Form Gaiyou1_Load(project::ProjectDb &project, const QStringList &useList,
                         const QStringList &structureList, bool newFile, const QString &workFile);

// Re-formatting when a field is left: areas by their formats, counts by "#0"; non-numbers stay.
QString Gaiyou1_FormatArea(int area, const QString &text);
QString Gaiyou1_FormatCount(const QString &text);

// A count as the close reads it: the integer of a numeric, non-negative text, else 0.
int Gaiyou1_Count(const QString &text);

// The close: checks the counts and the areas (asking about blank areas through the dialogs),
// writes the row with bound values, and during the guided entry regenerates the floor list when
// the counts changed. Refused closes write nothing.
CloseResult Gaiyou1_Close(Gaiyou1Form &form, project::ProjectDb &project, bool newFile,
                          common::Dialogs &dialogs);

// Object names of the fields in the Enter ring.
const QStringList &Gaiyou1_Ring();

} // namespace qmz3::overview
