#pragma once

#include "calc/CalcRecords.h"
#include "common/Currency.h"

#include <QString>
#include <QVector>

#include <array>

namespace qmz3::calc {

// One part of a decomposed built-up member: its kind, sizes, width, count factor and label.
struct PartSpec
{
    bool valid = false;
    QString zaisyu;                         // the part's 材種コード
    std::array<common::Currency, 4> size{}; // part sizes, mm
    common::Currency width;                 // 寸法Ｗ, m
    int factor = 1;                         // applied to 個所
    QString label;                          // "FLG", "WEB", "WEL"
    bool weld = false;                      // the weld part of its pattern
    bool first = false;                     // the first part of its pattern (1, 5, 8)
};

// The part of shape s (1 BH .. 6 BY) for the member sizes A..D; invalid for a part the shape
// does not have.
PartSpec partSpec(int shape, int part, const BunkaiRule &rule, const std::array<common::Currency, 4> &member);

// The parts a decomposed member of shape s yields, in order, the weld part last and only when
// withWeld; empty for a BX or BY pattern other than 0, 1, 2.
QVector<int> decompositionParts(int shape, const BunkaiRule &rule, bool withWeld);

} // namespace qmz3::calc
