#pragma once

#include "sheets/SheetEditState.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace qmz3::sheets {
class SheetDocument;
struct SheetLists;
} // namespace qmz3::sheets

namespace qmz3::overview {

// A member picked in the member reference window, as the sheet row takes it: the joint code, the
// kind left-aligned in two characters, and each size split into an integer part (four characters
// for A and B, three for C and D, zero as blanks) and a tenth digit (a 0 digit as a blank).
struct BuzaiPick
{
    QString joint = QStringLiteral(" ");
    QString kind;
    std::array<QString, 4> ints;
    std::array<QString, 4> tenths;
    int page = 0; // 0 steel, 1 bolt, 2 weld
};

// Splits one size cell; a blank cell gives blanks and a blank tenth.
void buzaiSplitSize(const QString &cell, int width, QString &integerPart, QString &tenth);

// Builds the member from a row of a size list: list 1 (steel) and 2 (bolt) take columns 1..5
// (kind, A..D), list 3 (weld) the kind and the weld size as A; jointOption is the set option of the
// weld page (0..3). Nothing when the row holds no data.
std::optional<BuzaiPick> Buzai_Transfer(int listNo, const QStringList &row, int jointOption);

// Which window variant may write into which grid: the project window into the take-off and
// reference-list windows', the master window into the reference-list master editor's.
[[nodiscard]] bool buzaiTargetAccepts(bool masterVariant, sheets::ActiveGrid activeGrid);

// Writes the member into the active row of a sheet through the sheet engine's Buzai_SetRow:
// column 3 (weld page only) the first item of the column's list that begins with the joint code,
// else the bare code; column 4 the kind; columns 5..12 the integer parts and tenths of A..D. Only
// when the active column is 3..12; false when nothing was written.
[[nodiscard]] bool buzaiWritePick(sheets::SheetDocument &doc, const sheets::SheetLists &lists, int activeRow,
                    int activeColumn, const BuzaiPick &pick);

} // namespace qmz3::overview
