#include "print/PrintSettingsForm.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

constexpr int c(ReportCode code)
{
    return codeIndex(code);
}

PrintPickLists lists()
{
    PrintPickLists l;
    l.steelKinds = {u"H"_s, u"L"_s, u"PL"_s};
    l.boltKinds = {u"HT"_s};
    l.parts = {{1, u"柱"_s, 1}, {2, u"梁"_s, 2}, {5, u"その他"_s, 3}};
    l.setsu = {1, 2, 3};
    l.kai = {{1, u"1F"_s}, {2, u"2F"_s}};
    return l;
}

// A form that passes every check: today's date, defaults filled.
PrintForm validForm()
{
    PrintForm f = initialPrintForm(QDate(2026, 12, 12));
    fillAllRangeDefaults(f, lists());
    return f;
}

TEST(PrintSettingsForm, ValidationsInTheirOrder)
{
    using R = ReportCode;
    struct Case
    {
        const char *what;
        std::function<void(PrintForm &)> change;
        QString message; // empty: the form passes
        QString focus;
    };
    const auto on = [](PrintForm &f, R code) {
        f.chkM[c(code)] = true;
        f.chkS[c(code)] = true;
    };
    const Case cases[] = {
        {"a valid form", [](PrintForm &) {}, {}, {}},
        {"proof list ＳＥＱ to before from",
         [&](PrintForm &f) {
             on(f, R::ProofList);
             f.cmbP1 = 1;
             f.txtS[1] = u"10"_s;
             f.txtE[1] = u"9"_s;
         },
         u"ﾌﾟﾙｰﾌﾘｽﾄ SEQの設定が不正です。"_s, u"txtS(1)"_s},
        {"proof list range without its part",
         [&](PrintForm &f) {
             on(f, R::ProofList);
             f.cmbP1 = -1;
         },
         u"ﾌﾟﾙｰﾌﾘｽﾄ　範囲設定が不正です。"_s, u"cmbP1"_s},
        {"proof list range with a part",
         [&](PrintForm &f) {
             on(f, R::ProofList);
             f.cmbP1 = 0;
         },
         {},
         {}},
        {"proof list range box checked but the report not: the range is off",
         [&](PrintForm &f) {
             f.chkS[c(R::ProofList)] = true;
             f.cmbP1 = -1;
         },
         {},
         {}},
        {"reference list ＳＥＱ to before from",
         [&](PrintForm &f) {
             on(f, R::SanshouList);
             f.txtS[2] = u"200"_s;
             f.txtE[2] = u"100"_s;
         },
         u"参照ﾘｽﾄ SEQの設定が不正です。"_s, u"txtS(2)"_s},
        {"steel kinds from after to",
         [&](PrintForm &f) {
             on(f, R::KozaiList);
             f.cmbS[c(R::KozaiList)] = 3;
             f.cmbE[c(R::KozaiList)] = 1;
         },
         u"鋼材ﾘｽﾄ 材種の設定が不正です。"_s, u"cmbS(5)"_s},
        {"bolt kinds from after to",
         [&](PrintForm &f) {
             on(f, R::BoltList);
             f.cmbS[c(R::BoltList)] = 1;
             f.cmbE[c(R::BoltList)] = 0;
         },
         u"ﾎﾞﾙﾄﾘｽﾄ 材種の設定が不正です。"_s, u"cmbS(6)"_s},
        {"weld list first page blank",
         [&](PrintForm &f) {
             on(f, R::YosetuList);
             f.txtPage[c(R::YosetuList)] = u" "_s;
         },
         u"溶接ﾘｽﾄ 頁初期値が未入力です。"_s, u"txtPage(7)"_s},
        {"grand summary selected without a class",
         [&](PrintForm &f) {
             on(f, R::Sum);
             f.cmbS[c(R::Sum)] = 0;
         },
         u"大集計表 材種の設定が不正です。"_s, u"cmbS(8)"_s},
        {"summary by part selected without a class",
         [&](PrintForm &f) {
             on(f, R::BuiSum);
             f.cmbS[c(R::BuiSum)] = -1;
         },
         u"部位別集計表 材種の設定が不正です。"_s, u"cmbS(9)"_s},
        {"summary by process without a class, first page blank: the class first",
         [&](PrintForm &f) {
             on(f, R::KakouSum);
             f.cmbS[c(R::KakouSum)] = 0;
             f.txtPage[c(R::KakouSum)].clear();
         },
         u"加工別集計表 材種の設定が不正です。"_s, u"cmbS(10)"_s},
        {"node summary without a class",
         [&](PrintForm &f) {
             on(f, R::SSum);
             f.cmbS[c(R::SSum)] = 0;
         },
         u"節別集計表 材種の設定が不正です。"_s, u"cmbS(24)"_s},
        {"node summary first page blank: never tested",
         [&](PrintForm &f) {
             on(f, R::SSum);
             f.cmbS[c(R::SSum)] = 1;
             f.txtPage[c(R::SSum)].clear();
         },
         {},
         {}},
        {"summary by part with a class and its first page blank",
         [&](PrintForm &f) {
             on(f, R::BuiSum);
             f.cmbS[c(R::BuiSum)] = 2;
             f.txtPage[c(R::BuiSum)].clear();
         },
         u"部位別集計表 頁初期値が未入力です。"_s, u"txtPage(9)"_s},
        {"stored unit 3 refused even with 選択 off",
         [&](PrintForm &f) {
             f.chkM[c(R::BuiSum)] = true;
             f.lblTaniCD_Bolt[c(R::BuiSum)] = 3;
         },
         u"部位別集計表 単位設定が不正です。"_s, u"cmdTani(9)"_s},
        {"a bad unit of a report not checked passes",
         [&](PrintForm &f) { f.lblTaniCD_Kozai[c(R::KakouSum)] = 3; },
         {},
         {}},
        {"symbol summary negative bolt unit",
         [&](PrintForm &f) {
             f.chkM[c(R::KigSum)] = true;
             f.lblTaniCD_Bolt[c(R::KigSum)] = -1;
         },
         u"記号別集計表 単位設定が不正です。"_s, u"cmdTani(14)"_s},
        {"node summary unit beyond 数量",
         [&](PrintForm &f) {
             f.chkM[c(R::SSum)] = true;
             f.lblTaniCD_Kozai[c(R::SSum)] = 3;
         },
         u"節別集計表 単位設定が不正です。"_s, u"cmdTani(24)"_s},
        {"symbol comparison has no quantity unit",
         [&](PrintForm &f) {
             f.chkM[c(R::KCompara)] = true;
             f.lblTaniCD_Kozai[c(R::KCompara)] = 2;
         },
         u"記号別比較表 単位設定が不正です。"_s, u"cmdTani(15)"_s},
        {"symbol comparison in kg",
         [&](PrintForm &f) {
             f.chkM[c(R::KCompara)] = true;
             f.lblTaniCD_Kozai[c(R::KCompara)] = 1;
             f.lblTaniCD_Bolt[c(R::KCompara)] = 7; // never looked at
         },
         {},
         {}},
        {"symbol summary selected without a part",
         [&](PrintForm &f) {
             on(f, R::KigSum);
             f.cmbS1[c(R::KigSum)] = 0;
         },
         u"記号別集計表 部位の設定が不正です。"_s, u"cmbS1(14)"_s},
        {"symbol summary twice the same part",
         [&](PrintForm &f) {
             on(f, R::KigSum);
             f.cmbS1[c(R::KigSum)] = 2;
             f.cmbS2[c(R::KigSum)] = 2;
         },
         u"記号別集計表 範囲選択１､２が同じです。"_s, u"cmbS2(14)"_s},
        {"symbol summary one part",
         [&](PrintForm &f) {
             on(f, R::KigSum);
             f.cmbS1[c(R::KigSum)] = 2;
             f.cmbS2[c(R::KigSum)] = 0;
         },
         {},
         {}},
        {"calculation sheet selected without a first part",
         [&](PrintForm &f) {
             on(f, R::Calc);
             f.cmbS1[c(R::Calc)] = 0;
             f.cmbS1S = 3;
             f.cmbS1E = 1;
         },
         u"計算書 部位の設定が不正です。"_s, u"cmbS1(16)"_s},
        {"calculation sheet the same part and bounds twice",
         [&](PrintForm &f) {
             on(f, R::Calc);
             f.cmbS1[c(R::Calc)] = f.cmbS2[c(R::Calc)] = 1;
             f.cmbS1S = f.cmbS2S = 1;
             f.cmbS1E = f.cmbS2E = 2;
         },
         u"計算書 範囲選択１､２が同じです。"_s, u"cmbS2(16)"_s},
        {"calculation sheet the same part with other bounds",
         [&](PrintForm &f) {
             on(f, R::Calc);
             f.cmbS1[c(R::Calc)] = f.cmbS2[c(R::Calc)] = 1;
             f.cmbS1S = 1;
             f.cmbS1E = 2;
             f.cmbS2S = 3;
             f.cmbS2E = 3;
         },
         {},
         {}},
        {"calculation sheet first range reversed",
         [&](PrintForm &f) {
             on(f, R::Calc);
             f.cmbS1[c(R::Calc)] = 1;
             f.cmbS1S = 3;
             f.cmbS1E = 2;
         },
         u"計算書 節・階１の設定が不正です。"_s, u"cmbS1S(16)"_s},
        {"calculation sheet second range reversed",
         [&](PrintForm &f) {
             on(f, R::Calc);
             f.cmbS1[c(R::Calc)] = 1;
             f.cmbS1S = 1;
             f.cmbS1E = 1;
             f.cmbS2[c(R::Calc)] = 2;
             f.cmbS2S = 2;
             f.cmbS2E = 1;
         },
         u"計算書 節・階２の設定が不正です。"_s, u"cmbS2S(16)"_s},
        {"second range reversed without a second part passes",
         [&](PrintForm &f) {
             on(f, R::Calc);
             f.cmbS1[c(R::Calc)] = 1;
             f.cmbS1S = f.cmbS1E = 1;
             f.cmbS2[c(R::Calc)] = 0;
             f.cmbS2S = 2;
             f.cmbS2E = 1;
         },
         {},
         {}},
        {"date type blank", [](PrintForm &f) { f.B_H2 = 0; }, u"日付タイプを入力してください。"_s, u"B_H2"_s},
        {"year blank", [](PrintForm &f) { f.B_H3 = u"  "_s; }, u"年を正しく入力してください。"_s, u"B_H3"_s},
        {"month blank", [](PrintForm &f) { f.B_H4.clear(); }, u"月を正しく入力してください。"_s, u"B_H4"_s},
        {"day blank", [](PrintForm &f) { f.B_H5.clear(); }, u"日を正しく入力してください。"_s, u"B_H5"_s},
        {"no date printed: the boxes are not looked at",
         [](PrintForm &f) {
             f.B_H1 = false;
             f.B_H2 = 0;
             f.B_H3.clear();
         },
         {},
         {}},
        {"reports come before the date",
         [&](PrintForm &f) {
             f.B_H2 = 0;
             on(f, R::SSum);
             f.cmbS[c(R::SSum)] = 0;
         },
         u"節別集計表 材種の設定が不正です。"_s, u"cmbS(24)"_s},
        {"reports in code order",
         [&](PrintForm &f) {
             on(f, R::KigSum);
             f.cmbS1[c(R::KigSum)] = 0;
             on(f, R::Sum);
             f.cmbS[c(R::Sum)] = 0;
         },
         u"大集計表 材種の設定が不正です。"_s, u"cmbS(8)"_s},
    };
    for (const Case &k : cases) {
        PrintForm f = validForm();
        k.change(f);
        const auto failure = validatePrintForm(f);
        if (k.message.isEmpty()) {
            EXPECT_FALSE(failure.has_value())
                << k.what << ": " << (failure ? failure->message.toStdString() : "");
        } else {
            ASSERT_TRUE(failure.has_value()) << k.what;
            EXPECT_EQ(failure->message, k.message) << k.what;
            EXPECT_EQ(failure->focus, k.focus) << k.what;
        }
    }
}

TEST(PrintSettingsForm, RangeDefaultsBeforeTheChecks)
{
    using R = ReportCode;
    const PrintPickLists l = lists();
    PrintForm f = initialPrintForm(QDate(2026, 1, 1));
    // ＳＥＱ boxes are refilled whether or not the report is on.
    f.txtS[1] = u" "_s;
    f.txtE[2].clear();
    // A checked kind range with nothing chosen runs from the first to the last kind; an empty kind
    // list stays on the blank.
    f.chkM[c(R::KozaiList)] = f.chkS[c(R::KozaiList)] = true;
    f.chkM[c(R::YosetuList)] = f.chkS[c(R::YosetuList)] = true;
    // An unchecked kind range is left alone.
    f.cmbS[c(R::BoltList)] = -1;
    // The calculation sheet: part 1 by 節 fills from the first to the last 節; part 2 with
    // neither 節 nor 階 stays on the blanks.
    f.chkM[c(R::Calc)] = f.chkS[c(R::Calc)] = true;
    chooseCalcPart(f, 1, 1, l);
    chooseCalcPart(f, 2, 3, l);
    f.txtPage[c(R::Sum)].clear();
    fillAllRangeDefaults(f, l);

    EXPECT_EQ(f.txtS[1], u"1"_s);
    EXPECT_EQ(f.txtE[2], u"99999"_s);
    EXPECT_EQ(f.cmbS[c(R::KozaiList)], 1);
    EXPECT_EQ(f.cmbE[c(R::KozaiList)], 3);
    EXPECT_EQ(f.cmbS[c(R::YosetuList)], 0);
    EXPECT_EQ(f.cmbE[c(R::YosetuList)], 0);
    EXPECT_EQ(f.cmbS[c(R::BoltList)], -1);
    EXPECT_EQ(f.lblS1SKKbn, 1);
    EXPECT_EQ(f.cmbS1S, 1);
    EXPECT_EQ(f.cmbS1E, 3);
    EXPECT_EQ(f.lblS2SKKbn, 3);
    EXPECT_EQ(f.cmbS2S, 0);
    EXPECT_EQ(f.cmbS2E, 0);
    EXPECT_EQ(f.txtPage[c(R::Sum)], u"1"_s);
    EXPECT_FALSE(validatePrintForm(f).has_value());

    // Saved: the kind codes, part codes and 節 codes, and 0 for the part without a range.
    const PrintSettings s = savedSettings(f, l);
    EXPECT_EQ(s.kindFrom[c(R::KozaiList)], u"H"_s);
    EXPECT_EQ(s.kindTo[c(R::KozaiList)], u"PL"_s);
    EXPECT_EQ(s.kindFrom[c(R::YosetuList)], u"  "_s);
    EXPECT_EQ(s.part1[c(R::Calc)], 1);
    EXPECT_EQ(s.part2[c(R::Calc)], 5);
    EXPECT_EQ(s.calcKbn, (std::array<int, 2>{1, 3}));
    EXPECT_EQ(s.calcFrom, (std::array<int, 2>{1, 0}));
    EXPECT_EQ(s.calcTo, (std::array<int, 2>{3, 0}));
    EXPECT_EQ(s.seqFrom[1], 1);
    EXPECT_EQ(s.seqTo[2], 99999);
}

TEST(PrintSettingsForm, ExcelLeavesOnlyTheWorkbookReports)
{
    PrintForm f = validForm();
    selectAllReports(f);
    setOutputDevice(f, OutputDevice::Excel);
    QStringList checked;
    for (int k = 0; k < ReportCount; ++k) {
        if (f.chkM[k]) {
            checked << QString::number(k);
        }
        EXPECT_EQ(reportEnabled(f, ReportCode(k)), reportInfo(k).excel) << k;
    }
    EXPECT_EQ(checked.join(u','), u"8,9,10,16,24"_s);

    clearAllReports(f);
    selectAllReports(f);
    checked.clear();
    for (int k = 0; k < ReportCount; ++k) {
        if (f.chkM[k]) {
            checked << QString::number(k);
        }
    }
    EXPECT_EQ(checked.join(u','), u"8,9,10,16,24"_s) << "ｵｰﾙ選択 with Excel";

    // Back to the screen: everything enabled, the others still unchecked.
    setOutputDevice(f, OutputDevice::Screen);
    EXPECT_TRUE(reportEnabled(f, ReportCode::ProofList));
    EXPECT_FALSE(f.chkM[c(ReportCode::ProofList)]);
    // A kind range of a report that Excel unchecked is off, even with its box still checked.
    f.chkS[c(ReportCode::KozaiList)] = true;
    EXPECT_FALSE(rangeOn(f, ReportCode::KozaiList));
}

TEST(PrintSettingsForm, LoadAndSaveMapTheStoredRow)
{
    using R = ReportCode;
    const PrintPickLists l = lists();
    PrintSettings s;
    s.dateFlag = 1;
    s.dateType = 2;
    s.year = u"2025"_s;
    s.month = u" 1"_s;
    s.day = u"0"_s;
    s.kindFrom[c(R::KozaiList)] = u"l"_s; // kind codes compare without regard to case
    s.kindTo[c(R::KozaiList)] = u"ZZ"_s;  // no longer in the project
    s.cls[c(R::BuiSum)] = 4;
    s.cls[c(R::KakouSum)] = 3;
    s.firstPage[c(R::Calc)] = 0;
    s.part1[c(R::KigSum)] = 4; // not in use
    s.part2[c(R::KigSum)] = 5;
    s.unitSteel[c(R::KCompara)] = 1;
    s.unitBolt[c(R::KCompara)] = 2;
    s.proofPart = 2;
    // The stored 区分 decides even where the part is taken by 節 now.
    s.part1[c(R::Calc)] = 1;
    s.calcKbn = {2, 0};
    s.calcFrom = {2, 0};
    s.calcTo = {9, 0};

    PrintForm f = initialPrintForm(QDate(2026, 12, 12));
    loadPrintForm(f, s, l);
    EXPECT_TRUE(f.B_H1);
    EXPECT_EQ(f.B_H2, 2);
    // The stored date comes back; a part stored as 0 is blank.
    EXPECT_EQ(f.B_H3, u"2025"_s);
    EXPECT_EQ(f.B_H4, u" 1"_s);
    EXPECT_EQ(f.B_H5, QString());
    EXPECT_EQ(f.cmbS[c(R::KozaiList)], 2);
    EXPECT_EQ(f.cmbE[c(R::KozaiList)], -1);
    EXPECT_EQ(f.cmbS[c(R::BuiSum)], 0);
    EXPECT_EQ(f.cmbS[c(R::KakouSum)], 3);
    EXPECT_EQ(f.txtPage[c(R::Calc)], u"1"_s);
    EXPECT_EQ(f.cmbS1[c(R::KigSum)], -1);
    EXPECT_EQ(f.cmbS2[c(R::KigSum)], 3);
    EXPECT_EQ(f.lblTaniCD_Kozai[c(R::KCompara)], 1);
    EXPECT_EQ(f.lblTaniCD_Bolt[c(R::KCompara)], 0);
    EXPECT_EQ(f.cmbP1, 1);
    EXPECT_EQ(f.cmbS1[c(R::Calc)], 1);
    EXPECT_EQ(f.lblS1SKKbn, 2);
    EXPECT_EQ(setsuKaiEntries(f.lblS1SKKbn, l), (QStringList{QString(), u"1F"_s, u"2F"_s}));
    EXPECT_EQ(f.cmbS1S, 2);
    EXPECT_EQ(f.cmbS1E, -1) << "a 階 code no longer there";
    EXPECT_EQ(f.cmbS2S, 0);

    // Saving: a month typed as 5 is kept as a blank and the 5, a blank day as 0.
    f.B_H4 = u"5"_s;
    const PrintSettings saved = savedSettings(f, l);
    EXPECT_EQ(saved.year, u"2025"_s);
    EXPECT_EQ(saved.month, u" 5"_s);
    EXPECT_EQ(saved.day, u"0"_s);
    EXPECT_EQ(saved.kindFrom[c(R::KozaiList)], u"L"_s);
    EXPECT_EQ(saved.kindTo[c(R::KozaiList)], u"  "_s);
    EXPECT_EQ(saved.cls[c(R::BuiSum)], 0);
    EXPECT_EQ(saved.firstPage[c(R::Calc)], 1);
    EXPECT_EQ(saved.part1[c(R::KigSum)], 0);
    EXPECT_EQ(saved.part2[c(R::KigSum)], 5);
    EXPECT_EQ(saved.unitSteel[c(R::KCompara)], 1);
    EXPECT_EQ(saved.proofPart, 2);
    EXPECT_EQ(saved.calcFrom[0], 2);
    EXPECT_EQ(saved.calcTo[0], 0);

    // A row that never had a date (a new project) opens on today.
    PrintForm fresh = initialPrintForm(QDate(2026, 7, 4));
    loadPrintForm(fresh, PrintSettings(), l);
    EXPECT_EQ(fresh.B_H3 + fresh.B_H4 + fresh.B_H5, u"2026 7 4"_s);
}

} // namespace
