#pragma once

#include "project/MemberRow.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>

namespace qmz3::checks {

// One row of エラーリスト as the checks produce it: where (区分), which row (ＳＥＱ as stored)
// and the six-character code.
struct Finding
{
    QString kbn;
    QString seq;
    QString code;

    bool operator==(const Finding &) const = default;
};
using Findings = QList<Finding>;

// The ＳＥＱ written for findings about a table as a whole.
inline QString wholeTableSeq()
{
    return QStringLiteral("     ");
}

// The member rows the row checks read are the stored detail rows (Null read as the empty text);
// the take-off-only fields stay empty on reference-list rows.
using project::isTakeOffOnly;
using project::MemberField;
using project::MemberFieldCount;
using project::memberFieldName;
using project::MemberRow;

// Presence flags of one member row: set when the field, trimmed, is not empty.
struct RowFlags
{
    std::array<bool, MemberFieldCount> filled{};

    bool operator[](MemberField f) const { return filled[std::size_t(f)]; }
    bool &operator[](MemberField f) { return filled[std::size_t(f)]; }
};

// The four size texts of a member (A, B of five characters, C, D of four; tenths of a mm).
using SizeTexts = std::array<QString, 4>;

// "C9" for take-off member rows, "D9" for reference-list member rows.
[[nodiscard]] inline bool isTakeOffKbn(const QString &kbn)
{
    return kbn == QLatin1String("C9");
}

} // namespace qmz3::checks
