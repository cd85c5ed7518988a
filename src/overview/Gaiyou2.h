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

// The fields of 物件概要２; arrays are indexed as the screen's controls (1-based, entry 0 unused).
struct Gaiyou2Form
{
    std::array<bool, 24> chkZai{};
    std::array<QString, 24> cmbZai;
    int defaultSteel = -1; // Combo1: 0 the empty entry, i = material i (A..W)
    int defaultBolt = -1;  // Combo2
    std::array<bool, 17> chkBui{};
    std::array<QString, 17> cmbBuiM;
    std::array<int, 17> cmbBuiS{}; // -1 none, 0 blank, 1 節拾い, 2 階拾い, 3 な　し
    std::array<bool, 17> chkKRui{};
    std::array<QString, 17> imKRui;

    Gaiyou2Form() { cmbBuiS.fill(-1); }
};

// Items of the default-material lists: the empty text, then "A:" + name .. "W:" + name.
QStringList gaiyou2DefaultList(const Gaiyou2Form &form);
// The entries of the node/floor class lists.
QStringList gaiyou2ClassList();
// Suggestions: an entry of blanks of the name's width, then every non-blank name of the master
// in key order; error (when given) tells a master not read whole.
QStringList gaiyou2MaterialSuggestions(const QString &masterFile, QString *error = nullptr);
QStringList gaiyou2PartSuggestions(const QString &masterFile, QString *error = nullptr);

// The names come without their padding blanks (shownName). A failed read sets error (when given)
// and the form is not the data: it is never written back.
Gaiyou2Form gaiyou2Load(project::ProjectDb &project, QString *error = nullptr);

// Checks (the letters of the two defaults are marked used as they are checked), then writes the
// rows that exist and the two default letters in one transaction.
CloseResult gaiyou2Close(Gaiyou2Form &form, project::ProjectDb &project, common::Dialogs &dialogs);

// Enter ring of the screen, by object name.
const QStringList &gaiyou2Ring();

} // namespace qmz3::overview
