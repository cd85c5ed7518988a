#pragma once

namespace qmz3::print {

// A4, in twips (1/1440 inch): 210 × 297 mm.
constexpr int A4ShortTwips = 11906;
constexpr int A4LongTwips = 16838;

// Where a report prints on its sheet: the paper and the width its rules span, in twips. The
// layout centres the print width on the paper.
struct PageGeometry
{
    int printWidth = 0;
    int paperWidth = A4LongTwips;
    int paperHeight = A4ShortTwips;
};

// Every report's page, in one table, so the widths can be read side by side. All reports print
// A4 landscape; the print width is where each layout's widest rule ends.
namespace pages {
inline constexpr PageGeometry CalcSheet{15570}; // 計算書
inline constexpr PageGeometry List{14730}; // the lists: プルーフリスト, 参照リスト, 材種リスト, …
inline constexpr PageGeometry Summary{14700}; // 大集計表, 部位別・加工別・節別集計表, 鋼材寸法別
inline constexpr PageGeometry BCompara{15300}; // 部位別比較表
inline constexpr PageGeometry KCompara{14500}; // 記号別比較表
inline constexpr PageGeometry PaintSum{14580}; // 部位別・加工別塗装集計表
inline constexpr PageGeometry SuperSum{14580}; // 超音波集計表
inline constexpr PageGeometry SrcSum{14610};   // ＳＲＣ階別集計表: 1890 + 16 floors of 795
inline constexpr PageGeometry TaikaSum{14400}; // 耐火被覆集計表
inline constexpr PageGeometry PlSum{12870};    // ＰＬ展開集計表
inline constexpr PageGeometry PlDetail{14640}; // ＰＬ展開明細書
} // namespace pages

} // namespace qmz3::print
