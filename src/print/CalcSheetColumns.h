#pragma once

// What the calculation sheet's pages and its worksheet share: the columns of 計算 read per line,
// the number of detail fields and the footer's totals.
namespace qmz3::print::calcsheet {

// Columns read from 計算, by position: the row is read once per line, so no lookup by name.
enum Col {
    cBui, cSetsu, cKai, cC1Seq, cVH, cKigou, cBubun, cC1Baisu, cMemo, cKakou, cKougen, cBunrui,
    cZaisitu, cZaisyu, cSizeA, cSizeB, cSizeC, cSizeD, cFugou, cW, cL, cKasyo, cBaisu, cSuryo,
    cRitu, cCyou, cTosou, cTani, cTosouMen, cTaika, cTaikaAtu, cTaikaMen, cCyouonpa,
};

inline constexpr int DetailCount = 23;

inline constexpr const char16_t *FootLabels[] = {u"鋼材計", u"ボルト計", u"溶接計", u"塗装計", u"耐火被覆計", u"超音波計"};
inline constexpr const char16_t *FootUnits[] = {u"kg", u"kg", u"ｍ", u"㎡", u"㎡", u"個所"};

} // namespace qmz3::print::calcsheet
