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
#include "common/RunHold.h"
#include "db/Connection.h"
#include "db/Statement.h"

#include <optional>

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

// How a run ends before its last sheet. A failure of the database is returned for the caller to
// report, after the progress window has gone; a stop shows its message here and sets CancelFlag,
// so that the caller does not go on to the summaries.
class RunEnd
{
public:
    RunEnd(db::Connection &cn, common::Progress &pg, OverflowNotices &overflows, CalcResult &result)
        : m_cn(cn), m_pg(pg), m_overflows(overflows), m_result(result)
    {}

    // A table that could not be read or written: `what` with the database's own error.
    CalcResult fail(const QString &what) { return failWith(db::failureText(what, m_cn)); }
    CalcResult failWith(const QString &error)
    {
        m_result.ok = false;
        m_result.failed = true;
        m_result.error = error;
        m_pg.M_End();
        return m_result;
    }
    CalcResult stop(const QString &text)
    {
        m_result.ok = false;
        m_result.error = text;
        m_pg.M_End();
        m_overflows.finish();
        common::dialogs().message(text, QString(), common::Dialogs::Icon::Critical,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
        m_pg.CancelFlag = 1;
        return m_result;
    }

private:
    db::Connection &m_cn;
    common::Progress &m_pg;
    OverflowNotices &m_overflows;
    CalcResult &m_result;
};

const QString &notRead()
{
    static const QString text = u"計算に使う物件データを読み込めませんでした。"_s;
    return text;
}

const QString &notWritten()
{
    static const QString text = u"計算結果を書き込めませんでした。"_s;
    return text;
}

QString stopped(const QString &why)
{
    return why + u"\n計算を中止します。"_s;
}

// What the run reads before it writes: 節階変換 rebuilt, the master values checked, the caches
// loaded. The end of the run when one of them fails, else nothing.
std::optional<CalcResult> prepareRun(db::Connection &cn, CalcCache &cache, RunEnd &end)
{
    QString error;
    bool badInput = false;
    if (!RebuildSetsuKaiHenkan(cn, &error, &badInput)) {
        if (!badInput) {
            return end.failWith(error);
        }
        return end.stop(stopped(error));
    }
    // A master value that is no number, or does not fit, would be read as 0 or a wrong number.
    std::optional<BadMasterValue> bad;
    if (!findBadMasterValue(cn, bad)) {
        return end.fail(notRead());
    }
    if (bad) {
        return end.stop(stopped(bad->message()));
    }
    if (!loadCalcCache(cn, cache, &error)) {
        cn.setLastError(error, cn.lastErrorCode());
        return end.fail(notRead());
    }
    return std::nullopt;
}

// GetPassRange: the passes of a sheet, its 節 for a vertical part and its floors 階１..階２ for a
// horizontal one; unknownFloor names a floor of the sheet that 節・階基準 lacks.
struct PassRange
{
    int from = 0;
    int to = 0;
    const QString *unknownFloor = nullptr;
};

PassRange passRange(const RowCalculator &rc, const CalcCache &cache, const HiroiHead &head)
{
    PassRange range;
    if (rc.keisan.vh == 1) {
        range.from = range.to = int(isBlank(head.setsu) ? 0 : wholeOrZero(head.setsu));
    } else if (rc.keisan.vh == 2) {
        for (const QString *kai : {&head.kai1, &head.kai2}) {
            if (!isBlank(*kai) && cache.SetsuKaiLookup(*kai, 1) == 0) {
                range.unknownFloor = kai;
                return range;
            }
        }
        range.from = cache.SetsuKaiLookup(head.kai1, 1);
        range.to = isBlank(head.kai2) ? range.from : cache.SetsuKaiLookup(head.kai2, 1);
    }
    return range;
}

// The member rows of a sheet in detail order; false when they cannot be read.
bool readMemberRows(db::Statement &members, const QVariant &sheetKey, QVector<HiroiRow> &rows)
{
    rows.clear();
    members.reset();
    members.bind(1, sheetKey);
    return members.forEachRow([&] { rows.append(memberRow(project::readMemberRow(members), false)); });
}

// What became of one member row of a pass.
struct RowOutcome
{
    enum Kind { Written, ListsNotRead, MissingList, OutOfRange, NotWritten };
    Kind kind = Written;
    QString listSeq; // OutOfRange within a reference list: the SEQNO of the list's row
};

// Calculates one member row, or the rows of the reference list it names, into the writer.
RowOutcome calcMemberRow(RowCalculator &rc, const CalcCache &cache, KeisanWriter &writer,
                         ReferenceLists &lists, const HiroiRow &row)
{
    RowOutcome outcome;
    bool ok = true;
    bool outOfRange = false;
    if (isBlank(row.sanshouList)) {
        rc.row = row;
        ok = CalcDecompose(rc, cache, writer, RowCalculator::TakeOff, &outOfRange);
    } else {
        bool readable = true;
        const ReferenceList *list = lists.find(row.sanshouList, &readable);
        if (!readable) {
            outcome.kind = RowOutcome::ListsNotRead;
            return outcome;
        }
        if (!list) {
            outcome.kind = RowOutcome::MissingList;
            return outcome;
        }
        HiroiHead &head = rc.head;
        head.listKigou = list->symbol;
        head.listTosouShiji = list->tosouShiji;
        head.listSeq = list->seq;
        for (const HiroiRow &listRow : list->rows) {
            rc.row = expandedListRow(listRow, row);
            ok = CalcDecompose(rc, cache, writer, RowCalculator::ReferenceList, &outOfRange);
            if (!ok) {
                outcome.listSeq = listRow.seq;
                break;
            }
        }
    }
    if (outOfRange) {
        outcome.kind = RowOutcome::OutOfRange;
    } else if (!ok) {
        outcome.kind = RowOutcome::NotWritten;
    }
    return outcome;
}

QString outOfRangeMessage(const HiroiRow &row, const QString &listSeq)
{
    QString where = u"拾い（Ｃ９） SEQNO:"_s + row.seq;
    if (!listSeq.isNull()) {
        where += u" の参照リスト「"_s + row.sanshouList.trimmed() + u"」SEQNO:"_s + listSeq;
    }
    return stopped(where + u" の計算結果が大きすぎて計算できません。"
                           u"単位重量・単位面積・寸法・個所・倍数を確かめてください。"_s);
}

} // namespace

CalcResult CalcMain(db::Connection &cn)
{
    // Events run between rows: the project is this run's until it returns.
    const common::RunHold hold;
    common::Progress &pg = common::progress();
    CalcResult result;
    pg.CancelFlag = 0;

    const QString c1 = db::quoteIdentifier(u"拾い（Ｃ１）"_s);
    const db::Lookup<QVariant> sheetRows = cn.scalar(u"SELECT COUNT(*) FROM "_s + c1);
    const qint64 sheetCount = sheetRows.failed() ? 0 : sheetRows.value().toLongLong();
    pg.M_Start(u"計算"_s, QString(), std::int32_t(sheetCount), 0);
    OverflowNotices overflows;
    RunEnd end(cn, pg, overflows, result);
    if (sheetRows.failed()) {
        return end.fail(notRead());
    }

    CalcCache cache;
    if (std::optional<CalcResult> ended = prepareRun(cn, cache, end)) {
        return *ended;
    }

    db::Transaction tx(cn);
    if (!tx.isActive()) {
        return end.fail(notWritten());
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
        return end.fail(notWritten());
    }
    if (!sheets.isValid() || !members.isValid()) {
        tx.rollback();
        return end.fail(notRead());
    }
    // Rows written so far go into the file; a COMMIT that fails (another program reading the file,
    // a full disk) leaves none of them, and the run fails rather than go on over an empty table.
    auto commit = [&]() {
        result.keisanRows = writer.keisanCount();
        result.unmatchRows = writer.unmatchCount();
        return tx.commit();
    };
    // A stop keeps the rows written before it.
    auto commitAndStop = [&](const QString &text) {
        if (!commit()) {
            return end.fail(notWritten());
        }
        return end.stop(text);
    };
    auto finish = [&]() {
        if (!commit()) {
            return end.fail(notWritten());
        }
        pg.M_End();
        overflows.finish();
        return result;
    };

    QVector<HiroiRow> rows;
    std::int32_t sheetCounter = 0;
    for (bool more = true; more;) {
        switch (sheets.fetch()) {
        case db::Fetch::Row:
            break;
        case db::Fetch::End:
            more = false;
            continue;
        case db::Fetch::Failed:
            tx.rollback();
            return end.fail(notRead());
        }
        HiroiHead &head = rc.head;
        readHead(sheets, head);
        const QVariant sheetKey = sheets.value(13);
        rc.setHeadCodes(cache.GetBuiVHKbn(int(isBlank(head.bui) ? 0 : wholeOrZero(head.bui))));

        const PassRange passes = passRange(rc, cache, head);
        if (passes.unknownFloor) {
            return commitAndStop(stopped(u"拾い（Ｃ１） SEQNO:"_s + head.seq + u" の階「"_s +
                                         passes.unknownFloor->trimmed() + u"」は節・階基準にありません。"_s));
        }
        if (!readMemberRows(members, sheetKey, rows)) {
            tx.rollback();
            return end.fail(notRead());
        }
        ++result.sheets;

        for (int passNo = passes.from; passNo <= passes.to; ++passNo) {
            if (pg.CancelFlag == 1) {
                result.cancelled = true;
                return finish();
            }
            if (passNo == passes.from) {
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
                const RowOutcome outcome = calcMemberRow(rc, cache, writer, lists, row);
                switch (outcome.kind) {
                case RowOutcome::Written:
                    break;
                case RowOutcome::ListsNotRead:
                    tx.rollback();
                    return end.fail(notRead());
                case RowOutcome::MissingList:
                    return commitAndStop(stopped(u"拾い（Ｃ９） SEQNO:"_s + row.seq + u" の参照リスト「"_s +
                                                 row.sanshouList.trimmed() +
                                                 u"」は登録リストにありません。"_s));
                case RowOutcome::OutOfRange:
                    return commitAndStop(outOfRangeMessage(row, outcome.listSeq));
                case RowOutcome::NotWritten: {
                    const QString detail = writer.errorText();
                    tx.rollback();
                    cn.setLastError(detail, cn.lastErrorCode());
                    return end.fail(notWritten());
                }
                }
            }
        }
    }
    return finish();
}

} // namespace qmz3::calc
