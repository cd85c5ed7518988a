#pragma once

#include "print/PrintSettings.h"
#include "reports/ColumnPages.h"
#include "reports/PaintSumReport.h"
#include "reports/SummaryLines.h"

#include <QHash>

#include <memory>
#include <vector>

namespace qmz3::print {
class ReportKind;
class ReportLayout;
} // namespace qmz3::print

namespace qmz3::reports {

// A page group of 記号別集計: one part, tier or floor, class and shop/site; its rows stand
// together in キー order.
struct KigPageGroup
{
    int bui = 0, setsuKaiKbn = 0, setsuKai = 0, bunrui = 0, kougen = 0;
    QString setsuKaiLabel;
    qint64 firstKey = 0, lastKey = 0;
    int rows = 0;
};

// 記号別集計表: the items of 記号別集計 per page group, one column per member symbol of the group
// (with its number of places), eight to a page, and the row total first. The table is read one
// page group at a time, each in one query, so that a large table is neither held whole in
// memory nor queried per line.
class clsPrintKigSum : public SummaryLineDriver
{
public:
    clsPrintKigSum(db::Connection &project, const print::PrintSettings &settings);

    void Initialize() override;
    void ReportStart() override;
    void HeadFormat() override;
    void ReportEnd() override;

    // The page groups to print in order: every part, or the one or two parts of the range with
    // the first one first.
    // ok, when given, is false when the table cannot be read (the list is then empty).
    static std::vector<KigPageGroup> pageGroups(db::Connection &project, const print::PrintSettings &settings,
                                                bool *ok = nullptr);

protected:
    int linesPerPage() const override { return SlotCrossTabLinesPerPage; }
    void formatHeading() override;
    void formatItem() override;
    void formatTotal(Level level) override;
    void beginLine() override;
    void endLine(bool ruleUnder) override;
    int itemRows(int offset) const override;
    // The next page group waits once the rows of this one are printed.
    [[nodiscard]] bool extraDue() const override;
    // A chain's last total on line 37 ends the page; the look-ahead, one symbol's material at a
    // time, keeps an item with the totals after it.
    PageRules pageRules() const override { return {true, SlotCrossTabLinesPerPage - 1}; }
    [[nodiscard]] bool checkPageBreak(int mode) override;

private:
    // The look-ahead with `n` the line the next item will take (mode 0) or the current line.
    [[nodiscard]] bool lookAheadBreak(int mode, int n) const;
    [[nodiscard]] bool loadGroup(std::size_t index);
    int unitOf(int bunrui) const;
    const QString &formatOf(int bunrui) const;

    db::Connection &m_project;
    print::PrintSettings m_settings;
    std::vector<KigPageGroup> m_groups;
    std::size_t m_group = 0;
    QHash<int, int> m_columnOf; // 横軸ＮＯ → column
    // Per row of the group, worked out once as it is read: the rows of the item that starts on
    // it (a group may have a thousand symbols, each column page reads its items again), its
    // column and its value in the group's unit.
    std::vector<int> m_itemRows;
    std::vector<int> m_rowColumn;
    std::vector<Currency> m_rowValue;
    ColumnPages m_columns{8};
    SlotCrossTabControls m_ctl;
    QHash<int, QString> m_partNames;
    int SteelUnit = 0, BoltUnit = 0;
    int PrtPageNo = 1;
    int m_axisCol = -1, m_qtyCol = -1, m_tCol = -1, m_kgCol = -1;
    bool m_lineBlank = false;
    QString m_projectName;
    QString m_date;
};

std::shared_ptr<print::ReportKind> kigSumReport();

} // namespace qmz3::reports
