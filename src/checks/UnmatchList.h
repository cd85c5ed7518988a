#pragma once

#include "common/Currency.h"

#include <QList>
#include <QString>

#include <array>

namespace qmz3::db {
class Connection;
}

namespace qmz3::checks {

// The members of the last calculation that had no unit weight, conversion rate or painting
// factor (アンマッチ), one list per 識別コード. Lists hold any number of rows.
struct UnmatchList
{
    enum Kind { UnitWeight = 0, ConversionRate = 1, PaintingFactor = 2, KindCount = 3 };

    struct Entry
    {
        QString zaisyuCode;
        std::array<common::Currency, 4> sizes;
        QString zaisyuName;
        QString joint; // one blank for 継手コード 0, else the code
    };

    std::array<QList<Entry>, KindCount> lists;

    // ErrTan_Read: every row of アンマッチ in key order into the list of its 識別コード; rows of
    // other codes are left out. False when the table could not be read whole (what was read stays).
    [[nodiscard]] bool ErrTan_Read(db::Connection &project);
};

} // namespace qmz3::checks
