#include "reports/ColumnPages.h"

#include "print/PrintText.h"
#include "print/ReportLayout.h"
#include "reports/SummaryLines.h"

#include <algorithm>

namespace qmz3::reports {

// ---------------------------------------------------------------------------------------------
// ColumnPages

void ColumnPages::addNamed(int no, const QString &name, int captionBytes)
{
    SumColInfo info;
    info.No = no;
    print::SplitTwoLines(name, info.CaptionU, info.CaptionD, captionBytes);
    add(std::move(info));
}

int ColumnPages::slotsInUse() const
{
    const int n = ColCnt();
    if (n <= m_perPage) {
        return n;
    }
    if (YokoPage < YokoPageMax()) {
        return m_perPage;
    }
    const int rest = n % m_perPage;
    return rest == 0 ? m_perPage : rest;
}

int ColumnPages::columnOfSlot(int slot) const
{
    if (slot < 1 || slot > slotsInUse()) {
        return 0;
    }
    return (YokoPage - 1) * m_perPage + slot;
}

const SumColInfo *ColumnPages::column(int column) const
{
    if (column < 1 || column > ColCnt()) {
        return nullptr;
    }
    return &m_columns[std::size_t(column - 1)];
}

void ColumnPages::clearPageSums(LevelSums &sums, Level level) const
{
    if (firstPage()) {
        sums.clear(level, 0, 0);
    }
    if (slotsInUse() > 0) {
        sums.clear(level, firstColumn(), lastColumn());
    }
}

bool ColumnPages::advance()
{
    if (YokoPage < YokoPageMax()) {
        ++YokoPage;
        return true;
    }
    YokoPage = 1;
    return false;
}

void ColumnPages::applySlotRules(const std::vector<print::ReportControl *> &slotRules,
                                 const std::vector<print::ReportControl *> &horizontals, int slotsInUse)
{
    for (std::size_t i = 0; i < slotRules.size(); ++i) {
        if (slotRules[i]) {
            slotRules[i]->setVisible(int(i) < slotsInUse);
        }
    }
    const int last = std::clamp(slotsInUse, 1, int(slotRules.size())) - 1;
    if (slotRules.empty() || !slotRules[std::size_t(last)]) {
        return;
    }
    const int right = slotRules[std::size_t(last)]->left();
    for (print::ReportControl *h : horizontals) {
        if (h) {
            h->setWidth(right - h->left());
        }
    }
}

} // namespace qmz3::reports
