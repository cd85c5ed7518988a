#include "calc/Painting.h"

#include "calc/ExactText.h"
#include "calc/Formula.h"
#include "common/Rounding.h"

namespace qmz3::calc {

using common::Currency;

namespace {

struct Family
{
    std::initializer_list<const char16_t *> kinds;
    std::initializer_list<Formula> shapes; // painting shape codes A, B, C, ...
};

// Which faces of a section are painted, by the painting shape code typed in the row (㎡/m × 1000).
const Family paintFamilies[] = {
    {{u"BH", u"H", u"HY", u"LH"}, {{2, 3, -2}, {2, 4, -2}, {1, 2, -1}, {1, 3, -1}}},
    {{u"BB", u"CL", u"RP", u"SP"}, {{2, 2}, {2, 1}, {1, 1}, {1, 2}}},
    {{u"GP", u"P"}, {{1, 0, 0, 0, 0, true}}},
    {{u"C", u"LC"}, {{2, 4, -2}, {1, 4, -2}, {2, 3, -2}}},
    {{u"BT", u"CT", u"HC"}, {{2, 2}, {2, 1}}},
    {{u"L", u"LL"}, {{2, 2}, {1, 2}, {2, 1}}},
    {{u"LM"}, {{2, 4, 4, -6}, {1, 4, 4, -6}, {1, 3, 4, -6}, {2, 3, 4, -6}, {1, 2}}},
};

const Formula *overrideFormula(const QString &kind, const QString &shapeCode)
{
    if (shapeCode.size() != 1 || shapeCode[0] < u'A' || shapeCode[0] > u'Z') {
        return nullptr;
    }
    const int index = shapeCode[0].unicode() - u'A';
    for (const Family &f : paintFamilies) {
        for (const char16_t *k : f.kinds) {
            if (kind == QStringView(k)) {
                return index < int(f.shapes.size()) ? &f.shapes.begin()[index] : nullptr;
            }
        }
    }
    return nullptr;
}

Exact round3(const Exact &x)
{
    return Exact::fromCurrency(common::RoundByMode(x.toCurrency(), 3, 0));
}

} // namespace

PaintResult calcPainting(const CalcCache &cache, const KeisanRow &k, const HiroiRow &row, int sheetTosouShiji)
{
    PaintResult r;
    const QString shiji = row.tosouShiji.trimmed();
    const bool instructed = shiji == u"1" || (shiji.isEmpty() && sheetTosouShiji == 1);
    if (row.tosouNagasa.trimmed() == u"0" || k.daiBunrui != 1 || k.unitCode < 0 || k.unitCode > 2 ||
        !instructed) {
        return r;
    }
    r.tosouCode = isBlank(row.tosouCode) ? 1 : int(wholeOrZero(row.tosouCode));

    const QString kind = k.zaisyu.trimmed();
    const Exact A = Exact::fromCurrency(k.size[0]), B = Exact::fromCurrency(k.size[1]),
                C = Exact::fromCurrency(k.size[2]), D = Exact::fromCurrency(k.size[3]);
    std::optional<Exact> area;
    auto flagOff = [&](int autoKind) { return cache.autoFlag[autoKind] == 0; };
    if (kind == u"BH" && flagOff(CalcCache::BH)) {
        area = round3(((A + B * 2 - C) * 2).shifted(3));
    } else if (kind == u"BT" && flagOff(CalcCache::BT)) {
        area = round3(((A + B) * 2).shifted(3));
    } else if (kind == u"TH" && flagOff(CalcCache::TH)) {
        area = round3(((A + B * 2 - C) * 2).shifted(3));
    } else if (kind == u"BB" && flagOff(CalcCache::BB)) {
        switch (cache.bbPaintFormula) {
        case 0:
            area = round3(((A + B) * 2).shifted(3));
            break;
        case 1:
            area = round3((A * 4 + (B - C * 2) * 4).shifted(3));
            break;
        case 2:
            area = round3(((A + B) * 2 + (A - D * 2) * 2 + (B - C * 2) * 2).shifted(3));
            break;
        default:
            area = Exact();
            break;
        }
    } else if (kind == u"BX" && flagOff(CalcCache::BX)) {
        area = round3((A * 4 + (B - C) * 8).shifted(3));
    } else if (kind == u"BY" && flagOff(CalcCache::BY)) {
        area = round3((A * 4 + B * 6 - C * 5).shifted(3));
    } else if (kind == u"PL" && flagOff(CalcCache::PL)) {
        area = Exact::fromInt(2);
    }
    if (!area) {
        const MaterialInfo *m = cache.material(kind, k.size);
        area = m ? m->unitArea : Exact();
    }
    r.unitArea = *area;
    if (const Formula *f = overrideFormula(kind, row.tosouKeijou)) {
        r.unitArea = f->eval(k.size).shifted(3);
    }

    const Exact length = isBlank(row.tosouNagasa) ? k.length : numOrZero(row.tosouNagasa).shifted(3);
    const Exact n = Exact::fromInt(k.kashoBaisu);
    Exact x;
    switch (k.unitCode) {
    case 1:
        x = n * length * r.unitArea;
        break;
    case 2:
        x = n * k.width * length * r.unitArea;
        break;
    default:
        x = n * r.unitArea;
        break;
    }
    r.paintArea = Exact::fromCurrency(common::RoundByMode(x.toCurrency(), 2, 0));
    if (k.fugou == u"-") {
        r.paintArea = -r.paintArea;
    }
    return r;
}

} // namespace qmz3::calc
