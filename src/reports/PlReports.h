#pragma once

#include "db/Statement.h"
#include "print/PrintSettings.h"
#include "print/ReportDriver.h"
#include "reports/SummaryLines.h"

#include <QHash>

#include <array>
#include <deque>
#include <memory>

namespace qmz3::print {
class ReportKind;
class ReportLayout;
} // namespace qmz3::print

namespace qmz3::reports {

constexpr int PlLinesPerPage = 33;

// ＰＬ展開集計表: the material quantities of ＰＬ展開集計 (built-up members taken as their plates) by
// class and shop/site, kind, material and (bolts) size, with the share of each material in its
// class on the 小計 lines. Welds print no loss rate or required weight.
class clsPrintPLS : public SummaryLineDriver
{
public:
    clsPrintPLS(db::Connection &project, const print::PrintSettings &settings);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void ReportEnd() override;

protected:
    int linesPerPage() const override { return PlLinesPerPage; }
    SizeLevel sizeLevel() const override { return SizeLevel::BoltSizeA; }
    // A chain of totals ending on line 32 ends the page: line 33 would hold a heading alone.
    PageRules pageRules() const override { return {true, PlLinesPerPage - 1}; }
    [[nodiscard]] bool checkPageBreak(int mode) override;
    void formatHeading() override;
    void formatItem() override;
    void formatTotal(Level level) override;
    void beginLine() override;
    void endLine(bool ruleUnder) override;

private:
    enum Sum { sQty, sWeight, sRequired, SumCount };
    // The captions, rules and columns of a class (welds: no loss or required weight).
    void setSectionHeader(int bunrui, int kougen);

    db::Connection &m_project;
    print::PrintSettings m_settings;
    int m_lineClass = 0;
    // Per class and shop/site: the printed weld lengths and required weights added up.
    QHash<int, std::array<Currency, 2>> m_classTotals;
};

// The detail fields of the PL expansion detail, in layout order.
enum PlmField : int {
    fBui, fSetu, fKai, fKigou, fBubun, fYouzai, fSizeA, fSizeB, fSizeC, fSizeD, fMemo, fZaisitu, fZaisyu, fSize,
    fKin, fLong, fKosu, fSuryo, fTanRitu, fTanLong, PlmFieldCount
};

// One plate row of 計算 for the PL expansion detail.
struct PlmRow
{
    int bui = 0, vh = 0, setsu = 0, kai = 0, bunrui = 0, kosu = 0;
    qint64 c9Seq = 0, d9Seq = 0;
    QString kigou, bubun, memo, zaisitu, zaisyu;
    Currency sizeA, w, l, qty, rate, weight;
    // The member block: one member of one tier and floor.
    [[nodiscard]] bool sameBlock(const PlmRow &o) const { return c9Seq == o.c9Seq && setsu == o.setsu && kai == o.kai; }
};

// ＰＬ展開明細書: every plate of the members the calculation expanded, in the calculation's order; the
// first line of a member (and of every page) also shows the member and its sheet row. Near the
// foot of a page a member that would not fit begins the next page.
class clsPrintPLM : public SummaryPageDriver
{
public:
    explicit clsPrintPLM(db::Connection &project, const print::PrintSettings &settings);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void DetailFormat() override;
    void ReportEnd() override;

private:
    // Rows ahead of the cursor, read as needed: the block fit looks at most a page ahead.
    [[nodiscard]] bool has(std::size_t offset);
    [[nodiscard]] bool checkPageBreak(int line);
    void showMember(const PlmRow &r);

    db::Connection &m_project;
    print::PrintSettings m_settings;
    db::Statement m_rows;
    db::Statement m_c9, m_d9;
    bool m_exhausted = false;
    std::deque<PlmRow> m_ahead;
    QHash<int, QString> m_partNames;
    QHash<int, QString> m_floorNames;
    QHash<QString, QString> m_gradeNames, m_jointNames;
    int LineCnt = 0;
    bool MemberShownFlg = false;
    DetailDefaults m_defaults;
    std::array<print::ReportControl *, PlmFieldCount> m_fld{};
    print::ReportControl *m_detailLine = nullptr;
};

std::shared_ptr<print::ReportKind> plsReport();
std::shared_ptr<print::ReportKind> plmReport();

} // namespace qmz3::reports
