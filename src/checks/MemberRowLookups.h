#pragma once

#include "checks/CheckTypes.h"
#include "checks/MasterLookup.h"

namespace qmz3::checks {

// The shared lookups of the member-row checks over the project tables: texts in, answers out.

// 分類コード of a kind; the thirteen shapes answer 1 without a lookup.
int GetZaisyuBunrui(MasterLookup &lookup, const QString &zaisyuCode);
int GetBunruiCode(MasterLookup &lookup, const QString &zaisyuCode);
int GetTaniCode(MasterLookup &lookup, const QString &zaisyuCode);
[[nodiscard]] bool IsChouonpa(MasterLookup &lookup, const QString &zaisyuCode);
// Sizes of the member named by 省略記号 as "00000", "00000", "0000", "0000" texts in tenths.
[[nodiscard]] bool GetRyakuSize(MasterLookup &lookup, const QString &zaisyuCode, const QString &ryakukigou,
                  SizeTexts &sizes);
// Size texts in tenths of a millimetre; false when one is not numeric.
[[nodiscard]] bool ExistsZairyo(MasterLookup &lookup, const QString &kind, const QString &a, const QString &b,
                  const QString &c, const QString &d);
[[nodiscard]] bool ExistsYosetu(MasterLookup &lookup, const QString &joint, const QString &kind, const QString &size);
// Fillet leg size for a thickness text in tenths and a 隅肉指示; -1 when there is none.
common::Currency GetSumiSize(MasterLookup &lookup, const QString &thickness, const QString &instruction);
[[nodiscard]] bool ExistsAnchor(MasterLookup &lookup, const QString &shape, const QString &diameter);

} // namespace qmz3::checks
