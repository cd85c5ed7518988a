#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>

namespace qmz3::calc {

// The summary kinds by their numbers (8 and 15 are not in use). The run builds them in number
// order; an axis kind is built by the kind that uses it, just before that kind.
enum class SummaryKind : int {
    Grand = 0,             // 大集計
    ByPart = 1,            // 部位別集計
    ByProcess = 2,         // 加工別集計
    SteelByPart = 3,       // 部位別鋼材寸法集計
    SteelByProcess = 4,    // 加工別鋼材寸法集計
    PartComparison = 5,    // 部位別比較
    BySymbol = 6,          // 記号別集計
    SymbolComparison = 7,  // 記号別比較
    PaintByPart = 9,       // 部位別塗装集計
    PaintByProcess = 10,   // 加工別塗装集計
    FireProofing = 11,     // 耐火部位階集計
    Ultrasonic = 12,       // 超音波集計
    SrcFloor = 13,         // ＳＲＣ階集計
    PlateExpansion = 14,   // ＰＬ展開集計
    SymbolAxis = 16,       // 記号別集計横軸
    FireProofingAxis = 17, // 耐火部位階集計横軸
    UltrasonicAxis = 18,   // 超音波集計横軸
    BySection = 19,        // 節別集計
    SectionAxis = 20,      // 節別集計横軸
};

constexpr int toInt(SummaryKind kind)
{
    return static_cast<int>(kind);
}

// Which builder fills a kind's table.
enum class SummaryBuilder {
    Flat,             // one row per group
    Pivot,            // one row per item, one column per part or process in use
    PartComparison,   // 部位別比較
    SymbolComparison, // 記号別比較
    Section,          // 節別集計
    Axis,             // a column axis, built by the kind that uses it
};

// The columns of a pivot kind.
enum class PivotOn {
    None,
    Part,    // 部位 codes
    Process, // 加工 codes
};

struct SummaryKindInfo
{
    SummaryKind kind;
    QStringView title; // shown by the progress window while the kind is built
    QStringView table; // the project table the kind fills
    SummaryBuilder builder;
    std::optional<SummaryKind> axis; // the axis built just before the kind
    PivotOn pivotOn = PivotOn::None;

    QString titleText() const { return title.toString(); }
    QString tableName() const { return table.toString(); }
};

// Every summary kind in number order.
std::span<const SummaryKindInfo> summaryKinds();
const SummaryKindInfo &summaryKindInfo(SummaryKind kind);

} // namespace qmz3::calc
