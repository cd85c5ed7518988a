#include "checks/MemberRowLookups.h"

#include "checks/ChkNumText.h"
#include "checks/CodeText.h"

namespace qmz3::checks {

using common::Currency;
using namespace Qt::StringLiterals;

namespace {

const Currency Ten = Currency::fromInt(10);

} // namespace

int GetZaisyuBunrui(MasterLookup &lookup, const QString &zaisyuCode)
{
    static const QString shapes[] = {u"BH"_s, u"BT"_s, u"TH"_s, u"BB"_s, u"BX"_s, u"BY"_s, u"PL"_s,
                                     u"TS"_s, u"HT"_s, u"BN"_s, u"AB"_s, u"AL"_s, u"AR"_s};
    const QString key = codeKey(zaisyuCode);
    for (const QString &shape : shapes) {
        if (key == shape) {
            return 1;
        }
    }
    return GetBunruiCode(lookup, zaisyuCode);
}

int GetBunruiCode(MasterLookup &lookup, const QString &zaisyuCode)
{
    const auto row = lookup.zaisyu(zaisyuCode);
    return row ? row->bunruiCode : 0;
}

int GetTaniCode(MasterLookup &lookup, const QString &zaisyuCode)
{
    const auto row = lookup.zaisyu(zaisyuCode);
    return row ? row->taniCode : 0;
}

bool IsChouonpa(MasterLookup &lookup, const QString &zaisyuCode)
{
    const auto row = lookup.zaisyu(zaisyuCode);
    return row && row->chouonpa;
}

bool GetRyakuSize(MasterLookup &lookup, const QString &zaisyuCode, const QString &ryakukigou,
                  SizeTexts &sizes)
{
    sizes = {u"00000"_s, u"00000"_s, u"0000"_s, u"0000"_s};
    const auto found = lookup.ryakuSizes(zaisyuCode, ryakukigou);
    if (!found) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        sizes[i] = formatZeroPadded((*found)[i] * 10, i < 2 ? 5 : 4);
    }
    return true;
}

bool ExistsZairyo(MasterLookup &lookup, const QString &kind, const QString &a, const QString &b,
                  const QString &c, const QString &d)
{
    const auto va = numericValue(a), vb = numericValue(b), vc = numericValue(c), vd = numericValue(d);
    if (!va || !vb || !vc || !vd) {
        return false;
    }
    return lookup.zairyoExists(kind, *va / Ten, *vb / Ten, *vc / Ten, *vd / Ten);
}

bool ExistsYosetu(MasterLookup &lookup, const QString &joint, const QString &kind, const QString &size)
{
    const auto vj = numericValue(joint), vs = numericValue(size);
    if (!vj || !vs) {
        return false;
    }
    return lookup.yosetuExists(int(common::wholeTiesEven(*vj)), kind, *vs / Ten);
}

Currency GetSumiSize(MasterLookup &lookup, const QString &thickness, const QString &instruction)
{
    const Currency none = Currency::fromInt(-1);
    const auto t = numericValue(thickness);
    if (!t) {
        return none;
    }
    const auto row = lookup.sumiSizes(*t / Ten);
    if (!row) {
        return none;
    }
    if (instruction.isEmpty() || instruction == u" " || instruction == u"0") {
        return (*row)[0];
    }
    if (instruction == u"1") {
        return (*row)[1];
    }
    if (instruction == u"2") {
        return (*row)[2];
    }
    return none;
}

bool ExistsAnchor(MasterLookup &lookup, const QString &shape, const QString &diameter)
{
    const auto value = numericValue(diameter);
    const QString key = codeKey(shape);
    if (!value || (key != u"AB" && key != u"AL" && key != u"AR")) {
        return false;
    }
    return lookup.anchorExists(key, *value / Ten);
}

} // namespace qmz3::checks
