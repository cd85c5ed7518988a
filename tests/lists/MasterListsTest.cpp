#include "ListsFixture.h"

#include "lists/MasterListReports.h"
#include "print/PrintSettings.h"

using namespace qmz3;
using namespace qmz3::lists;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

class MasterListsTest : public test::ListsTest
{
protected:
    using PrintFieldsList = std::vector<std::pair<const char16_t *, QVariant>>;
    void SetUp() override
    {
        ListsTest::SetUp();
        for (const char16_t *t : {u"物件材種マスター", u"物件材料マスター", u"物件溶接マスター", u"継手コード名称", u"物件概要２材質"}) {
            exec(u"DELETE FROM "_s + db::quoteIdentifier(QString::fromUtf16(t)));
        }
    }
    void kind(int cls, const QString &code, const QString &name, PrintFieldsList extra = {})
    {
        QStringList columns{u"\"分類コード\""_s, u"\"材種コード\""_s, u"\"材種名称\""_s};
        QVariantList values{cls, code, name};
        for (const auto &[c, v] : extra) {
            columns << db::quoteIdentifier(QString::fromUtf16(c));
            values << v;
        }
        QStringList marks;
        for (int i = 0; i < values.size(); ++i) {
            marks << u"?"_s;
        }
        exec(u"INSERT INTO \"物件材種マスター\" ("_s + columns.join(u',') + u") VALUES ("_s + marks.join(u',') + u")"_s,
             values);
    }
    void sizes(const QString &code, int n)
    {
        for (int i = 1; i <= n; ++i) {
            insert(u"物件材料マスター"_s, {{u"材種コード", code}, {u"サイズＡ", 100 + i}, {u"単位重量", 1.5}, {u"単位面積", 0.25}, {u"省略記号", u"s%1"_s.arg(i)}});
        }
    }
    // The x of the first text on a page's line that holds `anchor`, for the text `text`.
    static int xOf(const PageModel &page, const QString &anchor, const QString &text)
    {
        const PageText *a = page.find(anchor);
        if (!a) {
            return -1;
        }
        for (const PageText &t : page.texts) {
            if (t.y == a->y && t.text == text) {
                return t.x;
            }
        }
        return -1;
    }
};

// Each class gets its band with its own columns; weld rows move 出力順 and 参照項目 2250 twips left.
TEST_F(MasterListsTest, KindListColumnsByClass)
{
    insert(u"物件概要２材質"_s, {{u"材質コード", u"A"_s}, {u"材質名称", u"SS400"_s}});
    kind(1, u"H"_s, u"H形鋼"_s, {{u"単位コード", u"1"_s}, {u"ロス率", 5}, {u"標準材質コード", u"A"_s}, {u"出力順", 11}});
    kind(1, u"PL"_s, u"鋼板"_s, {{u"単位コード", u"9"_s}, {u"標準材質コード", u"X"_s}, {u"出力順", 12}});
    kind(2, u"TS"_s, u"高力ボルト"_s, {{u"単位コード", u"0"_s}, {u"出力順", 21}});
    kind(3, u"WQ"_s, u"隅肉溶接"_s, {{u"単位コード", u"1"_s}, {u"超音波範囲", 1000}, {u"出力順", 31}});
    const std::vector<PageModel> pages = runReport(*zaisyuListReport());
    ASSERT_EQ(pages.size(), 1u);
    const PageModel &p = pages[0];
    for (const char16_t *band : {u"＜鋼材＞", u"＜ボルト＞", u"＜溶接＞"}) {
        EXPECT_TRUE(p.contains(QString::fromUtf16(band)));
    }
    EXPECT_EQ(textsAt(p, p.find(u"H形鋼"_s)->y), (QStringList{u"H"_s, u"H形鋼"_s, u"ｍ"_s, u"5.0"_s, u"SS400"_s, u"11"_s}));
    EXPECT_EQ(textsAt(p, p.find(u"鋼板"_s)->y), (QStringList{u"PL"_s, u"鋼板"_s, u"0.0"_s, u"材質無し"_s, u"12"_s}))
        << "unit code 9 prints no unit";
    EXPECT_EQ(textsAt(p, p.find(u"隅肉溶接"_s)->y), (QStringList{u"WQ"_s, u"隅肉溶接"_s, u"1000"_s, u"31"_s}));
    EXPECT_EQ(xOf(p, u"H形鋼"_s, u"11"_s) - xOf(p, u"隅肉溶接"_s, u"31"_s), 2250);
    EXPECT_EQ(count(pages, u"優先"_s), 1) << "steel only";
    EXPECT_EQ(count(pages, u"ガセット"_s), 1) << "steel only";
    EXPECT_EQ(count(pages, u"単位"_s), 2) << "steel and bolt";
    EXPECT_EQ(count(pages, u"超音波"_s), 1) << "weld only";
}

// A class band that would stand alone at the foot of a page opens the next page instead.
TEST_F(MasterListsTest, BandGoesOverWithItsFirstRow)
{
    for (int i = 0; i < 24; ++i) {
        kind(1, u"S%1"_s.arg(i, 2, 10, QChar(u'0')), u"鋼材%1"_s.arg(i));
    }
    kind(2, u"TS"_s, u"高力ボルト"_s);
    const std::vector<PageModel> pages = runReport(*zaisyuListReport());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0].contains(u"＜ボルト＞"_s));
    EXPECT_TRUE(pages[1].contains(u"＜ボルト＞"_s));
    EXPECT_TRUE(pages[1].contains(u"高力ボルト"_s));
}

// The kind label prints on a group's first row and again on its 30th; the bolt list has no
// painting factor and shows the abbreviation in its place.
TEST_F(MasterListsTest, SizeListsLabelRuleAndBoltColumns)
{
    kind(1, u"H"_s, u"H形鋼"_s);
    kind(1, u"L"_s, u"山形鋼"_s);
    kind(2, u"TS"_s, u"高力ボルト"_s);
    sizes(u"H"_s, 31);
    sizes(u"L"_s, 1);
    sizes(u"TS"_s, 1);
    std::vector<PageModel> pages = runReport(*zairyoListReport(1));
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(count(pages, u"H形鋼"_s), 2) << "rows 1 and 30";
    EXPECT_EQ(count(pages, u"山形鋼"_s), 1);
    EXPECT_EQ(count(pages, u"高力ボルト"_s), 0);
    EXPECT_EQ(count(pages, u"塗装係数"_s), int(pages.size()) + 1) << "one band per kind and page";
    EXPECT_TRUE(pages[0].contains(u"（鉄骨　鋼材リスト）"_s));
    EXPECT_TRUE(pages[0].contains(u"0.250"_s));

    pages = runReport(*zairyoListReport(2));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].contains(u"（鉄骨　ボルトリスト）"_s));
    EXPECT_EQ(count(pages, u"塗装係数"_s), 0);
    EXPECT_EQ(count(pages, u"0.250"_s), 0);
    EXPECT_EQ(xOf(pages[0], u"高力ボルト"_s, u"s1"_s), pages[0].find(u"省略記号"_s)->x);
    EXPECT_EQ(pages[0].find(u"省略記号"_s)->x - pages[0].find(u"単位重量"_s)->x, 8820 - 7560);
}

TEST_F(MasterListsTest, KindRangeAndFirstPage)
{
    for (const char16_t *c : {u"C", u"H", u"L"}) {
        kind(1, QString::fromUtf16(c), u"k"_s + QString::fromUtf16(c));
        sizes(QString::fromUtf16(c), 1);
    }
    PrintSettings s = stored();
    const int i = codeIndex(ReportCode::KozaiList);
    s.range[i] = 1;
    s.kindFrom[i] = u"H"_s;
    s.kindTo[i] = u"L"_s;
    s.firstPage[i] = 5;
    store(s);
    const std::vector<PageModel> pages = runReport(*zairyoListReport(1));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(pages[0].contains(u"kC"_s));
    EXPECT_TRUE(pages[0].contains(u"kH"_s));
    EXPECT_TRUE(pages[0].contains(u"kL"_s));
    EXPECT_TRUE(pages[0].contains(u"PAGE-5   "_s));
}

// One band per joint and kind, named by the joint; joint 0 and unknown joints have no name.
TEST_F(MasterListsTest, WeldListBandsByJoint)
{
    insert(u"継手コード名称"_s, {{u"継手コード", 1}, {u"継手名称", u"突合せ継手"_s}});
    kind(3, u"WQ"_s, u"隅肉溶接"_s);
    kind(3, u"WB"_s, u"完全溶込み溶接"_s);
    for (int joint : {0, 1, 7}) {
        insert(u"物件溶接マスター"_s, {{u"継手コード", joint}, {u"材種コード", u"WQ"_s}, {u"溶接サイズ", 6}, {u"換算率", 1}});
    }
    insert(u"物件溶接マスター"_s, {{u"継手コード", 1}, {u"材種コード", u"WB"_s}, {u"溶接サイズ", 9}, {u"換算率", 2.5}});
    const std::vector<PageModel> pages = runReport(*yosetuListReport());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(count(pages, u"板厚"_s), 4) << "bands WB/1, WQ/0, WQ/1, WQ/7";
    EXPECT_EQ(count(pages, u"＜突合せ継手＞"_s), 2);
    EXPECT_EQ(count(pages, u"隅肉溶接"_s), 3) << "each band's first row names its kind";
    EXPECT_TRUE(pages[0].contains(u"2.500"_s));
    EXPECT_TRUE(pages[0].contains(u"9.0"_s));
}

// In master mode the lists read the member master and print no project name.
TEST_F(MasterListsTest, MasterModeReadsTheMemberMaster)
{
    db::Connection master;
    ASSERT_TRUE(master.open(root.path(u"QMZ3/MST/鉄骨部材マスター.SD3"_s), db::Connection::Mode::ReadOnly));
    exec(u"UPDATE \"物件概要１\" SET \"工事名称\" = '試験工事'"_s);
    std::vector<PageModel> pages = runReport(*masterZaisyuListReport(master));
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages[0].contains(u"＜鋼材＞"_s));
    EXPECT_EQ(count(pages, u"*** 試験工事 ***"_s), 0);
    pages = runReport(*masterZairyoListReport(master, 1, KindRange{true, u"H"_s, u"H"_s, 3}));
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(pages[0].contains(u"PAGE-3   "_s));
    EXPECT_GE(count(pages, u"Ｈ形鋼"_s), 1);
    EXPECT_EQ(count(pages, u"山形鋼"_s), 0);
}

} // namespace
