#pragma once

#include "calc/CalcCache.h"
#include "calc/RowCalculator.h"

#include <QString>
#include <QStringList>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace qmz3::test {

inline common::Currency cur(const char *text)
{
    return common::Currency::fromString(QString::fromLatin1(text));
}

inline calc::Exact ex(const char *text)
{
    return calc::Exact::fromCurrency(cur(text));
}

// Exact values shown as plain decimal text, "-18", "0.518728".
inline QString str(const calc::Exact &v)
{
    const double d = v.toDouble();
    QString s = QString::number(d, 'f', 8);
    while (s.contains(u'.') && (s.endsWith(u'0') || s.endsWith(u'.'))) {
        s.chop(1);
    }
    return s == u"-0" ? QStringLiteral("0") : s;
}

// A size text with one implied decimal: 400 mm as " 4000".
inline QString sizeText(int mm, int width)
{
    return QString::number(mm * 10).rightJustified(width, u' ');
}

// The settings of a new project (densities 7.85, every automatic weight on, TH allowance 30) and a
// small member master: the kinds and sizes the worked examples use.
inline calc::CalcCache standardCache()
{
    using namespace calc;
    CalcCache c;
    c.gravity.fill(Exact::fromScaled(785, 2));
    c.thYochou = Exact::fromInt(30);
    c.steelStdZaisitu = QStringLiteral("A");
    c.boltStdZaisitu = QStringLiteral("F");
    c.kubishitaRound = {0, 0, 0};
    auto kind = [&](int bunrui, const char *code, int unit, int ultra = 0, int range = 0) {
        KindInfo k;
        k.bunrui = bunrui;
        k.zaisyu = QString::fromLatin1(code);
        k.name = k.zaisyu + QStringLiteral("名");
        k.unitCode = unit;
        k.ultraFlag = ultra;
        k.ultraRange = Exact::fromInt(range);
        k.order = bunrui * 10;
        c.addKind(k);
    };
    for (const char *s : {"H", "BH", "BT", "TH", "BB", "BX", "BY", "T", "C", "P"}) {
        kind(1, s, 1);
    }
    kind(1, "PL", 2);
    kind(2, "TS", 0);
    kind(2, "HT", 0);
    kind(2, "AB", 0);
    kind(3, "WQ", 1);
    kind(3, "WP", 1);
    kind(3, "WK", 1, 1, 2500); // a butt weld kind that is tested
    MaterialInfo tee;
    tee.size = {cur("200"), cur("13"), {}, {}};
    tee.unitWeight = ex("20");
    c.addMaterial(QStringLiteral("T"), tee, {});
    MaterialInfo h;
    h.size = {cur("400"), cur("200"), cur("8"), cur("13")};
    h.unitWeight = ex("66");
    h.unitArea = ex("1.57");
    c.addMaterial(QStringLiteral("H"), h, QStringLiteral("H4"));
    c.boltTable[CalcCache::TS][20] = {{70, ex("350"), 28}, {75, ex("360"), 28}, {80, ex("370"), 28}};
    c.anchorTable[0].insert(24, AnchorRow{ex("250"), ex("3.56"), ex("0.11"), ex("0.05")});
    c.filletTable[cur("12")] = FilletRow{{ex("7"), ex("9"), Exact()}};
    c.addWeld(0, QStringLiteral("WQ"), cur("7"), ex("0.25"));
    c.addWeld(1, QStringLiteral("WQ"), cur("12"), ex("0.5"));
    return c;
}

} // namespace qmz3::test
