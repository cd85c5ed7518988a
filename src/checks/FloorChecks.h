#pragma once

#include "checks/CheckCache.h"
#include "checks/CheckTypes.h"

#include <QStringList>

namespace qmz3::checks {

// Codes of one 節階基準 row: A50010 for a floor outside the accepted set, A50020 for a section
// that is neither blank nor " 1" .. "99".
QStringList ChkSetsuKaiRow(const QString &kai, const QString &setsu);

// The order of floors and sections over the whole table (A55010 .. A55070). byFloorCode holds the
// rows in the order of the index 階コード. abort is set when there are no floors: the later phases
// of the run are then skipped.
Findings ChkSetsuKaiOrder(const CheckCache &cache, const QList<CodeWithSeq> &byFloorCode, bool &abort);

// The floors the basement, general and penthouse floors of the list should run through, in order:
// B-highest .. B1, " 1" .. highest, P1 .. P-highest.
QStringList expectedFloorOrder(const QList<CodeWithSeq> &floors);

} // namespace qmz3::checks
