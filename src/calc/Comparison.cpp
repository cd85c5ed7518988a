#include "calc/SummaryBuilders.h"
#include "calc/SummaryContext.h"

#include "db/Connection.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace qmz3::calc {

using common::Currency;
using namespace Qt::StringLiterals;

namespace {

// Adds a calculated line's 重量 to the steel (分類 1), bolt (2) or weld (3) sum; other lines add nothing.
void addByClass(const SumQueryRow &q, Currency &steel, Currency &bolt, Currency &weld)
{
    switch (q.bunrui) {
    case 1:
        steel += q.juryo;
        break;
    case 2:
        bolt += q.juryo;
        break;
    case 3:
        weld += q.juryo;
        break;
    default:
        break;
    }
}

struct PartSums
{
    Currency steel, bolt, weld; // kg, kg, m
};

void writePart(SummaryContext &ctx, SummaryTable &t, int bui, const PartSums &s, const Currency totals[3],
               const QHash<int, Currency> &boltCounts)
{
    const double area = ctx.lookups.floorArea().toDouble();
    const double volume = ctx.lookups.volume().toDouble();
    const Currency steelT = R(s.steel.toDouble() / 1000.0, 3);
    const Currency boltT = R(s.bolt.toDouble() / 1000.0, 3);
    const Currency weld = s.weld;
    const double st = steelT.toDouble(), bt = boltT.toDouble(), w = weld.toDouble();
    t.set(u"部位コード"_s, bui);
    t.set(u"部位名称"_s, ctx.lookups.GetBuiName(bui));
    t.set(u"鋼材重量ｔ"_s, steelT);
    t.set(u"ボルト重量ｔ"_s, boltT);
    t.set(u"溶接長"_s, weld);
    t.set(u"面積比鋼"_s, R(ratio(1000.0 * st, area), 2));
    t.set(u"面積比鋼ボ"_s, R(ratio(1000.0 * (st + bt), area), 2));
    t.set(u"容積比鋼"_s, R(ratio(1000.0 * st, volume), 2));
    t.set(u"容積比鋼ボ"_s, R(ratio(1000.0 * (st + bt), volume), 2));
    t.set(u"ボルト重量比"_s, R(ratio(100.0 * bt, st), 2));
    t.set(u"ボルト本数比"_s, R(ratio(boltCounts.value(bui).toDouble(), st), 2));
    t.set(u"溶接比鋼"_s, R(ratio(w, st), 2));
    t.set(u"溶接比鋼ボ"_s, R(ratio(w, st + bt), 2));
    t.set(u"鋼材％"_s, R(ratio(100.0 * st, totals[0].toDouble()), 2));
    t.set(u"ボルト％"_s, R(ratio(100.0 * bt, totals[1].toDouble()), 2));
    t.set(u"溶接％"_s, R(ratio(100.0 * w, totals[2].toDouble()), 2));
    ctx.insert(t);
}

// One partial name of a symbol (n >= 1), or the symbol's total (entry 0).
struct KigouEntry
{
    int bui = 0, setsu = 0, kai = 0, vh = 0;
    QString kigou, bubun, buiName, setsuText, kaiText;
    std::int64_t c1Seq = 0;
    int baisu = 0;
    Currency steelKg, boltKg, weld;
    Currency length, area;
    Currency steelT, boltT, sbT, sbKg;
    Currency perM, perM2, perT;
};

struct SheetRef
{
    QString length; // 資料長さ
    QString area;   // 資料面積
};

// 資料長さ / 1000 and 資料面積 / 10 of a numeric text; anything else counts as 0.
Currency referenceValue(const QString &text, int divisor)
{
    bool ok = false;
    const Currency v = Currency::fromString(text.trimmed(), &ok);
    return ok ? v / Currency::fromInt(divisor) : Currency();
}

} // namespace

void SumBuiHikaku(SummaryContext &ctx)
{
    SummaryTable &t = ctx.table(SummaryKind::PartComparison,
                                {u"部位コード"_s, u"部位名称"_s, u"鋼材重量ｔ"_s, u"ボルト重量ｔ"_s,
                                 u"溶接長"_s, u"面積比鋼"_s, u"面積比鋼ボ"_s, u"容積比鋼"_s, u"容積比鋼ボ"_s,
                                 u"ボルト重量比"_s, u"ボルト本数比"_s, u"溶接比鋼"_s, u"溶接比鋼ボ"_s,
                                 u"鋼材％"_s, u"ボルト％"_s, u"溶接％"_s});
    const QVector<SumQueryRow> &rows = ctx.groups.rows(SummaryKind::PartComparison);
    QHash<int, Currency> boltCounts;
    for (const SumQueryRow &q : ctx.groups.rows(SummaryGroups::BoltCountByPart)) {
        boltCounts.insert(q.bui, q.suryo);
    }
    // Building totals: the sums of the rounded per-row values.
    Currency totals[3];
    for (const SumQueryRow &q : rows) {
        if (q.bunrui == 1 || q.bunrui == 2) {
            totals[q.bunrui - 1] += R(q.juryo.toDouble() / 1000.0, 3);
        } else if (q.bunrui == 3) {
            totals[2] += R(q.juryo, 3);
        }
    }
    QSet<int> written;
    PartSums sums;
    int count = 0;
    for (const SumQueryRow &q : rows) {
        if (!ctx.nextRow(count)) {
            return; // the pending part and the zero rows are left out
        }
        if (count > 1 && q.bui != rows[count - 2].bui) {
            writePart(ctx, t, rows[count - 2].bui, sums, totals, boltCounts);
            written.insert(rows[count - 2].bui);
            sums = PartSums();
        }
        addByClass(q, sums.steel, sums.bolt, sums.weld);
    }
    if (!rows.isEmpty()) {
        writePart(ctx, t, rows.last().bui, sums, totals, boltCounts);
        written.insert(rows.last().bui);
    }
    // Every part in use has a row, of zeros when it has no calculated lines.
    for (const SummaryLookups::Part &part : ctx.lookups.parts()) {
        if (!part.inUse || written.contains(part.code) || ctx.failed()) {
            continue;
        }
        written.insert(part.code);
        t.set(u"部位コード"_s, part.code);
        t.set(u"部位名称"_s, part.name.isNull() ? QString(u""_s) : part.name);
        for (const QString &c :
             {u"鋼材重量ｔ"_s, u"ボルト重量ｔ"_s, u"溶接長"_s, u"面積比鋼"_s, u"面積比鋼ボ"_s, u"容積比鋼"_s,
              u"容積比鋼ボ"_s, u"ボルト重量比"_s, u"ボルト本数比"_s, u"溶接比鋼"_s, u"溶接比鋼ボ"_s,
              u"鋼材％"_s, u"ボルト％"_s, u"溶接％"_s}) {
            t.set(c, Currency());
        }
        ctx.insert(t);
    }
}

void SumKigouHikaku(SummaryContext &ctx)
{
    SummaryTable &t =
        ctx.table(SummaryKind::SymbolComparison,
                  {u"キー"_s,         u"データ区分"_s,   u"部位コード"_s,       u"部位名称"_s,
                   u"節階区分"_s,     u"節コード"_s,     u"階コード"_s,         u"節"_s,
                   u"階"_s,           u"Ｃ１記号"_s,     u"Ｃ１部分名称"_s,     u"Ｃ１倍数"_s,
                   u"Ｃ１長さ"_s,     u"Ｃ１面積"_s,     u"鋼材重量ｔ"_s,       u"鋼材重量㎏"_s,
                   u"ボルト重量ｔ"_s, u"ボルト重量㎏"_s, u"鋼材ボルト重量ｔ"_s, u"鋼材ボルト重量㎏"_s,
                   u"溶接長"_s,       u"鋼材ｍ当り"_s,   u"鋼材㎡当り"_s,       u"溶接ｔ当り"_s});
    const QVector<SumQueryRow> &rows = ctx.groups.rows(SummaryKind::SymbolComparison);
    if (rows.isEmpty()) {
        return;
    }
    // The sheets' reference length and area by ＳＥＱ (the first sheet of a ＳＥＱ, as a seek on
    // the index finds it).
    QHash<QString, SheetRef> sheets;
    {
        db::Statement st = ctx.project.prepare(u"SELECT "_s + db::quoteIdentifier(u"ＳＥＱ"_s) + u", "_s +
                                               db::quoteIdentifier(u"資料長さ"_s) + u", "_s +
                                               db::quoteIdentifier(u"資料面積"_s) + u" FROM "_s +
                                               db::quoteIdentifier(u"拾い（Ｃ１）"_s) + u" ORDER BY rowid"_s);
        if (!st.isValid()) {
            ctx.fail(ctx.project.lastError());
            return;
        }
        if (!st.forEachRow([&] {
                const QString seq = st.value(0).toString();
                if (!sheets.contains(seq)) {
                    sheets.insert(seq, {st.value(1).toString(), st.value(2).toString()});
                }
            })) {

            ctx.fail(st.errorText());
            return;
        }
    }

    int keyNo = 0;
    QVector<KigouEntry> grp(1);
    auto groupEnd = [&]() {
        KigouEntry &e = grp.last();
        const SummaryLookups &lk = ctx.lookups;
        e.buiName = lk.GetBuiName(e.bui);
        e.vh = lk.GetBuiVHKbn(e.bui);
        e.setsuText = e.vh == 1 || e.vh == 2 ? at2(e.setsu) : blankText(2);
        e.kaiText = e.vh == 2 ? lk.GetKaiName(1, e.kai, 0) : blankText(2);
        const auto sheet = sheets.constFind(QString::number(e.c1Seq).rightJustified(5, u' '));
        e.length = sheet == sheets.cend() ? Currency() : referenceValue(sheet->length, 1000);
        e.area = sheet == sheets.cend() ? Currency() : referenceValue(sheet->area, 10);
        e.steelT = R(e.steelKg.toDouble() / 1000.0, 3);
        e.boltT = R(e.boltKg.toDouble() / 1000.0, 3);
        e.sbT = e.steelT + e.boltT;
        e.sbKg = e.steelKg + e.boltKg;
        e.perM = R(ratio(e.steelKg.toDouble(), e.length.toDouble()), 3);
        e.perM2 = R(ratio(e.steelKg.toDouble(), e.area.toDouble()), 3);
        e.perT = R(ratio(e.weld.toDouble(), e.sbT.toDouble()), 2);
        KigouEntry &total = grp[0];
        if (grp.size() == 2) {
            const std::int64_t seq = total.c1Seq;
            total = e;
            total.c1Seq = seq;
            total.perM = total.perM2 = total.perT = Currency();
        } else {
            total.baisu = std::min(32767, total.baisu + e.baisu);
            total.steelT += e.steelT;
            total.steelKg += e.steelKg;
            total.boltT += e.boltT;
            total.boltKg += e.boltKg;
            total.sbT += e.sbT;
            total.sbKg += e.sbKg;
            total.weld += e.weld;
        }
    };
    auto writeRow = [&](const KigouEntry &e, int kubun, const QString &bubun, Currency perM, Currency perM2,
                        Currency perT) {
        t.set(u"キー"_s, ++keyNo);
        t.set(u"データ区分"_s, kubun);
        t.set(u"部位コード"_s, e.bui);
        t.set(u"部位名称"_s, e.buiName);
        t.set(u"節階区分"_s, e.vh);
        t.set(u"節コード"_s, e.setsu);
        t.set(u"階コード"_s, e.kai);
        t.set(u"節"_s, e.setsuText);
        t.set(u"階"_s, e.kaiText);
        t.set(u"Ｃ１記号"_s, e.kigou);
        t.set(u"Ｃ１部分名称"_s, bubun);
        t.set(u"Ｃ１倍数"_s, e.baisu);
        t.set(u"Ｃ１長さ"_s, e.length);
        t.set(u"Ｃ１面積"_s, e.area);
        t.set(u"鋼材重量ｔ"_s, e.steelT);
        t.set(u"鋼材重量㎏"_s, e.steelKg);
        t.set(u"ボルト重量ｔ"_s, e.boltT);
        t.set(u"ボルト重量㎏"_s, e.boltKg);
        t.set(u"鋼材ボルト重量ｔ"_s, e.sbT);
        t.set(u"鋼材ボルト重量㎏"_s, e.sbKg);
        t.set(u"溶接長"_s, e.weld);
        t.set(u"鋼材ｍ当り"_s, perM);
        t.set(u"鋼材㎡当り"_s, perM2);
        t.set(u"溶接ｔ当り"_s, perT);
        return ctx.insert(t);
    };
    auto writeSymbol = [&]() {
        const KigouEntry &total = grp[0];
        const int parts = int(grp.size()) - 1;
        // The total's values per member: divided by the summed multiplier.
        const double len = total.length.toDouble(), area = total.area.toDouble(), baisu = total.baisu;
        const Currency perM =
            len != 0 && baisu != 0 ? R(total.steelKg.toDouble() / len / baisu, 3) : Currency();
        const Currency perM2 =
            area != 0 && baisu != 0 ? R(total.steelKg.toDouble() / area / baisu, 3) : Currency();
        const Currency perT = R(ratio(total.weld.toDouble(), total.sbT.toDouble()), 2);
        if (!writeRow(total, 0, parts < 2 ? total.bubun : blankText(10), perM, perM2, perT)) {
            return;
        }
        if (parts >= 2) {
            for (int n = 1; n <= parts; ++n) {
                const KigouEntry &e = grp[n];
                if (!writeRow(e, 1, e.bubun, e.perM, e.perM2, e.perT)) {
                    return;
                }
            }
        }
    };

    auto sameSymbol = [](const SumQueryRow &a, const SumQueryRow &b) {
        return a.bui == b.bui && a.setsu == b.setsu && a.kai == b.kai && a.kigou == b.kigou;
    };
    auto samePart = [&](const SumQueryRow &a, const SumQueryRow &b) {
        return sameSymbol(a, b) && a.bubun == b.bubun;
    };
    int count = 0;
    for (const SumQueryRow &q : rows) {
        if (!ctx.nextRow(count)) {
            return; // the pending symbol is not written
        }
        const SumQueryRow *prev = count > 1 ? &rows[count - 2] : nullptr;
        const bool partChanged = !prev || !samePart(q, *prev);
        if (prev && partChanged) {
            groupEnd();
        }
        if (prev && !sameSymbol(q, *prev)) {
            writeSymbol();
            grp.resize(1);
            grp[0] = KigouEntry();
        }
        if (partChanged) {
            grp.append(KigouEntry());
        }
        KigouEntry &e = grp.last();
        e.bui = q.bui;
        e.setsu = q.setsu;
        e.kai = q.kai;
        e.kigou = q.kigou;
        e.bubun = q.bubun;
        // Each sheet counts its multiplier once per partial name.
        if (partChanged || q.c1Seq != prev->c1Seq) {
            e.baisu = std::min(32767, e.baisu + q.c1BaisuFirst);
        }
        e.c1Seq = q.c1Seq;
        addByClass(q, e.steelKg, e.boltKg, e.weld);
    }
    if (!ctx.failed()) {
        groupEnd();
        writeSymbol();
    }
}

} // namespace qmz3::calc
