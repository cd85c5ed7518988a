#include "calc/SummaryBuilders.h"
#include "calc/SummaryContext.h"

#include <QSet>
#include <QStringList>

#include <array>
#include <utility>

namespace qmz3::calc {

using common::Currency;
using namespace Qt::StringLiterals;

namespace {

constexpr int Columns = 16;
using Sums = std::array<Currency, Columns + 1>; // index 0 takes codes not in use

struct Pivot
{
    SummaryKind kind = SummaryKind::ByPart;
    std::array<int, Columns + 1> colNo{}; // code -> column
    std::array<int, Columns + 1> code{};  // column -> code
    Sums suryo{}, juryoKg{}, juryoT{}, kasho{}, menseki{}, src{};
    SumQueryRow prev; // key of the pending item
    int keyNo = 0;
    bool steelSeen = false;
    bool boltSeen = false;

    void clearSums() { suryo = juryoKg = juryoT = kasho = menseki = src = Sums{}; }
};

QString n(const char16_t *family, int k)
{
    return QString::fromUtf16(family) + QString::number(k);
}

QStringList columnsOf(SummaryKind kind)
{
    QStringList c;
    switch (kind) {
    case SummaryKind::ByPart:
    case SummaryKind::ByProcess:
        c = {u"キー"_s,     u"大分類コード"_s,   u"工現指示"_s,     u"材種出力順ＮＯ"_s, u"材種コード"_s,
             u"材種名称"_s, u"材質継手コード"_s, u"材質継手名称"_s, u"サイズＡ"_s,       u"サイズＢ"_s,
             u"サイズＣ"_s, u"サイズＤ"_s,       u"設計数量"_s,     u"設計重量㎏"_s,     u"設計重量ｔ"_s,
             u"ロス率"_s,   u"所要数量"_s,       u"所要重量ｔ"_s,   u"所要重量ｋｇ"_s};
        for (int k = 1; k <= Columns; ++k) {
            c << n(u"部位加工コード", k) << n(u"数量", k) << n(u"重量ｔ", k) << n(u"重量㎏", k)
              << n(u"所要数量", k) << n(u"所要重量ｔ", k) << n(u"所要重量ｋｇ", k);
        }
        break;
    case SummaryKind::SteelByPart:
    case SummaryKind::SteelByProcess:
        c = {u"キー"_s,         u"材種出力順ＮＯ"_s, u"材種コード"_s, u"材種名称"_s, u"材質継手コード"_s,
             u"材質継手名称"_s, u"サイズＡ"_s,       u"サイズＢ"_s,   u"サイズＣ"_s, u"サイズＤ"_s,
             u"符号"_s,         u"寸法Ｗ"_s,         u"寸法Ｌ"_s,     u"設計数量"_s, u"設計重量㎏"_s,
             u"設計重量ｔ"_s,   u"個所計"_s};
        for (int k = 1; k <= Columns; ++k) {
            c << n(u"部位加工コード", k) << n(u"個所", k) << n(u"数量", k) << n(u"重量㎏", k)
              << n(u"重量ｔ", k);
        }
        break;
    case SummaryKind::PaintByPart:
    case SummaryKind::PaintByProcess:
        c = {u"キー"_s,     u"塗装コード"_s,     u"材種出力順ＮＯ"_s, u"材種コード"_s,
             u"材種名称"_s, u"材質継手コード"_s, u"材質継手名称"_s,   u"サイズＡ"_s,
             u"サイズＢ"_s, u"サイズＣ"_s,       u"サイズＤ"_s,       u"面積"_s};
        for (int k = 1; k <= Columns; ++k) {
            c << n(u"部位加工コード", k) << n(u"塗装面積", k);
        }
        break;
    case SummaryKind::SrcFloor:
        c = {u"大分類コード"_s, u"ＳＲＣ階コード"_s, u"ＳＲＣ階"_s, u"設計重量"_s};
        for (int k = 1; k <= Columns; ++k) {
            c << n(u"部位コード", k) << n(u"重量", k);
        }
        break;
    default:
        break;
    }
    return c;
}

// The item a query row belongs to; rows of one item are consecutive in the query's order.
bool sameItem(SummaryKind kind, const SumQueryRow &a, const SumQueryRow &b)
{
    const bool material =
        a.order == b.order && a.zaisyu == b.zaisyu && a.zaisitu == b.zaisitu && a.size == b.size;
    switch (kind) {
    case SummaryKind::ByPart:
    case SummaryKind::ByProcess:
        return a.bunrui == b.bunrui && a.kougen == b.kougen && material;
    case SummaryKind::SteelByPart:
    case SummaryKind::SteelByProcess:
        return material && a.fugou == b.fugou && a.width == b.width && a.length == b.length;
    case SummaryKind::PaintByPart:
    case SummaryKind::PaintByProcess:
        return a.tosou == b.tosou && material;
    case SummaryKind::SrcFloor:
        return a.bunrui == b.bunrui && a.srcKai == b.srcKai;
    default:
        return true;
    }
}

void setMaterial(SummaryTable &t, const SummaryLookups &lk, const SumQueryRow &q, int bunrui)
{
    t.set(u"材種出力順ＮＯ"_s, q.order);
    t.set(u"材種コード"_s, q.zaisyu);
    t.set(u"材種名称"_s, lk.GetZaisyuName(bunrui, q.zaisyu));
    t.set(u"材質継手コード"_s, q.zaisitu);
    t.set(u"材質継手名称"_s, lk.GetZaisituName(bunrui, q.zaisitu));
    t.set(u"サイズＡ"_s, q.size[0]);
    t.set(u"サイズＢ"_s, q.size[1]);
    t.set(u"サイズＣ"_s, q.size[2]);
    t.set(u"サイズＤ"_s, q.size[3]);
}

Currency total(const Sums &s)
{
    Currency sum;
    for (int k = 1; k <= Columns; ++k) {
        sum += s[k];
    }
    return sum;
}

// Positions of the per-column families in the table's row, looked up once per pivot.
struct GroupColumns
{
    GroupColumns(const SummaryTable &t, SummaryKind kind)
    {
        const char16_t *names[] = {u"部位加工コード", u"数量",       u"重量ｔ",       u"重量㎏",
                                   u"所要数量",       u"所要重量ｔ", u"所要重量ｋｇ", u"個所",
                                   u"塗装面積",       u"部位コード", u"重量"};
        for (int f = 0; f < FamilyCount; ++f) {
            for (int k = 1; k <= Columns; ++k) {
                pos[f][k] = t.position(n(names[f], k));
            }
        }
        if (kind == SummaryKind::SrcFloor) {
            std::swap(pos[Code], pos[SrcCode]);
            std::swap(pos[JuryoKg], pos[SrcWeight]);
        }
    }
    enum Family {
        Code,
        Suryo,
        JuryoT,
        JuryoKg,
        ReqSuryo,
        ReqT,
        ReqKg,
        Kasho,
        Menseki,
        SrcCode,
        SrcWeight,
        FamilyCount
    };
    std::array<std::array<int, Columns + 1>, FamilyCount> pos{};
};

void SumPivotWrite(SummaryContext &ctx, SummaryTable &t, const GroupColumns &g, Pivot &p)
{
    using G = GroupColumns;
    const SumQueryRow &q = p.prev;
    const SummaryLookups &lk = ctx.lookups;
    if (p.kind != SummaryKind::SrcFloor) {
        t.set(u"キー"_s, ++p.keyNo);
    }
    for (int k = 1; k <= Columns; ++k) {
        t.set(g.pos[G::Code][k], p.code[k]);
    }
    switch (p.kind) {
    case SummaryKind::ByPart:
    case SummaryKind::ByProcess: {
        t.set(u"大分類コード"_s, q.bunrui);
        t.set(u"工現指示"_s, q.kougen);
        setMaterial(t, lk, q, q.bunrui);
        const Currency loss = lk.GetLossRate(q.bunrui, q.zaisyu);
        const double l = loss.toDouble() / 100.0 + 1.0;
        const Currency suryo = total(p.suryo), kg = total(p.juryoKg), tons = total(p.juryoT);
        t.set(u"設計数量"_s, suryo);
        t.set(u"設計重量㎏"_s, kg);
        t.set(u"設計重量ｔ"_s, tons);
        t.set(u"ロス率"_s, loss);
        t.set(u"所要数量"_s, R(suryo.toDouble() * l, 3));
        t.set(u"所要重量ｔ"_s, R(tons.toDouble() * l, 3));
        t.set(u"所要重量ｋｇ"_s, R(kg.toDouble() * l, 3));
        for (int k = 1; k <= Columns; ++k) {
            t.set(g.pos[G::Suryo][k], p.suryo[k]);
            t.set(g.pos[G::JuryoT][k], p.juryoT[k]);
            t.set(g.pos[G::JuryoKg][k], p.juryoKg[k]);
            t.set(g.pos[G::ReqSuryo][k], R(p.suryo[k].toDouble() * l, 3));
            t.set(g.pos[G::ReqT][k], R(p.juryoT[k].toDouble() * l, 3));
            t.set(g.pos[G::ReqKg][k], R(p.juryoKg[k].toDouble() * l, 3));
        }
        break;
    }
    case SummaryKind::SteelByPart:
    case SummaryKind::SteelByProcess:
        setMaterial(t, lk, q, 1);
        t.set(u"符号"_s, q.fugou);
        t.set(u"寸法Ｗ"_s, q.width);
        t.set(u"寸法Ｌ"_s, q.length);
        t.set(u"設計数量"_s, total(p.suryo));
        t.set(u"設計重量㎏"_s, total(p.juryoKg));
        t.set(u"設計重量ｔ"_s, total(p.juryoT));
        t.set(u"個所計"_s, total(p.kasho));
        for (int k = 1; k <= Columns; ++k) {
            t.set(g.pos[G::Kasho][k], p.kasho[k]);
            t.set(g.pos[G::Suryo][k], p.suryo[k]);
            t.set(g.pos[G::JuryoKg][k], p.juryoKg[k]);
            t.set(g.pos[G::JuryoT][k], p.juryoT[k]);
        }
        break;
    case SummaryKind::PaintByPart:
    case SummaryKind::PaintByProcess:
        t.set(u"塗装コード"_s, q.tosou);
        setMaterial(t, lk, q, 1);
        t.set(u"面積"_s, total(p.menseki));
        for (int k = 1; k <= Columns; ++k) {
            t.set(g.pos[G::Menseki][k], p.menseki[k]);
        }
        break;
    case SummaryKind::SrcFloor:
        t.set(u"大分類コード"_s, q.bunrui);
        t.set(u"ＳＲＣ階コード"_s, q.srcKai);
        t.set(u"ＳＲＣ階"_s, lk.GetKaiName(1, q.srcKai, 0));
        t.set(u"設計重量"_s, total(p.src));
        for (int k = 1; k <= Columns; ++k) {
            t.set(g.pos[G::JuryoKg][k], p.src[k]);
        }
        break;
    default:
        break;
    }
    ctx.insert(t);
}

// Every floor of the project gets a row for each class that has SRC weights, so that the report
// lists all floors.
void fillSrcFloors(SummaryContext &ctx, SummaryTable &t, const GroupColumns &g, const Pivot &p)
{
    QList<int> classes;
    if (p.steelSeen) {
        classes << 1;
    }
    if (p.boltSeen) {
        classes << 2;
    }
    if (classes.isEmpty()) {
        return;
    }
    QSet<QPair<int, int>> present;
    for (const SumQueryRow &q : ctx.groups.rows(SummaryKind::SrcFloor)) {
        present.insert({q.bunrui, q.srcKai});
    }
    for (const auto &[code, label] : ctx.lookups.floors()) {
        for (int bunrui : classes) {
            if (present.contains({bunrui, code})) {
                continue;
            }
            present.insert({bunrui, code});
            t.set(u"大分類コード"_s, bunrui);
            t.set(u"ＳＲＣ階コード"_s, code);
            t.set(u"ＳＲＣ階"_s, label.isNull() ? blankText(2) : label);
            t.set(u"設計重量"_s, Currency());
            for (int k = 1; k <= Columns; ++k) {
                t.set(g.pos[GroupColumns::Code][k], p.code[k]);
                t.set(g.pos[GroupColumns::JuryoKg][k], Currency());
            }
            if (!ctx.insert(t)) {
                return;
            }
        }
    }
}

} // namespace

void SumPivot(SummaryContext &ctx, SummaryKind kind)
{
    Pivot p;
    p.kind = kind;
    const bool byPart = summaryKindInfo(kind).pivotOn == PivotOn::Part;
    int column = 0;
    for (const SummaryLookups::Column &c : byPart ? ctx.lookups.buiColumns() : ctx.lookups.kakouColumns()) {
        if (!c.inUse) {
            continue;
        }
        ++column;
        if (c.code >= 1 && c.code <= Columns) {
            p.colNo[c.code] = column;
        }
        if (column <= Columns) {
            p.code[column] = c.code;
        }
    }
    SummaryTable &t = ctx.table(kind, columnsOf(kind));
    const GroupColumns g(t, kind);
    const QVector<SumQueryRow> &rows = ctx.groups.rows(kind);
    int count = 0;
    for (const SumQueryRow &q : rows) {
        if (!ctx.nextRow(count)) {
            return; // the pending item is not written, nor are the SRC floors filled in
        }
        if (count > 1 && !sameItem(kind, q, p.prev)) {
            SumPivotWrite(ctx, t, g, p);
            p.clearSums();
        }
        p.prev = q;
        if (kind == SummaryKind::SrcFloor) {
            p.steelSeen = p.steelSeen || q.bunrui == 1;
            p.boltSeen = p.boltSeen || q.bunrui == 2;
        }
        const int code = byPart ? q.bui : q.kakou;
        if (code < 1 || code > Columns) {
            continue;
        }
        const int i = p.colNo[code];
        switch (kind) {
        case SummaryKind::ByPart:
        case SummaryKind::ByProcess:
            p.suryo[i] = q.suryo;
            p.juryoKg[i] = q.juryo;
            if (q.bunrui == 1 || q.bunrui == 2) {
                p.juryoT[i] = R(q.juryo.toDouble() / 1000.0, 3);
            } else if (q.bunrui == 3) {
                p.juryoT[i] = q.juryo;
            }
            break;
        case SummaryKind::SteelByPart:
        case SummaryKind::SteelByProcess:
            p.kasho[i] = q.kashoBaisu;
            p.suryo[i] = q.suryo;
            p.juryoKg[i] = q.juryo;
            p.juryoT[i] = R(q.juryo.toDouble() / 1000.0, 3);
            break;
        case SummaryKind::PaintByPart:
        case SummaryKind::PaintByProcess:
            p.menseki[i] = q.tosouMenseki;
            break;
        case SummaryKind::SrcFloor:
            p.src[i] = R(q.juryo.toDouble() / 1000.0, 2);
            break;
        default:
            break;
        }
    }
    if (rows.isEmpty() || ctx.failed()) {
        return;
    }
    SumPivotWrite(ctx, t, g, p);
    if (kind == SummaryKind::SrcFloor && !ctx.cancelled()) {
        fillSrcFloors(ctx, t, g, p);
    }
}

} // namespace qmz3::calc
