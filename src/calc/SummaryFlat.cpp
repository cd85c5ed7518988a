#include "calc/SummaryBuilders.h"
#include "calc/SummaryContext.h"

#include <QStringList>

namespace qmz3::calc {

using common::Currency;
using namespace Qt::StringLiterals;

namespace {

QStringList flatColumns(bool withPainted)
{
    QStringList c = {u"キー"_s,       u"大分類コード"_s, u"工現指示"_s,       u"材種出力順ＮＯ"_s,
                     u"材種コード"_s, u"材種名称"_s,     u"材質継手コード"_s, u"材質継手名称"_s,
                     u"サイズＡ"_s,   u"サイズＢ"_s,     u"サイズＣ"_s,       u"サイズＤ"_s,
                     u"単位コード"_s, u"数量"_s,         u"単重換算率"_s,     u"重量溶接長"_s,
                     u"ロス率"_s,     u"所要重量"_s};
    if (withPainted) {
        c << u"塗装有所要重量"_s;
    }
    return c;
}

void setItem(SummaryTable &t, const SummaryLookups &lk, const SumQueryRow &q)
{
    t.set(u"大分類コード"_s, q.bunrui);
    t.set(u"工現指示"_s, q.kougen);
    t.set(u"材種出力順ＮＯ"_s, q.order);
    t.set(u"材種コード"_s, q.zaisyu);
    t.set(u"材種名称"_s, lk.GetZaisyuName(q.bunrui, q.zaisyu));
    t.set(u"材質継手コード"_s, q.zaisitu);
    t.set(u"材質継手名称"_s, lk.GetZaisituName(q.bunrui, q.zaisitu));
    t.set(u"サイズＡ"_s, q.size[0].toDouble());
    t.set(u"サイズＢ"_s, q.size[1].toDouble());
    t.set(u"サイズＣ"_s, q.size[2].toDouble());
    t.set(u"サイズＤ"_s, q.size[3].toDouble());
}

// 大集計 and ＰＬ展開集計: the weight is recomputed from the summed quantity and the group's first
// unit weight.
void writeGrand(SummaryContext &ctx, SummaryTable &t, const SumQueryRow &q, bool withPainted)
{
    setItem(t, ctx.lookups, q);
    t.set(u"単位コード"_s, q.taniFirst);
    t.set(u"数量"_s, q.suryo.toDouble());
    Currency loss;
    for (const QString &c : {u"単重換算率"_s, u"重量溶接長"_s, u"ロス率"_s, u"所要重量"_s}) {
        t.set(c, QVariant()); // left empty for another class
    }
    if (q.bunrui >= 1 && q.bunrui <= 3) {
        t.set(u"単重換算率"_s, q.tanjyuFirst.toDouble());
        const double product = q.suryo.toDouble() * q.tanjyuFirst.toDouble();
        if (q.bunrui == 3) {
            t.set(u"重量溶接長"_s, R(product, 2));
            t.set(u"ロス率"_s, Currency());
            t.set(u"所要重量"_s, Currency());
        } else {
            const Currency weight = R(product / 1000.0, 3);
            loss = ctx.lookups.GetLossRate(q.bunrui, q.zaisyu);
            t.set(u"重量溶接長"_s, weight);
            t.set(u"ロス率"_s, loss);
            t.set(u"所要重量"_s, R(weight.toDouble() * (loss.toDouble() / 100.0 + 1.0), 3));
        }
    }
    if (withPainted) {
        // Painted weight rounded to whole kilograms before it becomes tonnes.
        const double kg = R(q.tosouJuryo, 0).toDouble();
        t.set(u"塗装有所要重量"_s, R(kg / 1000.0 * (loss.toDouble() / 100.0 + 1.0), 3));
    }
}

void writeKigou(SummaryContext &ctx, SummaryTable &t, const SumQueryRow &q)
{
    const SummaryLookups &lk = ctx.lookups;
    const int vh = lk.GetBuiVHKbn(q.bui);
    t.set(u"部位コード"_s, q.bui);
    t.set(u"節階区分"_s, vh);
    int setsuKai = 0;
    switch (vh) {
    case 1:
        setsuKai = q.setsu;
        t.set(u"節階コード"_s, q.setsu);
        t.set(u"節階"_s, at2(q.setsu));
        break;
    case 2:
        setsuKai = q.kai;
        t.set(u"節階コード"_s, q.kai);
        t.set(u"節階"_s, lk.GetKaiName(1, q.kai, 0));
        break;
    case 0:
    case 3:
        t.set(u"節階コード"_s, 0);
        t.set(u"節階"_s, blankText(2));
        break;
    default: // left empty; the axis files such parts under 0
        t.set(u"節階コード"_s, QVariant());
        t.set(u"節階"_s, QVariant());
        break;
    }
    setItem(t, lk, q);
    t.set(u"Ｃ１記号"_s, q.kigou);
    t.set(u"数量"_s, q.suryo.toDouble());
    t.set(u"重量ｔ"_s, q.bunrui == 1 || q.bunrui == 2 ? R(q.juryo.toDouble() / 1000.0, 3) : q.juryo);
    t.set(u"重量㎏"_s, q.juryo.toDouble());

    const KigouAxisKey key{q.bui, setsuKai, q.bunrui, q.kougen, q.kigou};
    auto it = ctx.kigouAxis.constFind(key);
    if (it == ctx.kigouAxis.cend()) {
        ctx.reportAxisMiss(SummaryKind::BySymbol,
                           u"記号別集計 横軸検索ｴﾗｰ："_s +
                               QStringList{QString::number(q.bui), QString::number(setsuKai),
                                           QString::number(q.bunrui), QString::number(q.kougen), q.kigou}
                                   .join(u' '),
                           true);
        // The symbol gets a column of its own after the last one of its group, so that its
        // values still reach the report.
        const int no = ++ctx.kigouAxisLast[KigouAxisKey{q.bui, setsuKai, q.bunrui, q.kougen, {}}];
        SummaryTable &axis = ctx.table(SummaryKind::SymbolAxis, symbolAxisColumns());
        axis.set(u"部位コード"_s, q.bui);
        axis.set(u"節階コード"_s, setsuKai);
        axis.set(u"大分類コード"_s, q.bunrui);
        axis.set(u"工現指示"_s, q.kougen);
        axis.set(u"Ｃ１記号"_s, q.kigou);
        axis.set(u"Ｃ１倍数"_s, 0);
        axis.set(u"横軸ＮＯ"_s, no);
        ctx.insert(axis);
        it = ctx.kigouAxis.insert(key, no);
    }
    t.set(u"横軸ＮＯ"_s, *it);
}

void writeTaika(SummaryContext &ctx, SummaryTable &t, const SumQueryRow &q)
{
    const SummaryLookups &lk = ctx.lookups;
    t.set(u"部位コード"_s, q.bui);
    t.set(u"部位名称"_s, lk.GetBuiName(q.bui));
    t.set(u"耐火階コード"_s, q.taikaKai);
    t.set(u"耐火階"_s, lk.GetKaiName(1, q.taikaKai, 0));
    t.set(u"耐火コード"_s, q.taikaCode);
    t.set(u"耐火厚"_s, q.taikaAtsu);
    t.set(u"耐火寸法"_s, q.taikaSunpo.toDouble());
    t.set(u"耐火面積"_s, q.taikaMenseki.toDouble());
    const QString key = taikaAxisKey(q.taikaCode, q.taikaAtsu);
    auto it = ctx.taikaAxis.constFind(key);
    if (it == ctx.taikaAxis.cend()) {
        ctx.reportAxisMiss(SummaryKind::FireProofing,
                           u"耐火被覆集計 横軸検索ｴﾗｰ："_s + QString::number(q.taikaCode) + u' ' +
                               QString::number(q.taikaAtsu),
                           false);
        const int no = ++ctx.taikaAxisLast;
        SummaryTable &axis = ctx.table(SummaryKind::FireProofingAxis, fireProofingAxisColumns());
        axis.set(u"耐火コード"_s, q.taikaCode);
        axis.set(u"耐火厚"_s, q.taikaAtsu);
        axis.set(u"横軸ＮＯ"_s, no);
        axis.set(u"耐火名称"_s, lk.GetTaikaName(q.taikaCode));
        ctx.insert(axis);
        it = ctx.taikaAxis.insert(key, no);
    }
    t.set(u"横軸ＮＯ"_s, *it);
}

void writeUltra(SummaryContext &ctx, SummaryTable &t, const SumQueryRow &q)
{
    const SummaryLookups &lk = ctx.lookups;
    t.set(u"部位コード"_s, q.bui);
    t.set(u"部位名称"_s, lk.GetBuiName(q.bui));
    t.set(u"超音波節階コード"_s, q.ultraSetsuKai);
    t.set(u"超音波節階"_s, lk.GetKaiName(2, q.ultraSetsuKai, q.bui));
    t.set(u"材種出力順ＮＯ"_s, q.order);
    t.set(u"材種コード"_s, q.zaisyu);
    t.set(u"超音波個所"_s, qlonglong(q.ultra));
    t.set(u"工現指示"_s, q.kougen);
    const QString key = ultraAxisKey(q.zaisyu);
    auto it = ctx.ultraAxis.constFind(key);
    if (it == ctx.ultraAxis.cend()) {
        ctx.reportAxisMiss(SummaryKind::Ultrasonic, u"超音波集計 横軸検索ｴﾗｰ："_s + q.zaisyu, false);
        const int no = ++ctx.ultraAxisLast;
        SummaryTable &axis = ctx.table(SummaryKind::UltrasonicAxis, ultrasonicAxisColumns());
        axis.set(u"材種コード"_s, q.zaisyu);
        axis.set(u"横軸ＮＯ"_s, no);
        axis.set(u"材種名称"_s, lk.GetZaisyuName(3, q.zaisyu));
        ctx.insert(axis);
        it = ctx.ultraAxis.insert(key, no);
    }
    t.set(u"横軸ＮＯ"_s, *it);
}

} // namespace

void SumFlat(SummaryContext &ctx, SummaryKind kind)
{
    SummaryTable *t = nullptr;
    switch (kind) {
    case SummaryKind::Grand:
        t = &ctx.table(kind, flatColumns(true));
        break;
    case SummaryKind::PlateExpansion:
        t = &ctx.table(kind, flatColumns(false));
        break;
    case SummaryKind::BySymbol:
        t = &ctx.table(kind, {u"キー"_s,       u"部位コード"_s,   u"節階区分"_s,       u"節階コード"_s,
                              u"節階"_s,       u"大分類コード"_s, u"工現指示"_s,       u"材種出力順ＮＯ"_s,
                              u"材種コード"_s, u"材種名称"_s,     u"材質継手コード"_s, u"材質継手名称"_s,
                              u"サイズＡ"_s,   u"サイズＢ"_s,     u"サイズＣ"_s,       u"サイズＤ"_s,
                              u"Ｃ１記号"_s,   u"数量"_s,         u"重量ｔ"_s,         u"重量㎏"_s,
                              u"横軸ＮＯ"_s});
        break;
    case SummaryKind::FireProofing:
        t = &ctx.table(kind, {u"キー"_s, u"部位コード"_s, u"部位名称"_s, u"耐火階コード"_s, u"耐火階"_s,
                              u"耐火コード"_s, u"耐火厚"_s, u"耐火寸法"_s, u"耐火面積"_s, u"横軸ＮＯ"_s});
        break;
    case SummaryKind::Ultrasonic:
        t = &ctx.table(kind,
                       {u"キー"_s, u"部位コード"_s, u"部位名称"_s, u"超音波節階コード"_s, u"超音波節階"_s,
                        u"材種出力順ＮＯ"_s, u"材種コード"_s, u"超音波個所"_s, u"工現指示"_s, u"横軸ＮＯ"_s});
        break;
    default:
        return;
    }
    int count = 0;
    for (const SumQueryRow &q : ctx.groups.rows(kind)) {
        if (!ctx.nextRow(count)) {
            return;
        }
        t->set(u"キー"_s, count);
        switch (kind) {
        case SummaryKind::Grand:
            writeGrand(ctx, *t, q, true);
            break;
        case SummaryKind::PlateExpansion:
            writeGrand(ctx, *t, q, false);
            break;
        case SummaryKind::BySymbol:
            writeKigou(ctx, *t, q);
            break;
        case SummaryKind::FireProofing:
            writeTaika(ctx, *t, q);
            break;
        case SummaryKind::Ultrasonic:
            writeUltra(ctx, *t, q);
            break;
        default:
            break;
        }
        if (!ctx.insert(*t)) {
            return;
        }
    }
}

void SumSetsu(SummaryContext &ctx)
{
    SummaryTable &t = ctx.table(SummaryKind::BySection,
                                {u"キー"_s,           u"大分類コード"_s, u"工現指示"_s,   u"節"_s,
                                 u"材種出力順ＮＯ"_s, u"材種コード"_s,   u"材種名称"_s,   u"材質継手コード"_s,
                                 u"材質継手名称"_s,   u"サイズＡ"_s,     u"サイズＢ"_s,   u"サイズＣ"_s,
                                 u"サイズＤ"_s,       u"設計数量"_s,     u"設計重量㎏"_s, u"設計重量ｔ"_s,
                                 u"ロス率"_s,         u"所要数量"_s,     u"所要重量ｔ"_s, u"所要重量ｋｇ"_s});
    int count = 0;
    for (const SumQueryRow &q : ctx.groups.rows(SummaryKind::BySection)) {
        if (!ctx.nextRow(count)) {
            return;
        }
        t.set(u"キー"_s, count);
        setItem(t, ctx.lookups, q);
        t.set(u"節"_s, QString::number(q.setsu));
        // Welds too are divided by 1000 and get their class's loss rate here.
        const Currency tons = R(q.juryo.toDouble() / 1000.0, 3);
        const Currency loss = ctx.lookups.GetLossRate(q.bunrui, q.zaisyu);
        const double l = loss.toDouble() / 100.0 + 1.0;
        t.set(u"設計数量"_s, q.suryo.toDouble());
        t.set(u"設計重量㎏"_s, q.juryo.toDouble());
        t.set(u"設計重量ｔ"_s, tons);
        t.set(u"ロス率"_s, loss);
        t.set(u"所要数量"_s, R(q.suryo.toDouble() * l, 3));
        t.set(u"所要重量ｔ"_s, R(tons.toDouble() * l, 3));
        t.set(u"所要重量ｋｇ"_s, R(q.juryo.toDouble() * l, 3));
        if (!ctx.insert(t)) {
            return;
        }
    }
}

} // namespace qmz3::calc
