#include "calc/SumMain.h"

#include "calc/SummaryBuilders.h"
#include "calc/SummaryContext.h"
#include "calc/SummaryGroups.h"
#include "calc/SummaryLookups.h"
#include "common/Currency.h"
#include "common/Dialogs.h"
#include "common/Log.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "db/Connection.h"

namespace qmz3::calc {

using namespace Qt::StringLiterals;

namespace {

void SumKind(SummaryContext &ctx, const SummaryKindInfo &info)
{
    if (ctx.cancelled()) {
        return;
    }
    if (info.axis) {
        SumYokojiku(ctx, *info.axis);
    }
    ctx.progress.M_Start(info.titleText(), QString(), std::int32_t(ctx.groups.rows(info.kind).size()), 0);
    switch (info.builder) {
    case SummaryBuilder::Flat:
        SumFlat(ctx, info.kind);
        break;
    case SummaryBuilder::Pivot:
        SumPivot(ctx, info.kind);
        break;
    case SummaryBuilder::PartComparison:
        SumBuiHikaku(ctx);
        break;
    case SummaryBuilder::SymbolComparison:
        SumKigouHikaku(ctx);
        break;
    case SummaryBuilder::Section:
        SumSetsu(ctx);
        break;
    case SummaryBuilder::Axis:
        break; // built with the kind that uses it
    }
    ctx.progress.M_End();
}

} // namespace

SumResult SumMain(db::Connection &project)
{
    // Events run between rows: the project is this run's until it returns.
    const common::RunHold hold;
    SumResult result;
    common::Progress &progress = common::progress();
    progress.CancelFlag = 0;
    // Sums past the range of Currency give 0 and trip the watch: the summaries are then not kept.
    const common::RangeWatch watch;

    SummaryLookups lookups;
    if (!lookups.load(project)) {
        result.ok = false;
        result.error = lookups.error();
        return result;
    }
    // 計算 is read once for all kinds; its progress runs under the first kind's title.
    const db::Lookup<QVariant> rows = project.scalar(u"SELECT COUNT(*) FROM "_s + db::quoteIdentifier(u"計算"_s));
    if (rows.failed()) {
        result.ok = false;
        result.error = project.lastError();
        return result;
    }
    const qint64 total = rows.value().toLongLong();
    progress.M_Start(summaryKindInfo(SummaryKind::Grand).titleText(), QString(),
                     std::int32_t(std::min<qint64>(total, INT32_MAX)), 0);
    SummaryGroups groups;
    const bool loaded = groups.load(project, [&](std::int64_t n) {
        progress.M_Dsp(QString(), std::int32_t(std::min<std::int64_t>(n, INT32_MAX)));
        progress.processEvents();
        return progress.CancelFlag == 0;
    });
    result.keisanRows = groups.rowsRead();
    if (!loaded) {
        progress.M_End();
        result.cancelled = groups.cancelled();
        result.ok = groups.cancelled();
        result.error = groups.error();
        return result;
    }

    // The run writes many rows in one transaction: a larger page cache keeps them from spilling
    // to the file before the commit. The connection's own size comes back afterwards.
    // Only speed is at stake, so a cache that cannot be resized is logged and the run goes on.
    // A size that cannot be read is left alone: there would be nothing to restore.
    const db::Lookup<QVariant> sized = project.scalar(u"PRAGMA cache_size"_s);
    const QVariant cacheSize = sized.failed() ? QVariant() : sized.value();
    if (sized.failed()) {
        qCWarning(lcDb) << "cannot read the page cache size:" << project.lastError();
    } else if (!project.exec(u"PRAGMA cache_size = -65536"_s)) {
        qCWarning(lcDb) << "cannot enlarge the page cache:" << project.lastError();
    }
    struct RestoreCache
    {
        db::Connection &cn;
        QVariant size;
        ~RestoreCache()
        {
            if (size.isValid() && !cn.exec(u"PRAGMA cache_size = "_s + QString::number(size.toLongLong()))) {
                qCWarning(lcDb) << "cannot restore the page cache:" << cn.lastError();
            }
        }
    } restoreCache{project, cacheSize};
    db::Transaction transaction(project);
    SummaryContext ctx(project, lookups, groups, progress, common::dialogs());
    for (const SummaryKindInfo &info : summaryKinds()) {
        if (info.builder != SummaryBuilder::Axis) {
            SumKind(ctx, info);
        }
    }
    result.axisMisses = ctx.axisMisses();
    if (ctx.failed()) {
        transaction.rollback();
        result.ok = false;
        result.error = ctx.error();
        return result;
    }
    if (watch.tripped()) {
        transaction.rollback();
        result.ok = false;
        result.outOfRange = true;
        result.error =
            u"集計結果が大きすぎて集計できません。単位重量・単位面積・寸法・個所・倍数を確かめてください。"_s;
        return result;
    }
    if (!transaction.commit()) {
        result.ok = false;
        result.error = project.lastError();
        return result;
    }
    result.cancelled = progress.CancelFlag == 1;
    return result;
}

const QStringList &summaryOutputTables()
{
    static const QStringList tables = [] {
        QStringList names;
        for (const SummaryKindInfo &info : summaryKinds()) {
            names << info.tableName();
        }
        return names;
    }();
    return tables;
}

} // namespace qmz3::calc
