/*
 * Reads the member reference window's lists with prepared, bound queries. Each table name comes
 * from the project or master pair chosen by m_master. Rows are appended as they are fetched, so a
 * read that fails midway returns what was read. tellFailure then fills the caller's error text
 * only while it is still empty, which keeps the first failure across a series of calls.
 */
#include "overview/BuzaiRefData.h"

#include "common/NumberText.h"
#include "db/Connection.h"

namespace qmz3::overview {

namespace {

// A null size gives an empty cell instead of a formatted zero; other values are formatted with the
// pattern 0.0.
QString sizeCell(const QVariant &v)
{
    return v.isNull() ? QString()
                      : common::FormatNum(common::Currency::fromVariant(v), QStringLiteral("0.0"));
}

} // namespace

QString GetTaniName(const QVariant &code)
{
    bool ok = false;
    // The code is read as trimmed text, so " 1" gives "ｍ", and a null or non-numeric code gives an
    // empty text.
    const int c = code.toString().trimmed().toInt(&ok);
    if (!ok) {
        return {};
    }
    switch (c) {
    case 0:
        return QStringLiteral("個");
    case 1:
        return QStringLiteral("ｍ");
    case 2:
        return QStringLiteral("㎡");
    default:
        return {};
    }
}

QString BuzaiRefData::table(const char16_t *project, const char16_t *master) const
{
    // The chosen name goes through db::quoteIdentifier before it is placed in a query.
    return db::quoteIdentifier(QString::fromUtf16(m_master ? master : project));
}

void BuzaiRefData::tellFailure(QString *error) const
{
    if (error && error->isEmpty()) {
        *error = db::failureText(QStringLiteral("部材マスターを読み込めませんでした。"), m_cn);
    }
}

QVector<BuzaiRefData::Kind> BuzaiRefData::kinds(int bunrui, QString *error) const
{
    QVector<Kind> list;
    db::Statement st = m_cn.prepare(
        QStringLiteral(
            "SELECT \"材種コード\", \"材種名称\" FROM %1 WHERE \"分類コード\" = ? ORDER BY \"材種コード\"")
            .arg(table(u"物件材種マスター", u"材種マスター")));
    // Parameters are bound by position, starting at 1.
    st.bind(1, bunrui);
    if (!st.forEachRow([&] { list.append({st.value(0).toString(), st.value(1).toString()}); })) {
        tellFailure(error);
    }
    return list;
}

QVector<QStringList> BuzaiRefData::sizes(const QString &code, QString *error) const
{
    QVector<QStringList> rows;
    db::Statement st = m_cn.prepare(
        QStringLiteral("SELECT \"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\" "
                       "FROM %1 WHERE \"材種コード\" = ? "
                       "ORDER BY \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", \"サイズＤ\"")
            .arg(table(u"物件材料マスター", u"材料マスター")));
    st.bind(1, code);
    if (!st.forEachRow([&] {
            rows.append({st.value(0).toString(), sizeCell(st.value(1)), sizeCell(st.value(2)),
                         sizeCell(st.value(3)), sizeCell(st.value(4))});
        })) {
        tellFailure(error);
    }
    return rows;
}

QVector<QStringList> BuzaiRefData::welds(const QString &code, int joint, QString *error) const
{
    QVector<QStringList> rows;
    // Weld sizes ascending, so the list reads like the size lists.
    db::Statement st =
        m_cn.prepare(QStringLiteral("SELECT \"材種コード\", \"溶接サイズ\" FROM %1 "
                                    "WHERE \"材種コード\" = ? AND \"継手コード\" = ? ORDER BY \"溶接サイズ\"")
                         .arg(table(u"物件溶接マスター", u"溶接マスター")));
    st.bind(1, code).bind(2, joint);
    if (!st.forEachRow([&] { rows.append({st.value(0).toString(), sizeCell(st.value(1))}); })) {
        tellFailure(error);
    }
    return rows;
}

bool BuzaiRefData::unitText(int bunrui, const QString &code, QString &unit, QString *error) const
{
    db::Statement st = m_cn.prepare(
        QStringLiteral("SELECT \"単位コード\" FROM %1 WHERE \"分類コード\" = ? AND \"材種コード\" = ?")
            .arg(table(u"物件材種マスター", u"材種マスター")));
    st.bind(1, bunrui).bind(2, code);
    switch (st.fetch()) {
    case db::Fetch::Failed:
        tellFailure(error);
        return false;
    // No matching kind gives false and leaves both error and unit untouched.
    case db::Fetch::End:
        return false;
    case db::Fetch::Row:
        break;
    }
    // A stored unit code outside 0..2 still returns true, with an empty unit.
    unit = GetTaniName(st.value(0));
    return true;
}

QStringList BuzaiRefData::jointCaptions(QString *error) const
{
    QStringList captions{QStringLiteral(" :なし"), QStringLiteral("1:突合せ継手"),
                         QStringLiteral("2:かど継手"), QStringLiteral("3:Ｔ継手")};
    // The master variant reads no names and returns the fixed captions.
    if (m_master) {
        return captions;
    }
    // Codes 1..3 index the captions directly because index 0 holds the " :なし" option; a read name
    // "X" for code 2 gives "2:X".
    for (int code = 1; code <= 3; ++code) {
        const db::Lookup<QVariant> name = m_cn.scalar(
            QStringLiteral("SELECT \"継手名称\" FROM \"継手コード名称\" WHERE \"継手コード\" = ?"), {code});
        if (name.failed()) {
            if (error && error->isEmpty()) {
                *error = db::failureText(QStringLiteral("継手の名称を読めませんでした。"), m_cn);
            }
            // A failed read leaves this code's caption blank, and the loop goes on to the next
            // code.
            captions[code] = QString::number(code) + u':' + QString(8, u' ');
            continue;
        }
        captions[code] =
            QString::number(code) + u':' + (name.value().isNull() ? QString(8, u' ') : name.value().toString());
    }
    return captions;
}

} // namespace qmz3::overview
