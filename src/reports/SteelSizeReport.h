#pragma once

#include "print/PrintSettings.h"
#include "reports/ColumnPages.h"
#include "reports/SummaryLines.h"

#include <array>
#include <memory>

namespace qmz3::print {
class ReportKind;
class ReportLayout;
} // namespace qmz3::print

namespace qmz3::reports {

constexpr int SteelSizeLinesPerPage = 38;

// The layout apBKKouSum.
void buildSteelSizeLayout(print::ReportLayout &layout, const QString &title);

// The dimension of a cut piece as printed: width, "X", length; a signed piece (符号) shows its
// width, or its length when it has no width, negative.
struct PieceDimension
{
    QString width, times, length;
};
PieceDimension pieceDimension(const QString &fugou, Currency w, Currency l);

// 部位別鋼材寸法別集計表 (data type 0) and 加工別鋼材寸法別集計表 (1): per steel item a heading, its size
// line and the cut dimensions of its pieces with their weight and count, and the piece count
// of every part or process in use; totals per size, material, kind and over the whole table.
class clsPrintBKKouSum : public SummaryLineDriver
{
public:
    clsPrintBKKouSum(db::Connection &project, const print::PrintSettings &settings, int dataType);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void ReportEnd() override;

protected:
    int linesPerPage() const override { return SteelSizeLinesPerPage; }
    SizeLevel sizeLevel() const override { return SizeLevel::AllSizes; }
    // Every size under its material heading and its size line; the first dimension row says
    // "( 寸法 )".
    bool sizeHeadings() const override { return true; }
    void formatHeading() override;
    void formatItem() override;
    void formatTotal(Level level) override;
    void beginLine() override;
    void endLine(bool ruleUnder) override;
    // A last total line from line 36 on ends the page; the look-ahead keeps a size's last
    // dimension row with its totals.
    PageRules pageRules() const override { return {true, 36}; }
    [[nodiscard]] bool checkPageBreak(int mode) override { return rowLookAhead(mode); }

private:
    db::Connection &m_project;
    print::PrintSettings m_settings;
    int m_dataType;
    ColumnPages m_columns{8};
    std::array<print::ReportControl *, 8> m_slot{};
    std::array<print::ReportControl *, 8> m_slotRule{};
    std::array<print::ReportControl *, 8> m_headRule{};
};

std::shared_ptr<print::ReportKind> steelSizeReport(int dataType);

} // namespace qmz3::reports
