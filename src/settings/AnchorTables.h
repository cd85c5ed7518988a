#pragma once

#include "settings/Fillet.h"
#include "settings/SettingsRows.h"

#include <array>

namespace qmz3::settings {

// The three anchor-bolt kinds weighed from a table row per diameter.
enum class AnchorKind { AB, AL, AR };

QString anchorTable(AnchorKind kind); // "自動単重ＡＢ" ..
// The fields of the grid's columns 1.. in order: 11 for AB (フック) and AL (Ｌ部), 10 for AR.
QStringList anchorFields(AnchorKind kind);
int anchorColumns(AnchorKind kind);
// The grid column of 計 (8, AR 7); the length columns are 2 .. totalColumn - 1.
int anchorTotalColumn(AnchorKind kind);

// The table as its window shows it: 11 rows of cell texts, columns 1..anchorColumns().
struct AnchorSettings
{
    static constexpr int Rows = 11;
    std::array<std::array<QString, 11>, Rows> cells{};
};

// LoadAnchorTanjyu: the rows in キー order into grid rows 1..11, Null as 0.
[[nodiscard]] bool LoadAnchorSettings(db::Connection &cn, AnchorKind kind, AnchorSettings &a, QString *error);
// SaveAnchorTanjyu: grid row r into the row with キー r (missing rows are not added); 計 is the sum
// of the lengths stored, not the grid's. One transaction.
[[nodiscard]] bool SaveAnchorSettings(db::Connection &cn, AnchorKind kind, const AnchorSettings &a,
                                      QString *error);

// 計 of one grid row as the window shows it after an edit: the numeric length cells added up.
QString anchorTotal(AnchorKind kind, const std::array<QString, 11> &row);

// The check of the diameters before the window closes: a blank or non-numeric 径 becomes "0"; the
// answer is the message to show, empty when every 径 is nonzero and different.
QString AnchorCloseMessage(AnchorSettings &a);

// Enter and Shift+Enter in the grid, skipping the locked 計 column and wrapping between the last and
// the first column.
GridCell anchorEnterMove(AnchorKind kind, GridCell from, bool shift);

} // namespace qmz3::settings
