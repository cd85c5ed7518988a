#include "calc/SummaryBuilders.h"
#include "calc/SummaryContext.h"

#include "common/Progress.h"

#include <QStringList>

#include <algorithm>

namespace qmz3::calc {

using namespace Qt::StringLiterals;

namespace {

int setsuKaiOf(const SummaryLookups &lk, const SumQueryRow &q)
{
    switch (lk.GetBuiVHKbn(q.bui)) {
    case 1:
        return q.setsu;
    case 2:
        return q.kai;
    default:
        return 0;
    }
}

void buildKigou(SummaryContext &ctx)
{
    SummaryTable &t = ctx.table(SummaryKind::SymbolAxis, symbolAxisColumns());
    const QVector<SumQueryRow> &rows = ctx.groups.rows(SummaryKind::SymbolAxis);
    const SumQueryRow *prev = nullptr;
    int members = 0;
    int symbolNo = 0;
    auto writePending = [&]() {
        ++symbolNo;
        const int setsuKai = setsuKaiOf(ctx.lookups, *prev);
        t.set(u"部位コード"_s, prev->bui);
        t.set(u"節階コード"_s, setsuKai);
        t.set(u"大分類コード"_s, prev->bunrui);
        t.set(u"工現指示"_s, prev->kougen);
        t.set(u"Ｃ１記号"_s, prev->kigou);
        t.set(u"Ｃ１倍数"_s, members);
        t.set(u"横軸ＮＯ"_s, symbolNo);
        if (ctx.insert(t)) {
            const KigouAxisKey key{prev->bui, setsuKai, prev->bunrui, prev->kougen, prev->kigou};
            // The index is not unique: a seek finds the first row of a key.
            if (!ctx.kigouAxis.contains(key)) {
                ctx.kigouAxis.insert(key, symbolNo);
            }
            int &last = ctx.kigouAxisLast[KigouAxisKey{prev->bui, setsuKai, prev->bunrui, prev->kougen, {}}];
            last = std::max(last, symbolNo);
        }
        members = 0;
    };
    int count = 0;
    for (const SumQueryRow &q : rows) {
        if (!ctx.nextRow(count)) {
            return;
        }
        if (prev) {
            const bool groupChanged = q.bui != prev->bui || q.setsu != prev->setsu || q.kai != prev->kai ||
                                      q.bunrui != prev->bunrui || q.kougen != prev->kougen;
            const bool symbolChanged =
                SummaryLookups::codeKey(q.kigou) != SummaryLookups::codeKey(prev->kigou);
            if (symbolChanged || groupChanged) {
                writePending();
            }
            if (groupChanged) {
                symbolNo = 0;
            }
        }
        // One term per sheet; the count stays within a whole number of 16 bits, capped rather
        // than wrapped.
        members = std::min(32767, members + q.c1BaisuFirst);
        prev = &q;
    }
    // Reached only when the query ended: a cancel returns above without the pending symbol.
    if (prev && !ctx.failed()) {
        writePending();
    }
}

void buildTaika(SummaryContext &ctx)
{
    SummaryTable &t = ctx.table(SummaryKind::FireProofingAxis, fireProofingAxisColumns());
    int count = 0;
    for (const SumQueryRow &q : ctx.groups.rows(SummaryKind::FireProofingAxis)) {
        if (!ctx.nextRow(count)) {
            return;
        }
        t.set(u"耐火コード"_s, q.taikaCode);
        t.set(u"耐火厚"_s, q.taikaAtsu);
        t.set(u"横軸ＮＯ"_s, count);
        t.set(u"耐火名称"_s, ctx.lookups.GetTaikaName(q.taikaCode));
        if (!ctx.insert(t)) {
            return;
        }
        ctx.taikaAxis.insert(taikaAxisKey(q.taikaCode, q.taikaAtsu), count);
        ctx.taikaAxisLast = count;
    }
}

void buildUltra(SummaryContext &ctx)
{
    SummaryTable &t = ctx.table(SummaryKind::UltrasonicAxis, ultrasonicAxisColumns());
    int count = 0;
    for (const SumQueryRow &q : ctx.groups.rows(SummaryKind::UltrasonicAxis)) {
        if (!ctx.nextRow(count)) {
            return;
        }
        t.set(u"材種コード"_s, q.zaisyu);
        t.set(u"横軸ＮＯ"_s, count);
        t.set(u"材種名称"_s, ctx.lookups.GetZaisyuName(3, q.zaisyu));
        if (!ctx.insert(t)) {
            return;
        }
        ctx.ultraAxis.insert(ultraAxisKey(q.zaisyu), count);
        ctx.ultraAxisLast = count;
    }
}

void buildSetsu(SummaryContext &ctx)
{
    // Positions of the sections among all calculated sections, the same for every class.
    QStringList sections;
    for (const SumQueryRow &q : ctx.groups.rows(SummaryGroups::SectionList)) {
        sections << QString::number(q.setsu);
    }
    SummaryTable &t =
        ctx.table(SummaryKind::SectionAxis, {u"大分類コード"_s, u"工現指示"_s, u"節"_s, u"横軸ＮＯ"_s});
    int count = 0;
    for (const SumQueryRow &q : ctx.groups.rows(SummaryKind::SectionAxis)) {
        if (!ctx.nextRow(count)) {
            return;
        }
        const QString setsu = QString::number(q.setsu);
        t.set(u"大分類コード"_s, q.bunrui);
        t.set(u"工現指示"_s, q.kougen);
        t.set(u"節"_s, setsu);
        t.set(u"横軸ＮＯ"_s, int(sections.indexOf(setsu)) + 1);
        if (!ctx.insert(t)) {
            return;
        }
    }
}

} // namespace

const QStringList &symbolAxisColumns()
{
    static const QStringList columns{u"部位コード"_s, u"節階コード"_s, u"大分類コード"_s, u"工現指示"_s,
                                     u"Ｃ１記号"_s,   u"Ｃ１倍数"_s,   u"横軸ＮＯ"_s};
    return columns;
}

const QStringList &fireProofingAxisColumns()
{
    static const QStringList columns{u"耐火コード"_s, u"耐火厚"_s, u"横軸ＮＯ"_s, u"耐火名称"_s};
    return columns;
}

const QStringList &ultrasonicAxisColumns()
{
    static const QStringList columns{u"材種コード"_s, u"横軸ＮＯ"_s, u"材種名称"_s};
    return columns;
}

void SumYokojiku(SummaryContext &ctx, SummaryKind kind)
{
    ctx.progress.M_Start(summaryKindInfo(kind).titleText(), QString(),
                         std::int32_t(ctx.groups.rows(kind).size()), 0);
    switch (kind) {
    case SummaryKind::SymbolAxis:
        buildKigou(ctx);
        break;
    case SummaryKind::FireProofingAxis:
        buildTaika(ctx);
        break;
    case SummaryKind::UltrasonicAxis:
        buildUltra(ctx);
        break;
    case SummaryKind::SectionAxis:
        buildSetsu(ctx);
        break;
    default:
        break;
    }
}

} // namespace qmz3::calc
