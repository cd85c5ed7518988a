#include "calc/BuzaiSumMain.h"

#include "calc/SummaryTable.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "common/Rounding.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QStringList>

#include <functional>

namespace qmz3::calc {

using common::Currency;
using namespace Qt::StringLiterals;

namespace {

QString blanks20()
{
    return QString(20, u' ');
}

QString unitText(const QVariant &code)
{
    switch (code.isNull() ? -1 : code.toInt()) {
    case 0:
        return u"個"_s;
    case 1:
        return u"ｍ"_s;
    case 2:
        return u"㎡"_s;
    default:
        return u"  "_s;
    }
}

class Bill
{
public:
    explicit Bill(db::Connection &project)
        : m_project(project),
          m_table(project, u"部材別集計"_s,
                  {u"キー"_s, u"部材コード"_s, u"材料名称"_s, u"規格名称上段"_s, u"規格名称下段"_s, u"単位"_s,
                   u"設計数量"_s, u"単重換算率"_s, u"設計重量"_s, u"ロス率"_s, u"所要重量"_s, u"所要数量"_s})
    {
        if (!m_table.isValid()) {
            m_error = m_table.error();
        }
    }

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    int lines() const { return m_key; }

    // A line of the codes 3 to 6: design and required quantity alike, no weights.
    void addPlain(int code, const QString &name, const QString &upper, const QString &lower,
                  const QString &unit, Currency quantity)
    {
        begin(code, name, upper, lower, unit);
        m_table.set(u"設計数量"_s, quantity.toDouble());
        m_table.set(u"所要数量"_s, quantity.toDouble());
        for (const QString &c : {u"単重換算率"_s, u"設計重量"_s, u"ロス率"_s, u"所要重量"_s}) {
            m_table.set(c, 0.0);
        }
        write();
    }

    void begin(int code, const QString &name, const QString &upper, const QString &lower, const QString &unit)
    {
        m_table.set(u"キー"_s, m_key + 1);
        m_table.set(u"部材コード"_s, code);
        m_table.set(u"材料名称"_s, name);
        m_table.set(u"規格名称上段"_s, upper);
        m_table.set(u"規格名称下段"_s, lower);
        m_table.set(u"単位"_s, unit);
    }
    SummaryTable &table() { return m_table; }
    void write()
    {
        if (failed()) {
            return;
        }
        if (m_table.insert()) {
            ++m_key;
        } else {
            m_error = m_table.error();
        }
    }

    // Runs a grouping query; false (with the error kept) when it cannot be read.
    bool query(const QString &sql, const std::function<void(db::Statement &)> &onRow)
    {
        if (failed()) {
            return false;
        }
        db::Statement st = m_project.prepare(sql);
        if (!st.isValid()) {
            m_error = m_project.lastError();
            return false;
        }
        if (!st.forEachRow([&] {
                onRow(st);
                return !failed();
            })) {

            m_error = st.errorText();
            return false;
        }
        return true;
    }

    db::Connection &project() { return m_project; }

private:
    db::Connection &m_project;
    SummaryTable m_table;
    QString m_error;
    int m_key = 0;
};

void BuzaiSumKouzai(Bill &bill)
{
    // ボルト所要数量 0 (and an empty table) rounds the last step up; any other value, Null
    // included, rounds half up.
    bool roundUp = true;
    bill.query(u"SELECT "_s + db::quoteIdentifier(u"ボルト所要数量"_s) + u" FROM "_s +
                   db::quoteIdentifier(u"画面オプション"_s) + u" ORDER BY "_s +
                   db::quoteIdentifier(u"キー"_s) + u", rowid LIMIT 1"_s,
               [&](db::Statement &st) { roundUp = !st.isNull(0) && st.value(0).toInt() == 0; });
    bill.query(u"SELECT "_s +
                   db::nameList({u"大分類コード"_s, u"材種コード"_s, u"材種名称"_s, u"材質継手名称"_s,
                                 u"サイズＡ"_s, u"サイズＢ"_s, u"サイズＣ"_s, u"サイズＤ"_s, u"単位コード"_s,
                                 u"数量"_s, u"単重換算率"_s, u"重量溶接長"_s, u"ロス率"_s, u"所要重量"_s}) +
                   u" FROM "_s + db::quoteIdentifier(u"大集計"_s) + u" ORDER BY "_s +
                   db::quoteIdentifier(u"キー"_s),
               [&](db::Statement &st) {
                   const int bunrui = st.value(0).toInt();
                   if (bunrui != 1 && bunrui != 2) {
                       return;
                   }
                   Currency size[4];
                   for (int i = 0; i < 4; ++i) {
                       size[i] = Currency::fromVariant(st.value(4 + i));
                   }
                   const Currency loss = Currency::fromVariant(st.value(12));
                   bill.begin(bunrui, st.value(2).toString(), st.value(3).toString(),
                              buzaiStandardLine(st.value(1).toString(), size), unitText(st.value(8)));
                   SummaryTable &t = bill.table();
                   t.set(u"設計数量"_s, st.value(9).toDouble());
                   t.set(u"単重換算率"_s, st.value(10).toDouble());
                   t.set(u"設計重量"_s, st.value(11).toDouble());
                   t.set(u"ロス率"_s, loss.toDouble());
                   t.set(u"所要重量"_s, st.value(13).toDouble());
                   t.set(u"所要数量"_s, buzaiRequiredQuantity(st.value(9).toDouble(), loss, roundUp));
                   bill.write();
               });
}

void BuzaiSumYosetu(Bill &bill)
{
    const QString bunrui = db::quoteIdentifier(u"大分類コード"_s),
                  kougen = db::quoteIdentifier(u"工現指示"_s);
    bill.query(u"SELECT "_s + kougen + u", SUM("_s + db::quoteIdentifier(u"重量溶接長"_s) + u") FROM "_s +
                   db::quoteIdentifier(u"大集計"_s) + u" WHERE "_s + bunrui + u" = 3 GROUP BY "_s + kougen +
                   u" ORDER BY "_s + kougen,
               [&](db::Statement &st) {
                   const int k = st.isNull(0) ? 0 : st.value(0).toInt();
                   if (k != 1 && k != 2) {
                       return;
                   }
                   bill.addPlain(3, k == 1 ? u"工　場　溶　接"_s : u"現　場　溶　接"_s, blanks20(),
                                 blanks20(), u"ｍ"_s, Currency::fromDouble(st.value(1).toDouble()));
               });
}

void BuzaiSumChouonpa(Bill &bill)
{
    const QString kougen = db::quoteIdentifier(u"工現指示"_s);
    bill.query(u"SELECT "_s + kougen + u", SUM("_s + db::quoteIdentifier(u"超音波個所"_s) + u") FROM "_s +
                   db::quoteIdentifier(u"超音波集計"_s) + u" GROUP BY "_s + kougen + u" ORDER BY "_s + kougen,
               [&](db::Statement &st) {
                   const qint64 total = st.value(1).toLongLong();
                   if (st.isNull(1) || total == 0) {
                       return;
                   }
                   const QString place = !st.isNull(0) && st.value(0).toInt() == 1 ? u"工場 "_s : u"現場 "_s;
                   bill.addPlain(4, u"超音波探傷試験"_s, blanks20(),
                                 place + QString::number(total) + u"か所"_s, u"式"_s, Currency::fromInt(1));
               });
}

void BuzaiSumTosou(Bill &bill)
{
    const QString code = db::quoteIdentifier(u"塗装コード"_s);
    bill.query(u"SELECT "_s + code + u", SUM("_s + db::quoteIdentifier(u"面積"_s) + u"), (SELECT "_s +
                   db::quoteIdentifier(u"塗装名称"_s) + u" FROM "_s +
                   db::quoteIdentifier(u"物件概要３塗装"_s) + u" o WHERE o."_s + code + u" = s."_s + code +
                   u" ORDER BY o.rowid LIMIT 1) FROM "_s + db::quoteIdentifier(u"部位別塗装集計"_s) +
                   u" s GROUP BY "_s + code + u" ORDER BY "_s + code,
               [&](db::Statement &st) {
                   const Currency area = Currency::fromDouble(st.value(1).toDouble());
                   if (st.isNull(1) || area.isZero()) {
                       return;
                   }
                   bill.addPlain(5, st.isNull(2) ? blanks20() : st.value(2).toString(), blanks20(),
                                 blanks20(), u"㎡"_s, area);
               });
}

void BuzaiSumTaika(Bill &bill)
{
    const QString code = db::quoteIdentifier(u"耐火コード"_s), atsu = db::quoteIdentifier(u"耐火厚"_s);
    bill.query(u"SELECT "_s + code + u", "_s + atsu + u", SUM("_s + db::quoteIdentifier(u"耐火面積"_s) +
                   u"), (SELECT "_s + db::quoteIdentifier(u"耐火名称"_s) + u" FROM "_s +
                   db::quoteIdentifier(u"物件概要３耐火"_s) + u" o WHERE o."_s + code + u" = s."_s + code +
                   u" ORDER BY o.rowid LIMIT 1) FROM "_s + db::quoteIdentifier(u"耐火部位階集計"_s) +
                   u" s GROUP BY "_s + code + u", "_s + atsu + u" ORDER BY "_s + code + u", "_s + atsu,
               [&](db::Statement &st) {
                   const Currency area = Currency::fromDouble(st.value(2).toDouble());
                   if (st.isNull(2) || area.isZero()) {
                       return;
                   }
                   bill.addPlain(6, st.isNull(3) ? blanks20() : st.value(3).toString(), blanks20(),
                                 st.isNull(1) ? blanks20()
                                              : u"厚"_s + QString::number(st.value(1).toLongLong()),
                                 u"㎡"_s, area);
               });
}

} // namespace

QString buzaiStandardLine(const QString &zaisyu, const Currency size[4])
{
    static const QStringList bolts = {u"TS"_s, u"HT"_s, u"BN"_s, u"AB"_s, u"AL"_s, u"AR"_s};
    if (bolts.contains(zaisyu.trimmed(), Qt::CaseInsensitive)) {
        return u"M"_s + size[0].toString() + u" L="_s + size[1].toString();
    }
    QString line = zaisyu;
    const QString separators[4] = {u"-"_s, u"X"_s, u"X"_s, u"X"_s};
    for (int i = 0; i < 4; ++i) {
        if (!size[i].isZero()) {
            line += separators[i] + size[i].toString();
        }
    }
    return line;
}

Currency buzaiRequiredQuantity(double quantity, Currency lossRate, bool boltRoundUp)
{
    const Currency withLoss = common::RoundByMode(quantity * (1.0 + lossRate.toDouble() / 100.0), 2, 1);
    return common::RoundByMode(common::RoundByMode(withLoss, 1, 1), 0, boltRoundUp ? 1 : 0);
}

BuzaiSumResult BuzaiSumMain(db::Connection &project)
{
    // Events run between rows: the project is this run's until it returns.
    const common::RunHold hold;
    BuzaiSumResult result;
    common::Progress &progress = common::progress();
    progress.setPercentRun(u"部材別集計"_s);
    progress.processEvents();
    auto step = [&](int percent) {
        progress.setValue(percent);
        progress.processEvents();
    };

    db::Transaction transaction(project);
    Bill bill(project);
    BuzaiSumKouzai(bill);
    step(20);
    BuzaiSumYosetu(bill);
    step(40);
    BuzaiSumChouonpa(bill);
    step(60);
    BuzaiSumTosou(bill);
    step(80);
    BuzaiSumTaika(bill);
    step(100);
    if (bill.failed()) {
        transaction.rollback();
        result.ok = false;
        result.error = bill.error();
        return result;
    }
    if (!transaction.commit()) {
        result.ok = false;
        result.error = project.lastError();
        return result;
    }
    result.lines = bill.lines();
    return result;
}

} // namespace qmz3::calc
