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

    // The codes every calculated row of the sheet carries, from head: read once per sheet.
    void setHeadCodes(int vhKubun);
    // The section and floor codes of the pass (a floor of a horizontal sheet, the section of a
    // vertical one).
    void setPassCodes(int passNo);

    void ClearKeisanRow();
    void CalcRow(int kind, int shape, int part, bool silent);
    [[nodiscard]] bool IsAutoWeld(int shape) const;
    void CalcAutoWeld(int kind, int shape, bool silent);
    // The memo line of a row whose 材種コード is blank.
    void setMemoLine();

private:
    // Caps a count at 32767 either way, reporting the overflow with the row's ＳＥＱ unless silent.
    int capped(std::int64_t value, int kind, bool silent, const QString &message);
    void calcUnitWeight();

    // The steps of CalcRow, in the order it takes them (later steps use the values of earlier ones,
    // and the overflow messages come in this order).
    // The sizes A..D of the member row, typed or those of its abbreviation; zeros for an unknown one.
    std::array<common::Currency, 4> memberSizes() const;
    // The codes of the row: its sheet and list row numbers, factory or site, process, SRC floor.
    void calcRowCodes(int kind);
    // The memo of a whole member or of a part.
    void calcMemo(bool isPart, const BunkaiRule &rule, const PartSpec &memberPart);
    // The material grade, or the joint of a weld.
    void calcGradeOrJoint(int shape, int part, const BunkaiRule &rule, const KindInfo *kindInfo);
    // 個所, 倍数 and their product 個所倍数, each capped; returns the product for the whole member,
    // which the fire-proofing of a decomposed member counts.
    std::int64_t calcCounts(int kind, bool isPart, int partFactor, bool silent);
    // The unit and the quantity in it.
    void calcQuantity(bool isPart, const KindInfo *kindInfo);
    // The ultrasonic tests of a weld.
    void calcUltrasonic(int kind, const KindInfo *kindInfo, bool silent);

    const CalcCache &m_cache;
    // The sheet's 倍数 as typed (setHeadCodes): a row that takes it tells its overflow, while the
    // row's Ｃ１倍数 holds it capped.
    std::int64_t m_headBaisu = 1;
};

} // namespace qmz3::calc
