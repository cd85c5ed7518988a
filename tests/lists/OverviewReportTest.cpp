#include "ListsFixture.h"

#include "lists/BGaiyouReport.h"
#include "print/PrintMainState.h"

using namespace qmz3;
using namespace qmz3::lists;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

class OverviewReportTest : public test::ListsTest
{
protected:
    // The texts right of a caption, within the width of the base-material block.
    static QStringList besides(const PageModel &page, const QString &caption)
    {
        const PageText *c = page.find(caption);
        QStringList out;
        if (!c) {
            return out;
        }
        for (const QString &t : page.lineAt(c->y)) {
            const PageText *at = nullptr;
            for (const PageText &x : page.texts) {
                if (x.y == c->y && x.text == t) {
                    at = &x;
                }
            }
            if (at && at->x > c->x && at->x < c->x + 2500 && !t.isEmpty()) {
                out << t;
            }
        }
        return out;
    }
    // The name printed for an entry of a list: the text right of its code label.
    static QString nameBeside(const PageModel &page, const QString &title, const QString &code)
    {
        const PageText *head = page.find(title);
        if (!head) {
            return u"<no list>"_s;
        }
        for (const PageText &c : page.texts) {
            if (c.text == code && c.x >= head->x && c.x < head->x + 2500 && c.y > head->y) {
                QString beside = u"<empty>"_s;
                int best = 1 << 30;
                for (const PageText &t : page.texts) {
                    if (t.y == c.y && t.x > c.x && t.x - c.x < best) {
                        best = t.x - c.x;
                        beside = t.text;
                    }
                }
                return beside;
            }
        }
        return u"<no entry>"_s;
    }
};

TEST(OverviewTexts, MarksAndCountingModes)
{
    EXPECT_EQ(GetMarkText(1), u"○"_s);
    EXPECT_EQ(GetMarkText(0), QString());
    const QString names[] = {QString(), u"節拾い"_s, u"階拾い"_s, u"なし"_s, QString()};
    for (int i = 0; i <= 4; ++i) {
        EXPECT_EQ(GetHiroiKbnName(i), names[i]) << i;
    }
}

TEST_F(OverviewReportTest, OnePageOfTheOverview)
{
    exec(u"DELETE FROM \"物件概要１\""_s);
    insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"本社ビル"_s}, {u"階構成地下", 0}, {u"階構成一般", 5},
                            {u"階構成ペント", 1}, {u"建築面積", 0}, {u"延床面積", 1234.5}, {u"延容積", 10}});
    exec(u"DELETE FROM \"物件概要２材質\""_s);
    insert(u"物件概要２材質"_s, {{u"材質コード", u"A"_s}, {u"材質名称", u"SS400"_s}, {u"使用区分", 1}});
    insert(u"物件概要２材質"_s, {{u"材質コード", u"X"_s}, {u"材質名称", u"何か"_s}, {u"使用区分", 0}});
    insert(u"物件概要２材質"_s, {{u"材質コード", u"Y"_s}, {u"材質名称", u"範囲外"_s}, {u"使用区分", 1}});
    exec(u"DELETE FROM \"物件概要２加工\""_s);
    insert(u"物件概要２加工"_s, {{u"加工コード", 17}, {u"加工名称", u"十七番"_s}, {u"使用区分", 1}});
    exec(u"DELETE FROM \"物件概要２部位\""_s);
    insert(u"物件概要２部位"_s, {{u"部位コード", 2}, {u"部位名称", u"大梁"_s}, {u"垂直水平区分", 0}, {u"使用区分", 0}});
    exec(u"DELETE FROM \"計算情報\""_s);
    insert(u"計算情報"_s, {{u"キー", 1}, {u"材質基準値鋼材", u"A"_s}, {u"材質基準値ボルト", u"Q"_s}});

    const std::vector<PageModel> pages = runReport(*bGaiyouReport());
    ASSERT_EQ(pages.size(), 1u);
    const PageModel &p = pages[0];
    EXPECT_TRUE(p.contains(u"*** 本社ビル ***"_s));
    EXPECT_TRUE(p.contains(u"B0"_s));
    EXPECT_TRUE(p.contains(u" 5"_s));
    EXPECT_TRUE(p.contains(u"P1"_s));
    EXPECT_TRUE(p.contains(u"1234.50"_s));
    EXPECT_TRUE(p.contains(u"10.00"_s));
    EXPECT_EQ(nameBeside(p, u"材質名称設定"_s, u"A"_s), u"SS400"_s);
    EXPECT_EQ(nameBeside(p, u"材質名称設定"_s, u"X"_s), u"材質無し"_s);
    EXPECT_FALSE(p.contains(u"範囲外"_s));
    EXPECT_FALSE(p.contains(u"十七番"_s));
    EXPECT_EQ(nameBeside(p, u"部位名称設定"_s, u" 2"_s), u"大梁"_s) << "no mark, no counting mode";
    EXPECT_EQ(count(pages, u"○"_s), 1) << "material A only";
    // Base materials: the code with its name, a code without a row alone.
    EXPECT_EQ(besides(p, u"鋼材"_s), (QStringList{u"A"_s, u"SS400"_s}));
    EXPECT_EQ(besides(p, u"ボルト"_s), (QStringList{u"Q"_s}));
}

TEST_F(OverviewReportTest, CombinedPrintingCarriesTheRunningPage)
{
    printRun.print().IsshikiFlg = 1;
    printRun.print().PageNo = 12;
    const std::vector<PageModel> pages = runReport(*bGaiyouReport());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(u"PAGE-12  "_s));
}

} // namespace

namespace {

// Printed on its own, outside a print run, the overview carries the stored print date as every
// other report does; print settings that cannot be read fail it rather than print defaults.
TEST_F(OverviewReportTest, PrintedOnItsOwnItCarriesTheStoredDate)
{
    PrintSettings s = stored();
    s.dateFlag = 1;
    s.dateType = 3;
    s.year = u"2026"_s;
    s.month = u"12"_s;
    s.day = u"0"_s;
    store(s);
    const std::vector<PageModel> pages = runReport(*bGaiyouReport());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(u"2026年12月  日"_s));

    exec(u"DROP TABLE \"印刷情報\""_s);
    ReportContext context{cn};
    EXPECT_EQ(bGaiyouReport()->run(context), nullptr);
    EXPECT_TRUE(context.failure.startsWith(u"印刷情報を読めません。"_s)) << context.failure.toStdString();
}

} // namespace

// Every list of the overview, filled with names of the full width their tables hold, stays
// inside its rules and the page frame; so do the project block's widest entries.
TEST_F(OverviewReportTest, TheWidestNamesFitTheirListsAndTheFrame)
{
    const QString name16 = u"鋼鋼鋼鋼鋼鋼鋼鋼"_s;
    exec(u"DELETE FROM \"物件概要１\""_s);
    insert(u"物件概要１"_s, {{u"キー", 1},
                             {u"工事名称", u"鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼鋼"_s},
                             {u"階構成地下", 99},
                             {u"階構成一般", 99},
                             {u"階構成ペント", 99},
                             {u"建築面積", 99999999},
                             {u"延床面積", 999999999},
                             {u"延容積", 9999999999LL}});
    const struct
    {
        const char16_t *table, *code, *name;
        int entries;
        QString value;
    } lists[] = {{u"物件概要２部位", u"部位コード", u"部位名称", 16, name16},
                 {u"物件概要２加工", u"加工コード", u"加工名称", 16, name16},
                 {u"物件概要３塗装", u"塗装コード", u"塗装名称", 9, name16},
                 {u"物件概要３耐火", u"耐火コード", u"耐火名称", 9, name16}};
    for (const auto &l : lists) {
        exec(u"DELETE FROM \""_s + QString::fromUtf16(l.table) + u"\""_s);
        for (int k = 1; k <= l.entries; ++k) {
            insert(QString::fromUtf16(l.table), {{l.code, k}, {l.name, l.value}, {u"使用区分", 1}});
        }
    }
    exec(u"DELETE FROM \"物件概要２材質\""_s);
    for (int k = 0; k < 24; ++k) {
        insert(u"物件概要２材質"_s,
               {{u"材質コード", QString(QChar(u'A' + k))}, {u"材質名称", u"鋼鋼鋼鋼"_s}, {u"使用区分", 1}});
    }
    ReportContext context{cn};
    std::unique_ptr<PageDocument> pages = bGaiyouReport()->run(context);
    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->pageCount(), 1);
    EXPECT_TRUE(pageModel(*pages, 0).contains(name16));
    const QStringList faults = layoutFaults(*pages, 0);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}
