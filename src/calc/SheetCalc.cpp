/*
 * Calculates the rows of a sheet window's grid. Header controls and grid cells are first read into
 * the fixed-width texts of HiroiHead and HiroiRow. CalcSheet then checks the master values,
 * rebuilds 節階変換, loads the cache and the grade and joint name tables, and runs each grid row
 * through SheetCalculator. SheetCalculator wraps a RowCalculator, adds each calculated line to
 * per-class totals and fills that row's four result cells. A take-off row that names a reference
 * list is expanded into the list's rows. If any figure leaves the Currency range during the run,
 * the whole result is marked failed.
 */
#include "calc/SheetCalc.h"

#include "calc/CalcCacheLoader.h"
#include "calc/Decomposition.h"
#include "calc/ExactText.h"
#include "calc/MasterValues.h"
#include "calc/RowCalculator.h"
#include "calc/SetsuKaiHenkan.h"
#include "calc/SheetRows.h"
#include "common/ByteText.h"
#include "common/NumberText.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "sheets/SheetColumns.h"

#include <QHash>

namespace qmz3::calc {

using namespace Qt::StringLiterals;

namespace {

// Grid rows hold their cells as the sheet documents do: column c at index c - 1.
QString cell(const QStringList &cells, int column)
{
    // QStringList::value gives an empty string for an index out of range, so a missing column, or
    // a column number of 0 or less, reads as empty.
    return cells.value(column - 1);
}

// The "@" pattern: right-aligned in width, a blank text as blanks.
QString at(const QString &text, int width)
{
    return rightAligned(text, width);
}

// A cell read by the rule of its column; blank cells give blanks of the field width.
QString firstBytes(const QString &text, int width)
{
    // A non-blank text is passed through common::MidByte from position 1 with the field width.
    return isBlank(text) ? QString(width, u' ') : common::MidByte(text, 1, width);
}

// A blank floor becomes two blanks. A numeric floor is right-aligned to 2 ("3" gives " 3"), and
// any other text is padded on the right to at least 2 ("R" gives "R ").
QString floorText(const QString &text)
{
    if (isBlank(text)) {
        return QStringLiteral("  ");
    }
    bool numeric = false;
    numOrZero(text, &numeric);
    return numeric ? at(text, 2) : text.leftJustified(2, u' ');
}

// Maps あり to "1" and なし to "2"; any other text, blank included, gives one blank.
QString yesNo(const QString &text)
{
    if (text == u"あり") {
        return QStringLiteral("1");
    }
    if (text == u"なし") {
        return QStringLiteral("2");
    }
    return QStringLiteral(" ");
}

// Only an empty code becomes blanks; a code made of blanks, or of another width, passes through
// unchanged.
QString orBlanks(const QString &code, int width)
{
    return code.isEmpty() ? QString(width, u' ') : code;
}

// Owns the RowCalculator and the running totals. The cache, grades and joints are held by
// reference, so they must outlive it.
class SheetCalculator
{
public:
    SheetCalculator(const CalcCache &cache, const QHash<QString, QString> &grades,
                    const QHash<int, QString> &joints)
        : rc(cache), m_cache(cache), m_grades(grades), m_joints(joints)
    {}

    // CalcSheetRow: the lines of the row in rc.row into the totals, its cells into result.
    void calcRow(int kind, bool listRow, SheetRowResult &result)
    {
        // The shape index of the row's 材種 selects its decomposition rule; a bunkaiFlag of 0 means
        // the member is calculated whole.
        const int s = shapeIndex(rc.row.zaisyu);
        const BunkaiRule &rule = m_cache.bunkaiRule[s];
        if (rule.bunkaiFlag == 0) {
            // A row with a blank 材種 calculates and shows nothing, so its result stays untouched
            // unless the auto-weld step below applies.
            if (!isBlank(rc.row.zaisyu)) {
                rc.ClearKeisanRow();
                // Every call in the sheet calculation passes silent as true, so no overflow
                // message is raised here.
                rc.CalcRow(kind, 0, 0, true);
                addTotal();
                show(result, listRow);
            }
            // The auto weld is added to the totals but never shown, because show has already
            // filled the result from the member line.
            if (rc.IsAutoWeld(s)) {
                rc.CalcAutoWeld(kind, s, true);
                addTotal();
            }
            return;
        }
        // Each part of a decomposed member is calculated and totalled on its own, and the row then
        // shows only stars.
        for (int part : decompositionParts(s, rule, rc.IsAutoWeld(s))) {
            rc.ClearKeisanRow();
            rc.CalcRow(kind, s, part, true);
            addTotal();
        }
        show(result, true);
    }

    std::array<common::Currency, 3> totals{};
    RowCalculator rc;

private:
    // Only lines with a non-zero quantity and a daiBunrui of 1 to 3 count. The weight goes to
    // index daiBunrui - 1: steel, bolts or welds.
    void addTotal()
    {
        const KeisanRow &k = rc.keisan;
        if (!k.quantity.isZero() && k.daiBunrui >= 1 && k.daiBunrui <= 3) {
            totals[k.daiBunrui - 1] += k.weight.toCurrency();
        }
    }

    // GetZaisituName: the grade name for steel and bolts, the joint name for welds.
    QString zaisituName(int mode, const QString &code) const
    {
        // Grades are found by the trimmed, upper-cased code, the same key the table was filled
        // with. A code with no entry gives eight blanks.
        if (mode == 1 || mode == 2) {
            return m_grades.value(code.trimmed().toUpper(), QString(8, u' '));
        }
        if (mode == 3) {
            // A joint is found by the whole number of its code, with eight blanks for an unknown
            // one; any other daiBunrui gives an empty name.
            return m_joints.value(int(wholeOrZero(code)), QString(8, u' '));
        }
        return QString();
    }

    // Marks the row as touched. A starred row shows stars in all four cells with no red; otherwise
    // the cells show the formatted figures of rc.keisan, and a zero quantity or weight is flagged
    // red.
    void show(SheetRowResult &r, bool stars)
    {
        r.touched = true;
        r.stars = stars;
        if (stars) {
            r.quantity = r.unitWeight = r.name = QStringLiteral("********");
            r.weight = QStringLiteral("*********");
            r.quantityRed = r.weightRed = false;
            return;
        }
        const KeisanRow &k = rc.keisan;
        r.quantity = common::FormatNum(k.quantity.toCurrency(), u"###0.000"_s);
        r.quantityRed = k.quantity.isZero();
        r.unitWeight = common::FormatNum(k.unitWeight.toCurrency(), u"###0.000"_s);
        r.weight = common::FormatNum(k.weight.toCurrency(), u"#####0.00"_s);
        r.weightRed = k.weight.isZero();
        r.name = zaisituName(k.daiBunrui, k.zaisituTugite);
    }

    const CalcCache &m_cache;
    const QHash<QString, QString> &m_grades;
    const QHash<int, QString> &m_joints;
};

} // namespace

// A take-off sheet fills every header code, each padded to its width when empty. A reference list
// fills only the list's symbol, paint flag and ＳＥＱ, and its sheet paint flag is a blank.
HiroiHead ReadSheetHead(project::SheetKind kind, const SheetHeadControls &c)
{
    HiroiHead h;
    if (kind == project::SheetKind::TakeOff) {
        h.bui = orBlanks(c.bui, 2);
        h.setsu = orBlanks(c.setsu, 2);
        h.kai1 = orBlanks(c.kai1, 2);
        h.kai2 = orBlanks(c.kai2, 2);
        h.kigou = orBlanks(c.kigou, 10);
        h.bubunMeisho = orBlanks(c.bubunMeisho, 10);
        h.shiryouNagasa = orBlanks(c.shiryouNagasa, 6);
        h.shiryouMenseki = orBlanks(c.shiryouMenseki, 5);
        // 倍数 is right-aligned to 3, so "2" gives "  2".
        h.baisu = isBlank(c.baisu) ? QString(3, u' ') : at(c.baisu, 3);
        // Only list index 1 sets the paint flag; every other index, including no choice, gives a
        // blank.
        h.tosouShiji = c.tosouIndex == 1 ? QStringLiteral("1") : QStringLiteral(" ");
        h.kakouShiji = orBlanks(c.kakou, 2);
        h.seq = isBlank(c.seq) ? QString(5, u' ') : at(c.seq, 5);
        h.srcKai = orBlanks(c.srcKai, 2);
    } else {
        h.tosouShiji = QStringLiteral(" ");
        // The list symbol is padded on the right to 16.
        h.listKigou = isBlank(c.kigou) ? QString(16, u' ') : c.kigou.leftJustified(16, u' ');
        h.listTosouShiji = c.tosouIndex == 1 ? QStringLiteral("1") : QStringLiteral(" ");
        h.listSeq = isBlank(c.seq) ? QString(5, u' ') : at(c.seq, 5);
    }
    return h;
}

HiroiRow ReadSheetRow(project::SheetKind kind, const QStringList &cells)
{
    auto col = [&](int c) { return cell(cells, c); };
    // A blank cell gives blanks of the width; any other cell is trimmed, then right-aligned to the
    // width.
    auto pattern = [&](int c, int width) {
        return isBlank(col(c)) ? QString(width, u' ') : at(col(c).trimmed(), width);
    };
    namespace C = sheets::SheetCol;
    HiroiRow r;
    r.memo = firstBytes(col(C::Memo), 16);
    r.zaisituTugite = firstBytes(col(C::ZaisituTugite), 1);
    r.zaisyu = firstBytes(col(C::Zaisyu), 2);
    // Whole part in 4 characters, then tenths in 1: cells "250" and "5" give " 2505".
    r.sizeA = pattern(C::SizeA, 4) + pattern(C::SizeATenth, 1);
    r.sizeB = pattern(C::SizeB, 4) + pattern(C::SizeBTenth, 1);
    r.sizeC = pattern(C::SizeC, 3) + pattern(C::SizeCTenth, 1);
    r.sizeD = pattern(C::SizeD, 3) + pattern(C::SizeDTenth, 1);
    // Only the first character of 符号 is kept.
    r.fugou = isBlank(col(C::Fugou)) ? QStringLiteral(" ") : col(C::Fugou).left(1);
    r.sunpouW = pattern(C::SunpouW, 6);
    r.sunpouL = pattern(C::SunpouL, 6);
    const bool takeOff = kind == project::SheetKind::TakeOff;
    if (takeOff) {
        r.c9Kasho = pattern(C::Kasho, 3);
        r.c9Baisu = pattern(C::Baisu, 3);
        r.sanshouList = firstBytes(col(C::SanshouList), 16);
        r.kakouCode = firstBytes(col(C::KakouCode), 2);
        r.srcKai = floorText(col(C::SrcKai));
        r.taikaKai = floorText(col(C::TaikaKai));
        r.tosouShiji = yesNo(col(C::TosouShiji));
    } else {
        // On a reference list the typed 個所 goes to d9Kasho. The Ｃ９ counts and d9Baisu are fixed at
        // "  1", and paint is always marked.
        r.d9Kasho = pattern(C::Kasho, 3);
        r.c9Kasho = QStringLiteral("  1");
        r.c9Baisu = QStringLiteral("  1");
        r.d9Baisu = QStringLiteral("  1");
        r.tosouShiji = QStringLiteral("1");
    }
    r.kougenShiji = firstBytes(col(C::KougenShiji), 1);
    r.ultraKasho = pattern(C::UltraKasho, 3);
    r.sumiShiji = isBlank(col(C::SumiShiji)) ? QStringLiteral(" ") : col(C::SumiShiji).left(1);
    r.bunkaiYousetsu = yesNo(col(C::BunkaiYousetsu));
    r.taikaCode = firstBytes(col(C::TaikaCode), 1);
    r.taikaAtsu = pattern(C::TaikaAtsu, 3);
    r.taikaKeijou = pattern(C::TaikaKeijou, 1);
    r.taikaItojaku = pattern(C::TaikaItojaku, 4);
    r.taikaSunpou = pattern(C::TaikaSunpou, 6);
    r.tosouCode = firstBytes(col(C::TosouCode), 1);
    r.tosouKeijou = pattern(C::TosouKeijou, 1);
    r.tosouNagasa = pattern(C::TosouNagasa, 6);
    // A non-blank 省略 cell is kept exactly as typed, not trimmed or cut.
    r.shouryaku = isBlank(col(C::Shouryaku)) ? QString(5, u' ') : col(C::Shouryaku);
    r.seq = pattern(C::Seq, 5);
    return r;
}

SheetCalcResult CalcSheet(db::Connection &cn, project::SheetKind kind, const HiroiHead &head,
                          const QVector<QStringList> &grid)
{
    SheetCalcResult result;
    // One result per grid row, each untouched until a row shows it.
    result.rows.resize(grid.size());
    CalcCache cache;
    std::optional<BadMasterValue> bad;
    // A false return means the data could not be read; a set bad means a master value is wrong,
    // and its own message is reported.
    if (!findBadMasterValue(cn, bad)) {
        result.ok = false;
        result.error = db::failureText(u"計算に使う物件データを読み込めませんでした。"_s, cn);
        return result;
    }
    if (bad) {
        result.ok = false;
        result.error = bad->message();
        return result;
    }
    // 節階変換 is rebuilt before the cache is loaded. Both functions write their own error text into
    // result.error.
    if (!RebuildSetsuKaiHenkan(cn, &result.error) || !loadCalcCache(cn, cache, &result.error)) {
        result.ok = false;
        return result;
    }
    // Figures that leave the range of Currency are never shown as numbers.
    const common::RangeWatch watch;
    QHash<QString, QString> grades;
    QHash<int, QString> joints;
    {
        // Only the first row for each trimmed, upper-cased code is kept, and a null name becomes
        // eight blanks.
        db::Statement st = cn.prepare(u"SELECT \"材質コード\", \"材質名称\" FROM \"物件概要２材質\""_s);
        if (!st.forEachRow([&] {
                const QString code = st.value(0).toString().trimmed().toUpper();
                if (!grades.contains(code)) {
                    grades.insert(code, st.isNull(1) ? QString(8, u' ') : st.value(1).toString());
                }
            })) {
            result.ok = false;
            result.error = db::failureText(u"計算に使う物件データを読み込めませんでした。"_s, cn);
            return result;
        }
        db::Statement j = cn.prepare(u"SELECT \"継手コード\", \"継手名称\" FROM \"継手コード名称\""_s);
        if (!j.forEachRow([&] {
                const int code = int(j.value(0).toLongLong());
                if (!joints.contains(code)) {
                    joints.insert(code, j.isNull(1) ? QString(8, u' ') : j.value(1).toString());
                }
            })) {

            result.ok = false;
            result.error = db::failureText(u"計算に使う物件データを読み込めませんでした。"_s, cn);
            return result;
        }
    }

    SheetCalculator calc(cache, grades, joints);
    RowCalculator &rc = calc.rc;
    rc.head = head;
    if (kind == project::SheetKind::TakeOff) {
        // A blank 部位 counts as 0. The VH kind it maps to goes into rc.keisan.vh, which then
        // decides the pass below.
        rc.setHeadCodes(cache.GetBuiVHKbn(int(isBlank(head.bui) ? 0 : wholeOrZero(head.bui))));
        int passFrom = 0;
        // For vh 1 the pass is the header's 節 number; for vh 2 it is the code SetsuKaiLookup gives
        // for 階（１）; any other vh uses pass 0.
        if (rc.keisan.vh == 1) {
            passFrom = int(isBlank(head.setsu) ? 0 : wholeOrZero(head.setsu));
        } else if (rc.keisan.vh == 2) {
            passFrom = cache.SetsuKaiLookup(head.kai1, 1);
        }
        rc.setPassCodes(passFrom);
        ReferenceLists lists(cn);
        for (qsizetype i = 0; i < grid.size(); ++i) {
            const HiroiRow row = ReadSheetRow(project::SheetKind::TakeOff, grid[i]);
            // A row that names no reference list is calculated directly and shows its own figures.
            if (isBlank(cell(grid[i], sheets::SheetCol::SanshouList))) {
                rc.row = row;
                calc.calcRow(RowCalculator::TakeOff, false, result.rows[i]);
                continue;
            }
            const ReferenceList *list = lists.find(cell(grid[i], sheets::SheetCol::SanshouList));
            // An unknown or empty list is skipped, so that grid row stays untouched and adds
            // nothing to the totals.
            if (!list || list->rows.isEmpty()) {
                continue;
            }
            // These list fields stay in rc.head for the rows that follow, until another list
            // replaces them.
            rc.head.listKigou = list->symbol;
            rc.head.listTosouShiji = list->tosouShiji;
            rc.head.listSeq = list->seq;
            for (const HiroiRow &listRow : list->rows) {
                // Each list row is merged with the take-off row and calculated into the same
                // result, which ends up starred; every line still adds to the totals.
                rc.row = expandedListRow(listRow, row);
                calc.calcRow(RowCalculator::ReferenceList, true, result.rows[i]);
            }
        }
    } else {
        // A reference list sheet has no header codes or pass, so both are 0.
        rc.setHeadCodes(0);
        rc.setPassCodes(0);
        for (qsizetype i = 0; i < grid.size(); ++i) {
            rc.row = ReadSheetRow(project::SheetKind::ReferenceList, grid[i]);
            calc.calcRow(RowCalculator::ReferenceList, false, result.rows[i]);
        }
    }
    // One out-of-range figure anywhere fails the whole run, and the totals are not filled in.
    if (watch.tripped()) {
        result.ok = false;
        result.error =
            u"計算結果が大きすぎて計算できません。単位重量・単位面積・寸法・個所・倍数を確かめてください。"_s;
        return result;
    }
    result.totals = calc.totals;
    for (int t = 0; t < 3; ++t) {
        // Each total is formatted with two decimals and right-aligned to 10 for its caption.
        result.totalTexts[t] = rightAligned(common::FormatNum(calc.totals[t], u"######0.00"_s), 10);
    }
    return result;
}

} // namespace qmz3::calc
