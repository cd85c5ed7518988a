#include "calc/CalcMain.h"

#include "calc/CalcCacheLoader.h"
#include "calc/Decomposition.h"
#include "calc/ExactText.h"
#include "calc/KeisanWriter.h"
#include "calc/MasterValues.h"
#include "calc/RowCalculator.h"
#include "calc/SetsuKaiHenkan.h"
#include "calc/SheetRows.h"
#include "common/Dialogs.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"

namespace qmz3::calc {

using namespace Qt::StringLiterals;

namespace {

// CalcDecompose: the calculated rows of one member row, each handed to the writer. A row whose
// figures left the range of Currency is not written: false, with *outOfRange set.
bool CalcDecompose(RowCalculator &rc, const CalcCache &cache, KeisanWriter &writer, int kind,
                   bool *outOfRange)
{
    rc.keisan.memoRowFlag = false;
    const int s = shapeIndex(rc.row.zaisyu);
    common::RangeWatch watch;
    auto store = [&]() {
        if (watch.tripped()) {
            *outOfRange = true;
            return false;
        }
        return writer.WriteKeisan(rc.keisan) && writer.WriteUnmatch(rc.keisan);
    };
    if (cache.bunkaiRule[s].bunkaiFlag != 0) {
        for (int part : decompositionParts(s, cache.bunkaiRule[s], rc.IsAutoWeld(s))) {
            rc.ClearKeisanRow();
            rc.CalcRow(kind, s, part, false);
            if (!store()) {
                return false;
            }
        }
        return true;
    }
    if (!isBlank(rc.row.zaisyu)) {
        rc.ClearKeisanRow();
        rc.CalcRow(kind, 0, 0, false);
        if (!store()) {
            return false;
        }
        if (rc.IsAutoWeld(s)) {
            rc.CalcAutoWeld(kind, s, false);
            return store();
        }
        return true;
    }
    rc.setMemoLine();
    return writer.WriteKeisan(rc.keisan);
}

// The count-overflow messages of a run. A large project can overflow on tens of thousands of rows,
// so each box offers "以降を表示しない"; the messages not shown are gathered and listed in one box
// when the run ends.
class OverflowNotices
{
public:
    void report(const QString &text)
    {
        if (!m_stopped) {
            m_stopped = common::dialogs().message(text, QString(), common::Dialogs::Icon::None,
                                                  common::Dialogs::Buttons::OkStopShowing,
                                                  common::Dialogs::Answer::Ok) ==
                        common::Dialogs::Answer::StopShowing;
            return;
        }
        if (m_held.size() < ListedHeld) {
            m_held << text;
        }
        ++m_heldCount;
    }

    // The box of the messages not shown, when there were any; shown once.
    void finish()
    {
        if (m_heldCount == 0) {
            return;
        }
        QString text = u"表示しなかったｵｰﾊﾞｰﾌﾛｰ: %1 件"_s.arg(m_heldCount);
        for (const QString &line : std::as_const(m_held)) {
            text += u'\n' + line;
        }
        if (m_heldCount > m_held.size()) {
            text += u"\nほか %1 件"_s.arg(m_heldCount - m_held.size());
        }
        m_held.clear();
        m_heldCount = 0;
        common::dialogs().message(text, QString(), common::Dialogs::Icon::Information,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
    }

private:
    static constexpr qsizetype ListedHeld = 20;
    bool m_stopped = false;
    QStringList m_held;
    qint64 m_heldCount = 0;
};

} // namespace

CalcResult CalcMain(db::Connection &cn)
{
    common::Progress &pg = common::progress();
    CalcResult result;
    pg.CancelFlag = 0;

    const QString c1 = db::quoteIdentifier(u"拾い（Ｃ１）"_s);
    bool counted = true;
    const qint64 sheetCount = cn.scalar(u"SELECT COUNT(*) FROM "_s + c1, {}, &counted).toLongLong();
    pg.M_Start(u"計算"_s, QString(), std::int32_t(sheetCount), 0);
    OverflowNotices overflows;

    // A failure of the database: the caller reports it, after the progress window has gone.
    auto fail = [&](const QString &what) {
        result.ok = false;
        result.failed = true;
        result.error = db::failureText(what, cn);
        pg.M_End();
        return result;
    };
    const QString notRead = u"計算に使う物件データを読み込めませんでした。"_s;
    const QString notWritten = u"計算結果を書き込めませんでした。"_s;
    if (!counted) {
        return fail(notRead);
    }

    auto stop = [&](const QString &text) {
        result.ok = false;
        result.error = text;
        pg.M_End();
        overflows.finish();
        common::dialogs().message(text, QString(), common::Dialogs::Icon::Critical,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        pg.CancelFlag = 1;
        return result;
    };

    QString error;
    bool badInput = false;
    if (!RebuildSetsuKaiHenkan(cn, &error, &badInput)) {
        if (!badInput) {
            result.ok = false;
            result.failed = true;
            result.error = error;
            pg.M_End();
            return result;
        }
        return stop(error + u"\n計算を中止します。"_s);
    }
    // A master value that is no number, or does not fit, would be read as 0 or a wrong number.
    std::optional<BadMasterValue> bad;
    if (!findBadMasterValue(cn, bad)) {
        return fail(notRead);
    }
    if (bad) {
        return stop(bad->message() + u"\n計算を中止します。"_s);
    }
    CalcCache cache;
    if (!loadCalcCache(cn, cache, &error)) {
        cn.setLastError(error, cn.lastErrorCode());
        return fail(notRead);
    }

    db::Transaction tx(cn);
    if (!tx.isActive()) {
        return fail(notWritten);
    }
    KeisanWriter writer(cn, cache);
    RowCalculator rc(cache);
    rc.overflowMessage = [&overflows](const QString &text) { overflows.report(text); };
    ReferenceLists lists(cn);
    db::Statement sheets = cn.prepare(u"SELECT "_s + headColumns() + u" FROM "_s + c1 + u" ORDER BY "_s +
                                      db::quoteIdentifier(u"出力順キー"_s) + u", rowid"_s);
    db::Statement members = cn.prepare(u"SELECT "_s + project::memberColumns() + u" FROM "_s +
                                       db::quoteIdentifier(u"拾い（Ｃ９）"_s) + u" WHERE "_s +
                                       db::quoteIdentifier(u"リンクキー"_s) + u" = ? AND "_s +
                                       db::quoteIdentifier(u"明細キー"_s) + u" >= 0 ORDER BY "_s +
                                       db::quoteIdentifier(u"明細キー"_s) + u", rowid"_s);
    if (!writer.isValid()) {
        tx.rollback();
        cn.setLastError(writer.errorText(), cn.lastErrorCode());
        return fail(notWritten);
    }
    if (!sheets.isValid() || !members.isValid()) {
        tx.rollback();
        return fail(notRead);
    }
    // Rows written so far go into the file; a COMMIT that fails (another program reading the file,
    // a full disk) leaves none of them, and the run fails rather than go on over an empty table.
    auto commit = [&]() {
        result.keisanRows = writer.keisanCount();
        result.unmatchRows = writer.unmatchCount();
        return tx.commit();
    };
    auto finish = [&]() {
        if (!commit()) {
            return fail(notWritten);
        }
        pg.M_End();
        overflows.finish();
        return result;
    };

    QVector<HiroiRow> rows;
    std::int32_t sheetCounter = 0;
    while (sheets.next()) {
        HiroiHead &head = rc.head;
        readHead(sheets, head);
        const QVariant sheetKey = sheets.value(13);
        rc.setHeadCodes(cache.GetBuiVHKbn(int(isBlank(head.bui) ? 0 : wholeOrZero(head.bui))));

        // GetPassRange.
        int passFrom = 0;
        int passTo = 0;
        if (rc.keisan.vh == 1) {
            passFrom = passTo = int(isBlank(head.setsu) ? 0 : wholeOrZero(head.setsu));
        } else if (rc.keisan.vh == 2) {
            for (const QString *kai : {&head.kai1, &head.kai2}) {
                if (!isBlank(*kai) && cache.SetsuKaiLookup(*kai, 1) == 0) {
                    if (!commit()) {
                        return fail(notWritten);
                    }
                    return stop(u"拾い（Ｃ１） SEQNO:"_s + head.seq + u" の階「"_s + kai->trimmed() +
                                u"」は節・階基準にありません。\n計算を中止します。"_s);
                }
            }
            passFrom = cache.SetsuKaiLookup(head.kai1, 1);
            passTo = isBlank(head.kai2) ? passFrom : cache.SetsuKaiLookup(head.kai2, 1);
        }

        rows.clear();
        members.reset();
        members.bind(1, sheetKey);
        while (members.next()) {
            rows.append(memberRow(project::readMemberRow(members), false));
        }
        if (members.failed()) {
            tx.rollback();
            return fail(notRead);
        }
        ++result.sheets;

        for (int passNo = passFrom; passNo <= passTo; ++passNo) {
            if (pg.CancelFlag == 1) {
                result.cancelled = true;
                return finish();
            }
            if (passNo == passFrom) {
                ++sheetCounter;
            }
            ++result.passes;
            const QString floorLabel = rc.keisan.vh == 2 && passNo >= 1 && passNo < cache.setsuKaiTbl.size()
                                           ? cache.setsuKaiTbl[passNo].kai
                                           : QString();
            pg.M_Dsp(u"部位 "_s + head.bui + u" 節 "_s + head.setsu + u" 階 "_s + floorLabel + u" 記号 "_s +
                         head.kigou + u" 部分 "_s + head.bubunMeisho,
                     sheetCounter);
            pg.processEvents();
            rc.setPassCodes(passNo);

            for (const HiroiRow &row : std::as_const(rows)) {
                bool ok = true;
                bool outOfRange = false;
                QString listSeq;
                if (isBlank(row.sanshouList)) {
                    rc.row = row;
                    ok = CalcDecompose(rc, cache, writer, RowCalculator::TakeOff, &outOfRange);
                } else {
                    bool readable = true;
                    const ReferenceList *list = lists.find(row.sanshouList, &readable);
                    if (!readable) {
                        tx.rollback();
                        return fail(notRead);
                    }
                    if (!list) {
                        if (!commit()) {
                            return fail(notWritten);
                        }
                        return stop(u"拾い（Ｃ９） SEQNO:"_s + row.seq + u" の参照リスト「"_s +
                                    row.sanshouList.trimmed() +
                                    u"」は登録リストにありません。\n計算を中止します。"_s);
                    }
                    head.listKigou = list->symbol;
                    head.listTosouShiji = list->tosouShiji;
                    head.listSeq = list->seq;
                    for (const HiroiRow &listRow : list->rows) {
                        rc.row = expandedListRow(listRow, row);
                        ok = CalcDecompose(rc, cache, writer, RowCalculator::ReferenceList, &outOfRange);
                        if (!ok) {
                            listSeq = listRow.seq;
                            break;
                        }
                    }
                }
                if (outOfRange) {
                    if (!commit()) {
                        return fail(notWritten);
                    }
                    QString where = u"拾い（Ｃ９） SEQNO:"_s + row.seq;
                    if (!listSeq.isNull()) {
                        where += u" の参照リスト「"_s + row.sanshouList.trimmed() + u"」SEQNO:"_s + listSeq;
                    }
                    return stop(
                        where +
                        u" の計算結果が大きすぎて計算できません。"
                        u"単位重量・単位面積・寸法・個所・倍数を確かめてください。\n計算を中止します。"_s);
                }
                if (!ok) {
                    const QString detail = writer.errorText();
                    tx.rollback();
                    cn.setLastError(detail, cn.lastErrorCode());
                    return fail(notWritten);
                }
            }
        }
    }
    if (sheets.failed()) {
        tx.rollback();
        return fail(notRead);
    }
    return finish();
}

} // namespace qmz3::calc
