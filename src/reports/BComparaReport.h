#pragma once

#include "common/Currency.h"
#include "reports/SummaryDriver.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace qmz3::print {
class ReportKind;
}

namespace qmz3::reports {

// One row of 部位別比較: a part with its figures as the calculation stored them.
struct BComparaRow
{
    QString name; // 部位名称
    // 鋼材重量ｔ, 鋼材％, ボルト重量ｔ, ボルト％, 溶接長, 溶接％, 面積比鋼, 面積比鋼ボ, 容積比鋼, 容積比鋼ボ,
    // ボルト重量比, ボルト本数比, 溶接比鋼, 溶接比鋼ボ: the fourteen number columns, left to right.
    std::array<common::Currency, 14> values{};
};

// What the total line is worked out from: the sums of the printed part rows, the project's floor
// area and volume (empty when not entered) and its bolt count (empty without bolt rows).
struct BComparaTotalsInput
{
    common::Currency steel, bolt, weld;
    std::optional<double> floorArea, volume, boltCount;
};
// The eleven total fields FotTotal1..11: the three sums, then the ratios. A ratio that cannot be
// worked out (divisor 0 or missing) or that is 0 at four decimals prints blank; otherwise it is
// rounded half up to two decimals.
std::array<QString, 11> bComparaTotals(const BComparaTotalsInput &in);

// The part lines' number texts, in the order of BComparaRow::values.
std::array<QString, 14> bComparaLine(const BComparaRow &row);

void buildBComparaLayout(print::ReportLayout &layout);

// 部位別比較表: one line per part in 部位コード order, then the total line in the group footer; its
// pages break where the engine runs out of room.
class clsPrintBCompara : public SummaryDriver
{
public:
    clsPrintBCompara(db::Connection &project, const print::PrintSettings &settings);

    void Initialize() override;
    void HeadFormat() override;
    void DetailFormat() override;
    void FootFormat() override;

protected:
    [[nodiscard]] bool OpenSumData() override;
    void CloseSumData() override;
    std::int64_t recordCount() const override { return std::int64_t(m_rows.size()); }
    void start() override;

private:
    std::vector<BComparaRow> m_rows;
    std::size_t m_at = 0;
    std::array<common::Currency, 3> SumTotal{};
    std::optional<double> m_floorArea, m_volume;
    std::array<print::ReportControl *, 15> m_fields{};
};

std::shared_ptr<print::ReportKind> bComparaReport();

} // namespace qmz3::reports
