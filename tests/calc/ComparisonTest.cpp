#include "support/SummaryFixture.h"

using namespace qmz3;
using namespace qmz3::test;

namespace {

using ComparisonTest = SummaryFixture;

TEST_F(ComparisonTest, PartComparisonRatiosUseTheRoundedTonnes)
{
    insert(u"物件概要１", {{u"キー", 1}, {u"延床面積", 500}, {u"延容積", 0}});
    part(1, QStringLiteral("柱"), 1);
    part(2, QStringLiteral("梁"), 2);
    part(3, QStringLiteral("間柱"), 2); // in use, no calculated lines
    part(4, QStringLiteral("未使用"), 2, 0);
    keisan({{u"部位コード", 1}, {u"大分類コード", 1}, {u"重量溶接長", 12345.678}, {u"数量", 1.0}});
    keisan({{u"部位コード", 1}, {u"大分類コード", 2}, {u"重量溶接長", 123.4}, {u"数量", 40.0}});
    keisan({{u"部位コード", 1}, {u"大分類コード", 3}, {u"重量溶接長", 30.0}, {u"数量", 30.0}});
    keisan({{u"部位コード", 2}, {u"大分類コード", 1}, {u"重量溶接長", 1000.0}, {u"数量", 1.0}});
    keisan({{u"部位コード", 2}, {u"大分類コード", 0}}); // a memo row adds nothing
    summarise();

    const QList<QVariantMap> r = rows(u"部位別比較", QStringLiteral("rowid"));
    ASSERT_EQ(r.size(), 3);
    struct Expect
    {
        const char *column;
        const char *part1, *part2, *part3;
    } const expected[] = {
        {"鋼材重量ｔ", "12.346", "1", "0"},
        {"ボルト重量ｔ", "0.123", "0", "0"},
        {"溶接長", "30", "0", "0"},
        {"面積比鋼", "24.69", "2", "0"}, // kg of steel per m2 of floor: R(12346 / 500, 2)
        {"面積比鋼ボ", "24.94", "2", "0"},
        {"容積比鋼", "0", "0", "0"},        // no volume: 0, nothing else changes
        {"ボルト重量比", "1", "0", "0"},    // R(100 x 0.123 / 12.346, 2) = 0.996... -> 1
        {"ボルト本数比", "3.24", "0", "0"}, // 40 bolts per 12.346 t
        {"溶接比鋼", "2.43", "0", "0"},
        {"溶接比鋼ボ", "2.41", "0", "0"},
        {"鋼材％", "92.51", "7.49", "0"},
        {"ボルト％", "100", "0", "0"},
        {"溶接％", "100", "0", "0"},
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(e.column);
        const QString c = QString::fromUtf8(e.column);
        EXPECT_EQ(num(r[0].value(c)), QString::fromLatin1(e.part1));
        EXPECT_EQ(num(r[1].value(c)), QString::fromLatin1(e.part2));
        EXPECT_EQ(num(r[2].value(c)), QString::fromLatin1(e.part3));
    }
    EXPECT_EQ(str(r[2], u"部位名称"), QStringLiteral("間柱")) << "the part in use without lines comes last";
}

TEST_F(ComparisonTest, SymbolComparisonSumsSheetMultipliersPerPartialName)
{
    part(1, QStringLiteral("柱"), 1);
    floors({QStringLiteral(" 1")});
    const QString c1 = QStringLiteral("C1        ");
    const QString upper = QStringLiteral("上部      "), lower = QStringLiteral("下部      ");
    // Sheet SEQ 1 (x2) and SEQ 2 (x3), both partial name 上部, reference length 2.5 m; the three
    // rows of sheet 1 count its multiplier once, also the two of one class (one group of the query).
    insert(u"拾い（Ｃ１）", {{u"キー", 1},
                             {u"出力順キー", 1},
                             {u"ＳＥＱ", QStringLiteral("    1")},
                             {u"資料長さ", QStringLiteral("  2500")},
                             {u"資料面積", QStringLiteral("  125")}});
    insert(u"拾い（Ｃ１）", {{u"キー", 2},
                             {u"出力順キー", 2},
                             {u"ＳＥＱ", QStringLiteral("    2")},
                             {u"資料長さ", QStringLiteral("  2500")},
                             {u"資料面積", QStringLiteral("     ")}});
    insert(u"拾い（Ｃ１）", {{u"キー", 3},
                             {u"出力順キー", 3},
                             {u"ＳＥＱ", QStringLiteral("    3")},
                             {u"資料長さ", QStringLiteral("1 5")}});
    keisan({{u"部位コード", 1},
            {u"節コード", 1},
            {u"Ｃ１記号", c1},
            {u"Ｃ１部分名称", upper},
            {u"Ｃ１ＳＥＱＮＯ", 1},
            {u"Ｃ１倍数", 2},
            {u"大分類コード", 1},
            {u"重量溶接長", 400.0}});
    keisan({{u"部位コード", 1},
            {u"節コード", 1},
            {u"Ｃ１記号", c1},
            {u"Ｃ１部分名称", upper},
            {u"Ｃ１ＳＥＱＮＯ", 1},
            {u"Ｃ１倍数", 2},
            {u"大分類コード", 1},
            {u"重量溶接長", 200.0}});
    keisan({{u"部位コード", 1},
            {u"節コード", 1},
            {u"Ｃ１記号", c1},
            {u"Ｃ１部分名称", upper},
            {u"Ｃ１ＳＥＱＮＯ", 1},
            {u"Ｃ１倍数", 2},
            {u"大分類コード", 2},
            {u"重量溶接長", 25.0}});
    keisan({{u"部位コード", 1},
            {u"節コード", 1},
            {u"Ｃ１記号", c1},
            {u"Ｃ１部分名称", upper},
            {u"Ｃ１ＳＥＱＮＯ", 2},
            {u"Ｃ１倍数", 3},
            {u"大分類コード", 1},
            {u"重量溶接長", 900.0}});
    keisan({{u"部位コード", 1},
            {u"節コード", 1},
            {u"Ｃ１記号", c1},
            {u"Ｃ１部分名称", upper},
            {u"Ｃ１ＳＥＱＮＯ", 2},
            {u"Ｃ１倍数", 3},
            {u"大分類コード", 3},
            {u"重量溶接長", 15.25}});
    // Symbol G1: two partial names (上部 sorts first), the second on a sheet whose length is not a
    // number.
    const QString g1 = QStringLiteral("G1        ");
    keisan({{u"部位コード", 1},
            {u"節コード", 1},
            {u"Ｃ１記号", g1},
            {u"Ｃ１部分名称", upper},
            {u"Ｃ１ＳＥＱＮＯ", 1},
            {u"Ｃ１倍数", 2},
            {u"大分類コード", 1},
            {u"重量溶接長", 100.0}});
    keisan({{u"部位コード", 1},
            {u"節コード", 1},
            {u"Ｃ１記号", g1},
            {u"Ｃ１部分名称", lower},
            {u"Ｃ１ＳＥＱＮＯ", 3},
            {u"Ｃ１倍数", 4},
            {u"大分類コード", 1},
            {u"重量溶接長", 50.0}});
    summarise();

    QStringList table;
    for (const QVariantMap &r : rows(u"記号別比較", QStringLiteral("\"キー\""))) {
        table << QStringLiteral("%1 %2 %3 [%4] x%5 L%6 A%7 s%8 b%9 w%10 m%11 a%12 t%13")
                     .arg(str(r, u"データ区分"), str(r, u"節"), str(r, u"Ｃ１記号").trimmed(),
                          str(r, u"Ｃ１部分名称").trimmed(), str(r, u"Ｃ１倍数"), num(r, u"Ｃ１長さ"),
                          num(r, u"Ｃ１面積"), num(r, u"鋼材重量ｔ"), num(r, u"ボルト重量ｔ"),
                          num(r, u"溶接長"), num(r, u"鋼材ｍ当り"), num(r, u"鋼材㎡当り"),
                          num(r, u"溶接ｔ当り"));
    }
    EXPECT_EQ(table, (QStringList{
                         // 1500 kg / 2.5 m / 5 members; area of the last sheet (blank there): 0.
                         QStringLiteral("0  1 C1 [上部] x5 L2.5 A0 s1.5 b0.025 w15.25 m120 a0 t10"),
                         // Totals over the two partial names with the first one's reference, divided
                         // by all 6 members.
                         QStringLiteral("0  1 G1 [] x6 L2.5 A12.5 s0.15 b0 w0 m10 a2 t0"),
                         // Each partial name per its own reference, not divided by its members.
                         QStringLiteral("1  1 G1 [上部] x2 L2.5 A12.5 s0.1 b0 w0 m40 a8 t0"),
                         QStringLiteral("1  1 G1 [下部] x4 L0 A0 s0.05 b0 w0 m0 a0 t0"),
                     }));
}

} // namespace
