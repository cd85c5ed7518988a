#pragma once

#include "reports/CrossTabDriver.h"

#include <memory>

namespace qmz3::print {
class ReportKind;
}

namespace qmz3::reports {

// One row of 超音波集計: the test points of one material column in one node/floor of a part.
struct SuperRow
{
    int kougen = 0; // 工現指示: 1 工場, 2 現場
    int bui = 0;
    QString buiName;
    int kaiCode = 0;
    QString kai;
    int column = 0; // 横軸ＮＯ, from 1
    common::Currency points;
};

// The pages of the ultrasonic summary: per shop/site group, per part a heading, its node/floor
// lines and "部位計", then "合　計" and a new page. Fixed fields fldName, fldKai, fldTotal; the row
// total and the cells are plain numbers. A page's kind is the group's 工現指示.
std::vector<CrossPage> superPages(const std::vector<SuperRow> &rows);

void buildSuperSumLayout(print::ReportLayout &layout);

class clsPrintSuperSum : public CrossTabDriver
{
public:
    clsPrintSuperSum(db::Connection &project, const print::PrintSettings &settings);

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

std::shared_ptr<print::ReportKind> superSumReport();

} // namespace qmz3::reports
