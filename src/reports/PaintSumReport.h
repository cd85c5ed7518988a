#pragma once

#include "print/PrintSettings.h"
#include "reports/ColumnPages.h"
#include "reports/SummaryLines.h"

#include <QHash>

#include <array>
#include <memory>

namespace qmz3::print {
class ReportKind;
class ReportLayout;
} // namespace qmz3::print

namespace qmz3::reports {

constexpr int SlotCrossTabLinesPerPage = 38;

// The detail line and caption block shared by the painting and symbol summaries: the material
// columns, a row-total column (`totalField`) and eight slots with a rule at the right of each.
// The caption block runs from y 765 to `captionBottom`; the header's own fields are the caller's.
struct SlotCrossTabControls
{
    std::array<print::ReportControl *, 8> slot{}, slotRule{}, headRule{}, headU{}, headD{};
    print::ReportControl *detailLine = nullptr;
    std::vector<print::ReportControl *> headHorizontals;
    void find(print::ReportLayout &layout);
    // Rules of the slots in use, on the page header and on the line.
    void applyHeadRules(int slotsInUse) const;
    void applyDetailRules(int slotsInUse) const;
};
void buildSlotCrossTabLayout(print::ReportLayout &layout, const QString &title, const QString &totalField,
                             int captionBottom, int captionUpperY, int captionLowerY);

// 部位別塗装集計表 (data type 0) and 加工別塗装集計表 (1): painted areas of 部位別塗装集計 / 加工別塗装集計,
// one page group per painting kind, with the row total (面積) and one column per part or process
// in use (at most sixteen, eight to a page).
class clsPrintBKTosouSum : public SummaryLineDriver
{
public:
    clsPrintBKTosouSum(db::Connection &project, const print::PrintSettings &settings, int dataType);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void ReportEnd() override;

protected:
    int linesPerPage() const override { return SlotCrossTabLinesPerPage; }
    void formatHeading() override;
    void formatItem() override;
    void formatTotal(Level level) override;
    void beginLine() override;
    void endLine(bool ruleUnder) override;
    // A chain's last total on line 37 ends the page; the look-ahead keeps an item with the totals
    // after it.
    PageRules pageRules() const override { return {true, SlotCrossTabLinesPerPage - 1}; }
    [[nodiscard]] bool checkPageBreak(int mode) override;

private:
    db::Connection &m_project;
    print::PrintSettings m_settings;
    int m_dataType;
    QString m_name;
    ColumnPages m_columns{8};
    SlotCrossTabControls m_ctl;
    QHash<int, QString> m_tosouNames;
    int PrtPageNo = 1;
    int m_areaColumn = -1;
    int m_firstCell = -1;
    QString m_projectName;
    QString m_date;
};

// The painting kind's name of 物件概要３塗装; 16 blanks for an unknown code or a Null name.
// ok, when given, is false when the names cannot be read.
QHash<int, QString> tosouNames(db::Connection &project, bool *ok = nullptr);

std::shared_ptr<print::ReportKind> paintSumReport(int dataType);

} // namespace qmz3::reports
