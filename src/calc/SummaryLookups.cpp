#include "calc/SummaryLookups.h"

#include "db/Connection.h"
#include "db/Sql.h"

namespace qmz3::calc {

using common::Currency;
using namespace Qt::StringLiterals;

namespace {

QString blanks(int n)
{
    return QString(n, u' ');
}

QString kindKey(int bunrui, const QString &zaisyu)
{
    return QString::number(bunrui) + u'|' + SummaryLookups::codeKey(zaisyu);
}

QString select(const QStringList &columns, const QString &table, const QString &orderBy)
{
    QString sql = u"SELECT "_s + db::nameList(columns) + u" FROM "_s + db::quoteIdentifier(table);
    if (!orderBy.isEmpty()) {
        // Rows that tie on the key are taken in insertion order, as a seek finds the first of them.
        sql += u" ORDER BY "_s + db::quoteIdentifier(orderBy) + u", rowid"_s;
    }
    return sql;
}

} // namespace

QString SummaryLookups::codeKey(const QString &code)
{
    QString key = code;
    while (key.endsWith(u' ')) {
        key.chop(1);
    }
    for (QChar &c : key) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - (u'a' - u'A'));
        }
    }
    return key;
}

bool SummaryLookups::load(db::Connection &project)
{
    *this = SummaryLookups();
    auto run = [&](const QString &sql, const auto &onRow) {
        db::Statement st = project.prepare(sql);
        if (!st.isValid()) {
            m_error = project.lastError();
            return false;
        }
        if (!st.forEachRow([&] { onRow(st); })) {

            m_error = st.errorText();
            return false;
        }
        return true;
    };

    bool ok = run(select({u"部位コード"_s, u"部位名称"_s, u"垂直水平区分"_s, u"使用区分"_s},
                         u"物件概要２部位"_s, u"部位コード"_s),
                  [&](db::Statement &st) {
                      const int code = st.value(0).toInt();
                      const bool inUse = st.value(3).toInt() == 1;
                      if (!m_buiNames.contains(code)) {
                          m_buiNames.insert(code, st.isNull(1) ? blanks(16) : st.value(1).toString());
                          m_buiVH.insert(code, st.value(2).toInt());
                      }
                      m_buiColumns.append({code, inUse});
                      m_parts.append({code, st.value(1).toString(), inUse});
                  });
    ok = ok && run(select({u"加工コード"_s, u"使用区分"_s}, u"物件概要２加工"_s, u"加工コード"_s),
                   [&](db::Statement &st) {
                       m_kakouColumns.append({st.value(0).toInt(), st.value(1).toInt() == 1});
                   });
    ok = ok && run(select({u"塗装コード"_s, u"塗装名称"_s}, u"物件概要３塗装"_s, u"塗装コード"_s),
                   [&](db::Statement &st) {
                       if (!m_tosouNames.contains(st.value(0).toInt()) && !st.isNull(1)) {
                           m_tosouNames.insert(st.value(0).toInt(), st.value(1).toString());
                       }
                   });
    ok = ok && run(select({u"耐火コード"_s, u"耐火名称"_s}, u"物件概要３耐火"_s, u"耐火コード"_s),
                   [&](db::Statement &st) {
                       if (!m_taikaNames.contains(st.value(0).toInt()) && !st.isNull(1)) {
                           m_taikaNames.insert(st.value(0).toInt(), st.value(1).toString());
                       }
                   });
    ok = ok && run(select({u"分類コード"_s, u"材種コード"_s, u"材種名称"_s, u"ロス率"_s},
                          u"物件材種マスター"_s, u"分類コード"_s),
                   [&](db::Statement &st) {
                       const QString key = kindKey(st.value(0).toInt(), st.value(1).toString());
                       if (!m_kinds.contains(key)) {
                           m_kinds.insert(key, {st.value(2).toString(), st.isNull(2),
                                                Currency::fromVariant(st.value(3))});
                       }
                   });
    ok = ok && run(select({u"材質コード"_s, u"材質名称"_s}, u"物件概要２材質"_s, u"材質コード"_s),
                   [&](db::Statement &st) {
                       const QString key = codeKey(st.value(0).toString());
                       if (!m_zaisitu.contains(key) && !st.isNull(1)) {
                           m_zaisitu.insert(key, st.value(1).toString());
                       }
                   });
    ok = ok && run(select({u"継手コード"_s, u"継手名称"_s}, u"継手コード名称"_s, u"継手コード"_s),
                   [&](db::Statement &st) {
                       const QString key = codeKey(st.value(0).toString());
                       if (!m_tsugite.contains(key) && !st.isNull(1)) {
                           m_tsugite.insert(key, st.value(1).toString());
                       }
                   });
    ok = ok && run(select({u"階コード"_s, u"階"_s}, u"節階変換"_s, u"階コード"_s), [&](db::Statement &st) {
             const int code = st.value(0).toInt();
             m_floors.append({code, st.value(1).toString()});
             if (!m_floorNames.contains(code) && !st.isNull(1)) {
                 m_floorNames.insert(code, st.value(1).toString());
             }
         });
    ok = ok && run(select({u"延床面積"_s, u"延容積"_s}, u"物件概要１"_s, {}) + u" ORDER BY rowid LIMIT 1"_s,
                   [&](db::Statement &st) {
                       m_floorArea = Currency::fromVariant(st.value(0));
                       m_volume = Currency::fromVariant(st.value(1));
                   });
    return ok;
}

QString SummaryLookups::GetBuiName(int bui) const
{
    return m_buiNames.value(bui, blanks(16));
}

int SummaryLookups::GetBuiVHKbn(int bui) const
{
    return m_buiVH.value(bui, 0);
}

QString SummaryLookups::GetTaikaName(int taika) const
{
    return taikaName(taika, blanks(16));
}

QString SummaryLookups::tosouName(int tosou, const QString &fallback) const
{
    return m_tosouNames.value(tosou, fallback);
}

QString SummaryLookups::taikaName(int taika, const QString &fallback) const
{
    return m_taikaNames.value(taika, fallback);
}

const SummaryLookups::Kind *SummaryLookups::kind(int bunrui, const QString &zaisyu) const
{
    if (bunrui != m_lastBunrui || zaisyu != m_lastZaisyu) {
        const auto it = m_kinds.constFind(kindKey(bunrui, zaisyu));
        m_lastBunrui = bunrui;
        m_lastZaisyu = zaisyu;
        m_lastKind = it == m_kinds.cend() ? nullptr : &*it;
    }
    return m_lastKind;
}

QString SummaryLookups::GetZaisyuName(int bunrui, const QString &zaisyu) const
{
    const Kind *k = kind(bunrui, zaisyu);
    return !k || k->nameNull ? blanks(20) : k->name;
}

Currency SummaryLookups::GetLossRate(int bunrui, const QString &zaisyu) const
{
    const Kind *k = kind(bunrui, zaisyu);
    return k ? k->lossRate : Currency();
}

QString SummaryLookups::GetZaisituName(int kind, const QString &code) const
{
    if (kind == m_lastZaisituKind && code == m_lastZaisitu) {
        return m_lastZaisituName;
    }
    QString name;
    if (kind == 1 || kind == 2) {
        name = m_zaisitu.value(codeKey(code), blanks(8));
    } else if (kind == 3) {
        name = m_tsugite.value(codeKey(code), blanks(8));
    }
    m_lastZaisituKind = kind;
    m_lastZaisitu = code;
    m_lastZaisituName = name;
    return name;
}

QString SummaryLookups::GetKaiName(int kind, int code, int bui) const
{
    const int way = kind == 2 ? GetBuiVHKbn(bui) : 2;
    if (way == 1) {
        return code == 0 ? blanks(2) : QString::number(code).rightJustified(2, u' ');
    }
    if (way == 2) {
        return m_floorNames.value(code, blanks(2));
    }
    return blanks(2);
}

} // namespace qmz3::calc
