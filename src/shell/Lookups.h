#pragma once

#include "common/Currency.h"

#include <QString>

#include <cstdint>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::shell {

// Names behind the codes the sheets store, looked up in the project's shared recordsets.
// An unknown code, or a Null name, gives the lookup's default. The lookups move the current row
// of the recordsets they use.

QString GetBuiName(project::ProjectDb &project, std::uint8_t bui);                              // 16 blanks
std::uint8_t GetBuiVHKbn(project::ProjectDb &project, std::uint8_t bui);                        // 0
QString GetKakouName(project::ProjectDb &project, std::uint8_t kakou);                          // 16 blanks
QString GetTosouName(project::ProjectDb &project, std::uint8_t tosou);                          // 16 blanks
QString GetTaikaName(project::ProjectDb &project, std::uint8_t taika);                          // 16 blanks
QString GetZaisyuName(project::ProjectDb &project, std::uint8_t bunrui, const QString &zaisyu); // 20 blanks
common::Currency GetLossRate(project::ProjectDb &project, std::uint8_t bunrui, const QString &zaisyu); // 0
// Kind 1 or 2: the material grade's name; kind 3: the joint's name (8 blanks when unknown); any
// other kind: the empty text.
QString GetZaisituName(project::ProjectDb &project, std::uint8_t kind, const QString &code);
// The two-character floor label: for kind 2 the part decides whether the floor code itself (right
// aligned) or its 節階変換 label is shown; every other kind shows the label.
QString GetKaiName(project::ProjectDb &project, std::uint8_t kind, std::uint8_t kai, std::uint8_t bui);
// 0 "個", 1 "ｍ", 2 "㎡", any other the empty text.
QString GetTaniName(std::uint8_t tani);

} // namespace qmz3::shell
