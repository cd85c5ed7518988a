#include "calc/RowCalculator.h"

#include "calc/Decomposition.h"
#include "calc/ExactText.h"
#include "calc/FireProofing.h"
#include "calc/Painting.h"
#include "calc/UnitWeights.h"
#include "calc/WeldCalc.h"
#include "common/NumberText.h"
#include "common/Rounding.h"

#include <algorithm>

namespace qmz3::calc {

using common::Currency;

namespace {

constexpr std::int64_t CountCap = 32767;

const QString &msgKashoSu()
{
    static const QString s = QStringLiteral(" で個所数がｵｰﾊﾞｰﾌﾛｰしました。");
    return s;
}
const QString &msgBaisu()
{
    static const QString s = QStringLiteral(" で倍数がｵｰﾊﾞｰﾌﾛｰしました。");
    return s;
}
const QString &msgKashoBaisu()
{
    static const QString s = QStringLiteral(" で個所倍数がｵｰﾊﾞｰﾌﾛｰしました。");
    return s;
}
const QString &msgUltra()
{
    static const QString s = QStringLiteral(" で超音波数量がｵｰﾊﾞｰﾌﾛｰしました。");
    return s;
}
const QString &msgKasho()
{
    static const QString s = QStringLiteral(" で個所がｵｰﾊﾞｰﾌﾛｰしました。");
    return s;
}

Exact round(const Exact &x, int digits)
{
    return Exact::fromCurrency(common::RoundByMode(x.toCurrency(), digits, 0));
}

std::int64_t numberOr(const QString &text, std::int64_t blankValue)
{
    return isBlank(text) ? blankValue : wholeOrZero(text);
}

// A typed count, held one past its 16-bit range (countOrZero): the caps below store 32767 and tell
// it, and the products stay far inside 64 bits before they are capped.
std::int64_t countOr(const QString &text, std::int64_t blankValue)
{
    return isBlank(text) ? blankValue : countOrZero(text);
}

} // namespace

void RowCalculator::setHeadCodes(int vhKubun)
{
    keisan.bui = int(numberOr(head.bui, 0));
    keisan.vh = vhKubun;
    keisan.c1Kigou = head.kigou;
    keisan.c1BubunMeisho = head.bubunMeisho;
    m_headBaisu = countOr(head.baisu, 1);
    keisan.c1Baisu = int(std::clamp(m_headBaisu, -CountCap, CountCap));
    keisan.c1Seq = numberOr(head.seq, 0);
    head.kakouShijiCode = int(numberOr(head.kakouShiji, 1));
    head.tosouShijiCode = int(numberOr(head.tosouShiji, 0));
}

void RowCalculator::setPassCodes(int passNo)
{
    if (keisan.vh == 1) {
        keisan.setsu = int(numberOr(head.setsu, 0));
        keisan.kai = 0;
    } else if (keisan.vh == 2 && passNo >= 1 && passNo < m_cache.setsuKaiTbl.size()) {
        keisan.kai = m_cache.setsuKaiTbl[passNo].kaiCode;
        keisan.setsu = m_cache.setsuKaiTbl[passNo].setsuCode;
    } else {
        keisan.setsu = 0;
        keisan.kai = 0;
    }
}

void RowCalculator::ClearKeisanRow()
{
    KeisanRow cleared;
    // The header and pass part survives.
    cleared.key = keisan.key;
    cleared.bui = keisan.bui;
    cleared.setsu = keisan.setsu;
    cleared.kai = keisan.kai;
    cleared.vh = keisan.vh;
    cleared.c1Kigou = keisan.c1Kigou;
    cleared.c1BubunMeisho = keisan.c1BubunMeisho;
    cleared.c1Baisu = keisan.c1Baisu;
    cleared.c1Seq = keisan.c1Seq;
    cleared.memoRowFlag = keisan.memoRowFlag;
    keisan = cleared;
}

void RowCalculator::setMemoLine()
{
    ClearKeisanRow();
    keisan.memoRowFlag = true;
    keisan.c9Seq = numberOr(row.seq, 0);
    keisan.memo = row.memo;
}

int RowCalculator::capped(std::int64_t value, int kind, bool silent, const QString &message)
{
    // Negative counts are capped alike, so a stored count always fits its 16-bit column.
    if (value <= CountCap && value >= -CountCap) {
        return int(value);
    }
    if (!silent && overflowMessage) {
        const QString prefix =
            kind == ReferenceList ? QStringLiteral("D9 SEQNO:") : QStringLiteral("C9 SEQNO:");
        overflowMessage(prefix + row.seq + message);
    }
    return int(value < 0 ? -CountCap : CountCap);
}

bool RowCalculator::IsAutoWeld(int shape) const
{
    if (shape <= 0 || shape > 6) {
        return false;
    }
    const QString flag = row.bunkaiYousetsu.trimmed();
    if (flag.isEmpty()) {
        return m_cache.bunkaiRule[shape].weldFlag == 1;
    }
    return flag == u"1";
}

void RowCalculator::CalcRow(int kind, int shape, int part, bool silent)
{
    KeisanRow &k = keisan;
    const BunkaiRule &rule = m_cache.bunkaiRule[shape >= 0 && shape <= 6 ? shape : 0];
    const bool isPart = shape != 0;

    // Sizes of the member (needed for the part geometry before the kind is known).
    const std::array<Currency, 4> member = memberSizes();
    PartSpec memberPart;
    if (isPart) {
        memberPart = partSpec(shape, part, rule, member);
    }

    // The kind and its class.
    k.zaisyu = isPart ? memberPart.zaisyu : row.zaisyu.trimmed();
    const KindInfo *kindInfo = m_cache.kindByCode(k.zaisyu);
    k.daiBunrui = kindInfo ? kindInfo->bunrui : 0;
    k.zaisyuOrder = kindInfo ? kindInfo->order : 0;

    calcRowCodes(kind);
    calcMemo(isPart, rule, memberPart);
    calcGradeOrJoint(shape, part, rule, kindInfo);

    // Sizes, sign, width and length.
    k.size = isPart ? memberPart.size : member;
    k.fugou = row.fugou;
    k.width = isPart ? Exact::fromCurrency(memberPart.width) : numOrZero(row.sunpouW).shifted(3);
    k.length = numOrZero(row.sunpouL).shifted(3);

    const std::int64_t memberCount = calcCounts(kind, isPart, memberPart.factor, silent);
    calcQuantity(isPart, kindInfo);

    // Unit weight and weight.
    calcUnitWeight();
    k.weight = round(k.quantity * k.unitWeight, 2);

    // The reference list, abbreviation and decomposed kind the row came from.
    k.sanshouList = kind == ReferenceList ? row.sanshouList : QString(16, u' ');
    k.shouryaku = row.shouryaku;
    k.bunkaiMae = isPart ? row.zaisyu.trimmed() : QString(2, u' ');

    // Painting.
    const PaintResult paint = calcPainting(m_cache, k, row, head.tosouShijiCode);
    k.tosouCode = paint.tosouCode;
    k.unitArea = paint.unitArea;
    k.paintArea = paint.paintArea;

    // Fire-proofing, on a whole member or on the first part of a decomposed one.
    if (!isPart || memberPart.first) {
        const FireResult fire =
            calcFireProofing(m_cache, k, row, isPart ? member : k.size, memberCount, isPart ? shape : 0);
        k.taikaCode = fire.taikaCode;
        k.taikaAtsu = fire.taikaAtsu;
        k.taikaGirth = fire.girth;
        k.taikaLength = fire.length;
        k.taikaArea = fire.area;
        k.taikaKai = fire.kai;
    }

    calcUltrasonic(kind, kindInfo, silent);
}

std::array<Currency, 4> RowCalculator::memberSizes() const
{
    if (isBlank(row.shouryaku)) {
        return {common::CnvSizeVal(row.sizeA), common::CnvSizeVal(row.sizeB), common::CnvSizeVal(row.sizeC),
                common::CnvSizeVal(row.sizeD)};
    }
    if (const MaterialInfo *m = m_cache.materialByAbbreviation(row.zaisyu, row.shouryaku)) {
        return m->size;
    }
    return {};
}

void RowCalculator::calcRowCodes(int kind)
{
    KeisanRow &k = keisan;
    // Row numbers: the take-off row's, and of a list row its list's and its own.
    k.c9Seq = numberOr(row.seq, 0);
    if (kind == ReferenceList) {
        k.d1Seq = numberOr(head.listSeq, 0);
        k.d9Seq = numberOr(row.seq, 0);
    } else {
        k.d1Seq = 0;
        k.d9Seq = 0;
    }

    // Factory or site: bolts default to site, welds to factory, steel has none.
    switch (k.daiBunrui) {
    case 2:
        k.kougen = int(numberOr(row.kougenShiji, 2));
        break;
    case 3:
        k.kougen = int(numberOr(row.kougenShiji, 1));
        break;
    default:
        k.kougen = 0;
    }

    // Process: the row's, else the sheet's, while processes are in use.
    k.kakou = m_cache.kakouInUse ? int(numberOr(row.kakouCode, head.kakouShijiCode)) : 0;

    // SRC floor: none for a weld or a row that says 0; else the row's, the sheet's or the pass's.
    if (k.daiBunrui == 3 || row.srcKai.trimmed() == u"0") {
        k.srcKai = 0;
    } else if (!isBlank(row.srcKai)) {
        k.srcKai = m_cache.SetsuKaiLookup(row.srcKai, 1);
    } else if (!isBlank(head.srcKai)) {
        k.srcKai = m_cache.SetsuKaiLookup(rightAligned(head.srcKai.trimmed(), 2), 1);
    } else if (k.vh == 1) {
        k.srcKai = m_cache.SetsuKaiLookup(k.setsu, 2);
    } else {
        k.srcKai = k.kai;
    }
}

void RowCalculator::calcMemo(bool isPart, const BunkaiRule &rule, const PartSpec &memberPart)
{
    KeisanRow &k = keisan;
    if (!isPart) {
        k.memo = row.memo;
    } else if (rule.memoFlag == 1) {
        k.memo = memberPart.label;
    } else if (rule.memoFlag == 0 && memberPart.first) {
        k.memo = row.memo;
    } else {
        k.memo = QString(16, u' ');
    }
}

void RowCalculator::calcGradeOrJoint(int shape, int part, const BunkaiRule &rule, const KindInfo *kindInfo)
{
    KeisanRow &k = keisan;
    const bool isPart = shape != 0;
    const bool rowGradeBlank = isBlank(row.zaisituTugite);
    auto kindStdOrSteel = [&]() {
        if (kindInfo && !isBlank(kindInfo->stdZaisitu)) {
            return kindInfo->stdZaisitu;
        }
        return m_cache.steelStdZaisitu;
    };
    switch (k.daiBunrui) {
    case 1:
        if (!rowGradeBlank) {
            k.zaisituTugite = row.zaisituTugite;
        } else if (!isPart) {
            k.zaisituTugite = kindInfo ? kindStdOrSteel() : m_cache.steelStdZaisitu;
        } else {
            const QString named = part == 1 ? rule.zaisitu1 : (part == 2 ? rule.zaisitu2 : QString());
            const bool bhbt = (shape == 1 || shape == 2) && (part == 1 || part == 2);
            if (bhbt && !isBlank(named)) {
                k.zaisituTugite = named;
            } else {
                k.zaisituTugite = kindInfo ? kindStdOrSteel() : m_cache.steelStdZaisitu;
                if ((bhbt || kindInfo) && !m_cache.stdZaisituCode[shape].trimmed().isEmpty() &&
                    m_cache.stdZaisituPri[shape] == 1) {
                    k.zaisituTugite = m_cache.stdZaisituCode[shape];
                }
            }
        }
        break;
    case 2:
        if (!rowGradeBlank) {
            k.zaisituTugite = row.zaisituTugite;
        } else if (kindInfo && !isBlank(kindInfo->stdZaisitu)) {
            k.zaisituTugite = kindInfo->stdZaisitu;
        } else {
            k.zaisituTugite = m_cache.boltStdZaisitu;
        }
        break;
    case 3:
        if (isPart) {
            k.zaisituTugite = QString::number(rule.weldJoint);
        } else {
            k.zaisituTugite = rowGradeBlank ? QStringLiteral("0") : row.zaisituTugite;
        }
        break;
    default:
        k.zaisituTugite = QString(1, u' ');
    }
}

std::int64_t RowCalculator::calcCounts(int kind, bool isPart, int partFactor, bool silent)
{
    KeisanRow &k = keisan;
    std::int64_t kasho;
    if (kind == ReferenceList) {
        kasho = countOr(row.d9Kasho, 1);
        if (!isBlank(row.c9Kasho)) {
            kasho = kasho * countOr(row.c9Kasho, 1);
        }
    } else {
        kasho = countOr(row.c9Kasho, 1);
    }
    kasho = capped(kasho, kind, silent, msgKashoSu());
    const std::int64_t memberKasho = kasho;
    if (isPart) {
        kasho = capped(kasho * partFactor, kind, silent, msgKashoSu());
    }
    k.kasho = int(kasho);
    if (kind == ReferenceList) {
        const std::int64_t d9 = countOr(row.d9Baisu, 1);
        const std::int64_t c9 = isBlank(row.c9Baisu) ? m_headBaisu : countOr(row.c9Baisu, 1);
        k.baisu = capped(d9 * c9, kind, silent, msgBaisu());
    } else {
        k.baisu = capped(countOr(row.c9Baisu, m_headBaisu), kind, silent, msgBaisu());
    }
    k.kashoBaisu = capped(std::int64_t(k.kasho) * k.baisu, kind, silent, msgKashoBaisu());
    if (isPart) {
        return capped(memberKasho * k.baisu, kind, silent, msgKashoBaisu());
    }
    return k.kashoBaisu;
}

void RowCalculator::calcQuantity(bool isPart, const KindInfo *kindInfo)
{
    KeisanRow &k = keisan;
    if (!isPart) {
        k.unitCode = kindInfo ? kindInfo->unitCode : 0;
    } else if (k.daiBunrui == 1) {
        k.unitCode = k.zaisyu == u"PL" ? 2 : 1;
    } else if (k.daiBunrui == 3) {
        k.unitCode = 1;
    }
    const Exact n = Exact::fromInt(k.kashoBaisu);
    switch (k.unitCode) {
    case 0:
        k.quantity = round(n, 3);
        break;
    case 1:
        k.quantity = round(k.length * n, 3);
        break;
    case 2:
        k.quantity = round(k.width * k.length * n, 3);
        break;
    default:
        k.quantity = Exact();
        break;
    }
    if (k.fugou == u"-") {
        k.quantity = -k.quantity;
    }
}

void RowCalculator::calcUltrasonic(int kind, const KindInfo *kindInfo, bool silent)
{
    KeisanRow &k = keisan;
    if (k.daiBunrui == 3 && kindInfo && kindInfo->ultraFlag == 1) {
        const int per =
            ultrasonicLocations(row.ultraKasho, k.length, kindInfo->ultraRange, m_cache.ultraTruncate, false);
        k.ultraCount = capped(std::int64_t(per) * k.kashoBaisu, kind, silent, msgUltra());
        if (k.fugou == u"-") {
            k.ultraCount = -k.ultraCount;
        }
        k.ultraSetsuKai = k.vh == 1 ? k.setsu : (k.vh == 2 || k.vh == 3 ? k.kai : 0);
    } else {
        k.ultraCount = 0;
        k.ultraSetsuKai = 0;
    }
}

void RowCalculator::calcUnitWeight()
{
    KeisanRow &k = keisan;
    if (const auto w = autoUnitWeight(m_cache, k.zaisyu, k.size)) {
        k.unitWeight = Exact::fromCurrency(*w);
        return;
    }
    const int bolt = boltKindOf(k.zaisyu);
    if (bolt >= 0) {
        const BoltWeight b = CalcBoltWeight(m_cache, CalcCache::BoltKind(bolt), k.size[0], k.size[1],
                                            m_cache.kubishitaRound[bolt]);
        k.unitWeight = Exact::fromCurrency(b.weight);
        k.size[1] = Currency::fromInt(b.length);
        return;
    }
    const int anchor = anchorKindOf(k.zaisyu);
    if (anchor >= 0 && m_cache.autoFlag[CalcCache::AB + anchor] == 0) {
        k.unitWeight = Exact::fromCurrency(CalcAnchorWeight(m_cache, anchor, k.size[0], k.size[1]));
        return;
    }
    if (k.daiBunrui == 1 || k.daiBunrui == 2) {
        const MaterialInfo *m = m_cache.material(k.zaisyu, k.size);
        k.unitWeight = m ? m->unitWeight : Exact();
    } else if (k.daiBunrui == 3) {
        k.size[0] = GetFilletSize(m_cache, k.zaisyu, k.size[0], row.sumiShiji);
        const auto rate = m_cache.weldRate(int(wholeOrZero(k.zaisituTugite)), k.zaisyu, k.size[0]);
        k.unitWeight = rate.value_or(Exact());
    } else {
        k.unitWeight = Exact();
    }
}

void RowCalculator::CalcAutoWeld(int kind, int shape, bool silent)
{
    KeisanRow &k = keisan;
    const BunkaiRule &rule = m_cache.bunkaiRule[shape >= 0 && shape <= 6 ? shape : 0];
    k.zaisyu = rule.weldKind;
    k.daiBunrui = 3;
    k.zaisyuOrder = 0;
    k.kougen = 0;
    k.srcKai = 0;
    k.memo = QString(16, u' ');
    k.zaisituTugite = QString::number(rule.weldJoint);
    k.size = {k.size[2], {}, {}, {}};
    k.width = Exact();
    k.kashoBaisu = 0;
    k.unitCode = 1;
    k.quantity = Exact();
    k.unitWeight = Exact();
    k.weight = Exact();
    k.tosouCode = 0;
    k.unitArea = Exact();
    k.paintArea = Exact();
    k.taikaCode = 0;
    k.taikaAtsu = 0;
    k.taikaGirth = Exact();
    k.taikaLength = Exact();
    k.taikaArea = Exact();
    k.taikaKai = 0;
    k.ultraCount = 0;
    k.ultraSetsuKai = 0;

    if (const KindInfo *weldKind = m_cache.kind(3, k.zaisyu)) {
        k.zaisyuOrder = weldKind->order;
    }
    k.kougen = int(numberOr(row.kougenShiji, 1));

    int factor = 0;
    if (shape >= 1 && shape <= 4) {
        factor = rule.weldKasho;
    } else if (shape == 5 || shape == 6) {
        switch (rule.pattern) {
        case 0:
            factor = rule.weldKashoPlate;
            break;
        case 1:
            factor = rule.weldKashoShape;
            break;
        case 2:
            factor = rule.weldKashoShapePlate;
            break;
        default:
            factor = 0;
        }
    }
    k.kasho = capped(std::int64_t(k.kasho) * factor, kind, silent, msgKasho());
    k.kashoBaisu = capped(std::int64_t(k.kasho) * k.baisu, kind, silent, msgKashoBaisu());
    k.quantity = k.length * Exact::fromInt(k.kashoBaisu);
    if (k.fugou == u"-") {
        k.quantity = -k.quantity;
    }
    k.size[0] = GetFilletSize(m_cache, k.zaisyu, k.size[0], row.sumiShiji);
    k.unitWeight = m_cache.weldRate(int(wholeOrZero(k.zaisituTugite)), k.zaisyu, k.size[0]).value_or(Exact());
    k.weight = round(k.quantity * k.unitWeight, 2);

    const KindInfo *ultra = m_cache.kindByCode(k.zaisyu);
    if (ultra && ultra->ultraFlag == 1) {
        const int per = ultrasonicLocations(row.ultraKasho, k.length, ultra->ultraRange,
                                            m_cache.ultraTruncateAutoWeld, true);
        k.ultraCount = capped(std::int64_t(per) * k.kashoBaisu, kind, silent, msgUltra());
        if (k.fugou == u"-") {
            k.ultraCount = -k.ultraCount;
        }
        k.ultraSetsuKai = k.vh == 1 ? k.setsu : (k.vh == 2 || k.vh == 3 ? k.kai : 0);
    }
}

} // namespace qmz3::calc
