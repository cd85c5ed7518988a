#include "calc/KeisanWriter.h"

#include "calc/ExactText.h"
#include "db/Connection.h"
#include "db/Sql.h"

#include <QStringList>

namespace qmz3::calc {

using namespace Qt::StringLiterals;

namespace {

const char16_t *const keisanColumnNames[] = {
    u"キー",           u"部位コード",     u"節コード",     u"階コード",       u"垂直水平コード",
    u"Ｃ１記号",       u"Ｃ１部分名称",   u"Ｃ１倍数",     u"Ｃ１ＳＥＱＮＯ", u"Ｃ９ＳＥＱＮＯ",
    u"大分類コード",   u"加工コード",     u"工現指示",     u"ＳＲＣ階コード", u"Ｄ１ＳＥＱＮＯ",
    u"Ｄ９ＳＥＱＮＯ", u"材種出力順ＮＯ", u"メモ",         u"材質継手コード", u"材種コード",
    u"サイズＡ",       u"サイズＢ",       u"サイズＣ",     u"サイズＤ",       u"符号",
    u"寸法Ｗ",         u"寸法Ｌ",         u"個所",         u"倍数",           u"個所倍数",
    u"数量",           u"単位コード",     u"単重換算率",   u"重量溶接長",     u"塗装コード",
    u"単位面積",       u"塗装面積",       u"耐火コード",   u"耐火厚",         u"耐火糸尺長さ",
    u"耐火寸法",       u"耐火面積",       u"耐火階コード", u"超音波数量",     u"超音波節階コード",
    u"参照リスト記号", u"省略記号",       u"分解前材種",   u"塗装有重量",
};

QString twoOrBlanks(const QString &code)
{
    return isBlank(code) ? QStringLiteral("  ") : code;
}

} // namespace

QString KeisanWriter::keisanColumns()
{
    QStringList names;
    for (const char16_t *n : keisanColumnNames) {
        names << QString::fromUtf16(n);
    }
    return db::nameList(names);
}

KeisanWriter::KeisanWriter(db::Connection &cn, const CalcCache &cache) : m_cache(cache)
{
    m_insertKeisan =
        cn.prepare(u"INSERT INTO "_s + db::quoteIdentifier(u"計算"_s) + u" ("_s + keisanColumns() +
                   u") VALUES ("_s + db::placeholders(qsizetype(std::size(keisanColumnNames))) + u")"_s);
    QStringList unmatchColumns;
    for (const char16_t *n : {u"識別コード", u"継手コード", u"材種コード", u"サイズＡ", u"サイズＢ",
                              u"サイズＣ", u"サイズＤ", u"材種名称"}) {
        unmatchColumns << QString::fromUtf16(n);
    }
    // OR IGNORE: a key already listed (by this run or before it) is never added twice.
    m_insertUnmatch = cn.prepare(u"INSERT OR IGNORE INTO "_s + db::quoteIdentifier(u"アンマッチ"_s) +
                                 u" ("_s + db::nameList(unmatchColumns) + u") VALUES ("_s +
                                 db::placeholders(unmatchColumns.size()) + u")"_s);
    m_valid = m_insertKeisan.isValid() && m_insertUnmatch.isValid();
    if (!m_valid) {
        m_error = cn.lastError();
    }
}

QVariantList KeisanWriter::keisanValues(const KeisanRow &r, qint64 key)
{
    auto d = [](const Exact &e) { return QVariant(e.toDouble()); };
    auto c = [](const common::Currency &e) { return QVariant(e.toDouble()); };
    return {qlonglong(key),
            r.bui,
            r.setsu,
            r.kai,
            r.vh,
            r.c1Kigou,
            r.c1BubunMeisho,
            r.c1Baisu,
            qlonglong(r.c1Seq),
            qlonglong(r.c9Seq),
            r.daiBunrui,
            r.kakou,
            r.kougen,
            r.srcKai,
            qlonglong(r.d1Seq),
            qlonglong(r.d9Seq),
            r.zaisyuOrder,
            r.memo,
            r.zaisituTugite,
            twoOrBlanks(r.zaisyu),
            c(r.size[0]),
            c(r.size[1]),
            c(r.size[2]),
            c(r.size[3]),
            r.fugou,
            d(r.width),
            d(r.length),
            r.kasho,
            r.baisu,
            qlonglong(r.kashoBaisu),
            d(r.quantity),
            r.unitCode,
            d(r.unitWeight),
            d(r.weight),
            r.tosouCode,
            d(r.unitArea),
            d(r.paintArea),
            r.taikaCode,
            r.taikaAtsu,
            d(r.taikaGirth),
            d(r.taikaLength),
            d(r.taikaArea),
            r.taikaKai,
            r.ultraCount,
            r.ultraSetsuKai,
            r.sanshouList,
            r.shouryaku,
            twoOrBlanks(r.bunkaiMae),
            r.tosouCode != 0 ? d(r.weight) : QVariant(0.0)};
}

bool KeisanWriter::WriteKeisan(const KeisanRow &row)
{
    if (row.quantity.isZero() && !row.memoRowFlag) {
        return true;
    }
    ++m_keyCnt;
    m_insertKeisan.reset();
    m_insertKeisan.bindAll(keisanValues(row, m_keyCnt));
    if (!m_insertKeisan.exec()) {
        m_error = m_insertKeisan.errorText();
        return false;
    }
    return true;
}

bool KeisanWriter::addUnmatch(int kind, int joint, const KeisanRow &row)
{
    const QString zaisyu = twoOrBlanks(row.zaisyu);
    QString key = QString::number(kind) + u'|' + QString::number(joint) + u'|' + zaisyu.toUpper();
    for (const common::Currency &s : row.size) {
        key += u'|' + QString::number(s.raw());
    }
    if (m_unmatch.contains(key)) {
        return true;
    }
    m_unmatch.insert(key);
    const KindInfo *k = m_cache.kind(row.daiBunrui, row.zaisyu);
    m_insertUnmatch.reset();
    m_insertUnmatch.bindAll({kind, joint, zaisyu, row.size[0].toDouble(), row.size[1].toDouble(),
                             row.size[2].toDouble(), row.size[3].toDouble(),
                             k ? k->name : QString(20, u' ')});
    if (!m_insertUnmatch.exec()) {
        m_error = m_insertUnmatch.errorText();
        return false;
    }
    return true;
}

bool KeisanWriter::WriteUnmatch(const KeisanRow &row)
{
    if (row.memoRowFlag) {
        return true;
    }
    if (row.unitWeight.isZero()) {
        const bool weld = row.daiBunrui == 3;
        if (!addUnmatch(weld ? 1 : 0, weld ? int(wholeOrZero(row.zaisituTugite)) : 0, row)) {
            return false;
        }
    }
    if (row.tosouCode != 0 && row.unitArea.isZero()) {
        return addUnmatch(2, 0, row);
    }
    return true;
}

} // namespace qmz3::calc
