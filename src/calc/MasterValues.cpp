#include "calc/MasterValues.h"

#include "common/Currency.h"
#include "common/NumericText.h"
#include "db/Connection.h"
#include "db/Sql.h"
#include "db/Statement.h"

#include <cmath>
#include <limits>

namespace qmz3::calc {

using namespace Qt::StringLiterals;

namespace {

enum class Kind { Whole, Fixed };

struct NumericColumn
{
    QString name;
    Kind kind;
};

// The numeric columns of a table by their declared type; the codes kept as text that the
// calculation reads as numbers are named here.
db::Lookup<QList<NumericColumn>> numericColumns(db::Connection &cn, const QString &table)
{
    const db::Lookup<QList<db::ColumnInfo>> declared = cn.columns(table);
    if (declared.failed()) {
        return db::Lookup<QList<NumericColumn>>::failure();
    }
    QList<NumericColumn> result;
    for (const db::ColumnInfo &c : declared.value()) {
        const QString type = c.declaredType.toUpper();
        if (type.contains(u"INT"_s)) {
            result.append({c.name, Kind::Whole});
        } else if (type.contains(u"REAL"_s) || type.contains(u"CURRENCY"_s) || type.contains(u"DOUBLE"_s) ||
                   type.contains(u"NUM"_s)) {
            result.append({c.name, Kind::Fixed});
        } else if (table == u"物件材種マスター"_s && c.name == u"単位コード"_s) {
            result.append({c.name, Kind::Whole});
        }
    }
    return db::Lookup<QList<NumericColumn>>::of(result);
}

// The columns of the table's key, in key order; empty when it has none. False when they cannot
// be read.
bool keyColumns(db::Connection &cn, const QString &table, QStringList &names)
{
    names.clear();
    db::Statement st = cn.prepare(u"SELECT name FROM pragma_index_info(?1) ORDER BY seqno"_s);
    st.bind(1, table + u".PrimaryKey"_s);
    return st.forEachRow([&] { names << st.value(0).toString(); });
}

bool wholeFits(double v)
{
    return std::isfinite(v) && v >= double(std::numeric_limits<int>::min()) &&
           v <= double(std::numeric_limits<int>::max());
}

enum class Verdict { Good, NoNumber, OutOfRange };

Verdict judge(const QVariant &v, Kind kind)
{
    if (v.isNull() || !v.isValid()) {
        return Verdict::Good;
    }
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: {
        bool ok = true;
        if (kind == Kind::Fixed) {
            (void)common::Currency::fromVariant(v, &ok);
        } else {
            ok = v.toLongLong() >= std::numeric_limits<int>::min() &&
                 v.toLongLong() <= std::numeric_limits<int>::max();
        }
        return ok ? Verdict::Good : Verdict::OutOfRange;
    }
    case QMetaType::Double: {
        const double d = v.toDouble();
        const bool ok = kind == Kind::Fixed ? common::Currency::fits(d) : wholeFits(d);
        return ok ? Verdict::Good : Verdict::OutOfRange;
    }
    case QMetaType::QString: {
        const QString text = v.toString();
        // A blank is no value, as a blank size is 0.
        if (common::isBlank(text)) {
            return Verdict::Good;
        }
        const std::optional<common::NumericText> n = common::NumericText::parse(text);
        if (!n) {
            return Verdict::NoNumber;
        }
        const std::optional<common::Currency> c = n->toCurrency();
        if (!c || (kind == Kind::Whole && !wholeFits(n->toDouble()))) {
            return Verdict::OutOfRange;
        }
        return Verdict::Good;
    }
    default:
        return Verdict::NoNumber;
    }
}

QString shown(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double) {
        return QString::number(v.toDouble(), 'g', 15);
    }
    if (v.typeId() == QMetaType::QByteArray) {
        return u"（バイナリ）"_s;
    }
    return v.toString();
}

} // namespace

QString BadMasterValue::message() const
{
    QString where = table + u' ' + QString::number(row) + u" 行目"_s;
    if (!key.isEmpty()) {
        where += u'（' + key + u'）';
    }
    return where + u"の"_s + column + u"「"_s + value + u"」"_s +
           (outOfRange ? u"は大きすぎて計算に使えません。"_s : u"は数値ではありません。"_s);
}

const QStringList &calcMasterTables()
{
    static const QStringList tables{
        u"物件材種マスター"_s, u"物件材料マスター"_s, u"物件溶接マスター"_s, u"計算情報"_s,
        u"画面オプション"_s,   u"自動単重設定"_s,     u"自動単重ＴＳ"_s,     u"自動単重ＨＴ"_s,
        u"自動単重ＢＮ"_s,     u"自動単重ＡＢ"_s,     u"自動単重ＡＬ"_s,     u"自動単重ＡＲ"_s,
        u"隅肉サイズ"_s,       u"分解ＢＨ"_s,         u"分解ＢＴ"_s,         u"分解ＴＨ"_s,
        u"分解ＢＢ"_s,         u"分解ＢＸ"_s,         u"分解ＢＹ"_s};
    return tables;
}

bool findBadMasterValue(db::Connection &cn, std::optional<BadMasterValue> &bad)
{
    bad.reset();
    for (const QString &table : calcMasterTables()) {
        const db::Lookup<QList<NumericColumn>> read = numericColumns(cn, table);
        if (read.failed()) {
            return false;
        }
        const QList<NumericColumn> &columns = read.value();
        if (columns.isEmpty()) {
            // A table the file lacks fails where the calculation reads it, with its own message.
            continue;
        }
        QStringList key;
        if (!keyColumns(cn, table, key)) {
            return false;
        }
        QStringList selected = key;
        for (const NumericColumn &c : columns) {
            selected << c.name;
        }
        db::Statement st = cn.prepare(u"SELECT "_s + db::nameList(selected) + u" FROM "_s +
                                      db::quoteIdentifier(table) + u" ORDER BY rowid"_s);
        qint64 row = 0;
        bool found = false;
        const bool whole = st.forEachRow([&] {
            ++row;
            for (int i = 0; i < columns.size(); ++i) {
                const QVariant v = st.value(int(key.size()) + i);
                const Verdict verdict = judge(v, columns[i].kind);
                if (verdict == Verdict::Good) {
                    continue;
                }
                BadMasterValue b;
                b.table = table;
                b.row = row;
                QStringList keyText;
                for (int k = 0; k < key.size(); ++k) {
                    keyText << key[k] + u':' + shown(st.value(k)).trimmed();
                }
                b.key = keyText.join(u' ');
                b.column = columns[i].name;
                b.value = shown(v);
                b.outOfRange = verdict == Verdict::OutOfRange;
                bad = b;
                found = true;
                return false;
            }
            return true;
        });
        if (found) {
            return true;
        }
        if (!whole) {
            return false;
        }
    }
    return true;
}

} // namespace qmz3::calc
