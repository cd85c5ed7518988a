#include "GoldenProject.h"

#include "calc/BuzaiSumMain.h"
#include "calc/CalcMain.h"
#include "calc/SumMain.h"
#include "common/Progress.h"
#include "support/QtPrint.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

// A table's rows as lines of the given columns joined by "|", numbers as their shortest text.
QStringList lines(db::Connection &cn, const QString &table, const QString &columns, const QString &order)
{
    QStringList out;
    db::Statement st = cn.prepare(u"SELECT * FROM "_s + db::quoteIdentifier(table) + u" ORDER BY "_s + order);
    EXPECT_TRUE(st.forEachRow([&] {
        QStringList cells;
        for (const QString &c : columns.split(u',')) {
            const QVariant v = st.value(c);
            cells << (v.typeId() == QMetaType::Double ? common::Currency::fromDouble(v.toDouble()).toString()
                                                      : v.toString());
        }
        out << cells.join(u'|');
    })) << qPrintable(st.errorText());
    return out;
}

} // namespace

// The calculation's golden project carried on through the summaries and the material bill; every
// figure below is worked out by hand from its calculated rows (all loss rates 0; parts 1, 2 and 3
// in use).
TEST(GoldenSummary, summarisesToTheHandWorkedTablesAndBill)
{
    test::TestProject p;
    ASSERT_TRUE(p.ok);
    test::buildGoldenProject(p);
    ASSERT_TRUE(p.errors.isEmpty()) << p.errors.join(u'\n').toStdString();
    test::RecordingDialogs dialogs;
    common::setDialogs(&dialogs);
    common::SilentProgress progress;
    common::setProgress(&progress);
    ASSERT_TRUE(calc::CalcMain(p.cn).ok);
    const calc::SumResult sums = calc::SumMain(p.cn);
    const calc::BuzaiSumResult bill = calc::BuzaiSumMain(p.cn);
    common::setDialogs(nullptr);
    common::setProgress(nullptr);
    ASSERT_TRUE(sums.ok) << sums.error.toStdString();
    ASSERT_TRUE(bill.ok) << bill.error.toStdString();
    EXPECT_TRUE(dialogs.texts.isEmpty()) << "every key is on its axis";

    // Weights from the summed quantity and the first unit weight: H 400 is 14 - 2 m at 66 kg/m;
    // PL 9 is 0.18 + 2 x 0.24 m2 at 70.65; the welds are lengths at their rates; the memo row and
    // the BT's automatic weld (2 x 2 m of leg 6 at 0.2, on two floors) is its own item; the memo
    // row stays out.
    EXPECT_EQ(
        lines(
            p.cn, u"大集計"_s,
            u"大分類コード,工現指示,材種コード,材質継手コード,サイズＡ,数量,単重換算率,重量溶接長,所要重量,塗装有所要重量"_s,
            u"\"キー\""_s),
        (QStringList{
            u"1|0|H|A|300|24|36.7|0.881|0.881|0.881"_s,
            u"1|0|H|A|400|12|66|0.792|0.792|0.792"_s,
            u"1|0|BT|A|400|4|44.714|0.179|0.179|0"_s,
            u"1|0|PL|A|9|0.66|70.65|0.047|0.047|0.013"_s,
            u"1|0|PL|A|12|0.6|94.2|0.057|0.057|0"_s,
            u"1|0|PL|B|22|4|172.7|0.691|0.691|0"_s,
            u"1|0|PL|C|12|5.56|94.2|0.524|0.524|0"_s,
            u"1|0|P|A|165.2|4|19.8|0.079|0.079|0.079"_s,
            u"1|0|L|A|75|6|0|0|0|0"_s,
            u"2|2|TS|F|20|32|0.37|0.012|0.012|0"_s,
            u"2|2|AB|F|24|8|3.186|0.025|0.025|0"_s,
            u"3|1|WQ|3|6|8|0.2|1.6|0|0"_s,
            u"3|1|WQ|3|7|40|0.3|12|0|0"_s,
            u"3|1|WK|1|12|3.2|1.25|4|0|0"_s,
        }));
    // Only the plates and welds of the decomposed BH, on both floors.
    EXPECT_EQ(lines(p.cn, u"ＰＬ展開集計"_s, u"材種コード,材質継手コード,サイズＡ,数量,重量溶接長"_s,
                    u"\"キー\""_s),
              (QStringList{u"PL|B|22|4|0.691"_s, u"PL|C|12|5.56|0.524"_s, u"WQ|3|7|40|12"_s}));
    // Steel per part: 924 - 132 + 880.8 + 12.72 kg; 2 x 753.27 kg; 56.52 kg. Bolts 11.84 + 25.49
    // kg in 40 pieces on part 1; welds 4 m and 2 x (6 + 0.8) m.
    EXPECT_EQ(lines(p.cn, u"部位別比較"_s,
                    u"部位コード,鋼材重量ｔ,ボルト重量ｔ,溶接長,ボルト本数比,鋼材％,溶接％,面積比鋼"_s,
                    u"\"部位コード\""_s),
              (QStringList{u"1|1.686|0.037|4|23.72|51.88|22.73|0"_s, u"2|1.507|0|13.6|0|46.37|77.27|0"_s,
                           u"3|0.057|0|0|0|1.75|0|0"_s}));
    // SRC weights per part column in t (1685.52 kg of steel and 37.33 kg of bolts on floor B1 for
    // part 1; 753.27 kg on floors 2 and 3 for part 2), and every floor for both classes.
    EXPECT_EQ(lines(p.cn, u"ＳＲＣ階集計"_s,
                    u"大分類コード,ＳＲＣ階コード,ＳＲＣ階,設計重量,部位コード1,重量1,部位コード2,重量2"_s,
                    u"\"大分類コード\", \"ＳＲＣ階コード\""_s),
              (QStringList{u"1|1|B1|1.69|1|1.69|2|0"_s, u"1|2| 1|0|1|0|2|0"_s, u"1|3| 2|0.75|1|0|2|0.75"_s,
                           u"1|4| 3|0.75|1|0|2|0.75"_s, u"1|5|R |0|1|0|2|0"_s, u"2|1|B1|0.04|1|0.04|2|0"_s,
                           u"2|2| 1|0|1|0|2|0"_s, u"2|3| 2|0|1|0|2|0"_s, u"2|4| 3|0|1|0|2|0"_s,
                           u"2|5|R |0|1|0|2|0"_s}));
    EXPECT_EQ(lines(p.cn, u"超音波集計"_s, u"部位コード,超音波節階,材種コード,超音波個所,横軸ＮＯ"_s,
                    u"\"キー\""_s),
              QStringList{u"1| 1|WK|8|1"_s});

    // The bill: steel and bolts rounded up to whole units (no loss), the factory welds 1.6 + 12 + 4
    // m, the 8 tests, 18.84 + 28.08 + 0.36 + 2 x 1.04 m2 of paint and the fire-proofing by
    // thickness.
    const QString b20(20, u' ');
    EXPECT_EQ(lines(p.cn, u"部材別集計"_s, u"キー,部材コード,材料名称,規格名称下段,単位,設計数量,所要数量"_s,
                    u"\"キー\""_s),
              (QStringList{
                  u"1|1|Ｈ形鋼|H-300X150X6.5X9|ｍ|24|24"_s,
                  u"2|1|Ｈ形鋼|H-400X200X8X13|ｍ|12|12"_s,
                  u"3|1|ビルトＴ|BT-400X200X8X13|ｍ|4|4"_s,
                  u"4|1|鋼板|PL-9|㎡|0.66|1"_s,
                  u"5|1|鋼板|PL-12|㎡|0.6|1"_s,
                  u"6|1|鋼板|PL-22|㎡|4|4"_s,
                  u"7|1|鋼板|PL-12|㎡|5.56|6"_s,
                  u"8|1|鋼管|P-165.2X5|ｍ|4|4"_s,
                  u"9|1|山形鋼|L-75X75X9|ｍ|6|6"_s,
                  u"10|2|トルシア|M20 L=80|個|32|32"_s,
                  u"11|2|アンカー|M24 L=600|個|8|8"_s,
                  u"12|3|工　場　溶　接|"_s + b20 + u"|ｍ|17.6|17.6"_s,
                  u"13|4|超音波探傷試験|工場 8か所|式|1|1"_s,
                  u"14|5|錆止め|"_s + b20 + u"|㎡|49.36|49.36"_s,
                  u"15|6|吹付け|厚20|㎡|0.21|0.21"_s,
                  u"16|6|吹付け|厚25|㎡|20.08|20.08"_s,
              }));
}
