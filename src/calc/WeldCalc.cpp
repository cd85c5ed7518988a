#include "calc/WeldCalc.h"

#include "calc/ExactText.h"
#include "common/Rounding.h"

#include <algorithm>

namespace qmz3::calc {

using common::Currency;

Currency GetFilletSize(const CalcCache &cache, const QString &zaisyu, Currency thickness,
                       const QString &sumiShiji)
{
    const QString kind = zaisyu.trimmed();
    if ((kind != u"WQ" && kind != u"WP") || !cache.filletFunction) {
        return thickness;
    }
    const auto it = cache.filletTable.find(thickness);
    if (it == cache.filletTable.end()) {
        return thickness;
    }
    const QString s = sumiShiji.trimmed();
    int which = -1;
    if (s.isEmpty()) {
        which = 0;
    } else if (s == u"1") {
        which = 1;
    } else if (s == u"2") {
        which = 2;
    }
    if (which < 0) {
        return thickness;
    }
    const Currency leg = it->second.leg[which].toCurrency();
    return leg.isZero() ? thickness : leg;
}

int ultrasonicLocations(const QString &ultraKasho, const Exact &length, const Exact &rangeMm, bool truncate,
                        bool cutFirst)
{
    const QString typed = ultraKasho.trimmed();
    if (typed.isEmpty()) {
        const Exact r = rangeMm.shifted(3);
        if (r.isZero()) {
            return 0;
        }
        const Currency q = length.dividedToCurrency(r);
        Currency k;
        if (truncate) {
            k = common::RoundByMode(q, 0, 2);
        } else {
            k = cutFirst ? common::RoundByMode(q, 0, 1) : common::RoundByModePlain(q, 0, 1);
        }
        const std::int64_t n = k.truncated();
        return n == 0 ? 1 : int(n);
    }
    if (typed == u"0") {
        return 0;
    }
    return int(countOrZero(typed));
}

} // namespace qmz3::calc
