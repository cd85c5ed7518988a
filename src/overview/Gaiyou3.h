#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::overview {

// The fields of 物件概要３ (1-based arrays, entry 0 unused).
struct Gaiyou3Form
{
    std::array<bool, 10> chkTos{};
    std::array<QString, 10> cmbTos;
    std::array<bool, 10> chkTai{};
    std::array<QString, 10> cmbTai;
};

// error (when given) tells a master not read whole.
QStringList gaiyou3PaintSuggestions(const QString &masterFile, QString *error = nullptr);
QStringList gaiyou3FireSuggestions(const QString &masterFile, QString *error = nullptr);

// Loads the rows, names without their padding blanks (shownName); a new project starts with
// painting code 1 and fire-proofing code 1 in use. A failed read gives a blank form and sets
// error (when given): such a form is never written back.
Gaiyou3Form gaiyou3Load(project::ProjectDb &project, bool newFile, QString *error = nullptr);
// Writes the eighteen rows that exist, in one transaction; nothing is refused.
[[nodiscard]] bool gaiyou3Save(const Gaiyou3Form &form, project::ProjectDb &project);

const QStringList &gaiyou3Ring();

} // namespace qmz3::overview
