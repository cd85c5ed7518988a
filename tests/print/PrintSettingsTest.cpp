#include "PrintSettingsFixture.h"

#include "print/PrintSettingsForm.h"
#include "shell/CreateBukkenData.h"
#include "shell/ShellState.h"

using namespace qmz3;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

TEST(PrintSettingsRow, NewProjectStartsWithTheDefaults)
{
    test::TempRoot root;
    ASSERT_TRUE(root.isValid());
    common::paths().setRoot(root.root());
    shell::resetShellState(root.root());
    common::SilentProgress progress;
    common::setProgress(&progress);
    test::ScriptedDialogs dialogs;
    ASSERT_TRUE(shell::CreateBukkenData(u"新規.SD3"_s));
    common::setProgress(nullptr);

    db::Connection cn;
    ASSERT_TRUE(cn.open(root.path(u"QMZ3/ST/TEMP/新規.SD3"_s)));
    PrintSettings s;
    s.selected.fill(7); // so that a field the reader misses shows
    QString error;
    ASSERT_EQ(readPrintInfo(cn, s, error), PrintInfoRead::Loaded) << error.toStdString();
    EXPECT_TRUE(s == PrintSettings());
    EXPECT_EQ(s.dateFlag, 0);
    EXPECT_EQ(s.dateType, 1);
    EXPECT_EQ(s.seqFrom[1], 1);
    EXPECT_EQ(s.seqTo[2], 99999);
    EXPECT_EQ(s.kindFrom[codeIndex(ReportCode::BoltList)], u"  "_s);
    EXPECT_EQ(s.firstPage[codeIndex(ReportCode::SSum)], 1);
    EXPECT_EQ(s.selected[codeIndex(ReportCode::SSum)], 0);

    // As the dialog shows it: nothing checked, no date printed, ranges 1 to 99999, first pages 1,
    // the date boxes on today.
    const QDate today(2026, 3, 5);
    PrintForm form = initialPrintForm(today);
    loadPrintForm(form, s, PrintPickLists());
    for (int c = 0; c < ReportCount; ++c) {
        EXPECT_FALSE(form.chkM[c]) << c;
        EXPECT_FALSE(form.chkS[c]) << c;
        EXPECT_FALSE(form.chkL[c]) << c;
        EXPECT_EQ(form.txtPage[c], u"1"_s) << c;
    }
    EXPECT_FALSE(form.B_H1);
    EXPECT_EQ(form.B_H2, 1);
    EXPECT_EQ(form.B_H3 + u'.' + form.B_H4 + u'.' + form.B_H5, u"2026. 3. 5"_s);
    EXPECT_EQ(form.txtS[1] + u'-' + form.txtE[1], u"1-99999"_s);
    EXPECT_EQ(form.txtS[2] + u'-' + form.txtE[2], u"1-99999"_s);
    EXPECT_EQ(form.cmbP1, -1);
    EXPECT_EQ(form.cmbS[codeIndex(ReportCode::BuiSum)], 0) << "class 0: the blank entry";
    common::paths().reset();
}

class PrintSettingsStore : public test::PrintProjectTest
{
};

TEST_F(PrintSettingsStore, EveryFieldComesBackAsWritten)
{
    exec(u"UPDATE \"印刷情報\" SET \"頁印刷場所\" = 5, \"部位別塗装集計表単位\" = 6"_s);
    PrintSettings s;
    s.dateFlag = 1;
    s.dateType = 3;
    s.year = u"2026"_s;
    s.month = u" 4"_s;
    s.day = u"30"_s;
    for (int c = 0; c < ReportCount; ++c) {
        s.selected[c] = c % 2;
        s.range[c] = (c + 1) % 2;
        s.firstPage[c] = 100 + c;
        s.cls[c] = c % 4;
        s.unitSteel[c] = c % 3;
        s.unitBolt[c] = (c + 1) % 3;
        s.loss[c] = 1;
        s.part1[c] = c % 16;
        s.part2[c] = (c + 3) % 16;
        s.kindFrom[c] = u"H"_s + QString::number(c % 10);
        s.kindTo[c] = u"L"_s + QString::number(c % 10);
    }
    s.proofPart = 2;
    s.seqFrom = {0, 12, 34};
    s.seqTo = {0, 56, 78};
    s.paintedWeight = 1;
    s.calcKbn = {1, 2};
    s.calcFrom = {3, 4};
    s.calcTo = {5, 6};
    // Only the fields the table has for each report survive; the others read as their defaults.
    PrintSettings want = s;
    const PrintSettings defaults;
    const auto keep = [&](auto member, std::initializer_list<ReportCode> codes) {
        for (int c = 0; c < ReportCount; ++c) {
            bool kept = false;
            for (ReportCode k : codes) {
                kept = kept || codeIndex(k) == c;
            }
            if (!kept) {
                (want.*member)[c] = (defaults.*member)[c];
            }
        }
    };
    using R = ReportCode;
    keep(&PrintSettings::range, {R::ProofList, R::SanshouList, R::KozaiList, R::BoltList, R::YosetuList,
                                 R::Sum, R::BuiSum, R::KakouSum, R::KigSum, R::Calc, R::SSum});
    keep(&PrintSettings::firstPage, {R::KozaiList, R::BoltList, R::YosetuList, R::Sum, R::BuiSum, R::KakouSum,
                                     R::KigSum, R::Calc, R::SSum});
    keep(&PrintSettings::cls, {R::Sum, R::BuiSum, R::KakouSum, R::SSum});
    keep(&PrintSettings::unitSteel, {R::BuiSum, R::KakouSum, R::KigSum, R::KCompara, R::SSum});
    keep(&PrintSettings::unitBolt, {R::BuiSum, R::KakouSum, R::KigSum, R::SSum});
    keep(&PrintSettings::loss, {R::BuiSum, R::KakouSum, R::SSum});
    keep(&PrintSettings::part1, {R::KigSum, R::Calc});
    keep(&PrintSettings::part2, {R::KigSum, R::Calc});
    keep(&PrintSettings::kindFrom, {R::KozaiList, R::BoltList, R::YosetuList});
    keep(&PrintSettings::kindTo, {R::KozaiList, R::BoltList, R::YosetuList});

    store(s);
    EXPECT_TRUE(stored() == want);
    EXPECT_EQ(cn.scalar(u"SELECT count(*) FROM \"印刷情報\""_s).value().toInt(), 1);
    EXPECT_EQ(
        cn.scalar(u"SELECT \"頁印刷場所\" || ',' || \"部位別塗装集計表単位\" FROM \"印刷情報\""_s).value().toString(),
        u"5,6"_s)
        << "reserved fields are not written";
}

TEST_F(PrintSettingsStore, NullFieldsReadAsTheirDefaults)
{
    exec(
        u"UPDATE \"印刷情報\" SET \"日付タイプ\" = NULL, \"計算書Ｐ初期値\" = NULL, \"鋼材リストＳ\" = NULL, "
        u"\"節別集計表\" = NULL, \"プルーフリストＥ\" = NULL"_s);
    EXPECT_TRUE(stored() == PrintSettings());
}

TEST_F(PrintSettingsStore, AnEmptyTableGetsItsRowAndAMissingTableIsAFailure)
{
    exec(u"DELETE FROM \"印刷情報\""_s);
    PrintSettings s;
    QString error;
    EXPECT_EQ(readPrintInfo(cn, s, error), PrintInfoRead::NoRow);
    s.selected[codeIndex(ReportCode::Calc)] = 1;
    store(s);
    EXPECT_EQ(cn.scalar(u"SELECT \"キー\" || ',' || \"計算書\" FROM \"印刷情報\""_s).value().toString(), u"1,1"_s);

    exec(u"DROP TABLE \"印刷情報\""_s);
    EXPECT_EQ(readPrintInfo(cn, s, error), PrintInfoRead::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(writePrintInfo(cn, s, error));
}

TEST(PrintSettingsReports, CodesNamesAndOrders)
{
    EXPECT_EQ(reportInfo(ReportCode::BoltList).flagField, u"ボルトリスト");
    EXPECT_EQ(reportInfo(ReportCode::BoltList).caption, u"ﾎﾞﾙﾄリスト");
    EXPECT_EQ(reportInfo(ReportCode::BuiKouSum).caption, u"部位別鋼材寸法集計表");
    QStringList order;
    for (ReportCode c : individualOrder()) {
        order << QString::number(codeIndex(c));
    }
    EXPECT_EQ(order.join(u','), u"0,1,2,3,4,5,6,7,8,9,10,24,11,12,13,14,15,16,17,18,19,20,21,22,23"_s);
    QStringList excel;
    for (int c = 0; c < ReportCount; ++c) {
        if (reportInfo(c).excel) {
            excel << QString::number(c);
        }
        EXPECT_EQ(codeIndex(reportInfo(c).code), c);
    }
    EXPECT_EQ(excel.join(u','), u"8,9,10,16,24"_s);
}

} // namespace
