#include "checks/CheckCache.h"

#include "checks/ChkNumText.h"
#include "checks/CodeText.h"

namespace qmz3::checks {

using common::Currency;
using namespace Qt::StringLiterals;

namespace {

int findCode(const QList<int> &list, const QString &text)
{
    const auto value = numericValue(text);
    if (!value) {
        return 0;
    }
    for (int i = 0; i < list.size(); ++i) {
        if (Currency::fromInt(list[i]) == *value) {
            return i + 1;
        }
    }
    return 0;
}

} // namespace

void CheckCache::addFloorRow(const QString &kaiText, const QString &setsuText, const QString &seq)
{
    kai.append({kaiText, seq});
    if (setsu.isEmpty() || (!isBlank(setsuText) && !sameCode(setsuText, setsu.last().code))) {
        setsu.append({setsuText, seq});
    }
}

int CheckCache::FindKai(const QString &text) const
{
    for (int i = 0; i < kai.size(); ++i) {
        if (sameCode(kai[i].code, text)) {
            return i + 1;
        }
    }
    return 0;
}

int CheckCache::FindZaisitu(const QString &text) const
{
    for (int i = 0; i < zaisitu.size(); ++i) {
        if (sameCode(zaisitu[i], text)) {
            return i + 1;
        }
    }
    return 0;
}

int CheckCache::FindKakou(const QString &text) const
{
    return findCode(kakou, text);
}

int CheckCache::FindTosou(const QString &text) const
{
    return findCode(tosou, text);
}

int CheckCache::FindTaika(const QString &text) const
{
    return findCode(taika, text);
}

int CheckCache::FindBui(const QString &text) const
{
    const auto value = numericValue(text);
    if (!value) {
        return 0;
    }
    const std::int64_t code = common::wholeTiesEven(*value);
    for (int i = 0; i < bui.size(); ++i) {
        if (bui[i].code == code) {
            return i + 1;
        }
    }
    return 0;
}

int CheckCache::GetBuiKubun(const QString &text) const
{
    const int i = FindBui(text);
    return i == 0 ? 0 : bui[i - 1].kubun;
}

int CheckCache::FindSetsu(const QString &text) const
{
    for (int i = 0; i < setsu.size(); ++i) {
        if (sameCode(setsu[i].code, text)) {
            return i + 1;
        }
    }
    return 0;
}

int CheckCache::shapeIndex(const QString &zaisyuCode)
{
    static const QString shapes[ShapeCount] = {u"BH"_s, u"BT"_s, u"TH"_s, u"BB"_s, u"BX"_s, u"BY"_s};
    const QString key = codeKey(zaisyuCode);
    for (int i = 0; i < ShapeCount; ++i) {
        if (key == shapes[i]) {
            return i;
        }
    }
    return -1;
}

std::uint8_t CheckCache::GetBunkaiFlag(const QString &shape) const
{
    const int i = shapeIndex(shape);
    return i < 0 ? 0 : bunkai[i].bunkaiFlag;
}

std::uint8_t CheckCache::GetYosetuFlag(const QString &shape) const
{
    const int i = shapeIndex(shape);
    return i < 0 ? 0 : bunkai[i].yosetuFlag;
}

std::uint8_t CheckCache::GetYosetuTugite(const QString &shape) const
{
    const int i = shapeIndex(shape);
    return i < 0 ? 0 : bunkai[i].yosetuTugite;
}

QString CheckCache::GetYosetuZaisyu(const QString &shape) const
{
    const int i = shapeIndex(shape);
    return i < 0 ? QString() : codeKey(bunkai[i].yosetuZaisyu);
}

std::uint8_t CheckCache::GetBunkaiPattern(const QString &shape) const
{
    const int i = shapeIndex(shape);
    return (i == BX || i == BY) ? bunkai[i].pattern : 0;
}

std::uint8_t CheckCache::GetAutoFlag(const QString &shape) const
{
    static const QString shapes[AutoCount] = {u"BH"_s, u"BT"_s, u"TH"_s, u"BB"_s, u"BX"_s,
                                              u"BY"_s, u"PL"_s, u"AB"_s, u"AL"_s, u"AR"_s};
    const QString key = codeKey(shape);
    for (int i = 0; i < AutoCount; ++i) {
        if (key == shapes[i]) {
            return tanjyuFlags[i];
        }
    }
    return 9;
}

bool CheckCache::IsBunkaiYosetu(const QString &shape, const QString &bunkaiYousetsu) const
{
    if (shapeIndex(shape) < 0) {
        return false;
    }
    if (bunkaiYousetsu == u"1") {
        return true;
    }
    if (bunkaiYousetsu.isEmpty() || bunkaiYousetsu == u" ") {
        return GetYosetuFlag(shape) == 1;
    }
    return false;
}

} // namespace qmz3::checks
