#pragma once

#include "masters/BuzaiSheet.h"

#include <QString>

#include <array>

namespace qmz3::masters {

// The outcome of a check of the member master editor: passed, or the message to show (critical
// icon, OK, no title) and the place of the problem.
struct CheckResult
{
    bool ok = true;
    QString message;
    int sheet = -1; // 0 steel, 1 bolts, 2 welds
    int row = 0;
    explicit operator bool() const { return ok; }
};

// The three kind sheets together: codes present, the special kinds in their own class, steel and
// bolt kinds with a unit, and no code twice across the sheets. Codes that differ only in letter
// case count as the same code, since the store keys them as one.
CheckResult CheckZaisyuSheets(const std::array<const BuzaiSheet *, 3> &kindSheets);
// One material sheet (0 steel, 1 bolts, 2 welds): no size twice (sizes compared as "0000.0"
// texts), no abbreviation twice (steel and bolts).
CheckResult CheckZairyoSheet(int sheet, const BuzaiSheet &materials);
// The weld sheet row by row: no weld size twice (compared as stored numbers).
CheckResult CheckBuzaiSheet(const BuzaiSheet &welds);

// The first row from `from` to the sheet's last row whose cell in the column holds exactly the
// text; -1 when there is none.
int ss_Find(const BuzaiSheet &sheet, const QString &text, int column, int from);

} // namespace qmz3::masters
