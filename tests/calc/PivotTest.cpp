#include "support/SummaryFixture.h"

using namespace qmz3;
using namespace qmz3::test;

namespace {

using PivotTest = SummaryFixture;

QString at(const QVariantMap &row, const QString &family, int k)
{
    return num(row.value(family + QString::number(k)));
}

TEST_F(PivotTest, PartColumnsFollowThePartsInUseAndRoundPerColumn)
{
    // Parts 1, 3 and 5 in use, 2 and 4 not: part 3 is column 2, part 5 column 3.
    for (int code = 1; code <= 5; ++code) {
        part(code, QStringLiteral("部位%1").arg(code), 3, code % 2);
    }
    kind(1, QStringLiteral("H"), QStringLiteral("Ｈ形鋼"), 3);
    kind(3, QStringLiteral("WQ"), QStringLiteral("隅肉"), 10);
    keisan({{u"部位コード", 1},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("H")},
            {u"数量", 10.0},
            {u"重量溶接長", 1234.4}});
    keisan({{u"部位コード", 3},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("H")},
            {u"数量", 4.0},
            {u"重量溶接長", 500.6}});
    keisan({{u"部位コード", 4},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("H")},
            {u"数量", 9.0},
            {u"重量溶接長", 900.0}});
    keisan({{u"部位コード", 3},
            {u"大分類コード", 3},
            {u"材種コード", QStringLiteral("WQ")},
            {u"数量", 10.5},
            {u"重量溶接長", 10.5}});
    // An item only in a part not in use is still written, with zeros.
    keisan({{u"部位コード", 2},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("L")},
            {u"数量", 1.0},
            {u"重量溶接長", 5.0}});
    summarise();

    const QList<QVariantMap> r = rows(u"部位別集計", QStringLiteral("\"キー\""));
    ASSERT_EQ(r.size(), 3);
    const QVariantMap &steel = r[0];
    EXPECT_EQ(str(steel, u"材種コード"), QStringLiteral("H"));
    QStringList codes;
    for (int k = 1; k <= 16; ++k) {
        codes << at(steel, QStringLiteral("部位加工コード"), k);
    }
    EXPECT_EQ(codes.join(u','), QStringLiteral("1,3,5,0,0,0,0,0,0,0,0,0,0,0,0,0"));
    EXPECT_EQ(at(steel, QStringLiteral("重量ｔ"), 1), QStringLiteral("1.234"));
    EXPECT_EQ(at(steel, QStringLiteral("重量ｔ"), 2), QStringLiteral("0.501"));
    EXPECT_EQ(at(steel, QStringLiteral("数量"), 2), QStringLiteral("4"));
    EXPECT_EQ(num(steel, u"設計重量㎏"), QStringLiteral("1735")) << "part 4 is not in use";
    EXPECT_EQ(num(steel, u"設計重量ｔ"), QStringLiteral("1.735")) << "the sum of the rounded columns";
    EXPECT_EQ(num(steel, u"所要重量ｔ"), QStringLiteral("1.787"));
    EXPECT_EQ(at(steel, QStringLiteral("所要重量ｔ"), 1), QStringLiteral("1.271"));

    const QVariantMap &orphan = r[1];
    EXPECT_EQ(str(orphan, u"材種コード"), QStringLiteral("L"));
    EXPECT_EQ(num(orphan, u"設計数量"), QStringLiteral("0"));

    const QVariantMap &weld = r[2];
    EXPECT_EQ(at(weld, QStringLiteral("重量ｔ"), 2), QStringLiteral("10.5"));
    EXPECT_EQ(at(weld, QStringLiteral("重量㎏"), 2), QStringLiteral("10.5"));
    EXPECT_EQ(at(weld, QStringLiteral("所要重量ｔ"), 2), QStringLiteral("11.55"))
        << "welds take their loss here";
}

TEST_F(PivotTest, DimensionAndPaintingPivotsKeepSteelOnlyAndIgnoreSiteWork)
{
    insert(u"物件概要２加工", {{u"加工コード", 1}, {u"使用区分", 1}});
    insert(u"物件概要２加工", {{u"加工コード", 2}, {u"使用区分", 1}});
    part(1, QStringLiteral("柱"), 3);
    // Same plate, two lengths; the second length is cut in shop and on site.
    keisan({{u"加工コード", 1},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("PL")},
            {u"サイズＡ", 9},
            {u"寸法Ｌ", 1.5},
            {u"個所倍数", 2},
            {u"数量", 3.0},
            {u"重量溶接長", 100.0}});
    keisan({{u"加工コード", 1},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("PL")},
            {u"サイズＡ", 9},
            {u"寸法Ｌ", 2.0},
            {u"個所倍数", 1},
            {u"数量", 2.0},
            {u"重量溶接長", 50.0}});
    keisan({{u"加工コード", 2},
            {u"工現指示", 2},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("PL")},
            {u"サイズＡ", 9},
            {u"寸法Ｌ", 2.0},
            {u"個所倍数", 4},
            {u"数量", 8.0},
            {u"重量溶接長", 200.0}});
    keisan({{u"加工コード", 1}, {u"大分類コード", 2}, {u"材種コード", QStringLiteral("TS")}, {u"数量", 8.0}});
    // Painting: steel with a painting code and a non-zero area only.
    keisan({{u"部位コード", 1},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("H")},
            {u"塗装コード", 2},
            {u"塗装面積", 3.25},
            {u"数量", 1.0}});
    keisan({{u"部位コード", 1},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("H")},
            {u"塗装コード", 0},
            {u"塗装面積", 7.0},
            {u"数量", 1.0}});
    keisan({{u"部位コード", 1},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("P")},
            {u"塗装コード", 2},
            {u"塗装面積", 0.0},
            {u"数量", 1.0}});
    summarise();

    QStringList dims;
    for (const QVariantMap &r : rows(u"加工別鋼材寸法集計", QStringLiteral("\"キー\""))) {
        dims << QStringLiteral("%1 L%2: %3+%4 pcs, %5 t")
                    .arg(str(r, u"材種コード"), num(r, u"寸法Ｌ"), at(r, QStringLiteral("個所"), 1),
                         at(r, QStringLiteral("個所"), 2), num(r, u"設計重量ｔ"));
    }
    // The painted members are steel too; without a process in use their columns stay 0.
    EXPECT_EQ(dims, (QStringList{QStringLiteral("H L0: 0+0 pcs, 0 t"), QStringLiteral("P L0: 0+0 pcs, 0 t"),
                                 QStringLiteral("PL L1.5: 2+0 pcs, 0.1 t"),
                                 QStringLiteral("PL L2: 1+4 pcs, 0.25 t")}));
    const QList<QVariantMap> paint = rows(u"部位別塗装集計", QStringLiteral("\"キー\""));
    ASSERT_EQ(paint.size(), 1);
    EXPECT_EQ(str(paint[0], u"材種コード"), QStringLiteral("H"));
    EXPECT_EQ(num(paint[0], u"面積"), QStringLiteral("3.25"));
    EXPECT_EQ(at(paint[0], QStringLiteral("塗装面積"), 1), QStringLiteral("3.25"));
}

TEST_F(PivotTest, SrcFloorSummaryFillsEveryFloorForTheClassesSeen)
{
    part(1, QStringLiteral("柱"), 2);
    part(5, QStringLiteral("梁"), 2);
    floors({QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3"), QStringLiteral(" 4"),
            QStringLiteral("R ")});
    keisan({{u"部位コード", 1}, {u"ＳＲＣ階コード", 2}, {u"大分類コード", 1}, {u"重量溶接長", 1234.4}});
    keisan({{u"部位コード", 5}, {u"ＳＲＣ階コード", 2}, {u"大分類コード", 1}, {u"重量溶接長", 1005.0}});
    keisan({{u"部位コード", 1}, {u"ＳＲＣ階コード", 3}, {u"大分類コード", 1}, {u"重量溶接長", 10.0}});
    // Welds and rows without an SRC floor never reach the table.
    keisan({{u"部位コード", 1}, {u"ＳＲＣ階コード", 3}, {u"大分類コード", 3}, {u"重量溶接長", 10.0}});
    keisan({{u"部位コード", 1}, {u"ＳＲＣ階コード", 0}, {u"大分類コード", 1}, {u"重量溶接長", 10.0}});
    summarise();

    QStringList table;
    for (const QVariantMap &r :
         rows(u"ＳＲＣ階集計", QStringLiteral("\"大分類コード\", \"ＳＲＣ階コード\""))) {
        table << QStringLiteral("%1/%2 %3 %4=%5+%6 [%7,%8,%9]")
                     .arg(str(r, u"大分類コード"), str(r, u"ＳＲＣ階コード"), str(r, u"ＳＲＣ階").trimmed(),
                          num(r, u"設計重量"), at(r, QStringLiteral("重量"), 1),
                          at(r, QStringLiteral("重量"), 2), at(r, QStringLiteral("部位コード"), 1),
                          at(r, QStringLiteral("部位コード"), 2), at(r, QStringLiteral("部位コード"), 3));
    }
    EXPECT_EQ(table, (QStringList{
                         QStringLiteral("1/1 1 0=0+0 [1,5,0]"),
                         QStringLiteral("1/2 2 2.24=1.23+1.01 [1,5,0]"),
                         QStringLiteral("1/3 3 0.01=0.01+0 [1,5,0]"),
                         QStringLiteral("1/4 4 0=0+0 [1,5,0]"),
                         QStringLiteral("1/5 R 0=0+0 [1,5,0]"),
                     }));

    // With bolts seen too, every floor has a row of each class.
    exec(QStringLiteral("DELETE FROM \"ＳＲＣ階集計\""));
    for (const char16_t *t :
         {u"大集計", u"部位別集計", u"加工別集計", u"部位別鋼材寸法集計", u"加工別鋼材寸法集計",
          u"部位別比較", u"記号別集計", u"記号別比較", u"部位別塗装集計", u"加工別塗装集計",
          u"耐火部位階集計", u"超音波集計", u"ＰＬ展開集計", u"記号別集計横軸", u"耐火部位階集計横軸",
          u"超音波集計横軸", u"節別集計", u"節別集計横軸"}) {
        exec(QStringLiteral("DELETE FROM ") + db::quoteIdentifier(QString::fromUtf16(t)));
    }
    keisan({{u"部位コード", 5}, {u"ＳＲＣ階コード", 4}, {u"大分類コード", 2}, {u"重量溶接長", 3.0}});
    summarise();
    EXPECT_EQ(count(u"ＳＲＣ階集計"), 10);
}

} // namespace
