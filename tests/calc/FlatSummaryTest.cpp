#include "support/SummaryFixture.h"

using namespace qmz3;
using namespace qmz3::test;

namespace {

using FlatSummaryTest = SummaryFixture;

TEST_F(FlatSummaryTest, GrandSummaryRecomputesWeightsFromSummedQuantityAndFirstUnitWeight)
{
    kind(1, QStringLiteral("H"), QStringLiteral("Ｈ形鋼"), 5);
    kind(3, QStringLiteral("WQ"), QStringLiteral("隅肉"), 10);
    insert(u"物件概要２材質", {{u"材質コード", QStringLiteral("A")}, {u"材質名称", QStringLiteral("SS400")}});
    // Two rows of one group: 12.5 m in all. The row with the lower key holds the unit weight 37.7,
    // though it is stored second.
    keisan({{u"キー", 11},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("h")},
            {u"材質継手コード", QStringLiteral("A")},
            {u"サイズＡ", 300},
            {u"数量", 7.5},
            {u"単位コード", 1},
            {u"単重換算率", 99.0},
            {u"重量溶接長", 282.75}});
    keisan({{u"キー", 10},
            {u"大分類コード", 1},
            {u"材種コード", QStringLiteral("H")},
            {u"材質継手コード", QStringLiteral("A")},
            {u"サイズＡ", 300},
            {u"数量", 5.0},
            {u"単位コード", 1},
            {u"単重換算率", 37.7},
            {u"重量溶接長", 188.5}});
    // A weld: 10 m at 1.4 gives 14.00 m, never a loss rate.
    keisan({{u"大分類コード", 3},
            {u"材種コード", QStringLiteral("WQ")},
            {u"材質継手コード", QStringLiteral("3")},
            {u"サイズＡ", 6},
            {u"数量", 10.0},
            {u"単位コード", 1},
            {u"単重換算率", 1.4},
            {u"重量溶接長", 14.0}});
    // A kind missing from the master: blank name, loss 0, painted weight rounded to whole kg first.
    keisan({{u"大分類コード", 1},
            {u"材種コード", QStringLiteral("ZZ")},
            {u"数量", 1.0},
            {u"単位コード", 0},
            {u"単重換算率", 1499.6},
            {u"重量溶接長", 1499.6},
            {u"塗装コード", 1},
            {u"塗装有重量", 1499.6}});
    // Memo rows never reach the grand summary.
    keisan({{u"大分類コード", 0}, {u"メモ", QStringLiteral("メモ行")}});
    summarise();

    const QList<QVariantMap> r = rows(u"大集計", QStringLiteral("\"キー\""));
    ASSERT_EQ(r.size(), 3);
    struct Expect
    {
        const char *name;
        const char16_t *zaisyu, *zaisyuName;
        const char *quantity, *unitWeight, *weight, *loss, *required, *painted;
    } const expected[] = {
        {"steel group, first unit weight", u"H", u"Ｈ形鋼", "12.5", "37.7", "0.471", "5", "0.495", "0"},
        {"kind missing from the master", u"ZZ", u"                    ", "1", "1499.6", "1.5", "0", "1.5",
         "1.5"},
        {"weld, converted length", u"WQ", u"隅肉", "10", "1.4", "14", "0", "0", "0"},
    };
    for (int i = 0; i < 3; ++i) {
        const Expect &e = expected[i];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(num(r[i], u"キー"), QString::number(i + 1));
        EXPECT_EQ(str(r[i], u"材種コード").toUpper(), QString::fromUtf16(e.zaisyu));
        EXPECT_EQ(str(r[i], u"材種名称"), QString::fromUtf16(e.zaisyuName));
        EXPECT_EQ(num(r[i], u"数量"), QString::fromLatin1(e.quantity));
        EXPECT_EQ(num(r[i], u"単重換算率"), QString::fromLatin1(e.unitWeight));
        EXPECT_EQ(num(r[i], u"重量溶接長"), QString::fromLatin1(e.weight));
        EXPECT_EQ(num(r[i], u"ロス率"), QString::fromLatin1(e.loss));
        EXPECT_EQ(num(r[i], u"所要重量"), QString::fromLatin1(e.required));
        EXPECT_EQ(num(r[i], u"塗装有所要重量"), QString::fromLatin1(e.painted));
    }
    EXPECT_EQ(str(r[0], u"材質継手名称"), QStringLiteral("SS400"));
    EXPECT_EQ(str(r[2], u"材質継手名称"), QStringLiteral("        ")) << "joint 3 is not in the joint names";
}

TEST_F(FlatSummaryTest, GroupsComeInQueryOrderAndPlatesOfDecomposedMembersAlone)
{
    // Written out of order: site before factory, bolts before steel, a larger size first.
    keisan({{u"大分類コード", 2}, {u"材種コード", QStringLiteral("TS")}, {u"サイズＡ", 20}, {u"数量", 4.0}});
    keisan({{u"大分類コード", 1},
            {u"工現指示", 2},
            {u"材種コード", QStringLiteral("PL")},
            {u"サイズＡ", 9},
            {u"数量", 1.0},
            {u"分解前材種", QStringLiteral("BH")}});
    keisan({{u"大分類コード", 1},
            {u"材種コード", QStringLiteral("PL")},
            {u"サイズＡ", 12},
            {u"数量", 1.0},
            {u"分解前材種", QStringLiteral("BH")}});
    keisan({{u"大分類コード", 1}, {u"材種コード", QStringLiteral("PL")}, {u"サイズＡ", 9}, {u"数量", 2.0}});
    summarise();

    QStringList order;
    for (const QVariantMap &row : rows(u"大集計", QStringLiteral("\"キー\""))) {
        order << str(row, u"大分類コード") + u'/' + str(row, u"工現指示") + u'/' + num(row, u"サイズＡ") +
                     u'=' + num(row, u"数量");
    }
    EXPECT_EQ(order.join(u' '), QStringLiteral("1/1/9=2 1/1/12=1 1/2/9=1 2/1/20=4"));
    QStringList plates;
    for (const QVariantMap &row : rows(u"ＰＬ展開集計", QStringLiteral("\"キー\""))) {
        plates << str(row, u"工現指示") + u'/' + num(row, u"サイズＡ") + u'=' + num(row, u"数量");
    }
    EXPECT_EQ(plates.join(u' '), QStringLiteral("1/12=1 2/9=1"));
}

TEST_F(FlatSummaryTest, SymbolSummaryLabelsSectionsAndFloorsByThePartsWay)
{
    part(1, QStringLiteral("柱"), 1);
    part(2, QStringLiteral("大梁"), 2);
    part(3, QStringLiteral("雑"), 3);
    floors({QStringLiteral("B1"), QStringLiteral(" 1"), QStringLiteral(" 2"), QStringLiteral(" 3"),
            QStringLiteral("R ")});
    const QString c1 = QStringLiteral("C1        ");
    keisan({{u"部位コード", 1},
            {u"節コード", 3},
            {u"大分類コード", 1},
            {u"Ｃ１記号", c1},
            {u"重量溶接長", 1234.5},
            {u"数量", 1.0}});
    keisan({{u"部位コード", 2},
            {u"節コード", 2},
            {u"階コード", 5},
            {u"大分類コード", 1},
            {u"Ｃ１記号", c1},
            {u"重量溶接長", 10.0},
            {u"数量", 1.0}});
    keisan({{u"部位コード", 3},
            {u"節コード", 2},
            {u"階コード", 4},
            {u"大分類コード", 3},
            {u"Ｃ１記号", c1},
            {u"重量溶接長", 2.5},
            {u"数量", 1.0}});
    summarise();

    const QList<QVariantMap> r = rows(u"記号別集計", QStringLiteral("\"キー\""));
    ASSERT_EQ(r.size(), 3);
    struct Expect
    {
        const char *name;
        int kubun, code;
        const char16_t *label;
        const char *tons;
    } const expected[] = {
        {"by section: the section number", 1, 3, u" 3", "1.235"},
        {"by floor: the floor's label", 2, 5, u"R ", "0.01"},
        {"neither: blanks; a weld keeps its length", 3, 0, u"  ", "2.5"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(num(r[i], u"節階区分"), QString::number(expected[i].kubun));
        EXPECT_EQ(num(r[i], u"節階コード"), QString::number(expected[i].code));
        EXPECT_EQ(str(r[i], u"節階"), QString::fromUtf16(expected[i].label));
        EXPECT_EQ(num(r[i], u"重量ｔ"), QString::fromLatin1(expected[i].tons));
        EXPECT_EQ(num(r[i], u"横軸ＮＯ"), QStringLiteral("1"));
    }
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(FlatSummaryTest, SectionSummaryDividesEveryClassBy1000WithItsLossRate)
{
    kind(3, QStringLiteral("WQ"), QStringLiteral("隅肉"), 10);
    // Rows without section and floor stay out; a weld of 1234.5 m in section 2.
    keisan(
        {{u"大分類コード", 3}, {u"材種コード", QStringLiteral("WQ")}, {u"数量", 1.0}, {u"重量溶接長", 99.0}});
    keisan({{u"大分類コード", 3},
            {u"節コード", 2},
            {u"材種コード", QStringLiteral("WQ")},
            {u"数量", 1234.5},
            {u"重量溶接長", 1234.5}});
    summarise();
    const QList<QVariantMap> r = rows(u"節別集計");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(str(r[0], u"節"), QStringLiteral("2"));
    EXPECT_EQ(num(r[0], u"設計重量ｔ"), QStringLiteral("1.235"));
    EXPECT_EQ(num(r[0], u"所要重量ｔ"), QStringLiteral("1.359")) << "R(1.235 x 1.1, 3)";
    EXPECT_EQ(num(r[0], u"所要数量"), QStringLiteral("1357.95"));
    EXPECT_EQ(num(r[0], u"所要重量ｋｇ"), QStringLiteral("1357.95"));
}

} // namespace
