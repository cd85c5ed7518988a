#pragma once

#include <QString>
#include <QStringList>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::overview {

// The floor codes generated from the floor counts, lowest floor first: B<k> for the basement
// floors (deepest first), the general floors right-aligned in two characters, P<k> for the
// penthouse floors, then "PR" (with penthouse floors) or "R ".
QStringList floorCodes(int basement, int general, int penthouse);

// Regenerates 節階基準 from the floor counts: one row per floor code, キー and ＳＥＱ 1..n, every
// floor in node 1; the heights of floor codes that survive are carried over. One transaction;
// false, with nothing changed, when the old rows could not be read or the new ones written.
[[nodiscard]] bool RebuildSetsuKaiKijun(project::ProjectDb &project, int basement, int general, int penthouse);

} // namespace qmz3::overview
