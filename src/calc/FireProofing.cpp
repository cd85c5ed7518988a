#include "calc/FireProofing.h"

#include "calc/ExactText.h"
#include "calc/Formula.h"
#include "common/Rounding.h"

namespace qmz3::calc {

using common::Currency;

namespace {

// Girths by the fire-proofing shape code A..H (mm).
const Formula generalGirth[] = {
    {2, 3, -2, 0, 2}, {2, 4, -2, 0, 4}, {2, 1, 0, 0, 2}, {2, 2, 0, 0, 4},
    {1, 2, -1, 0, 1}, {1, 3, -1, 0, 2}, {1, 1, 0, 0, 1}, {1, 2, 0, 0, 2},
};

struct Family
{
    std::initializer_list<const char16_t *> kinds;
    int plateOfShape; // the shape whose first-part plate belongs here, 0 none
    std::initializer_list<Formula> shapes;
};

// Sections whose girth the general codes would miss: own formulas per code.
const Family fireFamilies[] = {
    {{u"BB", u"CL", u"RP", u"SP"}, 4, {{2, 2, 0, 0, 4}, {2, 1, 0, 0, 2}, {1, 1, 0, 0, 1}, {1, 2, 0, 0, 2}}},
    {{u"GP", u"P"}, 0, {{1, 0, 0, 0, 1, true}}},
    {{u"C", u"LC"}, 0, {{2, 4, -2, 0, 4}, {1, 4, -2, 0, 2}, {2, 3, -2, 0, 2}}},
    {{u"BT", u"CT", u"HC"}, 2, {{2, 2, 0, 0, 4}, {2, 1, 0, 0, 2}}},
    {{u"L", u"LL"}, 0, {{2, 2, 0, 0, 4}, {1, 2, 0, 0, 2}, {2, 1, 0, 0, 2}}},
    {{u"LM"}, 0, {{2, 4, 4, -6, 4}, {1, 4, 4, -6, 2}, {1, 3, 4, -6, 1}, {2, 3, 4, -6, 2}, {1, 2, 0, 0, 2}}},
};

int codeIndex(const QString &code)
{
    if (code.size() != 1 || code[0] < u'A' || code[0] > u'Z') {
        return -1;
    }
    return code[0].unicode() - u'A';
}

const Formula *familyFormula(const QString &kind, int partOfShape, int index)
{
    if (index < 0) {
        return nullptr;
    }
    for (const Family &f : fireFamilies) {
        bool member = kind == u"PL" && partOfShape != 0 && partOfShape == f.plateOfShape;
        for (const char16_t *k : f.kinds) {
            member = member || kind == QStringView(k);
        }
        if (member) {
            return index < int(f.shapes.size()) ? &f.shapes.begin()[index] : nullptr;
        }
    }
    return nullptr;
}

Exact girthOf(const Exact &mm)
{
    return Exact::fromCurrency(common::RoundByMode(mm.shifted(3).toCurrency(), 3, 0));
}

} // namespace

FireResult calcFireProofing(const CalcCache &cache, const KeisanRow &k, const HiroiRow &row,
                            const std::array<Currency, 4> &size, std::int64_t n, int partOfShape)
{
    FireResult r;
    if ((k.daiBunrui != 1 && k.daiBunrui != 2) || isBlank(row.taikaAtsu)) {
        return r;
    }
    r.taikaCode = isBlank(row.taikaCode) ? 1 : int(wholeOrZero(row.taikaCode));
    r.taikaAtsu = int(wholeOrZero(row.taikaAtsu));

    const int index = codeIndex(row.taikaKeijou);
    if (index >= 0 && index < 8) {
        r.girth = girthOf(generalGirth[index].eval(size, r.taikaAtsu));
    } else if (!isBlank(row.taikaItojaku)) {
        r.girth = girthOf(numOrZero(row.taikaItojaku));
    }
    if (const Formula *f = familyFormula(k.zaisyu.trimmed(), partOfShape, index)) {
        r.girth = girthOf(f->eval(size, r.taikaAtsu));
    }

    r.length = isBlank(row.taikaSunpou) ? k.length : numOrZero(row.taikaSunpou).shifted(3);
    if (k.fugou == u"-") {
        r.length = -r.length;
    }
    r.area =
        Exact::fromCurrency(common::RoundByMode((r.girth * r.length * Exact::fromInt(n)).toCurrency(), 2, 0));

    if (!isBlank(row.taikaKai)) {
        r.kai = cache.SetsuKaiLookup(row.taikaKai, 1);
    } else {
        switch (k.vh) {
        case 1:
            r.kai = cache.SetsuKaiLookup(k.setsu, 2);
            break;
        case 2:
            r.kai = k.kai;
            break;
        case 3:
            r.kai = 1;
            break;
        default:
            r.kai = 0;
        }
    }
    return r;
}

} // namespace qmz3::calc
