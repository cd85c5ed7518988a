#pragma once

#include "common/Currency.h"
#include "print/PrintSettings.h"
#include "reports/SummaryLines.h"

#include <QHash>

#include <array>
#include <memory>

namespace qmz3::print {
class ReportKind;
class ReportLayout;
} // namespace qmz3::print

namespace qmz3::reports {

constexpr int GrandLinesPerPage = 33;

// The layout apSum of the grand summary.
void buildGrandSummaryLayout(print::ReportLayout &layout);

// The bolt count of an item: 数量 with its loss, to one decimal and then to a whole number, half
// up (roundHalfUp) or up.
Currency boltCount(Currency quantity, Currency lossRate, bool roundHalfUp);

// 大集計表: every item of 大集計 by class, kind, material and (bolts) size, with the total lines,
// the share of each material, the required bolt counts, the painted weight when asked for and the
// scrap line after the steel total when the project asks for it.
class clsPrintSum : public SummaryLineDriver
{
public:
    clsPrintSum(db::Connection &project, const print::PrintSettings &settings);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void ReportEnd() override;

protected:
    int linesPerPage() const override { return GrandLinesPerPage; }
    SizeLevel sizeLevel() const override { return SizeLevel::BoltSizeA; }
    void formatHeading() override;
    void formatItem() override;
    void formatTotal(Level level) override;
    [[nodiscard]] bool formatExtra() override;
    [[nodiscard]] bool extraDue() const override { return ScrapFlg; }
    int extraLinesAfterClass(int offset) const override;
    PageRules pageRules() const override { return {true, GrandLinesPerPage - 1}; }
    [[nodiscard]] bool checkPageBreak(int mode) override;
    void beginLine() override;
    void endLine(bool ruleUnder) override;

private:
    // Sums: 数量, 重量溶接長, 所要重量, 塗装有所要重量, bolt count.
    enum Sum { sQty, sWeight, sRequired, sPainted, sBolts, SumCount };
    void setSectionHeader(int bunrui, int kougen);
    void xlSetup();
    void xlHeader(int bunrui, int kougen);

    db::Connection &m_project;
    print::PrintSettings m_settings;
    int TosoFlg = 0;
    int ScrapKbn = 0;
    int ScrapWari = 0;
    bool BoltRoundKbn = false;
    bool ScrapFlg = false;
    Currency ScrapShoyou, ScrapJyuryo;
    // Per class and shop/site: the printed weld lengths and required weights added up (the
    // denominators of 構成率).
    QHash<int, std::array<Currency, 2>> m_classTotals;
    int m_lineClass = 0; // the class the current line belongs to
    XlPager m_xl;
    XlRowCells m_xlLine;
    bool m_lineIsScrap = false;
    bool m_lineIsTotal = false;
};

std::shared_ptr<print::ReportKind> grandSummaryReport();

} // namespace qmz3::reports
