#pragma once

#include "common/Currency.h"

#include <QString>

#include <cstdint>

namespace qmz3::shell {

// Names behind the codes the sheets store, looked up in the open project's shared recordsets.
// An unknown code, or a Null name, gives the lookup's default. The lookups move the current row
// of the recordsets they use.

QString GetBuiName(std::uint8_t bui);                                     // 16 blanks
std::uint8_t GetBuiVHKbn(std::uint8_t bui);                               // 0
QString GetKakouName(std::uint8_t kakou);                                 // 16 blanks
QString GetTosouName(std::uint8_t tosou);                                 // 16 blanks
QString GetTaikaName(std::uint8_t taika);                                 // 16 blanks
QString GetZaisyuName(std::uint8_t bunrui, const QString &zaisyu);        // 20 blanks
common::Currency GetLossRate(std::uint8_t bunrui, const QString &zaisyu); // 0
// Kind 1 or 2: the material grade's name; kind 3: the joint's name (8 blanks when unknown); any
// other kind: the empty text.
QString GetZaisituName(std::uint8_t kind, const QString &code);
// The two-character floor label: for kind 2 the part decides whether the floor code itself (right
// aligned) or its 節階変換 label is shown; every other kind shows the label.
QString GetKaiName(std::uint8_t kind, std::uint8_t kai, std::uint8_t bui);
// 0 "個", 1 "ｍ", 2 "㎡", any other the empty text.
QString GetTaniName(std::uint8_t tani);

} // namespace qmz3::shell
