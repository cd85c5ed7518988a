#pragma once

#include "reports/CrossTabDriver.h"

#include <array>
#include <memory>

namespace qmz3::print {
class ReportKind;
}

namespace qmz3::reports {

// One row of ＳＲＣ階集計: a class's design weight and part weights on one floor.
struct SrcRow
{
    int bunrui = 0; // 1 鋼材, 2 ボルト
    int kaiCode = 0;
    QString kai;
    common::Currency design;
    std::array<common::Currency, 16> weights{}; // 重量1..16: the parts in use, in order
};

// Page kinds of the SRC floor summary: the class of the first pass, or the second pass.
constexpr int SrcSecondPass = 9;

// The pages of the SRC floor summary: the first pass per class (its floors and "合計", each class
// on its own pages), then from a new page the second pass (every floor summed over the classes,
// "合計"). `rows` in class and floor order; `columns` = the number of parts in use. The one fixed
// field is fldKai; the row total is 設計重量.
std::vector<CrossPage> srcPages(const std::vector<SrcRow> &rows, int columns);

void buildSrcSumLayout(print::ReportLayout &layout);

class clsPrintSRCSum : public CrossTabDriver
{
public:
    clsPrintSRCSum(db::Connection &project, const print::PrintSettings &settings);

protected:
    [[nodiscard]] bool OpenSumData() override;
    void CloseSumData() override { m_pages.clear(); }
    std::int64_t recordCount() const override { return m_rowCount; }
    [[nodiscard]] bool nextPage(CrossPage &page) override;
    void fillHeader(const CrossPage &page, int horizontalPage) override;

private:
    std::vector<CrossPage> m_pages;
    std::size_t m_next = 0;
    std::int64_t m_rowCount = 0;
};

std::shared_ptr<print::ReportKind> srcSumReport();

} // namespace qmz3::reports
