#include "print/PrintOrder.h"

#include <gtest/gtest.h>

using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

QString captions(const QList<PrintOrderRow> &rows)
{
    QStringList c;
    for (const PrintOrderRow &r : rows) {
        c << r.caption;
    }
    return c.join(u',');
}

TEST(PrintOrder, CheckedReportsInTheIndividualOrder)
{
    std::array<bool, ReportCount> checked{};
    checked[codeIndex(ReportCode::BCompara)] = true;
    checked[codeIndex(ReportCode::SSum)] = true;
    checked[codeIndex(ReportCode::BoltList)] = true;
    const QList<PrintOrderRow> rows = initialPrintOrder(checked);
    EXPECT_EQ(captions(rows), u"ﾎﾞﾙﾄリスト,節別集計表,部位別比較表"_s);
    EXPECT_TRUE(initialPrintOrder({}).isEmpty());
}

TEST(PrintOrder, MovesStopAtTheEnds)
{
    std::array<bool, ReportCount> checked{};
    for (ReportCode c : {ReportCode::BGaiyou, ReportCode::Sum, ReportCode::Calc}) {
        checked[codeIndex(c)] = true;
    }
    QList<PrintOrderRow> rows = initialPrintOrder(checked);
    struct Step
    {
        int row, direction, landsOn;
        const char16_t *order;
    };
    const Step steps[] = {
        {0, -1, 0, u"物件概要,大集計表,計算書"}, {2, +1, 2, u"物件概要,大集計表,計算書"},
        {2, -1, 1, u"物件概要,計算書,大集計表"}, {1, -1, 0, u"計算書,物件概要,大集計表"},
        {0, +1, 1, u"物件概要,計算書,大集計表"},
    };
    for (const Step &s : steps) {
        EXPECT_EQ(movePrintOrderRow(rows, s.row, s.direction), s.landsOn);
        EXPECT_EQ(captions(rows), QString::fromUtf16(s.order));
    }
    EXPECT_EQ(printOrderCodes(rows),
              (QList<ReportCode>{ReportCode::BGaiyou, ReportCode::Calc, ReportCode::Sum}));
}

} // namespace
