#pragma once

#include "checks/CheckCache.h"
#include "checks/CheckTypes.h"
#include "checks/MasterLookup.h"

#include <QStringList>

namespace qmz3::checks {

// The three checks of one member row, in the order they must run: the format checks set the
// presence flags (and the sizes named by 省略記号) that the other two read. kbn is "C9" for
// take-off rows and "D9" for reference-list rows; each returns the full codes it finds, in order.

// Field formats (codes kbn + 0020 .. 0280, 0151).
QStringList ChkFieldFormat(const QString &kbn, const MemberRow &row, const CheckCache &cache,
                           MasterLookup &lookup, RowFlags &flags, SizeTexts &ryakuSize);
// Which fields may, must or must not stand together (kbn + 3010 .. 3490, 5600).
QStringList ChkCombination(const QString &kbn, const RowFlags &flags);
// Rules against the masters and the calculation settings (kbn + 5010 .. 7150).
QStringList ChkMaster(const QString &kbn, const MemberRow &row, const RowFlags &flags,
                      const SizeTexts &ryakuSize, const CheckCache &cache, MasterLookup &lookup);

// All three on one row, as the sheet walks call them. ryakuSize is the run's state: rewritten
// only for rows that name a 省略記号.
Findings checkMemberRow(const QString &kbn, const MemberRow &row, const CheckCache &cache,
                        MasterLookup &lookup, SizeTexts &ryakuSize);

// Presence flags of a row; the take-off-only fields stay clear on reference-list rows.
RowFlags presenceFlags(const QString &kbn, const MemberRow &row);

// Bolt length within the bolt table of its kind (TS, HT, BN); texts in tenths of a millimetre.
[[nodiscard]] bool ChkBoltLength(const CheckCache &cache, const QString &shape, const QString &diameter,
                   const QString &grip);

} // namespace qmz3::checks
