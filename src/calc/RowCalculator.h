#pragma once

#include "calc/CalcCache.h"
#include "calc/CalcRecords.h"

#include <QString>

#include <functional>

namespace qmz3::calc {

// The row computation of the calculation: turns the current member row (with its sheet header
// and pass) into calculated rows. Pure: it reads the in-memory cache and writes only its records;
// the caller stores the rows, lists mismatches or shows the values on the grid.
class RowCalculator
{
public:
    enum TableKind { TakeOff = 2, ReferenceList = 5 };

    explicit RowCalculator(const CalcCache &cache) : m_cache(cache) {}

    HiroiHead head;
    HiroiRow row;
    KeisanRow keisan;

    // Receives the text of every count-overflow message of a run that is not silent.
    std::function<void(const QString &)> overflowMessage;

    // SetHeadCodes step 0: the codes every calculated row of the sheet carries (from head).
    void setHeadCodes(int vhKubun);
    // SetHeadCodes step 1: the pass codes.
    void setPassCodes(int passNo);

    void ClearKeisanRow();
    void CalcRow(int kind, int shape, int part, bool silent);
    [[nodiscard]] bool IsAutoWeld(int shape) const;
    void CalcAutoWeld(int kind, int shape, bool silent);
    // The memo line of a row whose 材種コード is blank.
    void setMemoLine();

private:
    // Caps a count at 32767, reporting the overflow unless silent.
    int capped(std::int64_t value, int kind, bool silent, const QString &message);
    void calcUnitWeight();

    const CalcCache &m_cache;
    // The sheet's 倍数 did not fit its count (setHeadCodes).
    bool m_headCountOutOfRange = false;
};

} // namespace qmz3::calc
