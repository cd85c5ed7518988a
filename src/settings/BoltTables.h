#pragma once

#include "settings/Fillet.h"
#include "settings/SettingsRows.h"

#include <array>

namespace qmz3::settings {

// The three bolt kinds weighed from a set-weight table.
enum class BoltKind { TS, HT, BN };

QString boltTable(BoltKind kind);         // "自動単重ＴＳ" ..
QString boltRoundingField(BoltKind kind); // "首下丸めＴＳ" ..
// The ten diameters in the order of the grid's columns 2..11.
const std::array<int, 10> &boltDiameters();

// The set-weight table as its window shows it: the rounding option index (0 "５㎜単位で切り上げ"),
// grams per set by under-head length (row r = r × 5 mm) and diameter (blank where no row was
// read), and the allowance of each diameter.
struct BoltSettings
{
    static constexpr int Rows = 50;
    static constexpr int Diameters = 10;
    int rounding = 1;
    std::array<std::array<QString, Diameters>, Rows> weights{};
    std::array<QString, Diameters> allowance{};
};

// LoadKubisitaMarume and LoadBoltTanjyu: rows of another diameter or length are not shown.
[[nodiscard]] bool LoadBoltSettings(db::Connection &cn, BoltKind kind, BoltSettings &b, QString *error);
// SaveKubisitaMarume and SaveBoltTanjyu: the option, then the table emptied and its 500 rows
// written again, all in one transaction so a failure leaves the old table whole.
[[nodiscard]] bool SaveBoltSettings(db::Connection &cn, BoltKind kind, const BoltSettings &b, QString *error);

// Enter and Shift+Enter in the grid: across the ten diameter columns, skipping the locked length
// column, one row on at the wrap except at the ends.
GridCell boltEnterMove(GridCell from, bool shift);
// Enter and Shift+Enter in the allowance boxes 0..9, wrapping round.
int boltBoxMove(int index, bool shift);

} // namespace qmz3::settings
