#include "GoldenProject.h"

#include "calc/SheetCalc.h"
#include "calc/SheetDocumentCalc.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetLists.h"

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

// A grid row as the sheet documents keep it: column c at index c - 1.
QStringList gridRow(std::initializer_list<std::pair<int, const char16_t *>> cells)
{
    QStringList row;
    for (int i = 0; i < 42; ++i) {
        row << QString();
    }
    for (const auto &[column, text] : cells) {
        row[column - 1] = QString::fromUtf16(text);
    }
    return row;
}

struct SheetFixture
{
    test::TestProject p;
    test::RecordingDialogs dialogs;
    SheetFixture()
    {
        test::buildGoldenProject(p);
        common::setDialogs(&dialogs);
    }
    ~SheetFixture() { common::setDialogs(nullptr); }
};

} // namespace

TEST(SheetCalc, takeOffGridShowsRowsAndTotals)
{
    SheetFixture f;
    ASSERT_TRUE(f.p.ok);
    calc::SheetHeadControls controls;
    controls.bui = u" 2"_s;
    controls.kai1 = u" 2"_s;
    controls.kai2 = u" 3"_s; // several floors: still calculated once
    const QVector<QStringList> grid = {
        gridRow({{4, u"BH"}, {5, u"600"}, {7, u"200"}, {9, u"12"}, {11, u"22"}, {15, u"5000"}, {16, u"1"}}),
        gridRow({{4, u"BT"}, {5, u"400"}, {7, u"200"}, {9, u"8"}, {11, u"13"}, {15, u"2000"}, {16, u"1"}}),
        gridRow({{16, u"3"}, {18, u"LIST-A"}}),
        gridRow({{2, u"メモだけ"}}),
        gridRow({{4, u"H"}, {5, u"400"}, {7, u"200"}, {9, u"8"}, {11, u"13"}, {16, u"1"}}),
        gridRow({{4, u"TS"}, {5, u"20"}, {7, u"48"}, {16, u"4"}}),
        gridRow({{18, u"NOPE"}}),
    };
    const calc::SheetCalcResult r =
        calc::CalcSheet(f.p.cn, project::SheetKind::TakeOff,
                        calc::ReadSheetHead(project::SheetKind::TakeOff, controls), grid);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    struct Expected
    {
        bool touched, stars;
        const char16_t *quantity, *unitWeight, *weight, *name;
        bool quantityRed, weightRed;
    } expected[] = {
        {true, true, u"********", u"********", u"*********", u"********", false, false},
        {true, false, u"2.000", u"44.714", u"89.43", u"A材", false, false},
        {true, true, u"********", u"********", u"*********", u"********", false, false},
        {false, false, u"", u"", u"", u"", false, false},
        {true, false, u"0.000", u"66.000", u"0.00", u"A材", true, true},
        {true, false, u"4.000", u"0.370", u"1.48", u"F材", false, false},
        {false, false, u"", u"", u"", u"", false, false},
    };
    ASSERT_EQ(r.rows.size(), 7);
    for (int i = 0; i < 7; ++i) {
        const calc::SheetRowResult &row = r.rows[i];
        EXPECT_EQ(row.touched, expected[i].touched) << i;
        EXPECT_EQ(row.stars, expected[i].stars) << i;
        EXPECT_EQ(row.quantity, QString::fromUtf16(expected[i].quantity)) << i;
        EXPECT_EQ(row.unitWeight, QString::fromUtf16(expected[i].unitWeight)) << i;
        EXPECT_EQ(row.weight, QString::fromUtf16(expected[i].weight)) << i;
        EXPECT_EQ(row.name, QString::fromUtf16(expected[i].name)) << i;
        EXPECT_EQ(row.quantityRed, expected[i].quantityRed) << i;
        EXPECT_EQ(row.weightRed, expected[i].weightRed) << i;
    }
    // Steel: BH plates 345.40 + 261.88, BT 89.43, list rows 440.40 + 6.36; bolts 1.48; welds:
    // the BH weld 6.00 and the BT's automatic weld 0.80.
    EXPECT_EQ(r.totalTexts, (std::array<QString, 3>{u"   1143.47"_s, u"      1.48"_s, u"      6.80"_s}));
    EXPECT_TRUE(f.dialogs.texts.isEmpty());
}

TEST(SheetCalc, referenceListGridAndSilentCaps)
{
    SheetFixture f;
    ASSERT_TRUE(f.p.ok);
    calc::SheetHeadControls controls;
    controls.kigou = u"LIST-B"_s;
    const calc::SheetCalcResult list =
        calc::CalcSheet(f.p.cn, project::SheetKind::ReferenceList,
                        calc::ReadSheetHead(project::SheetKind::ReferenceList, controls),
                        {gridRow({{4, u"H"},
                                  {5, u"300"},
                                  {7, u"150"},
                                  {9, u"6"},
                                  {10, u"5"},
                                  {11, u"9"},
                                  {15, u"2000"},
                                  {16, u"2"},
                                  {17, u"9"}})});
    ASSERT_TRUE(list.ok);
    EXPECT_EQ(list.rows[0].quantity, u"4.000"_s); // a list row's own multiplier is not read
    EXPECT_EQ(list.rows[0].weight, u"146.80"_s);

    const calc::SheetCalcResult capped = calc::CalcSheet(f.p.cn, project::SheetKind::TakeOff,
                                                         calc::ReadSheetHead(project::SheetKind::TakeOff, {}),
                                                         {gridRow({{4, u"H"},
                                                                   {5, u"400"},
                                                                   {7, u"200"},
                                                                   {9, u"8"},
                                                                   {11, u"13"},
                                                                   {15, u"1000"},
                                                                   {16, u"999"},
                                                                   {17, u"999"},
                                                                   {42, u"3"}})});
    EXPECT_EQ(capped.rows[0].quantity, u"32767.000"_s);
    EXPECT_TRUE(f.dialogs.texts.isEmpty());
}

TEST(SheetCalc, windowDocumentGetsResultCellsAndTotals)
{
    SheetFixture f;
    ASSERT_TRUE(f.p.ok);
    sheets::SheetLists lists;
    lists.gBuiCode = {QString(), u" 1"_s, u" 2"_s};
    lists.gKaiList = {QString(), u"B1"_s, u" 1"_s, u" 2"_s, u" 3"_s};
    sheets::SheetDocument doc(project::SheetKind::TakeOff);
    doc.header.cmbBui.index = 2;
    doc.header.cmbKai1.index = 3;
    doc.header.cmbKai2.index = 4;
    doc.setRowCount(3);
    doc.setRow(
        1,
        gridRow({{4, u"BT"}, {5, u"400"}, {7, u"200"}, {9, u"8"}, {11, u"13"}, {15, u"2000"}, {16, u"1"}}));
    doc.setRow(2, gridRow({{2, u"メモ"}, {36, u"前の値"}}));
    const calc::SheetCalcResult r = calc::CalcSheetDocument(f.p.cn, doc, lists);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(doc.row(1).mid(35, 4), (QStringList{u"2.000"_s, u"44.714"_s, u"89.43"_s, u"A材"_s}));
    EXPECT_EQ(doc.cell(2, 36), u"前の値"_s); // a memo row keeps its cells
    EXPECT_EQ(doc.header.totals[0], u"     89.43"_s);
    EXPECT_EQ(doc.header.totals[2], u"      0.80"_s);
}

TEST(SheetCalc, aBadMasterValueOrAWeightPastTheRangeShowsNoFigures)
{
    const QVector<QStringList> grid = {
        gridRow({{4, u"H"}, {5, u"400"}, {7, u"200"}, {9, u"8"}, {11, u"13"}, {15, u"5000"}, {16, u"99"}}),
    };
    struct Case
    {
        QVariant unitWeight;
        const char16_t *error;
    } const cases[] = {
        {u"x"_s, u"物件材料マスター 1 行目（材種コード:H サイズＡ:400 サイズＢ:200 サイズＣ:8 サイズＤ:13）の"
                 u"単位重量「x」は数値ではありません。"},
        {9e14,
         u"計算結果が大きすぎて計算できません。単位重量・単位面積・寸法・個所・倍数を確かめてください。"},
    };
    for (const Case &c : cases) {
        SheetFixture f;
        ASSERT_TRUE(f.p.ok);
        ASSERT_TRUE(f.p.cn.exec(
            u"UPDATE \"物件材料マスター\" SET \"単位重量\" = ? WHERE \"サイズＡ\" = 400"_s, {c.unitWeight}));
        const calc::SheetCalcResult r = calc::CalcSheet(
            f.p.cn, project::SheetKind::TakeOff, calc::ReadSheetHead(project::SheetKind::TakeOff, {}), grid);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.error, QString::fromUtf16(c.error));
    }
}
