#include "calc/SumMain.h"

#include "calc/SummaryBuilders.h"
#include "calc/SummaryContext.h"
#include "calc/SummaryGroups.h"
#include "calc/SummaryLookups.h"
#include "common/Dialogs.h"
#include "common/Progress.h"
#include "db/Connection.h"

namespace qmz3::calc {

using namespace Qt::StringLiterals;

namespace {

constexpr int RunOrder[] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 19};

int axisOf(int kind)
{
    switch (kind) {
    case 6:
        return 16;
    case 11:
        return 17;
    case 12:
        return 18;
    case 19:
        return 20;
    default:
        return -1;
    }
}

void SumKind(SummaryContext &ctx, int kind)
{
    if (ctx.cancelled()) {
        return;
    }
    if (const int axis = axisOf(kind); axis >= 0) {
        SumYokojiku(ctx, axis);
    }
    ctx.progress.M_Start(sumKindTitle(kind), QString(), std::int32_t(ctx.groups.rows(kind).size()), 0);
    switch (kind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
    case 13:
        SumPivot(ctx, kind);
        break;
    case 5:
        SumBuiHikaku(ctx);
        break;
    case 7:
        SumKigouHikaku(ctx);
        break;
    case 19:
        SumSetsu(ctx);
        break;
    default:
        SumFlat(ctx, kind);
        break;
    }
    ctx.progress.M_End();
}

} // namespace

QString sumKindTitle(int kind)
{
    switch (kind) {
    case 0:
        return u"大集計"_s;
    case 1:
        return u"部位別集計"_s;
    case 2:
        return u"加工別集計"_s;
    case 3:
        return u"部位別鋼材寸法集計"_s;
    case 4:
        return u"加工別鋼材寸法集計"_s;
    case 5:
        return u"部位別比較"_s;
    case 6:
        return u"記号別集計"_s;
    case 7:
        return u"記号別比較"_s;
    case 9:
        return u"部位別塗装集計"_s;
    case 10:
        return u"加工別塗装集計"_s;
    case 11:
        return u"耐火被覆集計"_s;
    case 12:
        return u"超音波集計"_s;
    case 13:
        return u"ＳＲＣ階集計"_s;
    case 14:
        return u"ＰＬ展開集計"_s;
    case 16:
        return u"記号別集計横軸"_s;
    case 17:
        return u"耐火被覆集計横軸"_s;
    case 18:
        return u"超音波集計横軸"_s;
    case 19:
        return u"節別集計"_s;
    case 20:
        return u"節別集計横軸"_s;
    default:
        return {};
    }
}

SumResult SumMain(db::Connection &project)
{
    SumResult result;
    common::Progress &progress = common::progress();
    progress.CancelFlag = 0;

    SummaryLookups lookups;
    if (!lookups.load(project)) {
        result.ok = false;
        result.error = lookups.error();
        return result;
    }
    // 計算 is read once for all kinds; its progress runs under the first kind's title.
    const qint64 total =
        project.scalar(u"SELECT COUNT(*) FROM "_s + db::quoteIdentifier(u"計算"_s)).toLongLong();
    progress.M_Start(sumKindTitle(0), QString(), std::int32_t(std::min<qint64>(total, INT32_MAX)), 0);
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
    const QVariant cacheSize = project.scalar(u"PRAGMA cache_size"_s);
    project.exec(u"PRAGMA cache_size = -65536"_s);
    struct RestoreCache
    {
        db::Connection &cn;
        QVariant size;
        ~RestoreCache() { cn.exec(u"PRAGMA cache_size = "_s + QString::number(size.toLongLong())); }
    } restoreCache{project, cacheSize};
    db::Transaction transaction(project);
    SummaryContext ctx(project, lookups, groups, progress, common::dialogs());
    for (int kind : RunOrder) {
        SumKind(ctx, kind);
    }
    result.axisMisses = ctx.axisMisses();
    if (ctx.failed()) {
        transaction.rollback();
        result.ok = false;
        result.error = ctx.error();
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
    static const QStringList tables{
        QStringLiteral("大集計"),
        QStringLiteral("部位別集計"),
        QStringLiteral("加工別集計"),
        QStringLiteral("部位別鋼材寸法集計"),
        QStringLiteral("加工別鋼材寸法集計"),
        QStringLiteral("部位別比較"),
        QStringLiteral("記号別集計"),
        QStringLiteral("記号別比較"),
        QStringLiteral("部位別塗装集計"),
        QStringLiteral("加工別塗装集計"),
        QStringLiteral("耐火部位階集計"),
        QStringLiteral("超音波集計"),
        QStringLiteral("ＳＲＣ階集計"),
        QStringLiteral("ＰＬ展開集計"),
        QStringLiteral("記号別集計横軸"),
        QStringLiteral("耐火部位階集計横軸"),
        QStringLiteral("超音波集計横軸"),
        QStringLiteral("節別集計"),
        QStringLiteral("節別集計横軸"),
    };
    return tables;
}

} // namespace qmz3::calc
