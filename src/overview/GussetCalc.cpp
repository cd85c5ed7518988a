#include "overview/GussetCalc.h"

#include "common/NumberText.h"
#include "common/Rounding.h"
#include "db/Connection.h"

namespace qmz3::overview {

using common::Currency;

namespace {

QString sizeText(Currency v, int width)
{
    return common::FormatNum(v, QStringLiteral("0.0")).rightJustified(width, u' ');
}

Currency sizeAt(const QString &item, int from, int width, bool *ok)
{
    return Currency::fromString(item.mid(from - 1, width).trimmed(), ok);
}

// Rounded to whole millimetres or to tens of millimetres, half up, right-aligned in six.
QString resultText(Currency value, bool mmUnit)
{
    const Currency r = mmUnit ? common::RoundByMode(value, 0, 0)
                              : common::RoundByMode(value / Currency::fromInt(10), 0, 0) * 10;
    return QString::number(r.truncated()).rightJustified(6, u' ');
}

} // namespace

QString gussetItemText(const QString &kind, Currency a, Currency b, Currency c, Currency d)
{
    return kind.left(2).leftJustified(2, u' ') + u' ' + sizeText(a, 6) + u' ' + sizeText(b, 6) + u' ' +
           sizeText(c, 5) + u' ' + sizeText(d, 5);
}

bool gussetItemSizes(const QString &item, std::array<Currency, 4> &sizes)
{
    bool ok[4] = {};
    sizes = {sizeAt(item, 4, 6, &ok[0]), sizeAt(item, 11, 6, &ok[1]), sizeAt(item, 18, 5, &ok[2]),
             sizeAt(item, 24, 5, &ok[3])};
    return ok[0] && ok[1] && ok[2] && ok[3];
}

QStringList gussetListItems(db::Connection &cn, bool master, QString *error)
{
    const QString sizes =
        db::quoteIdentifier(master ? QStringLiteral("材料マスター") : QStringLiteral("物件材料マスター"));
    const QString kinds =
        db::quoteIdentifier(master ? QStringLiteral("材種マスター") : QStringLiteral("物件材種マスター"));
    db::Statement st = cn.prepare(
        QStringLiteral(
            "SELECT A.\"材種コード\", A.\"サイズＡ\", A.\"サイズＢ\", A.\"サイズＣ\", A.\"サイズＤ\" FROM %1 "
            "AS A "
            "INNER JOIN (SELECT * FROM %2 WHERE \"分類コード\" = 1 AND \"ガセット\" = 1) AS B "
            "ON A.\"材種コード\" = B.\"材種コード\" "
            "ORDER BY A.\"材種コード\", A.\"サイズＡ\", A.\"サイズＢ\", A.\"サイズＣ\", A.\"サイズＤ\"")
            .arg(sizes, kinds));
    QStringList items;
    if (!st.forEachRow([&] {
            items << gussetItemText(st.value(0).toString(), Currency::fromVariant(st.value(1)),
                                    Currency::fromVariant(st.value(2)), Currency::fromVariant(st.value(3)),
                                    Currency::fromVariant(st.value(4)));
        }) &&
        error) {
        *error = db::failureText(QStringLiteral("部材マスターを読み込めませんでした。"), cn);
    }
    return items;
}

int gussetFindItem(const QStringList &items, const QString &kind, double a, double b, double c, double d)
{
    const QString wanted = gussetItemText(kind, Currency::fromDouble(a), Currency::fromDouble(b),
                                          Currency::fromDouble(c), Currency::fromDouble(d));
    for (int i = 0; i < items.size(); ++i) {
        if (items[i].compare(wanted, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

bool GussetResult::any() const
{
    for (const QString &t : gusset) {
        if (!t.trimmed().isEmpty()) {
            return true;
        }
    }
    for (const QString &t : stiffener) {
        if (!t.trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

GussetResult gussetCalc(const GussetInput &in)
{
    GussetResult r;
    const Currency A = in.size[0], B = in.size[1], C = in.size[2], D = in.size[3];
    if (A.isZero() || B.isZero() || C.isZero() || D.isZero()) {
        return r;
    }
    const Currency zero;
    const Currency half = Currency::fromRaw(5000);
    const Currency two = Currency::fromInt(2);
    const Currency alpha = in.alpha, beta = in.beta;
    const Currency web = A - D * 2; // the clear height between the flanges
    auto put = [&](QString &label, Currency v) { label = resultText(v, in.mmUnit); };

    if (in.check[0]) {
        if (in.approx) {
            if (!web.isZero()) {
                const Currency w = (B - C) / two + half * alpha * (A + beta - D * 3) / web;
                if (w > zero && web > zero) {
                    put(r.gusset[0], w);
                    put(r.gusset[1], web);
                }
            }
        } else {
            const Currency w = alpha + (B - C) / two;
            if (w > zero && web > zero) {
                put(r.gusset[0], w);
                put(r.gusset[1], web);
            }
            if (beta > zero) {
                const Currency l = (A - D - beta) / two;
                if (alpha > zero && l > zero) {
                    put(r.gusset[2], alpha);
                    put(r.gusset[3], l);
                }
            }
        }
    }
    if (in.check[1]) {
        const Currency len = (B - C) + web;
        if (len > zero) {
            put(r.gusset[4], len);
        }
    }
    if (in.check[2]) {
        const Currency w = (B - C) / two;
        if (w > zero && web > zero) {
            put(r.stiffener[0], w);
            put(r.stiffener[1], web);
        }
    }
    if (in.check[3]) {
        const Currency len = (B - C) + web;
        if (len > zero) {
            put(r.stiffener[2], len);
        }
    }
    return r;
}

QString gussetCheckInput(const GussetResult &result, bool overwrite, bool insert)
{
    if (!overwrite && !insert) {
        return QStringLiteral("貼り付けモードが選択されていません。");
    }
    if (!result.any()) {
        return QStringLiteral("正しく計算されていません。");
    }
    return {};
}

} // namespace qmz3::overview
