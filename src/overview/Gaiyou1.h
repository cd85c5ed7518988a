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

// Byte width of the stored 工事名称.
constexpr int KoujiNameBytes = 40;

// The fields of 物件概要１ as the screen shows them (texts as typed, list positions).
struct Gaiyou1Form
{
    QString kojiNoYear, kojiNoMonth, kojiNoDay, kojiNoMune, kojiMeisho; // K_NO_Y .. K_NO_MUNE, KMEI
    int youto = -1;                                                     // YOUTO: list position, -1 none
    QString youtoText;
    int kozo = -1; // KOZO
    QString kozoText;
    std::array<QString, 3> floorCounts; // Text1(0..2): basement, general, penthouse
    std::array<QString, 3> areas;       // K_MENSEKI, Y_MENSEKI, N_YOUSEKI
    std::array<int, 3> loadedCounts{};  // the counts as loaded, to see whether they changed
};

// The use and structure lists: ten blanks first, then one entry per master row in key order.
// error (when given) tells a master that could not be read whole: the stored codes cannot be shown
// by such a list, and a close would store them as none.
QStringList gaiyou1UseList(const QString &masterFile, QString *error = nullptr);
QStringList gaiyou1StructureList(const QString &masterFile, QString *error = nullptr);

// Loads the row. A new project's name is preset to the work copy's file name without its
// extension (cut to KoujiNameBytes); a zero area (never a stored value) is shown blank. A failed
// read leaves the form blank and sets error (when given): such a form is never written back.
Gaiyou1Form gaiyou1Load(project::ProjectDb &project, const QStringList &useList,
                        const QStringList &structureList, bool newFile, const QString &workFile,
                        QString *error = nullptr);

// Re-formatting when a field is left: areas by their formats, counts by "#0"; non-numbers stay.
QString gaiyou1FormatArea(int area, const QString &text);
QString gaiyou1FormatCount(const QString &text);

// A count as the close reads it: the integer of a numeric, non-negative text, else 0.
int gaiyou1Count(const QString &text);

// The close: checks the counts and the areas (asking about blank areas through the dialogs),
// writes the row with bound values (工事名称 cut to its width at a whole character), and during the guided
// entry regenerates the floor list when the counts changed. Refused closes write nothing.
CloseResult gaiyou1Close(Gaiyou1Form &form, project::ProjectDb &project, bool newFile,
                         common::Dialogs &dialogs);

// Object names of the fields in the Enter ring.
const QStringList &gaiyou1Ring();

} // namespace qmz3::overview
