#include "calc/SummaryGroups.h"

#include "common/Currency.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QHash>

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qmz3::calc {

using common::Currency;
using namespace Qt::StringLiterals;

namespace {

// Columns of a calculated row as the grouping sees them: codes as numbers, sizes and
// dimensions as four-decimal counts, texts as ids of their case-folded form, and Mat, the id of
// the material item (大分類コード, 材種出力順ＮＯ, 材種コード, 材質継手コード, サイズＡ..Ｄ) that most
// summaries group by, so that their keys stay short.
enum Field : int {
    Bui,
    Setsu,
    Kai,
    Bunrui,
    Kougen,
    Kakou,
    Order,
    Tosou,
    Src,
    TaikaKai,
    TaikaCode,
    TaikaAtsu,
    UltraSK,
    C1Seq,
    Zaisyu,
    Zaisitu,
    Kigou,
    Bubun,
    Fugou,
    SizeA,
    SizeB,
    SizeC,
    SizeD,
    Width,
    Length,
    Mat,
    FieldCount
};

enum Measure : int {
    Tani,
    Tanjyu,
    C1Baisu,
    Suryo,
    Juryo,
    TosouJuryo,
    Kasho,
    TosouMen,
    TaikaSun,
    TaikaMen,
    Ultra,
    MeasureCount
};

bool isText(Field f)
{
    return f == Zaisyu || f == Zaisitu || f == Kigou || f == Bubun || f == Fugou;
}

struct InRow
{
    std::int64_t key = 0; // キー
    std::int64_t f[FieldCount];
    std::int64_t m[MeasureCount];
    bool plate = false; // a part of a decomposed member (分解前材種 set)
};

constexpr int MaxKey = 8;
constexpr int MaxAgg = 4;

struct Key
{
    std::array<std::int64_t, MaxKey> v{};
    int n = MaxKey; // columns in use; the others stay 0
    bool operator==(const Key &o) const { return v == o.v; }
};

struct KeyHash
{
    std::size_t operator()(const Key &k) const noexcept
    {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (int i = 0; i < k.n; ++i) {
            h = (h ^ std::uint64_t(k.v[i])) * 0x100000001B3ull;
            h ^= h >> 32;
        }
        return std::size_t(h);
    }
};

struct Agg
{
    std::array<std::int64_t, MaxAgg> v{};
    std::int64_t firstKey = 0; // キー of the row the first-row aggregates come from
};

struct AggColumn
{
    Measure measure;
    bool first; // First(...) of the group, else Sum(...)
};

struct KindQuery
{
    int kind = -1; // a SummaryKind or a SummaryGroups::Query
    std::vector<Field> keys;
    std::vector<AggColumn> aggs;
    bool (*where)(const InRow &) = nullptr;
    // HAVING on the aggregates (by measure); null when the query has none.
    bool (*having)(const std::int64_t *byMeasure) = nullptr;
};

bool classNotZero(const InRow &r)
{
    return r.f[Bunrui] != 0;
}
bool classSteel(const InRow &r)
{
    return r.f[Bunrui] == 1;
}
bool classWeld(const InRow &r)
{
    return r.f[Bunrui] == 3;
}
bool classBolt(const InRow &r)
{
    return r.f[Bunrui] == 2;
}
bool hasSectionOrFloor(const InRow &r)
{
    return r.f[Setsu] != 0 || r.f[Kai] != 0;
}
bool classNotZeroWithSection(const InRow &r)
{
    return r.f[Bunrui] != 0 && hasSectionOrFloor(r);
}
bool paintedSteel(const InRow &r)
{
    return r.f[Bunrui] == 1 && r.f[Tosou] != 0;
}
bool srcSteelOrBolt(const InRow &r)
{
    return (r.f[Bunrui] == 1 || r.f[Bunrui] == 2) && r.f[Src] != 0;
}
bool decomposed(const InRow &r)
{
    return r.plate;
}
bool paintNotZero(const std::int64_t *m)
{
    return m[TosouMen] != 0;
}
bool fireNotZero(const std::int64_t *m)
{
    return m[TaikaSun] != 0 || m[TaikaMen] != 0;
}
bool ultraNotZero(const std::int64_t *m)
{
    return m[Ultra] != 0;
}

static_assert(SummaryGroups::BoltCountByPart > toInt(SummaryKind::SectionAxis),
              "the run's own queries are numbered after the summary kinds");

std::vector<KindQuery> makeQueries()
{
    using K = SummaryKind;
    constexpr auto q = [](SummaryKind kind) { return toInt(kind); };
    std::vector<KindQuery> s;
    const std::vector<AggColumn> flat = {{Tani, true}, {Suryo, false}, {TosouJuryo, false}, {Tanjyu, true}};
    const std::vector<AggColumn> qtyWeight = {{Suryo, false}, {Juryo, false}};
    const std::vector<AggColumn> dims = {{Kasho, false}, {Suryo, false}, {Juryo, false}};
    // 大分類コード leads the keys where the query orders by it before 工現指示; Mat starts with it too.
    s.push_back({q(K::Grand), {Bunrui, Kougen, Mat}, flat, classNotZero, nullptr});
    s.push_back({q(K::ByPart), {Bunrui, Kougen, Mat, Bui}, qtyWeight, classNotZero, nullptr});
    s.push_back({q(K::ByProcess), {Bunrui, Kougen, Mat, Kakou}, qtyWeight, classNotZero, nullptr});
    s.push_back({q(K::SteelByPart), {Mat, Fugou, Width, Length, Bui}, dims, classSteel, nullptr});
    s.push_back({q(K::SteelByProcess), {Mat, Fugou, Width, Length, Kakou}, dims, classSteel, nullptr});
    s.push_back({q(K::PartComparison), {Bui, Bunrui}, {{Juryo, false}}, nullptr, nullptr});
    s.push_back(
        {q(K::BySymbol), {Bui, Setsu, Kai, Bunrui, Kougen, Mat, Kigou}, qtyWeight, classNotZero, nullptr});
    s.push_back({q(K::SymbolComparison),
                 {Bui, Setsu, Kai, Kigou, Bubun, C1Seq, Bunrui},
                 {{C1Baisu, true}, {Juryo, false}},
                 nullptr,
                 nullptr});
    s.push_back(
        {q(K::PaintByPart), {Bunrui, Tosou, Mat, Bui}, {{TosouMen, false}}, paintedSteel, paintNotZero});
    s.push_back(
        {q(K::PaintByProcess), {Bunrui, Tosou, Mat, Kakou}, {{TosouMen, false}}, paintedSteel, paintNotZero});
    s.push_back({q(K::FireProofing),
                 {Bui, TaikaKai, TaikaCode, TaikaAtsu},
                 {{TaikaSun, false}, {TaikaMen, false}},
                 nullptr,
                 fireNotZero});
    s.push_back({q(K::Ultrasonic),
                 {Bunrui, Kougen, Bui, UltraSK, Order, Zaisyu},
                 {{Ultra, false}},
                 classWeld,
                 ultraNotZero});
    s.push_back({q(K::SrcFloor), {Bunrui, Src, Bui}, {{Juryo, false}}, srcSteelOrBolt, nullptr});
    s.push_back({q(K::PlateExpansion),
                 {Bunrui, Kougen, Mat},
                 {{Tani, true}, {Suryo, false}, {Tanjyu, true}},
                 decomposed,
                 nullptr});
    s.push_back({q(K::SymbolAxis),
                 {Bui, Setsu, Kai, Bunrui, Kougen, Kigou, C1Seq},
                 {{C1Baisu, true}},
                 nullptr,
                 nullptr});
    s.push_back({q(K::FireProofingAxis),
                 {TaikaCode, TaikaAtsu},
                 {{TaikaSun, false}, {TaikaMen, false}},
                 nullptr,
                 fireNotZero});
    // Grouped by class too, but only class 3 is kept, so the order is that of the query.
    s.push_back({q(K::UltrasonicAxis), {Order, Zaisyu, Bunrui}, {{Ultra, false}}, classWeld, ultraNotZero});
    s.push_back({q(K::BySection), {Bunrui, Kougen, Mat, Setsu}, qtyWeight, classNotZeroWithSection, nullptr});
    s.push_back({q(K::SectionAxis), {Bunrui, Kougen, Setsu}, {}, hasSectionOrFloor, nullptr});
    s.push_back({SummaryGroups::BoltCountByPart, {Bui}, {{Suryo, false}}, classBolt, nullptr});
    s.push_back({SummaryGroups::SectionList, {Setsu}, {}, hasSectionOrFloor, nullptr});
    return s;
}

QString foldCase(const QString &text)
{
    QString folded = text;
    for (QChar &c : folded) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - (u'a' - u'A'));
        }
    }
    return folded;
}

struct MatItem
{
    std::int64_t bunrui, order, zaisyu, zaisitu;
    std::array<std::int64_t, 4> size;
    bool operator==(const MatItem &o) const
    {
        return bunrui == o.bunrui && order == o.order && zaisyu == o.zaisyu && zaisitu == o.zaisitu &&
               size == o.size;
    }
};

struct MatHash
{
    std::size_t operator()(const MatItem &m) const noexcept
    {
        Key k;
        k.v = {m.bunrui, m.order, m.zaisyu, m.zaisitu, m.size[0], m.size[1], m.size[2], m.size[3]};
        k.n = MaxKey;
        return KeyHash()(k);
    }
};

} // namespace

struct SummaryGroups::Impl
{
    std::vector<KindQuery> queries = makeQueries();
    std::vector<std::unordered_map<Key, Agg, KeyHash>> groups =
        std::vector<std::unordered_map<Key, Agg, KeyHash>>(queries.size());
    // The group each kind's previous row went to: rows of one sheet mostly share it.
    std::vector<Key> lastKey = std::vector<Key>(queries.size());
    std::vector<Agg *> lastAgg = std::vector<Agg *>(queries.size(), nullptr);
    QVector<QVector<SumQueryRow>> results = QVector<QVector<SumQueryRow>>(QueryCount);

    QHash<QString, int> textIds;
    QVector<QString> texts; // as first read
    std::unordered_map<MatItem, int, MatHash> matIds;
    std::vector<MatItem> mats;

    // The last text read of each text column: consecutive rows mostly repeat them.
    QString lastText[FieldCount];
    std::int64_t lastTextId[FieldCount] = {};
    bool hasLastText[FieldCount] = {};

    std::int64_t textId(int field, const QString &text)
    {
        if (hasLastText[field] && text == lastText[field]) {
            return lastTextId[field];
        }
        lastText[field] = text;
        hasLastText[field] = true;
        lastTextId[field] = internText(text);
        return lastTextId[field];
    }

    std::int64_t internText(const QString &text)
    {
        const QString folded = foldCase(text);
        const auto it = textIds.constFind(folded);
        if (it != textIds.cend()) {
            return *it;
        }
        const int id = int(texts.size());
        textIds.insert(folded, id);
        texts.append(text);
        return id;
    }

    std::int64_t matId(const InRow &r)
    {
        const MatItem m{r.f[Bunrui],
                        r.f[Order],
                        r.f[Zaisyu],
                        r.f[Zaisitu],
                        {r.f[SizeA], r.f[SizeB], r.f[SizeC], r.f[SizeD]}};
        const auto [it, added] = matIds.emplace(m, int(mats.size()));
        if (added) {
            mats.push_back(m);
        }
        return it->second;
    }

    void add(const InRow &r)
    {
        for (std::size_t i = 0; i < queries.size(); ++i) {
            const KindQuery &query = queries[i];
            if (query.where && !query.where(r)) {
                continue;
            }
            Key key;
            key.n = int(query.keys.size());
            for (std::size_t k = 0; k < query.keys.size(); ++k) {
                key.v[k] = r.f[query.keys[k]];
            }
            bool added = false;
            Agg *found = lastAgg[i];
            if (!found || !(lastKey[i] == key)) {
                auto [it, inserted] = groups[i].try_emplace(key);
                found = &it->second;
                added = inserted;
                lastKey[i] = key;
                lastAgg[i] = found;
            }
            Agg &agg = *found;
            // First() is the row with the lowest key, whatever order the rows are read in.
            const bool first = added || r.key < agg.firstKey;
            if (first) {
                agg.firstKey = r.key;
            }
            for (std::size_t a = 0; a < query.aggs.size(); ++a) {
                const AggColumn &as = query.aggs[a];
                if (as.first) {
                    if (first) {
                        agg.v[a] = r.m[as.measure];
                    }
                } else if (__builtin_add_overflow(agg.v[a], r.m[as.measure], &agg.v[a])) {
                    // A sum past the range of Currency: the run's watch stops the summaries.
                    common::Currency::noteRangeFault();
                    agg.v[a] = 0;
                }
            }
        }
    }

    void finish();
};

void SummaryGroups::Impl::finish()
{
    // Ranks of the texts in the order the project file sorts them (case ignored).
    std::vector<int> byText(texts.size());
    for (int i = 0; i < int(byText.size()); ++i) {
        byText[i] = i;
    }
    std::vector<QString> folded(texts.size());
    for (int i = 0; i < int(texts.size()); ++i) {
        folded[i] = foldCase(texts[i]);
    }
    std::sort(byText.begin(), byText.end(), [&](int a, int b) { return folded[a] < folded[b]; });
    std::vector<std::int64_t> textRank(texts.size());
    for (int i = 0; i < int(byText.size()); ++i) {
        textRank[byText[i]] = i;
    }
    std::vector<int> byMat(mats.size());
    for (int i = 0; i < int(byMat.size()); ++i) {
        byMat[i] = i;
    }
    auto matTuple = [&](int id) {
        const MatItem &m = mats[id];
        return std::array<std::int64_t, 8>{m.bunrui,  m.order,   textRank[m.zaisyu], textRank[m.zaisitu],
                                           m.size[0], m.size[1], m.size[2],          m.size[3]};
    };
    std::sort(byMat.begin(), byMat.end(), [&](int a, int b) { return matTuple(a) < matTuple(b); });
    std::vector<std::int64_t> matRank(mats.size());
    for (int i = 0; i < int(byMat.size()); ++i) {
        matRank[byMat[i]] = i;
    }

    for (std::size_t i = 0; i < queries.size(); ++i) {
        const KindQuery &query = queries[i];
        struct Entry
        {
            Key sortKey;
            const Key *key;
            const Agg *agg;
        };
        std::vector<Entry> entries;
        entries.reserve(groups[i].size());
        for (const auto &[key, agg] : groups[i]) {
            std::int64_t byMeasure[MeasureCount] = {};
            for (std::size_t a = 0; a < query.aggs.size(); ++a) {
                byMeasure[query.aggs[a].measure] = agg.v[a];
            }
            if (query.having && !query.having(byMeasure)) {
                continue;
            }
            Entry e{key, &key, &agg};
            for (std::size_t k = 0; k < query.keys.size(); ++k) {
                if (isText(query.keys[k])) {
                    e.sortKey.v[k] = textRank[key.v[k]];
                } else if (query.keys[k] == Mat) {
                    e.sortKey.v[k] = matRank[key.v[k]];
                }
            }
            entries.push_back(e);
        }
        std::sort(entries.begin(), entries.end(),
                  [](const Entry &a, const Entry &b) { return a.sortKey.v < b.sortKey.v; });

        QVector<SumQueryRow> &out = results[query.kind];
        out.reserve(qsizetype(entries.size()));
        for (const Entry &e : entries) {
            SumQueryRow q;
            for (std::size_t k = 0; k < query.keys.size(); ++k) {
                const std::int64_t v = e.key->v[k];
                switch (query.keys[k]) {
                case Bui:
                    q.bui = int(v);
                    break;
                case Setsu:
                    q.setsu = int(v);
                    break;
                case Kai:
                    q.kai = int(v);
                    break;
                case Bunrui:
                    q.bunrui = int(v);
                    break;
                case Kougen:
                    q.kougen = int(v);
                    break;
                case Kakou:
                    q.kakou = int(v);
                    break;
                case Order:
                    q.order = int(v);
                    break;
                case Tosou:
                    q.tosou = int(v);
                    break;
                case Src:
                    q.srcKai = int(v);
                    break;
                case TaikaKai:
                    q.taikaKai = int(v);
                    break;
                case TaikaCode:
                    q.taikaCode = int(v);
                    break;
                case TaikaAtsu:
                    q.taikaAtsu = int(v);
                    break;
                case UltraSK:
                    q.ultraSetsuKai = int(v);
                    break;
                case C1Seq:
                    q.c1Seq = v;
                    break;
                case Zaisyu:
                    q.zaisyu = texts[v];
                    break;
                case Zaisitu:
                    q.zaisitu = texts[v];
                    break;
                case Kigou:
                    q.kigou = texts[v];
                    break;
                case Bubun:
                    q.bubun = texts[v];
                    break;
                case Fugou:
                    q.fugou = texts[v];
                    break;
                case SizeA:
                case SizeB:
                case SizeC:
                case SizeD:
                    q.size[query.keys[k] - SizeA] = Currency::fromRaw(v);
                    break;
                case Width:
                    q.width = Currency::fromRaw(v);
                    break;
                case Length:
                    q.length = Currency::fromRaw(v);
                    break;
                case Mat: {
                    const MatItem &m = mats[v];
                    q.bunrui = int(m.bunrui);
                    q.order = int(m.order);
                    q.zaisyu = texts[m.zaisyu];
                    q.zaisitu = texts[m.zaisitu];
                    for (int s = 0; s < 4; ++s) {
                        q.size[s] = Currency::fromRaw(m.size[s]);
                    }
                    break;
                }
                case FieldCount:
                    break;
                }
            }
            for (std::size_t a = 0; a < query.aggs.size(); ++a) {
                const std::int64_t v = e.agg->v[a];
                switch (query.aggs[a].measure) {
                case Tani:
                    q.taniFirst = int(v);
                    break;
                case Tanjyu:
                    q.tanjyuFirst = Currency::fromRaw(v);
                    break;
                case C1Baisu:
                    q.c1BaisuFirst = int(v);
                    break;
                case Suryo:
                    q.suryo = Currency::fromRaw(v);
                    break;
                case Juryo:
                    q.juryo = Currency::fromRaw(v);
                    break;
                case TosouJuryo:
                    q.tosouJuryo = Currency::fromRaw(v);
                    break;
                case Kasho:
                    q.kashoBaisu = Currency::fromInt(v);
                    break;
                case TosouMen:
                    q.tosouMenseki = Currency::fromRaw(v);
                    break;
                case TaikaSun:
                    q.taikaSunpo = Currency::fromRaw(v);
                    break;
                case TaikaMen:
                    q.taikaMenseki = Currency::fromRaw(v);
                    break;
                case Ultra:
                    q.ultra = v;
                    break;
                case MeasureCount:
                    break;
                }
            }
            out.append(std::move(q));
        }
        groups[i].clear();
    }
}

SummaryGroups::SummaryGroups() : d(std::make_unique<Impl>()) {}
SummaryGroups::~SummaryGroups() = default;

const QVector<SumQueryRow> &SummaryGroups::rowsOf(int query) const
{
    static const QVector<SumQueryRow> none;
    return query >= 0 && query < QueryCount ? d->results[query] : none;
}

bool SummaryGroups::load(db::Connection &project, const std::function<bool(std::int64_t)> &onRows)
{
    d = std::make_unique<Impl>();
    m_cancelled = false;
    m_rowsRead = 0;
    m_error.clear();

    // The columns in the order of the fields read below.
    static const char16_t *const columns[] = {
        u"部位コード", u"節コード", u"階コード", u"大分類コード", u"工現指示", u"加工コード",
        u"材種出力順ＮＯ", u"塗装コード", u"ＳＲＣ階コード", u"耐火階コード", u"耐火コード", u"耐火厚",
        u"超音波節階コード", u"Ｃ１ＳＥＱＮＯ", u"材種コード", u"材質継手コード", u"Ｃ１記号",
        u"Ｃ１部分名称", u"符号", u"サイズＡ", u"サイズＢ", u"サイズＣ", u"サイズＤ", u"寸法Ｗ", u"寸法Ｌ",
        // measures
        u"単位コード", u"単重換算率", u"Ｃ１倍数", u"数量", u"重量溶接長", u"塗装有重量", u"個所倍数",
        u"塗装面積", u"耐火寸法", u"耐火面積", u"超音波数量"};
    QStringList names;
    for (const char16_t *c : columns) {
        names << QString::fromUtf16(c);
    }
    const QString plate = db::quoteIdentifier(u"分解前材種"_s);
    // Rows in storage order (one plain scan); First() compares the keys instead.
    const QString sql = u"SELECT "_s + db::nameList(names) + u", ("_s + plate + u" <> '' AND "_s + plate +
                        u" <> '  '), "_s + db::quoteIdentifier(u"キー"_s) + u" FROM "_s +
                        db::quoteIdentifier(u"計算"_s);
    db::Statement st = project.prepare(sql);
    if (!st.isValid()) {
        m_error = project.lastError();
        return false;
    }
    InRow r;
    const bool read = st.forEachRow([&] {
        int c = 0;
        for (int f = Bui; f <= C1Seq; ++f) {
            r.f[f] = st.integer(c++);
        }
        for (int f = Zaisyu; f <= Fugou; ++f) {
            r.f[f] = d->textId(f, st.text(c++));
        }
        for (int f = SizeA; f <= Length; ++f) {
            r.f[f] = Currency::fromDouble(st.real(c++)).raw();
        }
        r.f[Mat] = d->matId(r);
        r.m[Tani] = st.integer(c++);
        r.m[Tanjyu] = Currency::fromDouble(st.real(c++)).raw();
        r.m[C1Baisu] = st.integer(c++);
        r.m[Suryo] = Currency::fromDouble(st.real(c++)).raw();
        r.m[Juryo] = Currency::fromDouble(st.real(c++)).raw();
        r.m[TosouJuryo] = Currency::fromDouble(st.real(c++)).raw();
        r.m[Kasho] = st.integer(c++);
        r.m[TosouMen] = Currency::fromDouble(st.real(c++)).raw();
        r.m[TaikaSun] = Currency::fromDouble(st.real(c++)).raw();
        r.m[TaikaMen] = Currency::fromDouble(st.real(c++)).raw();
        r.m[Ultra] = st.integer(c++);
        r.plate = st.integer(c++) == 1;
        r.key = st.integer(c);
        d->add(r);
        ++m_rowsRead;
        if (onRows && (m_rowsRead & 0x1FFF) == 0 && !onRows(m_rowsRead)) {
            m_cancelled = true;
            return false;
        }
        return true;
    });
    if (m_cancelled) {
        return false;
    }
    if (!read) {

        m_error = st.errorText();
        return false;
    }
    d->finish();
    return true;
}

} // namespace qmz3::calc
