#include "calc/UnitWeights.h"

#include "calc/ExactText.h"
#include "common/Rounding.h"

#include <algorithm>

namespace qmz3::calc {

using common::Currency;

namespace {

// A diameter as a whole number 0..255; -1 when it is outside that range, so no table row matches.
int diameterOf(Currency d)
{
    const std::int64_t n = wholeTiesEven(Exact::fromCurrency(d));
    return n < 0 || n > 255 ? -1 : int(n);
}

Currency round3(const Exact &x)
{
    return common::RoundByMode(x.toCurrency(), 3, 0);
}

} // namespace

int boltKindOf(const QString &zaisyu)
{
    const QString t = zaisyu.trimmed();
    if (t == u"TS") {
        return CalcCache::TS;
    }
    if (t == u"HT") {
        return CalcCache::HT;
    }
    if (t == u"BN") {
        return CalcCache::BN;
    }
    return -1;
}

int anchorKindOf(const QString &zaisyu)
{
    const QString t = zaisyu.trimmed();
    if (t == u"AB") {
        return 0;
    }
    if (t == u"AL") {
        return 1;
    }
    if (t == u"AR") {
        return 2;
    }
    return -1;
}

std::optional<Currency> autoUnitWeight(const CalcCache &cache, const QString &zaisyu,
                                       const std::array<Currency, 4> &size)
{
    static const char16_t *const kinds[] = {u"BH", u"BT", u"TH", u"BB", u"BX", u"BY", u"PL"};
    const QString t = zaisyu.trimmed();
    int k = -1;
    for (int i = 0; i < 7; ++i) {
        if (t == QStringView(kinds[i])) {
            k = i;
        }
    }
    if (k < 0 || cache.autoFlag[k] != 0) {
        return std::nullopt;
    }
    const Exact A = Exact::fromCurrency(size[0]), B = Exact::fromCurrency(size[1]),
                C = Exact::fromCurrency(size[2]), D = Exact::fromCurrency(size[3]);
    const Exact rho = cache.gravity[k];
    Exact w;
    switch (k) {
    case CalcCache::BH:
        w = (B * D * rho * 2 + (A - D * 2) * C * rho).shifted(3);
        break;
    case CalcCache::BT:
        w = (B * D * rho + (A - D) * C * rho).shifted(3);
        break;
    case CalcCache::TH: {
        const MaterialInfo *tee = cache.material(QStringLiteral("T"), {size[1], size[3], {}, {}});
        const Exact wt = tee ? tee->unitWeight : Exact();
        w = wt * 2 + ((A - (D + cache.thYochou) * 2) * C * rho).shifted(3);
        break;
    }
    case CalcCache::BB:
        w = (A * C * rho * 2 + (B - C * 2) * D * rho * 2).shifted(3);
        break;
    case CalcCache::BX:
        w = (B * D * rho * 4 + (A - D * 2) * C * rho + (A - D * 2 - C) * C * rho).shifted(3);
        break;
    case CalcCache::BY:
        w = (B * D * rho * 3 + (A - D * 2) * C * rho + (A - D - C.half()) * C * rho).shifted(3);
        break;
    case CalcCache::PL:
        w = A * rho;
        break;
    }
    return round3(w);
}

BoltWeight CalcBoltWeight(const CalcCache &cache, CalcCache::BoltKind kind, Currency diameter,
                          Currency underHead, int roundMode)
{
    const int d = diameterOf(diameter);
    const auto &table = cache.boltTable[kind];
    const auto rows = d < 0 ? table.end() : table.find(d);
    // The added length is that of the first row at or after (diameter, length 0) in the table's key
    // order, so a diameter without rows of its own takes the first row of the next larger diameter;
    // such a bolt still weighs 0, and the input check names its diameter.
    int added = 0;
    if (d >= 0) {
        for (auto at = table.lower_bound(d); at != table.end(); ++at) {
            const auto row = std::find_if(at->second.cbegin(), at->second.cend(),
                                          [&](const BoltSetRow &r) { return at->first > d || r.length >= 0; });
            if (row != at->second.cend()) {
                added = row->added;
                break;
            }
        }
    }
    std::int64_t L = common::RoundByMode(underHead + Currency::fromInt(added), 0, 0).truncated();
    static const int upTo5[10] = {0, 4, 3, 2, 1, 0, 4, 3, 2, 1};
    static const int nearest5[10] = {0, -1, -2, 2, 1, 0, -1, -2, 2, 1};
    const int digit = int((L < 0 ? -L : L) % 10);
    L += roundMode == 0 ? upTo5[digit] : nearest5[digit];
    BoltWeight result;
    result.length = int(L);
    if (rows != table.end()) {
        for (const BoltSetRow &row : rows->second) {
            if (row.length == L) {
                result.weight = round3(row.grams.shifted(3));
                break;
            }
        }
    }
    return result;
}

Currency CalcAnchorWeight(const CalcCache &cache, int table, Currency diameter, Currency length)
{
    const int d = diameterOf(diameter);
    AnchorRow row;
    if (d >= 0) {
        row = cache.anchorTable[table].value(d);
    }
    const Exact w =
        ((Exact::fromCurrency(length) + row.kei) * row.rodWeight).shifted(3) + row.nut + row.washer;
    return round3(w);
}

} // namespace qmz3::calc
