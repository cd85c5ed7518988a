#include "calc/CalcCacheLoader.h"

#include "calc/ExactText.h"
#include "db/Connection.h"
#include "db/Statement.h"

namespace qmz3::calc {

using common::Currency;

namespace {

int intOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) {
        return 0;
    }
    if (v.typeId() == QMetaType::QString) {
        return int(wholeOrZero(v.toString()));
    }
    return int(wholeTiesEven(Exact::fromDouble(v.toDouble())));
}

Exact exactOf(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) {
        return {};
    }
    if (v.typeId() == QMetaType::QString) {
        return numOrZero(v.toString());
    }
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) {
        return Exact::fromInt(v.toLongLong());
    }
    return Exact::fromDouble(v.toDouble());
}

Currency currencyOf(const QVariant &v)
{
    return exactOf(v).toCurrency();
}

// A text, Null as blanks of the given width.
QString textOf(const QVariant &v, int blankWidth)
{
    return v.isNull() || !v.isValid() ? QString(blankWidth, u' ') : v.toString();
}

class Reader
{
public:
    Reader(db::Connection &cn, QString *error) : m_cn(cn), m_error(error) {}

    db::Connection &connection() const { return m_cn; }

    // Runs the query; false (with the error) when it cannot be prepared.
    bool query(const QString &sql, db::Statement &st)
    {
        st = m_cn.prepare(sql);
        if (!st.isValid()) {
            fail(st.errorText().isEmpty() ? m_cn.lastError() : st.errorText());
            return false;
        }
        return true;
    }
    // The first row of a one-row table; false when it has none or cannot be read, and failed
    // tells which: a step that fails is a read that failed, never a table without rows.
    bool firstRow(const QString &table, db::Statement &st, bool *failed)
    {
        *failed = !query(QStringLiteral("SELECT * FROM ") + db::quoteIdentifier(table) +
                             QStringLiteral(" ORDER BY rowid LIMIT 1"),
                         st);
        if (*failed) {
            return false;
        }
        switch (st.fetch()) {
        case db::Fetch::Row:
            return true;
        case db::Fetch::End:
            return false;
        case db::Fetch::Failed:
            *failed = !readToEnd(st);
            return false;
        }
        return false;
    }
    // Hands every row of the query to visit; false when the query cannot be run or a read fails.
    template <typename Visit> bool eachRow(const QString &sql, Visit visit)
    {
        db::Statement st;
        if (!query(sql, st)) {
            return false;
        }
        if (!st.forEachRow([&] { visit(st); })) {
            return readToEnd(st);
        }
        return true;
    }
    // Hands the first row of a one-row table to visit, when it has one; false when the table
    // cannot be read.
    template <typename Visit> bool withFirstRow(const QString &table, Visit visit)
    {
        db::Statement st;
        bool failed = false;
        if (firstRow(table, st, &failed)) {
            visit(st);
        } else if (failed) {
            return false;
        }
        return readToEnd(st);
    }
    // False (with the error) when the statement's last read failed.
    bool readToEnd(const db::Statement &st)
    {
        if (st.failed()) {
            fail(st.errorText());
            return false;
        }
        return true;
    }
    void fail(const QString &text)
    {
        if (m_error) {
            *m_error = text;
        }
    }

private:
    db::Connection &m_cn;
    QString *m_error;
};

using namespace Qt::StringLiterals;

// 節階変換 in primary-key order; entry 0 stays empty.
bool loadSetsuKai(Reader &r, CalcCache &cache)
{
    cache.setsuKaiTbl = {SetsuKaiEntry{}};
    return r.eachRow(
        u"SELECT "_s + db::quoteIdentifier(u"階コード"_s) + u", "_s + db::quoteIdentifier(u"階"_s) + u", "_s +
            db::quoteIdentifier(u"節コード"_s) + u" FROM "_s + db::quoteIdentifier(u"節階変換"_s) +
            u" ORDER BY 1"_s,
        [&](db::Statement &st) {
            cache.setsuKaiTbl.append({intOf(st.value(0)), textOf(st.value(1), 2), intOf(st.value(2))});
        });
}

// Decomposition rules; a missing row reads as a rule that decomposes nothing.
bool loadBunkaiRules(Reader &r, CalcCache &cache)
{
    static const char16_t *const ruleTables[] = {u"分解ＢＨ", u"分解ＢＴ", u"分解ＴＨ",
                                                 u"分解ＢＢ", u"分解ＢＸ", u"分解ＢＹ"};
    db::Statement st;
    bool failed = false;
    cache.bunkaiRule = {};
    for (int s = 1; s <= 6; ++s) {
        BunkaiRule &rule = cache.bunkaiRule[s];
        if (!r.firstRow(QString::fromUtf16(ruleTables[s - 1]), st, &failed)) {
            if (failed) {
                return false;
            }
            continue;
        }
        auto num = [&](const char16_t *f) { return intOf(st.value(QString::fromUtf16(f))); };
        auto text = [&](const char16_t *f) {
            const QVariant v = st.value(QString::fromUtf16(f));
            return v.isNull() || !v.isValid() ? QString() : v.toString().trimmed();
        };
        auto grade = [&](const char16_t *f) {
            const QString t = text(f);
            return t.isEmpty() ? QStringLiteral(" ") : t;
        };
        rule.bunkaiFlag = num(u"分解フラグ");
        rule.weldFlag = num(u"溶接フラグ");
        rule.weldKind = text(u"溶接材種コード");
        rule.weldJoint = num(u"溶接継手コード");
        rule.memoFlag = num(u"メモフラグ");
        if (s <= 4) {
            rule.weldKasho = num(u"溶接個所");
        } else {
            rule.weldKashoPlate = num(u"溶接個所鋼板");
            rule.weldKashoShape = num(u"溶接個所形鋼");
            rule.weldKashoShapePlate = num(u"溶接個所形鋼鋼板");
            rule.pattern = num(u"鋼材分解パターン");
            rule.shapeKind = {text(u"分解形鋼材種①"), text(u"分解形鋼材種②"), text(u"分解形鋼材種③")};
        }
        if (s == 3) {
            rule.thYochou = num(u"ＴＨ余長");
        }
        if (s <= 2) {
            rule.zaisitu1 = grade(u"材質名称１");
            rule.zaisitu2 = grade(u"材質名称２");
        }
        // A column the row lacks fails the statement rather than reading as Null.
        if (!r.readToEnd(st)) {
            return false;
        }
    }
    return true;
}

// KakouInUse: whether any processing item of the project is in use.
bool loadKakouInUse(Reader &r, CalcCache &cache)
{
    db::Connection &cn = r.connection();
    const db::Lookup<QVariant> inUseRead = cn.scalar(u"SELECT COUNT(*) FROM "_s + db::quoteIdentifier(u"物件概要２加工"_s) +
                                         u" WHERE "_s + db::quoteIdentifier(u"使用区分"_s) + u" = 1"_s);
    if (inUseRead.failed()) {
        r.fail(cn.lastError());
        return false;
    }
    const QVariant inUse = inUseRead.value();
    cache.kakouInUse = inUse.toLongLong() > 0;
    return true;
}

// The vertical/horizontal class of each 部位, the first row of a code winning.
bool loadBuiVhKubun(Reader &r, CalcCache &cache)
{
    cache.buiVhKubun.clear();
    return r.eachRow(u"SELECT "_s + db::quoteIdentifier(u"部位コード"_s) + u", "_s +
                         db::quoteIdentifier(u"垂直水平区分"_s) + u" FROM "_s +
                         db::quoteIdentifier(u"物件概要２部位"_s) + u" ORDER BY rowid"_s,
                     [&](db::Statement &st) {
                         if (!st.isNull(0) && !cache.buiVhKubun.contains(intOf(st.value(0)))) {
                             cache.buiVhKubun.insert(intOf(st.value(0)), intOf(st.value(1)));
                         }
                     });
}

// Material kinds, with the standard grades of the built-up shapes.
bool loadKinds(Reader &r, CalcCache &cache)
{
    cache.clearMasters();
    cache.stdZaisituPri = {};
    cache.stdZaisituCode = {};
    return r.eachRow(u"SELECT * FROM "_s + db::quoteIdentifier(u"物件材種マスター"_s) + u" ORDER BY rowid"_s,
                     [&](db::Statement &st) {
                         KindInfo k;
                         k.bunrui = intOf(st.value(u"分類コード"_s));
                         k.zaisyu = textOf(st.value(u"材種コード"_s), 2);
                         k.name = textOf(st.value(u"材種名称"_s), 20);
                         k.unitCode = intOf(st.value(u"単位コード"_s));
                         k.stdZaisitu = textOf(st.value(u"標準材質コード"_s), 1);
                         k.stdPriority = intOf(st.value(u"標準材質優先"_s));
                         k.order = intOf(st.value(u"出力順"_s));
                         k.ultraFlag = intOf(st.value(u"超音波算出"_s));
                         k.ultraRange = exactOf(st.value(u"超音波範囲"_s));
                         const int s = shapeIndex(k.zaisyu);
                         if (s > 0 && k.zaisyu.trimmed().size() == 2) {
                             cache.stdZaisituPri[s] = k.stdPriority;
                             const QVariant code = st.value(u"標準材質コード"_s);
                             cache.stdZaisituCode[s] = code.isNull() ? QString() : code.toString();
                         }
                         cache.addKind(k);
                     });
}

bool loadMaterials(Reader &r, CalcCache &cache)
{
    return r.eachRow(u"SELECT * FROM "_s + db::quoteIdentifier(u"物件材料マスター"_s) + u" ORDER BY rowid"_s,
                     [&](db::Statement &st) {
                         MaterialInfo m;
                         m.size = {currencyOf(st.value(u"サイズＡ"_s)), currencyOf(st.value(u"サイズＢ"_s)),
                                   currencyOf(st.value(u"サイズＣ"_s)), currencyOf(st.value(u"サイズＤ"_s))};
                         m.unitWeight = exactOf(st.value(u"単位重量"_s));
                         m.unitArea = exactOf(st.value(u"単位面積"_s));
                         const QVariant abbrev = st.value(u"省略記号"_s);
                         cache.addMaterial(st.value(u"材種コード"_s).toString(), m,
                                           abbrev.isNull() ? QString() : abbrev.toString());
                     });
}

bool loadWelds(Reader &r, CalcCache &cache)
{
    return r.eachRow(u"SELECT * FROM "_s + db::quoteIdentifier(u"物件溶接マスター"_s) + u" ORDER BY rowid"_s,
                     [&](db::Statement &st) {
                         cache.addWeld(intOf(st.value(u"継手コード"_s)), st.value(u"材種コード"_s).toString(),
                                       currencyOf(st.value(u"溶接サイズ"_s)), exactOf(st.value(u"換算率"_s)));
                     });
}

// 隅肉サイズ by plate thickness, the first row of a thickness winning.
bool loadFilletTable(Reader &r, CalcCache &cache)
{
    cache.filletTable.clear();
    return r.eachRow(u"SELECT * FROM "_s + db::quoteIdentifier(u"隅肉サイズ"_s) + u" ORDER BY "_s +
                         db::quoteIdentifier(u"板厚"_s) + u", rowid"_s,
                     [&](db::Statement &st) {
                         const Currency t = currencyOf(st.value(u"板厚"_s));
                         if (cache.filletTable.find(t) == cache.filletTable.end()) {
                             cache.filletTable[t] =
                                 FilletRow{{exactOf(st.value(u"隅肉０"_s)), exactOf(st.value(u"隅肉１"_s)),
                                            exactOf(st.value(u"隅肉２"_s))}};
                         }
                     });
}

// 画面オプション: the row computation truncates unless the value is 0, Null included; the
// automatic weld lines truncate only on a value that is not 0.
bool loadScreenOptions(Reader &r, CalcCache &cache)
{
    cache.ultraTruncate = false;
    cache.ultraTruncateAutoWeld = false;
    return r.withFirstRow(u"画面オプション"_s, [&](db::Statement &st) {
        const QVariant v = st.value(u"超音波小数"_s);
        cache.ultraTruncate = v.isNull() || intOf(v) != 0;
        cache.ultraTruncateAutoWeld = !v.isNull() && intOf(v) != 0;
    });
}

// 計算情報: the standard grades, the bolt length rounding and the fillet size switch.
bool loadCalcInfo(Reader &r, CalcCache &cache)
{
    cache.steelStdZaisitu = QStringLiteral(" ");
    cache.boltStdZaisitu = QStringLiteral(" ");
    cache.kubishitaRound = {};
    cache.filletFunction = false;
    return r.withFirstRow(u"計算情報"_s, [&](db::Statement &st) {
        cache.steelStdZaisitu = textOf(st.value(u"材質基準値鋼材"_s), 1);
        cache.boltStdZaisitu = textOf(st.value(u"材質基準値ボルト"_s), 1);
        cache.kubishitaRound = {intOf(st.value(u"首下丸めＴＳ"_s)), intOf(st.value(u"首下丸めＨＴ"_s)),
                                intOf(st.value(u"首下丸めＢＮ"_s))};
        cache.filletFunction = intOf(st.value(u"隅肉サイズ機能"_s)) != 0;
    });
}

// 自動単重設定: which kinds get automatic unit weights, and the gravities they use.
bool loadAutoWeightSettings(Reader &r, CalcCache &cache)
{
    cache.autoFlag = {};
    cache.gravity = {};
    cache.thYochou = Exact();
    cache.bbPaintFormula = 0;
    return r.withFirstRow(u"自動単重設定"_s, [&](db::Statement &st) {
        static const char16_t *const flags[] = {u"ＢＨフラグ", u"ＢＴフラグ", u"ＴＨフラグ", u"ＢＢフラグ",
                                                u"ＢＸフラグ", u"ＢＹフラグ", u"ＰＬフラグ", u"ＡＢフラグ",
                                                u"ＡＬフラグ", u"ＡＲフラグ"};
        static const char16_t *const gravities[] = {u"ＢＨ比重", u"ＢＴ比重", u"ＴＨ比重", u"ＢＢ比重",
                                                    u"ＢＸ比重", u"ＢＹ比重", u"ＰＬ比重"};
        for (int i = 0; i < CalcCache::AutoKindCount; ++i) {
            cache.autoFlag[i] = intOf(st.value(QString::fromUtf16(flags[i])));
        }
        for (int i = 0; i < 7; ++i) {
            cache.gravity[i] = exactOf(st.value(QString::fromUtf16(gravities[i])));
        }
        cache.thYochou = exactOf(st.value(u"ＴＨ余長"_s));
        cache.bbPaintFormula = intOf(st.value(u"ＢＢ塗装計算式"_s));
    });
}

// The bolt unit weights (ＴＳ, ＨＴ, ＢＮ) by diameter, in length order.
bool loadBoltTables(Reader &r, CalcCache &cache)
{
    static const char16_t *const boltTables[] = {u"自動単重ＴＳ", u"自動単重ＨＴ", u"自動単重ＢＮ"};
    for (int b = 0; b < CalcCache::BoltKindCount; ++b) {
        cache.boltTable[b].clear();
        if (!r.eachRow(u"SELECT "_s + db::quoteIdentifier(u"径"_s) + u", "_s +
                           db::quoteIdentifier(u"首下長さ"_s) + u", "_s + db::quoteIdentifier(u"単重"_s) +
                           u", "_s + db::quoteIdentifier(u"加える長さ"_s) + u" FROM "_s +
                           db::quoteIdentifier(QString::fromUtf16(boltTables[b])) + u" ORDER BY 1, 2"_s,
                       [&](db::Statement &st) {
                           if (st.isNull(0)) {
                               return;
                           }
                           cache.boltTable[b][intOf(st.value(0))].append(
                               BoltSetRow{intOf(st.value(1)), exactOf(st.value(2)), intOf(st.value(3))});
                       })) {
            return false;
        }
    }
    return true;
}

// The anchor bolt unit weights (ＡＢ, ＡＬ, ＡＲ) by diameter, the first row of a diameter winning.
bool loadAnchorTables(Reader &r, CalcCache &cache)
{
    static const char16_t *const anchorTables[] = {u"自動単重ＡＢ", u"自動単重ＡＬ", u"自動単重ＡＲ"};
    for (int a = 0; a < 3; ++a) {
        cache.anchorTable[a].clear();
        if (!r.eachRow(u"SELECT * FROM "_s + db::quoteIdentifier(QString::fromUtf16(anchorTables[a])) +
                           u" ORDER BY "_s + db::quoteIdentifier(u"径"_s) + u", rowid"_s,
                       [&](db::Statement &st) {
                           const QVariant d = st.value(u"径"_s);
                           if (d.isNull() || cache.anchorTable[a].contains(intOf(d))) {
                               return;
                           }
                           cache.anchorTable[a].insert(intOf(d),
                                                       AnchorRow{exactOf(st.value(u"計"_s)),
                                                                 exactOf(st.value(u"丸鋼単重"_s)),
                                                                 exactOf(st.value(u"ナット重量"_s)),
                                                                 exactOf(st.value(u"ワッシャー重量"_s))});
                       })) {
            return false;
        }
    }
    return true;
}

} // namespace

bool loadCalcCache(db::Connection &cn, CalcCache &cache, QString *error)
{
    Reader r(cn, error);
    return loadSetsuKai(r, cache) && loadBunkaiRules(r, cache) && loadKakouInUse(r, cache) &&
           loadBuiVhKubun(r, cache) && loadKinds(r, cache) && loadMaterials(r, cache) &&
           loadWelds(r, cache) && loadFilletTable(r, cache) && loadScreenOptions(r, cache) &&
           loadCalcInfo(r, cache) && loadAutoWeightSettings(r, cache) && loadBoltTables(r, cache) &&
           loadAnchorTables(r, cache);
}

} // namespace qmz3::calc
