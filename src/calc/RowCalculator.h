#pragma once

#include "calc/CalcCache.h"
#include "calc/CalcRecords.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace qmz3::calc {

struct PartSpec;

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

    // The steps of CalcRow, in its order (the order of the overflow messages).
    // The sizes A..D of the member row, typed or those of its abbreviation; zeros for an unknown one.
    std::array<common::Currency, 4> memberSizes() const;
    // 4-7: row numbers, factory or site, process, SRC floor.
    void calcRowCodes(int kind);
    // 8: the memo of a whole member or of a part.
    void calcMemo(bool isPart, const BunkaiRule &rule, const PartSpec &memberPart);
    // 9: the material grade, or the joint of a weld.
    void calcGradeOrJoint(int shape, int part, const BunkaiRule &rule, const KindInfo *kindInfo);
    // 13-15: 個所, 倍数 and their product; returns the product for the whole member, which the
    // fire-proofing of a decomposed member counts.
    std::int64_t calcCounts(int kind, bool isPart, int partFactor, bool silent);
    // 16, 17: unit and quantity.
    void calcQuantity(bool isPart, const KindInfo *kindInfo);
    // 23: ultrasonic tests.
    void calcUltrasonic(int kind, const KindInfo *kindInfo, bool silent);

    const CalcCache &m_cache;
    // The sheet's 倍数 did not fit its count (setHeadCodes).
    bool m_headCountOutOfRange = false;
};

} // namespace qmz3::calc
