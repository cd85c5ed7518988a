#include "support/SummaryFixture.h"

#include "calc/BuzaiSumMain.h"

using namespace qmz3;
using namespace qmz3::test;

namespace {

TEST(MaterialBillRounding, RequiredQuantityRoundsUpTwiceThenBySetting)
{
    struct Case
    {
        const char *name;
        double quantity;
        int loss;
        const char *up, *halfUp;
    } const cases[] = {
        {"loss taken in: 127.15968", 123.456, 3, "128", "127"},
        {"a trace above a whole number", 10.004, 0, "11", "10"},
        {"up twice, then either way up", 10.444, 0, "11", "11"},
        {"a whole number stays", 100, 0, "100", "100"},
        {"zero stays zero", 0, 5, "0", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const common::Currency loss = common::Currency::fromInt(c.loss);
        EXPECT_EQ(calc::buzaiRequiredQuantity(c.quantity, loss, true).toString(), QString::fromLatin1(c.up));
        EXPECT_EQ(calc::buzaiRequiredQuantity(c.quantity, loss, false).toString(),
                  QString::fromLatin1(c.halfUp));
    }
}

TEST(MaterialBillStandardLine, BoltsByDiameterAndLengthOtherKindsByTheirSizes)
{
    struct Case
    {
        const char16_t *zaisyu;
        double a, b, c, d;
        const char16_t *line;
    } const cases[] = {
        {u"TS", 20, 75, 0, 0, u"M20 L=75"},
        {u"AB", 24, 600, 0, 0, u"M24 L=600"},
        {u"H", 300, 150, 6.5, 9, u"H-300X150X6.5X9"},
        {u"PL", 9, 0, 0, 0, u"PL-9"},
        {u"L", 0, 50, 0, 6, u"LX50X6"},
    };
    for (const Case &c : cases) {
        const common::Currency size[4] = {
            common::Currency::fromDouble(c.a), common::Currency::fromDouble(c.b),
            common::Currency::fromDouble(c.c), common::Currency::fromDouble(c.d)};
        EXPECT_EQ(calc::buzaiStandardLine(QString::fromUtf16(c.zaisyu), size), QString::fromUtf16(c.line));
    }
}

class MaterialBillTest : public SummaryFixture
{
protected:
    void grand(int key, int bunrui, int kougen, const char16_t *zaisyu, double a, double b, int unit,
               double qty, double loss)
    {
        insert(u"大集計", {{u"キー", key},
                           {u"大分類コード", bunrui},
                           {u"工現指示", kougen},
                           {u"材種コード", QString::fromUtf16(zaisyu)},
                           {u"材種名称", QStringLiteral("名称%1").arg(key)},
                           {u"材質継手名称", QStringLiteral("SS400")},
                           {u"サイズＡ", a},
                           {u"サイズＢ", b},
                           {u"サイズＣ", 0},
                           {u"サイズＤ", 0},
                           {u"単位コード", unit},
                           {u"数量", qty},
                           {u"単重換算率", 2.5},
                           {u"重量溶接長", qty},
                           {u"ロス率", loss},
                           {u"所要重量", qty}});
    }
};

TEST_F(MaterialBillTest, LinesFollowTheSummariesInFixedOrderWithoutGapsInTheKeys)
{
    insert(u"画面オプション", {{u"キー", 1}, {u"ボルト所要数量", 1}});
    insert(u"物件概要３塗装", {{u"塗装コード", 1}, {u"塗装名称", QStringLiteral("錆止め")}});
    grand(2, 2, 1, u"TS", 20, 75, 0, 100, 3);
    grand(1, 1, 1, u"H", 300, 150, 1, 123.456, 3);
    grand(3, 3, 2, u"WQ", 6, 0, 1, 7.5, 0);
    grand(4, 3, 1, u"WQ", 6, 0, 1, 2.25, 0);
    grand(5, 3, 1, u"WK", 9, 0, 1, 1.0, 0);
    grand(6, 0, 1, u"  ", 0, 0, 9, 1, 0); // neither steel nor bolts: no line
    insert(u"超音波集計", {{u"キー", 1}, {u"工現指示", 1}, {u"超音波個所", 12}});
    insert(u"超音波集計", {{u"キー", 2}, {u"工現指示", 2}, {u"超音波個所", 3}});
    insert(u"超音波集計", {{u"キー", 3}, {u"工現指示", 2}, {u"超音波個所", -3}}); // site adds up to 0
    insert(u"部位別塗装集計", {{u"キー", 1}, {u"塗装コード", 1}, {u"面積", 10.5}});
    insert(u"部位別塗装集計", {{u"キー", 2}, {u"塗装コード", 1}, {u"面積", 2.25}});
    insert(u"部位別塗装集計", {{u"キー", 3}, {u"塗装コード", 4}, {u"面積", 1.0}});
    insert(u"耐火部位階集計", {{u"キー", 1}, {u"耐火コード", 2}, {u"耐火厚", 25}, {u"耐火面積", 8.0}});
    const calc::BuzaiSumResult r = calc::BuzaiSumMain(m_project.connection());
    ASSERT_TRUE(r.ok) << qPrintable(r.error);

    QStringList bill;
    for (const QVariantMap &row : rows(u"部材別集計", QStringLiteral("\"キー\""))) {
        bill << QStringLiteral("%1 %2 %3|%4|%5|%6 %7->%8")
                    .arg(str(row, u"キー"), str(row, u"部材コード"), str(row, u"材料名称"),
                         str(row, u"規格名称上段").trimmed(), str(row, u"規格名称下段"), str(row, u"単位"),
                         num(row, u"設計数量"), num(row, u"所要数量"));
    }
    const QString b20(20, u' ');
    EXPECT_EQ(bill,
              (QStringList{
                  QStringLiteral("1 1 名称1|SS400|H-300X150|ｍ 123.456->127"),
                  QStringLiteral("2 2 名称2|SS400|M20 L=75|個 100->103"),
                  QStringLiteral("3 3 工　場　溶　接||") + b20 + QStringLiteral("|ｍ 3.25->3.25"),
                  QStringLiteral("4 3 現　場　溶　接||") + b20 + QStringLiteral("|ｍ 7.5->7.5"),
                  QStringLiteral("5 4 超音波探傷試験||工場 12か所|式 1->1"),
                  QStringLiteral("6 5 錆止め||") + b20 + QStringLiteral("|㎡ 12.75->12.75"),
                  QStringLiteral("7 5 ") + b20 + QStringLiteral("||") + b20 + QStringLiteral("|㎡ 1->1"),
                  QStringLiteral("8 6 ") + b20 + QStringLiteral("||厚25|㎡ 8->8"),
              }));
    EXPECT_EQ(progress.value, 100);
    EXPECT_FALSE(progress.cancelVisible);
    EXPECT_EQ(progress.label6, QStringLiteral("部材別集計"));
}

TEST_F(MaterialBillTest, AnEmptyProjectGivesNoLinesAndTheGaugeStillRunsToTheEnd)
{
    const calc::BuzaiSumResult r = calc::BuzaiSumMain(m_project.connection());
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(count(u"部材別集計"), 0);
    EXPECT_EQ(progress.value, 100);
}

} // namespace
