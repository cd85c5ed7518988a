#pragma once

#include "settings/SettingsRows.h"

#include <array>
#include <optional>

namespace qmz3::settings {

// The fillet weld size table as its window shows it: the switch as its option index (0
// "使用しない") and 30 grid rows of thickness and the sizes for the codes blank, 1 and 2, each
// with the キー of the stored row it shows (none for a grid row the table has no row for). A
// converted or older table need not hold exactly the keys 1 to 30, and a row is written back to
// the row it was read from.
struct FilletSettings
{
    static constexpr int Rows = 30;
    int kinou = 0;
    std::array<std::array<QString, 4>, Rows> cells{};
    std::array<std::optional<int>, Rows> keys = [] {
        std::array<std::optional<int>, Rows> k;
        for (int r = 0; r < Rows; ++r) {
            k[r] = r + 1;
        }
        return k;
    }();
};

// LoadSumiKinou and LoadSumiSize. The company store is the fillet master (switch in 隅肉機能), the
// project store the project (switch in 計算情報.隅肉サイズ機能).
[[nodiscard]] bool LoadFillet(db::Connection &cn, Store store, FilletSettings &f, QString *error);
// SaveSumiKinou and SaveSumiSize in one transaction. Each grid row goes to the キー it came from; a
// grid row without one, or whose キー the table no longer has, is skipped, as the table is never
// grown here.
[[nodiscard]] bool SaveFillet(db::Connection &cn, Store store, const FilletSettings &f, QString *error);

// True when two rows hold the same thickness other than 0 (compared at four decimals; a cell that
// is no number counts as 0).
[[nodiscard]] bool hasDuplicateThickness(const FilletSettings &f);

// A grid cell, 1-based as the grids count them.
struct GridCell
{
    int row = 1;
    int column = 1;
    bool operator==(const GridCell &) const = default;
};

// Enter and Shift+Enter in the fillet grid: along the row, wrapping to the next or previous row
// and staying on the first and last rows.
GridCell filletEnterMove(GridCell from, bool shift);

} // namespace qmz3::settings
