#include "checks/ProjectLookup.h"

#include "checks/ChkNumText.h"
#include "checks/CodeText.h"
#include "db/Connection.h"

namespace qmz3::checks {

using common::Currency;
using namespace Qt::StringLiterals;

namespace {

// The two ways a kind code can be stored: as typed ("H") and padded to the field's two characters
// ("H "). Matching both keeps the tables' indexes on 材種コード usable.
QVariantList kindForms(const QString &kind)
{
    const QString key = kind.trimmed();
    return {key, key.leftJustified(2, u' ')};
}

// A memo key of several values; the separator does not occur in codes or numbers.
QString memoKey(std::initializer_list<QString> parts)
{
    QString key;
    for (const QString &p : parts) {
        key += p;
        key += QChar(0x1f);
    }
    return key;
}

QString rawText(Currency c)
{
    return QString::number(c.raw());
}

} // namespace

ProjectLookup::ProjectLookup(db::Connection &project) : m_project(project) {}

ProjectLookup::~ProjectLookup() = default;

db::Statement &ProjectLookup::statement(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        it = m_statements.insert(sql, std::make_shared<db::Statement>(m_project.prepare(sql)));
    }
    db::Statement &s = **it;
    s.reset();
    return s;
}

bool ProjectLookup::found(db::Statement &s)
{
    switch (s.fetch()) {
    case db::Fetch::Row:
        return true;
    case db::Fetch::End:
        return false;
    case db::Fetch::Failed:
        if (m_error.isEmpty()) {
            m_error = s.errorText();
        }
        return false;
    }
    return false;
}

// A kind filed under two classes answers with the first in key order.
std::optional<MasterLookup::Zaisyu> ProjectLookup::zaisyu(const QString &zaisyuCode)
{
    const QString key = zaisyuCode.trimmed();
    if (const auto it = m_zaisyu.constFind(key); it != m_zaisyu.cend()) {
        return *it;
    }
    std::optional<Zaisyu> &answer = m_zaisyu[key];
    db::Statement &s =
        statement(u"SELECT \"分類コード\", \"単位コード\", \"超音波算出\" FROM \"物件材種マスター\" "
                  u"WHERE \"材種コード\" IN (?, ?) ORDER BY \"分類コード\", rowid LIMIT 1"_s);
    s.bindAll(kindForms(zaisyuCode));
    if (!found(s)) {
        return answer;
    }
    Zaisyu z;
    z.bunruiCode = s.value(0).toInt();
    // The unit code is kept as text; a text that is no number counts as 0.
    const auto unit = numericValue(s.value(1).toString());
    z.taniCode = unit ? int(common::wholeTiesEven(*unit)) : 0;
    z.chouonpa = s.value(2).toInt() == 1;
    answer = z;
    return answer;
}

bool ProjectLookup::zairyoExists(const QString &kind, Currency a, Currency b, Currency c, Currency d)
{
    const QString key = memoKey({kind.trimmed(), rawText(a), rawText(b), rawText(c), rawText(d)});
    if (const auto it = m_zairyo.constFind(key); it != m_zairyo.cend()) {
        return *it;
    }
    db::Statement &s =
        statement(u"SELECT 1 FROM \"物件材料マスター\" WHERE \"材種コード\" IN (?, ?) AND \"サイズＡ\" = ? "
                  u"AND \"サイズＢ\" = ? AND \"サイズＣ\" = ? AND \"サイズＤ\" = ? LIMIT 1"_s);
    s.bindAll(kindForms(kind) + QVariantList{a.toVariant(), b.toVariant(), c.toVariant(), d.toVariant()});
    const bool exists = found(s);
    m_zairyo.insert(key, exists);
    return exists;
}

std::optional<std::array<Currency, 4>> ProjectLookup::ryakuSizes(const QString &kind,
                                                                 const QString &ryakukigou)
{
    const QString key = memoKey({kind.trimmed(), codeKey(ryakukigou)});
    if (const auto it = m_ryaku.constFind(key); it != m_ryaku.cend()) {
        return *it;
    }
    std::optional<std::array<Currency, 4>> &answer = m_ryaku[key];
    db::Statement &s = statement(
        u"SELECT \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\" FROM \"物件材料マスター\" "
        u"WHERE \"材種コード\" IN (?, ?) AND trim(\"省略記号\") = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"_s);
    s.bindAll(kindForms(kind) + QVariantList{codeKey(ryakukigou)});
    if (!found(s)) {
        return answer;
    }
    std::array<Currency, 4> sizes;
    for (int i = 0; i < 4; ++i) {
        sizes[i] = Currency::fromVariant(s.value(i));
    }
    answer = sizes;
    return answer;
}

bool ProjectLookup::yosetuExists(int joint, const QString &kind, Currency size)
{
    const QString key = memoKey({QString::number(joint), kind.trimmed(), rawText(size)});
    if (const auto it = m_yosetu.constFind(key); it != m_yosetu.cend()) {
        return *it;
    }
    db::Statement &s =
        statement(u"SELECT 1 FROM \"物件溶接マスター\" WHERE \"継手コード\" = ? AND \"材種コード\" IN (?, ?) "
                  u"AND \"溶接サイズ\" = ? LIMIT 1"_s);
    s.bindAll(QVariantList{joint} + kindForms(kind) + QVariantList{size.toVariant()});
    const bool exists = found(s);
    m_yosetu.insert(key, exists);
    return exists;
}

std::optional<std::array<Currency, 3>> ProjectLookup::sumiSizes(Currency thickness)
{
    if (const auto it = m_sumi.constFind(thickness.raw()); it != m_sumi.cend()) {
        return *it;
    }
    std::optional<std::array<Currency, 3>> &answer = m_sumi[thickness.raw()];
    db::Statement &s =
        statement(u"SELECT \"隅肉０\", \"隅肉１\", \"隅肉２\" FROM \"隅肉サイズ\" WHERE \"板厚\" = ? "
                  u"ORDER BY rowid LIMIT 1"_s);
    s.bind(1, thickness.toVariant());
    if (!found(s)) {
        return answer;
    }
    std::array<Currency, 3> sizes;
    for (int i = 0; i < 3; ++i) {
        sizes[i] = Currency::fromVariant(s.value(i));
    }
    answer = sizes;
    return answer;
}

bool ProjectLookup::anchorExists(const QString &shape, Currency diameter)
{
    QString table;
    const QString kind = codeKey(shape);
    if (kind == u"AB")
        table = u"自動単重ＡＢ"_s;
    else if (kind == u"AL")
        table = u"自動単重ＡＬ"_s;
    else if (kind == u"AR")
        table = u"自動単重ＡＲ"_s;
    else
        return false;
    const QString key = memoKey({kind, rawText(diameter)});
    if (const auto it = m_anchor.constFind(key); it != m_anchor.cend()) {
        return *it;
    }
    db::Statement &s =
        statement(u"SELECT 1 FROM "_s + db::quoteIdentifier(table) + u" WHERE \"径\" = ? LIMIT 1"_s);
    s.bind(1, diameter.toVariant());
    const bool exists = found(s);
    m_anchor.insert(key, exists);
    return exists;
}

qint64 ProjectLookup::d1Key(const QString &symbol)
{
    // A symbol typed into a member row is stored unpadded, one picked from the list keeps the
    // header's padding to 16: both name the same list.
    if (const auto it = m_d1Key.constFind(symbol); it != m_d1Key.cend()) {
        return *it;
    }
    db::Statement &s = statement(u"SELECT \"キー\" FROM \"登録リスト（Ｄ１）\" WHERE "
                                 u"rtrim(\"登録リスト記号\") = rtrim(?) COLLATE NOCASE "
                                 u"ORDER BY \"登録リスト記号\", rowid LIMIT 1"_s);
    s.bind(1, symbol);
    const qint64 key = found(s) ? s.value(0).toLongLong() : 0;
    m_d1Key.insert(symbol, key);
    return key;
}

QString ProjectLookup::c1Bui(qint64 key)
{
    if (const auto it = m_c1Bui.constFind(key); it != m_c1Bui.cend()) {
        return *it;
    }
    db::Statement &s = statement(u"SELECT \"部位\" FROM \"拾い（Ｃ１）\" WHERE \"キー\" = ? LIMIT 1"_s);
    s.bind(1, key);
    const QString bui = found(s) ? s.value(0).toString() : QString();
    m_c1Bui.insert(key, bui);
    return bui;
}

} // namespace qmz3::checks
