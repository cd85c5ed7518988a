#include "support/SummaryFixture.h"

using namespace qmz3;
using namespace qmz3::test;

namespace {

using AxisTest = SummaryFixture;

QString sym(const char *s)
{
    return QString::fromLatin1(s).leftJustified(10, u' ');
}

TEST_F(AxisTest, SymbolAxisCountsEachSheetOnceAndNumbersSymbolsPerGroup)
{
    part(1, QStringLiteral("柱"), 1);
    part(5, QStringLiteral("雑"), 3);
    // Section 2, factory: C1 on sheets 10 (x2, two rows) and 11 (x3); G1 on sheet 12 (x1).
    for (auto [seq, baisu, kigou] : {std::tuple{10, 2, "C1"}, {10, 2, "C1"}, {11, 3, "C1"}, {12, 1, "G1"}}) {
        keisan({{u"部位コード", 1},
                {u"節コード", 2},
                {u"大分類コード", 1},
                {u"Ｃ１記号", sym(kigou)},
                {u"Ｃ１ＳＥＱＮＯ", seq},
                {u"Ｃ１倍数", baisu},
                {u"数量", 1.0}});
    }
    // The same symbols as site work start again at 1; a part of neither way files under 0.
    keisan({{u"部位コード", 1},
            {u"節コード", 2},
            {u"大分類コード", 1},
            {u"工現指示", 2},
            {u"Ｃ１記号", sym("G1")},
            {u"Ｃ１ＳＥＱＮＯ", 12},
            {u"数量", 1.0}});
    keisan({{u"部位コード", 5},
            {u"節コード", 4},
            {u"階コード", 3},
            {u"大分類コード", 1},
            {u"Ｃ１記号", sym("X1")},
            {u"Ｃ１ＳＥＱＮＯ", 13},
            {u"数量", 1.0}});
    summarise();

    QStringList axis;
    for (const QVariantMap &r : rows(u"記号別集計横軸")) {
        axis << QStringLiteral("%1/%2/%3 %4 x%5 #%6")
                    .arg(str(r, u"部位コード"), str(r, u"節階コード"), str(r, u"工現指示"),
                         str(r, u"Ｃ１記号").trimmed(), str(r, u"Ｃ１倍数"), str(r, u"横軸ＮＯ"));
    }
    EXPECT_EQ(axis, (QStringList{QStringLiteral("1/2/1 C1 x5 #1"), QStringLiteral("1/2/1 G1 x1 #2"),
                                 QStringLiteral("1/2/2 G1 x1 #1"), QStringLiteral("5/0/1 X1 x1 #1")}));
    QStringList columns;
    for (const QVariantMap &r : rows(u"記号別集計", QStringLiteral("\"キー\""))) {
        columns << str(r, u"Ｃ１記号").trimmed() + u'#' + str(r, u"横軸ＮＯ");
    }
    EXPECT_EQ(columns, (QStringList{QStringLiteral("C1#1"), QStringLiteral("G1#2"), QStringLiteral("G1#1"),
                                    QStringLiteral("X1#1")}));
}

TEST_F(AxisTest, SectionAxisPositionsAreSharedByEveryClass)
{
    for (auto [bunrui, setsu] : {std::pair{1, 1}, {1, 2}, {1, 3}, {1, 5}, {2, 5}, {3, 2}}) {
        keisan({{u"大分類コード", bunrui}, {u"節コード", setsu}, {u"数量", 1.0}});
    }
    keisan({{u"大分類コード", 1}, {u"節コード", 9}, {u"数量", 1.0}, {u"階コード", 0}});
    keisan({{u"大分類コード", 1}, {u"節コード", 0}, {u"階コード", 0}, {u"数量", 1.0}}); // neither: left out
    summarise();
    QStringList axis;
    for (const QVariantMap &r : rows(u"節別集計横軸")) {
        axis << str(r, u"大分類コード") + u'/' + str(r, u"節") + u'#' + str(r, u"横軸ＮＯ");
    }
    EXPECT_EQ(axis.join(u' '), QStringLiteral("1/1#1 1/2#2 1/3#3 1/5#4 1/9#5 2/5#4 3/2#2"));
}

TEST_F(AxisTest, FireAndUltrasonicAxesNumberTheirNonZeroColumns)
{
    insert(u"物件概要３耐火", {{u"耐火コード", 1}, {u"耐火名称", QStringLiteral("吹付")}});
    insert(u"物件概要３耐火", {{u"耐火コード", 2}, {u"耐火名称", QStringLiteral("巻付")}});
    kind(3, QStringLiteral("WK"), QStringLiteral("突合せ"));
    kind(3, QStringLiteral("WA"), QStringLiteral("完全溶込"));
    for (auto [code, atsu, area] :
         {std::tuple{2, 20, 1.0}, {1, 25, 2.0}, {1, 20, 3.0}, {3, 30, 1.5}, {3, 30, -1.5}}) {
        keisan({{u"大分類コード", 1},
                {u"耐火コード", code},
                {u"耐火厚", atsu},
                {u"耐火面積", area},
                {u"数量", 1.0}});
    }
    keisan({{u"大分類コード", 3},
            {u"材種コード", QStringLiteral("WA")},
            {u"材種出力順ＮＯ", 9},
            {u"超音波数量", 4},
            {u"数量", 1.0}});
    keisan({{u"大分類コード", 3},
            {u"材種コード", QStringLiteral("WK")},
            {u"材種出力順ＮＯ", 2},
            {u"超音波数量", 2},
            {u"数量", 1.0}});
    keisan({{u"大分類コード", 3},
            {u"材種コード", QStringLiteral("WZ")},
            {u"材種出力順ＮＯ", 1},
            {u"超音波数量", 0},
            {u"数量", 1.0}});
    summarise();

    QStringList fire;
    for (const QVariantMap &r : rows(u"耐火部位階集計横軸", QStringLiteral("\"横軸ＮＯ\""))) {
        fire << str(r, u"耐火コード") + u'/' + str(r, u"耐火厚") + u' ' + str(r, u"耐火名称") + u'#' +
                    str(r, u"横軸ＮＯ");
    }
    EXPECT_EQ(fire, (QStringList{QStringLiteral("1/20 吹付#1"), QStringLiteral("1/25 吹付#2"),
                                 QStringLiteral("2/20 巻付#3")}))
        << "a kind whose areas add up to 0 gets no column";
    QStringList ultra;
    for (const QVariantMap &r : rows(u"超音波集計横軸", QStringLiteral("\"横軸ＮＯ\""))) {
        ultra << str(r, u"材種コード") + u' ' + str(r, u"材種名称") + u'#' + str(r, u"横軸ＮＯ");
    }
    EXPECT_EQ(ultra, (QStringList{QStringLiteral("WK 突合せ#1"), QStringLiteral("WA 完全溶込#2")}));
}

TEST_F(AxisTest, AKeyMissingFromTheAxisIsReportedOnceAndKeepsItsValues)
{
    // Kind (1, 20) adds up to 0 over the project, so the axis has no column for it, while each
    // part alone has an area: both parts' rows must still reach a column.
    part(1, QStringLiteral("柱"), 3);
    part(2, QStringLiteral("梁"), 3);
    keisan({{u"大分類コード", 1}, {u"耐火コード", 1}, {u"耐火厚", 25}, {u"耐火面積", 4.0}, {u"数量", 1.0}});
    keisan({{u"部位コード", 1},
            {u"大分類コード", 1},
            {u"耐火コード", 1},
            {u"耐火厚", 20},
            {u"耐火面積", 5.0},
            {u"数量", 1.0}});
    keisan({{u"部位コード", 2},
            {u"大分類コード", 1},
            {u"耐火コード", 1},
            {u"耐火厚", 20},
            {u"耐火面積", -5.0},
            {u"数量", 1.0}});
    const calc::SumResult result = summarise();

    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("耐火被覆集計 横軸検索ｴﾗｰ：1 20")});
    EXPECT_EQ(result.axisMisses, 1);
    QStringList summary;
    for (const QVariantMap &r : rows(u"耐火部位階集計", QStringLiteral("\"キー\""))) {
        summary << str(r, u"部位コード") + u':' + str(r, u"耐火厚") + u'#' + str(r, u"横軸ＮＯ");
    }
    EXPECT_EQ(summary.join(u' '), QStringLiteral("0:25#1 1:20#2 2:20#2"));
    QStringList axis;
    for (const QVariantMap &r : rows(u"耐火部位階集計横軸", QStringLiteral("\"横軸ＮＯ\""))) {
        axis << str(r, u"耐火厚") + u'#' + str(r, u"横軸ＮＯ");
    }
    EXPECT_EQ(axis.join(u' '), QStringLiteral("25#1 20#2"));
}

} // namespace
