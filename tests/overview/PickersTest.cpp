#include "OverviewFixture.h"

#include "db/Connection.h"
#include "overview/Bunrui.h"
#include "overview/BuzaiRefData.h"
#include "overview/BuzaiTransfer.h"
#include "overview/GussetCalc.h"
#include "overview/ShapePicker.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"

#include <functional>

using namespace qmz3;
using namespace Qt::StringLiterals;
using common::Currency;

namespace {

overview::GussetInput h300(bool approx, bool mmUnit)
{
    overview::GussetInput in;
    in.size = {Currency::fromInt(300), Currency::fromInt(150), Currency::fromRaw(65000),
               Currency::fromInt(9)};
    in.alpha = Currency::fromInt(100);
    in.beta = Currency::fromInt(50);
    in.approx = approx;
    in.mmUnit = mmUnit;
    return in;
}

TEST(Gusset, WorkedExampleOfAnH300Section)
{
    const overview::GussetResult exact = overview::gussetCalc(h300(false, true));
    EXPECT_EQ(exact.gusset,
              (std::array<QString, 5>{u"   172"_s, u"   282"_s, u"   100"_s, u"   121"_s, u"   426"_s}));
    EXPECT_EQ(exact.stiffener, (std::array<QString, 3>{u"    72"_s, u"   282"_s, u"   426"_s}));

    const overview::GussetResult approx = overview::gussetCalc(h300(true, true));
    EXPECT_EQ(approx.gusset[0], u"   129"_s);
    EXPECT_EQ(approx.gusset[2], QString()); // no cut piece in the approximate form

    const overview::GussetResult tens = overview::gussetCalc(h300(false, false));
    EXPECT_EQ(tens.gusset,
              (std::array<QString, 5>{u"   170"_s, u"   280"_s, u"   100"_s, u"   120"_s, u"   430"_s}));
    EXPECT_EQ(tens.stiffener[0], u"    70"_s);
}

TEST(Gusset, EmptyResultsAndTheHandOverCheck)
{
    overview::GussetInput noBeta = h300(false, true);
    noBeta.beta = Currency();
    EXPECT_EQ(overview::gussetCalc(noBeta).gusset[2], QString());

    overview::GussetInput noSize = h300(false, true);
    noSize.size[3] = Currency();
    const overview::GussetResult none = overview::gussetCalc(noSize);
    EXPECT_FALSE(none.any());
    EXPECT_EQ(overview::gussetCheckInput(none, false, true), u"正しく計算されていません。"_s);
    EXPECT_EQ(overview::gussetCheckInput(overview::gussetCalc(h300(true, true)), false, false),
              u"貼り付けモードが選択されていません。"_s);
    EXPECT_EQ(overview::gussetCheckInput(overview::gussetCalc(h300(true, true)), true, false), QString());
}

TEST(Gusset, ItemTextCarriesTheSizes)
{
    const QString item = overview::gussetItemText(u"H"_s, Currency::fromInt(300), Currency::fromInt(150),
                                                  Currency::fromRaw(65000), Currency::fromInt(9));
    EXPECT_EQ(item, u"H   300.0  150.0   6.5   9.0"_s);
    std::array<Currency, 4> sizes{};
    ASSERT_TRUE(overview::gussetItemSizes(item, sizes));
    EXPECT_EQ(sizes[2], Currency::fromRaw(65000));
    EXPECT_EQ(overview::gussetFindItem({u"x"_s, item}, u"H"_s, 300, 150, 6.5, 9), 1);
    EXPECT_EQ(overview::gussetFindItem({item}, u"H"_s, 300, 150, 6.5, 12), -1);
}

TEST(BuzaiTransfer, SizesSplitIntoIntegerPartAndTenth)
{
    const struct
    {
        const char *name;
        QString cell;
        int width;
        QString integerPart, tenth;
    } cases[] = {
        {"whole size, zero tenth blank", u"300.0"_s, 4, u" 300"_s, u" "_s},
        {"a tenth", u"12.5"_s, 4, u"  12"_s, u"5"_s},
        {"below one: integer part blank", u"0.5"_s, 4, u"    "_s, u"5"_s},
        {"four digits fill the field", u"1000.0"_s, 4, u"1000"_s, u" "_s},
        {"narrow field", u"9.9"_s, 3, u"  9"_s, u"9"_s},
        {"blank cell", u"  "_s, 3, u"   "_s, u" "_s},
    };
    for (const auto &c : cases) {
        QString integerPart, tenth;
        overview::buzaiSplitSize(c.cell, c.width, integerPart, tenth);
        EXPECT_EQ(integerPart, c.integerPart) << c.name;
        EXPECT_EQ(tenth, c.tenth) << c.name;
    }
}

TEST(BuzaiTransfer, PickedRowsLandInTheActiveSheetRow)
{
    EXPECT_FALSE(overview::Buzai_Transfer(1, {QString(), QString()}, 0).has_value());

    sheets::SheetDocument doc;
    doc.setRowCount(5);
    sheets::SheetLists lists;
    lists.columnItems[3] = {u" "_s, u"1:突合せ"_s, u"2:かど"_s};
    sheets::SheetLists noJoints;
    noJoints.columnItems[3] = {u"1:突合せ"_s};
    const auto steel = overview::Buzai_Transfer(1, {u"H"_s, u"300.0"_s, u"150.0"_s, u"6.5"_s, u"9.0"_s}, 2);
    ASSERT_TRUE(steel.has_value());
    EXPECT_EQ(steel->joint, u" "_s); // joints belong to welds only
    ASSERT_TRUE(overview::buzaiWritePick(doc, lists, 3, 7, *steel));
    QStringList cells;
    for (int c = 3; c <= 12; ++c) {
        cells << doc.cell(3, c);
    }
    EXPECT_EQ(cells, (QStringList{QString(), u"H "_s, u" 300"_s, u" "_s, u" 150"_s, u" "_s, u"  6"_s, u"5"_s,
                                  u"  9"_s, u" "_s}));

    const auto weld = overview::Buzai_Transfer(3, {u"WQ"_s, u"12.0"_s}, 2);
    ASSERT_TRUE(weld.has_value());
    EXPECT_EQ(weld->joint, u"2"_s);
    ASSERT_TRUE(overview::buzaiWritePick(doc, lists, 4, 3, *weld));
    EXPECT_EQ(doc.cell(4, 3), u"2:かど"_s);
    EXPECT_EQ(doc.cell(4, 5), u"  12"_s);
    EXPECT_EQ(doc.cell(4, 7), u"    "_s); // B of a weld is blank
    ASSERT_TRUE(overview::buzaiWritePick(doc, noJoints, 4, 3, *weld));
    EXPECT_EQ(doc.cell(4, 3), u"2"_s); // no item for the code: the bare code

    EXPECT_FALSE(overview::buzaiWritePick(doc, lists, 2, 13, *steel)); // outside the member columns
    EXPECT_EQ(doc.cell(2, 4), QString());
}

TEST(BuzaiTransfer, EachVariantWritesOnlyIntoItsOwnGrids)
{
    using G = sheets::ActiveGrid;
    const struct
    {
        bool master;
        G grid;
        bool accepted;
    } cases[] = {{false, G::TakeOff, true},            {false, G::ReferenceList, true},
                 {false, G::ReferenceListMaster, false}, {true, G::ReferenceListMaster, true},
                 {true, G::TakeOff, false},            {false, G::None, false}};
    for (const auto &c : cases) {
        EXPECT_EQ(overview::buzaiTargetAccepts(c.master, c.grid), c.accepted) << static_cast<int>(c.grid);
    }
}

class MemberLists : public test::OverviewFixture
{
};

TEST_F(MemberLists, KindsSizesWeldsAndUnitsFromTheProjectCopies)
{
    exec(u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"材種名称\", \"単位コード\", "
         u"\"ガセット\") VALUES "
         "(1, 'H', 'Ｈ形鋼', '1', 1), (1, 'C', '溝形鋼', '1', 0), (3, 'WQ', '隅肉', '1', 0)"_s);
    exec(u"INSERT INTO \"物件材料マスター\" (\"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", "
         u"\"サイズＤ\") VALUES "
         "('H', 400, 200, 8, 13), ('H', 300, 150, 6.5, 9), ('C', 100, 50, 5, 7.5)"_s);
    exec(u"INSERT INTO \"物件溶接マスター\" VALUES (2, 'WQ', 9, 1), (2, 'WQ', 6, 1), (1, 'WQ', 12, 1)"_s);
    exec(u"INSERT INTO \"継手コード名称\" VALUES (1, '突合せ'), (3, 'Ｔ継手')"_s);

    const overview::BuzaiRefData data(m_project.connection(), false);
    const auto kinds = data.kinds(1);
    ASSERT_EQ(kinds.size(), 2);
    EXPECT_EQ(kinds[0].code, u"C"_s);
    EXPECT_EQ(data.sizes(u"H"_s).first(), (QStringList{u"H"_s, u"300.0"_s, u"150.0"_s, u"6.5"_s, u"9.0"_s}));
    EXPECT_EQ(data.welds(u"WQ"_s, 2), (QVector<QStringList>{{u"WQ"_s, u"6.0"_s}, {u"WQ"_s, u"9.0"_s}}));
    QString unit = u"old"_s;
    EXPECT_FALSE(data.unitText(2, u"H"_s, unit));
    EXPECT_EQ(unit, u"old"_s);
    ASSERT_TRUE(data.unitText(1, u"H"_s, unit));
    EXPECT_EQ(unit, u"ｍ"_s);
    EXPECT_EQ(data.jointCaptions(),
              (QStringList{u" :なし"_s, u"1:突合せ"_s, u"2:        "_s, u"3:Ｔ継手"_s}));

    EXPECT_EQ(overview::gussetListItems(m_project.connection(), false),
              (QStringList{u"H   300.0  150.0   6.5   9.0"_s, u"H   400.0  200.0   8.0  13.0"_s}));
}

// A list of the member reference or the gusset calculator that cannot be read says why instead of
// showing a short list as the whole.
TEST_F(MemberLists, AListNotReadSaysWhy)
{
    exec(u"INSERT INTO \"物件材種マスター\" (\"分類コード\", \"材種コード\", \"材種名称\", \"単位コード\", "
         u"\"ガセット\") VALUES (1, 'H', 'Ｈ形鋼', '1', 1)"_s);
    exec(u"INSERT INTO \"物件材料マスター\" (\"材種コード\", \"サイズＡ\", \"サイズＢ\", \"サイズＣ\", "
         u"\"サイズＤ\") VALUES ('H', 300, 150, 6.5, 9)"_s);
    exec(u"INSERT INTO \"物件溶接マスター\" VALUES (2, 'WQ', 9, 1)"_s);
    const overview::BuzaiRefData data(m_project.connection(), false);
    QString unit;
    const struct
    {
        const char *list;
        std::function<qsizetype(QString *)> read;
    } lists[] = {
        {"kinds", [&](QString *error) { return data.kinds(1, error).size(); }},
        {"sizes", [&](QString *error) { return data.sizes(u"H"_s, error).size(); }},
        {"welds", [&](QString *error) { return data.welds(u"WQ"_s, 2, error).size(); }},
        {"unit", [&](QString *error) { return qsizetype(data.unitText(1, u"H"_s, unit, error)); }},
        {"gusset",
         [&](QString *error) {
             return overview::gussetListItems(m_project.connection(), false, error).size();
         }},
    };
    for (const auto &l : lists) {
        SCOPED_TRACE(l.list);
        QString error;
        EXPECT_EQ(l.read(&error), 1);
        EXPECT_TRUE(error.isEmpty());
        db::faults::failStatement(1);
        EXPECT_EQ(l.read(&error), 0);
        db::faults::failStatement(0);
        EXPECT_TRUE(error.startsWith(u"部材マスターを読み込めませんでした。"_s)) << qPrintable(error);
    }
}

TEST(ShapePickers, TheRowKindChoosesTheForm)
{
    const struct
    {
        int column;
        QString kind;
        QString form;
        int letters;
    } cases[] = {
        {27, u"H"_s, u"Frm_糸尺形状"_s, 8},     {27, QString(), u"Frm_糸尺形状"_s, 8},
        {33, u"H"_s, u"Frm_糸尺形状_08"_s, 4},  {27, u"GP"_s, u"Frm_糸尺形状_03"_s, 1},
        {33, u"P"_s, u"Frm_糸尺形状_10"_s, 1},  {27, u"SP"_s, u"Frm_糸尺形状_02"_s, 4},
        {27, u"LC"_s, u"Frm_糸尺形状_04"_s, 3}, {33, u"HC"_s, u"Frm_糸尺形状_12"_s, 2},
        {27, u"LL"_s, u"Frm_糸尺形状_06"_s, 3}, {33, u"LM"_s, u"Frm_糸尺形状_14"_s, 5},
        {27, u"bb"_s, u"Frm_糸尺形状"_s, 8}, // codes compare exactly
    };
    for (const auto &c : cases) {
        const overview::ShapePickerLayout s = overview::shapePickerFor(c.column, c.kind);
        EXPECT_EQ(s.formName, c.form) << c.column << qPrintable(c.kind);
        EXPECT_EQ(s.letters, c.letters) << c.column << qPrintable(c.kind);
        EXPECT_EQ(s.caption, c.column == 27 ? u"糸尺形状"_s : u"塗装形状"_s);
    }
    const overview::ShapePickerLayout h = overview::shapePickerFor(27, u"H"_s);
    EXPECT_EQ(overview::shapePickerMarked(h, u"C"_s), 2);
    EXPECT_EQ(overview::shapePickerMarked(h, u"A "_s), -1);
    EXPECT_EQ(overview::shapePickerMarked(overview::shapePickerFor(27, u"GP"_s), u"B"_s), -1);
}

TEST(Classification, Results)
{
    using overview::BunruiClose;
    const struct
    {
        const char *name;
        int passed, option;
        BunruiClose how;
        int result;
    } cases[] = {
        {"OK after choosing bolt", 1, 2, BunruiClose::Ok, 2},
        {"close box keeps the class passed in", 1, 2, BunruiClose::CloseBox, 1},
        {"cancel", 1, 3, BunruiClose::Cancel, 0},
        {"OK without a choice", 0, 0, BunruiClose::Ok, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(overview::bunruiResult(c.passed, c.option, c.how), c.result) << c.name;
    }
}

} // namespace
