#include "calc/SummaryKind.h"

#include <array>

namespace qmz3::calc {

namespace {

using K = SummaryKind;
using B = SummaryBuilder;

// The progress titles of the fire-proofing kinds name the covering, their tables the part and floor.
constexpr std::array<SummaryKindInfo, 19> Kinds{{
    {K::Grand, u"大集計", u"大集計", B::Flat, {}},
    {K::ByPart, u"部位別集計", u"部位別集計", B::Pivot, {}, PivotOn::Part},
    {K::ByProcess, u"加工別集計", u"加工別集計", B::Pivot, {}, PivotOn::Process},
    {K::SteelByPart, u"部位別鋼材寸法集計", u"部位別鋼材寸法集計", B::Pivot, {}, PivotOn::Part},
    {K::SteelByProcess, u"加工別鋼材寸法集計", u"加工別鋼材寸法集計", B::Pivot, {}, PivotOn::Process},
    {K::PartComparison, u"部位別比較", u"部位別比較", B::PartComparison, {}},
    {K::BySymbol, u"記号別集計", u"記号別集計", B::Flat, K::SymbolAxis},
    {K::SymbolComparison, u"記号別比較", u"記号別比較", B::SymbolComparison, {}},
    {K::PaintByPart, u"部位別塗装集計", u"部位別塗装集計", B::Pivot, {}, PivotOn::Part},
    {K::PaintByProcess, u"加工別塗装集計", u"加工別塗装集計", B::Pivot, {}, PivotOn::Process},
    {K::FireProofing, u"耐火被覆集計", u"耐火部位階集計", B::Flat, K::FireProofingAxis},
    {K::Ultrasonic, u"超音波集計", u"超音波集計", B::Flat, K::UltrasonicAxis},
    {K::SrcFloor, u"ＳＲＣ階集計", u"ＳＲＣ階集計", B::Pivot, {}, PivotOn::Part},
    {K::PlateExpansion, u"ＰＬ展開集計", u"ＰＬ展開集計", B::Flat, {}},
    {K::SymbolAxis, u"記号別集計横軸", u"記号別集計横軸", B::Axis, {}},
    {K::FireProofingAxis, u"耐火被覆集計横軸", u"耐火部位階集計横軸", B::Axis, {}},
    {K::UltrasonicAxis, u"超音波集計横軸", u"超音波集計横軸", B::Axis, {}},
    {K::BySection, u"節別集計", u"節別集計", B::Section, K::SectionAxis},
    {K::SectionAxis, u"節別集計横軸", u"節別集計横軸", B::Axis, {}},
}};

constexpr bool inNumberOrder()
{
    for (std::size_t i = 1; i < Kinds.size(); ++i) {
        if (toInt(Kinds[i - 1].kind) >= toInt(Kinds[i].kind)) {
            return false;
        }
    }
    return true;
}
static_assert(inNumberOrder(), "the run builds the kinds in the order of this table");

} // namespace

std::span<const SummaryKindInfo> summaryKinds()
{
    return Kinds;
}

const SummaryKindInfo &summaryKindInfo(SummaryKind kind)
{
    for (const SummaryKindInfo &info : Kinds) {
        if (info.kind == kind) {
            return info;
        }
    }
    Q_UNREACHABLE();
    return Kinds.front();
}

} // namespace qmz3::calc
