#pragma once

#include "reports/CrossTabDriver.h"

#include <memory>

namespace qmz3::print {
class ReportKind;
}

namespace qmz3::reports {

// One row of 耐火部位階集計: the area of one column in one floor of one part.
struct TaikaRow
{
    int bui = 0;
    QString buiName;
    int kaiCode = 0;
    QString kai;
    int column = 0; // 横軸ＮＯ, from 1
    common::Currency area;
};

enum TaikaPass { TaikaFloorPass = 0, TaikaPartPass = 1 };

// The pages of the fireproofing summary: the floor pass (one line per floor over all parts, then
// "合計"), then from a new page the part pass (per part a heading, its floors and "部位計"). `rows`
// come in the order of the calculation (part, then floor); the floor pass orders them by floor.
// The fixed fields are fldName, fldKai, fldTotal; cells are areas "0.00".
std::vector<CrossPage> taikaPages(const std::vector<TaikaRow> &rows);

void buildTaikaSumLayout(print::ReportLayout &layout);

class clsPrintTaikaSum : public CrossTabDriver
{
public:
    clsPrintTaikaSum(db::Connection &project, const print::PrintSettings &settings);

protected:
    [[nodiscard]] bool OpenSumData() override;
    void CloseSumData() override;
    std::int64_t recordCount() const override { return m_rowCount; }
    [[nodiscard]] bool nextPage(CrossPage &page) override;
    void fillHeader(const CrossPage &page, int horizontalPage) override;
    void placeColumns(const CrossPage &page) override;

private:
    std::vector<CrossPage> m_pages;
    std::size_t m_next = 0;
    std::int64_t m_rowCount = 0;
    int m_placedPass = -1;
};

std::shared_ptr<print::ReportKind> taikaSumReport();

} // namespace qmz3::reports
