#include "PrintMainFakes.h"
#include "PrintSettingsFixture.h"

#include "common/Paths.h"
#include "print/PrintMain.h"
#include "print/PrintMainState.h"
#include "print/ReportDriver.h"
#include "print/ReportEngine.h"
#include "print/ReportLayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <vector>

using namespace qmz3;
using namespace qmz3::print;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

TEST(PrintGate, TableOfCases)
{
    using R = ReportCode;
    using F = PrintDataFlags;
    struct Case
    {
        const char *what;
        R code;
        bool combined;
        std::function<void(F &)> set;
        Gate want;
    };
    const auto all = [](F &f) {
        for (std::uint8_t F::*flag :
             {&F::BuiUseFlg,           &F::KakouUseFlg,         &F::TosouUseFlg,
              &F::TaikaUseFlg,         &F::SetsuKijunFlg,       &F::ProofDataFlg,
              &F::SanshouDataFlg,      &F::SumDataFlg,          &F::BuiSumDataFlg,
              &F::KakouSumDataFlg,     &F::BuiKouSumDataFlg,    &F::KakouKouSumDataFlg,
              &F::BComparaDataFlg,     &F::KigSumDataFlg,       &F::KComparaDataFlg,
              &F::CalcDataFlg,         &F::BuiTosouSumDataFlg,  &F::KakouTosouSumDataFlg,
              &F::TaikaSumDataFlg,     &F::SuperSumDataFlg,     &F::SRCSumDataFlg,
              &F::PLSDataFlg,          &F::PLMDataFlg,          &F::SSumDataFlg,
              &F::BuiSumMatchFlg,      &F::KakouSumMatchFlg,    &F::BuiKouSumMatchFlg,
              &F::KakouKouSumMatchFlg, &F::BuiTosouSumMatchFlg, &F::KakouTosouSumMatchFlg,
              &F::SRCSumMatchFlg,      &F::SetsuMatchFlg}) {
            f.*flag = 1;
        }
    };
    const auto allBut = [&](std::initializer_list<std::uint8_t F::*> off) {
        // A copy: the list's own array ends with the case's initializer.
        return [all, off = std::vector<std::uint8_t F::*>(off)](F &f) {
            all(f);
            for (auto flag : off) {
                f.*flag = 0;
            }
        };
    };
    const Case cases[] = {
        {"the overview page has no gate", R::BGaiyou, false, [](F &) {}, Gate::Run},
        {"the master lists have no gate", R::YosetuList, false, [](F &) {}, Gate::Run},
        {"proof list without sheets", R::ProofList, false, allBut({&F::ProofDataFlg}), Gate::NoData},
        {"reference list with lists", R::SanshouList, false, allBut({}), Gate::Run},
        {"grand summary without rows", R::Sum, false, allBut({&F::SumDataFlg}), Gate::NoData},
        {"grand summary without rows, combined", R::Sum, true, allBut({&F::SumDataFlg}), Gate::Run},
        {"summary by part: no data before the mismatch", R::BuiSum, false,
         allBut({&F::BuiSumDataFlg, &F::BuiSumMatchFlg}), Gate::NoData},
        {"summary by part: mismatch", R::BuiSum, false, allBut({&F::BuiSumMatchFlg}), Gate::Mismatch},
        {"summary by part: mismatch before in-use", R::BuiSum, false,
         allBut({&F::BuiSumMatchFlg, &F::BuiUseFlg}), Gate::Mismatch},
        {"summary by part: no part in use", R::BuiSum, false, allBut({&F::BuiUseFlg}), Gate::NotInUse},
        {"summary by part: passes", R::BuiSum, false, allBut({}), Gate::Run},
        {"summary by process: no process in use", R::KakouSum, false, allBut({&F::KakouUseFlg}),
         Gate::NotInUse},
        {"steel sizes by part: mismatch", R::BuiKouSum, false, allBut({&F::BuiKouSumMatchFlg}),
         Gate::Mismatch},
        {"steel sizes by process: mismatch", R::KakouKouSum, false, allBut({&F::KakouKouSumMatchFlg}),
         Gate::Mismatch},
        {"comparison by part: no rows", R::BCompara, false, allBut({&F::BComparaDataFlg}), Gate::NoData},
        {"symbol summary: no rows", R::KigSum, false, allBut({&F::KigSumDataFlg}), Gate::NoData},
        {"symbol comparison: rows", R::KCompara, false, allBut({}), Gate::Run},
        {"calculation sheet: no rows", R::Calc, false, allBut({&F::CalcDataFlg}), Gate::NoData},
        {"painting by part: no painting in use", R::BuiTosouSum, false, allBut({&F::TosouUseFlg}),
         Gate::NotInUse},
        {"painting by part: no part in use", R::BuiTosouSum, false, allBut({&F::BuiUseFlg}), Gate::NotInUse},
        {"painting by process: no process in use", R::KakouTosouSum, false, allBut({&F::KakouUseFlg}),
         Gate::NotInUse},
        {"painting by process: mismatch", R::KakouTosouSum, false, allBut({&F::KakouTosouSumMatchFlg}),
         Gate::Mismatch},
        {"fireproofing: none in use", R::TaikaSum, false, allBut({&F::TaikaUseFlg}), Gate::NotInUse},
        {"fireproofing: no rows", R::TaikaSum, false, allBut({&F::TaikaSumDataFlg}), Gate::NoData},
        {"ultrasonic: rows", R::SuperSum, false, allBut({&F::BuiUseFlg}), Gate::Run},
        {"SRC floors: mismatch", R::SRCSum, false, allBut({&F::SRCSumMatchFlg}), Gate::Mismatch},
        {"SRC floors: no part in use", R::SRCSum, false, allBut({&F::BuiUseFlg}), Gate::NotInUse},
        {"plate expansion: no rows", R::PLS, false, allBut({&F::PLSDataFlg}), Gate::NoData},
        {"plate details: no rows", R::PLM, false, allBut({&F::PLMDataFlg}), Gate::NoData},
        {"node summary: mismatch", R::SSum, false, allBut({&F::SetsuMatchFlg}), Gate::Mismatch},
        {"node summary: no node criteria", R::SSum, false, allBut({&F::SetsuKijunFlg}), Gate::NotInUse},
        {"node summary: passes", R::SSum, true, allBut({}), Gate::Run},
        {"a check that failed is reported", R::BuiSum, false,
         [&](F &f) {
             all(f);
             f.failure[codeIndex(R::BuiSum)] = u"x"_s;
         },
         Gate::CheckFailed},
        {"combined grand summary has no data test to fail", R::Sum, true,
         [&](F &f) { f.failure[codeIndex(R::Sum)] = u"x"_s; }, Gate::Run},
    };
    for (const Case &c : cases) {
        F flags;
        c.set(flags);
        EXPECT_EQ(reportGate(c.code, flags, c.combined), c.want) << c.what;
    }
}

TEST(PrintGate, MismatchMessagesAndTitles)
{
    using R = ReportCode;
    struct Case
    {
        R code;
        QString title;
        QString firstLine;
    };
    const Case cases[] = {
        {R::BuiSum, u"部位別集計表 部位ﾁｪｯｸ"_s, u"物件概要２（部位）の設定が計算時と異なります。"_s},
        {R::BuiKouSum, u"部位別鋼材寸法集計表 部位ﾁｪｯｸ"_s,
         u"物件概要２（部位）の設定が計算時と異なります。"_s},
        {R::BuiTosouSum, u"部位別塗装集計表 部位ﾁｪｯｸ"_s, u"物件概要２（部位）の設定が計算時と異なります。"_s},
        {R::SRCSum, u"ＳＲＣ階別集計表 部位ﾁｪｯｸ"_s, u"物件概要２（部位）の設定が計算時と異なります。"_s},
        {R::KakouSum, u"加工別集計表 加工ﾁｪｯｸ"_s, u"物件概要２（加工）の設定が計算時と異なります。"_s},
        {R::KakouKouSum, u"加工別鋼材寸法集計表 加工ﾁｪｯｸ"_s,
         u"物件概要２（加工）の設定が計算時と異なります。"_s},
        {R::KakouTosouSum, u"加工別塗装集計表 加工ﾁｪｯｸ"_s,
         u"物件概要２（加工）の設定が計算時と異なります。"_s},
        {R::SSum, u"節別集計表 節ﾁｪｯｸ"_s, u"節階基準の設定が計算時と異なります。"_s},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(mismatchTitle(c.code), c.title);
        EXPECT_EQ(mismatchMessage(mismatchKind(c.code)),
                  c.firstLine + u"\r計算を実行してから出力して下さい。"_s);
    }
    EXPECT_EQ(mismatchKind(ReportCode::Calc), MismatchKind::None);
}

class PrintMainTest : public test::PrintProjectTest
{
protected:
    void SetUp() override
    {
        test::PrintProjectTest::SetUp();
        for (int code = 0; code < ReportCount; ++code) {
            auto report = std::make_shared<test::FakeReport>(ReportCode(code), 2, &runs);
            reports[code] = report.get();
            registry.add(ReportCode(code), report);
        }
    }
    // Selects the reports and gives each the rows its gate asks for.
    void select(std::initializer_list<ReportCode> codes,
                const std::function<void(PrintSettings &)> &more = {})
    {
        PrintSettings s = stored();
        for (ReportCode code : codes) {
            s.selected[codeIndex(code)] = 1;
        }
        if (more) {
            more(s);
        }
        store(s);
    }
    void withRows()
    {
        insert(u"大集計"_s, {{u"キー", 1}, {u"大分類コード", 1}});
        insert(u"物件概要２部位"_s, {{u"部位コード", 1}, {u"使用区分", 1}});
        insert(u"部位別集計"_s, {{u"キー", 1}, {u"大分類コード", 1}, {u"部位加工コード1", 1}});
        insert(u"節階基準"_s, {{u"キー", 1}, {u"節", u"1"_s}});
        insert(u"節別集計"_s, {{u"キー", 1}, {u"大分類コード", 1}, {u"節", u"1"_s}});
        insert(u"計算"_s, {{u"キー", 1}, {u"部位コード", 1}});
        insert(u"記号別比較"_s, {{u"キー", 1}});
    }
    int run(int outDev) { return PrintMain(outDev, cn, printing, choices); }
    PrintChoices choices; // those of the print settings window
    QStringList titles() const
    {
        QStringList t;
        for (const auto &m : dialogs.messages()) {
            t << m.title;
        }
        return t;
    }

    QStringList runs;
    std::array<test::FakeReport *, ReportCount> reports{};
    test::FakePresenter presenter;
    PrintService printing{presenter};
    ReportRegistry &registry = printing.registry();
};

TEST_F(PrintMainTest, IndividualPreviewInTheFixedOrder)
{
    withRows();
    select({ReportCode::Calc, ReportCode::Sum, ReportCode::SSum, ReportCode::BGaiyou, ReportCode::KCompara,
            ReportCode::PLS});
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(runs, (QStringList{u"0"_s, u"8"_s, u"24"_s, u"15"_s, u"16"_s})) << "22 has no rows";
    EXPECT_EQ(presenter.log, (QStringList{u"preview 0:1 0:2"_s, u"preview 8:1 8:2"_s, u"preview 24:1 24:2"_s,
                                          u"preview 15:1 15:2"_s, u"preview 16:1 16:2"_s}));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(progress.visible);
    EXPECT_EQ(presenter.seen.OutputKbn, 0);
}

TEST_F(PrintMainTest, CancelInAPreviewSkipsTheRest)
{
    withRows();
    select({ReportCode::BGaiyou, ReportCode::Sum, ReportCode::Calc});
    presenter.cancelAtPreview = 2;
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(runs, (QStringList{u"0"_s, u"8"_s}));
    EXPECT_EQ(presenter.log.size(), 2);

    // The next run starts afresh.
    presenter.cancelAtPreview = 0;
    runs.clear();
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(runs, (QStringList{u"0"_s, u"8"_s, u"16"_s}));
}

TEST_F(PrintMainTest, MismatchIsToldAndOnlyThatReportSkipped)
{
    withRows();
    exec(u"UPDATE \"部位別集計\" SET \"部位加工コード1\" = 2"_s);
    select({ReportCode::BuiSum, ReportCode::Calc});
    EXPECT_EQ(run(1), -1);
    EXPECT_EQ(runs, (QStringList{u"16"_s}));
    EXPECT_EQ(presenter.log, (QStringList{u"print 16:1 16:2"_s}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, u"部位別集計表 部位ﾁｪｯｸ"_s);
    EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Critical);
}

TEST_F(PrintMainTest, DirectPrintingStopsAboveFiveHundredPages)
{
    select({ReportCode::Calc, ReportCode::BGaiyou});
    // 500 sheets of one row: 500 pages, still printed.
    exec(u"WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 500) "
         u"INSERT INTO \"計算\" (\"キー\", \"Ｃ１ＳＥＱＮＯ\") SELECT k, k FROM n"_s);
    EXPECT_EQ(run(1), -1);
    EXPECT_EQ(runs, (QStringList{u"0"_s, u"16"_s}));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    insert(u"計算"_s, {{u"キー", 501}, {u"Ｃ１ＳＥＱＮＯ", 501}});
    runs.clear();
    EXPECT_EQ(run(1), -1);
    EXPECT_EQ(runs, (QStringList{u"0"_s}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, u"計算書 頁数ﾁｪｯｸ"_s);
    EXPECT_TRUE(dialogs.messages()[0].text.endsWith(u"計算書印刷頁数：  501"_s));

    // The preview has no limit.
    runs.clear();
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(runs, (QStringList{u"0"_s, u"16"_s}));
}

TEST_F(PrintMainTest, PrinterRunShowsAndClosesTheProgressEvenWithNothingSelected)
{
    bool shownDuringRun = false;
    reports[0]->onRun = [&](ReportContext &) { shownDuringRun = progress.visible; };
    EXPECT_EQ(run(1), -1);
    EXPECT_TRUE(presenter.log.isEmpty());
    EXPECT_FALSE(progress.visible);
    select({ReportCode::BGaiyou});
    EXPECT_EQ(run(1), -1);
    EXPECT_TRUE(shownDuringRun);
    EXPECT_FALSE(progress.visible);
}

TEST_F(PrintMainTest, CombinedRunNumbersItsPagesOn)
{
    withRows();
    exec(u"DELETE FROM \"大集計\""_s);
    select({ReportCode::Sum, ReportCode::SSum, ReportCode::BGaiyou, ReportCode::PLM});
    const PrintState &state = presenter.seen;
    choices.combined = true;
    choices.order = {24, 8, 23, 0};
    choices.firstPage = 5;
    EXPECT_EQ(run(0), -1);
    // The empty grand summary still runs in combined printing; 23 has no rows.
    EXPECT_EQ(presenter.log, (QStringList{u"show 一式印刷 24:5 24:6 8:7 8:8 0:9 0:10"_s}));
    EXPECT_EQ(state.IsshikiPageCnt, 6);
    EXPECT_EQ(state.PageMax, 6);
    EXPECT_EQ(state.PageNo, 11);

    // The same run again holds only its own pages.
    choices.firstPage = 1;
    presenter.log.clear();
    EXPECT_EQ(run(1), -1);
    EXPECT_EQ(presenter.log, (QStringList{u"print 24:1 24:2 8:3 8:4 0:5 0:6"_s}));
}

TEST_F(PrintMainTest, CombinedRunCancelledInTheThirdReportPrintsTheFirstTwo)
{
    withRows();
    select({ReportCode::BGaiyou, ReportCode::ErrorList, ReportCode::ZaisyuList, ReportCode::Calc});
    reports[codeIndex(ReportCode::ZaisyuList)]->onRun = [](ReportContext &context) {
        context.run().print().cancelled = true;
    };
    choices.combined = true;
    choices.order = {0, 3, 4, 16};
    choices.firstPage = 1;
    EXPECT_EQ(run(1), -1);
    EXPECT_EQ(runs, (QStringList{u"0"_s, u"3"_s, u"4"_s}));
    EXPECT_EQ(presenter.log, (QStringList{u"print 0:1 0:2 3:3 3:4"_s}));
}

TEST_F(PrintMainTest, CombinedRunWithoutPagesOutputsNothing)
{
    choices.combined = true;
    choices.order = {};
    EXPECT_EQ(run(0), -1);
    EXPECT_TRUE(presenter.log.isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_FALSE(progress.visible);
}

// A report that runs and makes no page is told by name, alone or in a combined document, on the
// screen and on the printer; the others go on as before.
TEST_F(PrintMainTest, AReportWithoutPagesIsToldAsSuch)
{
    withRows();
    select({ReportCode::BGaiyou, ReportCode::ErrorList, ReportCode::Calc});
    registry.add(ReportCode::ErrorList, std::make_shared<test::FakeReport>(ReportCode::ErrorList, 0, &runs));
    const struct
    {
        const char *what;
        int outDev;
        bool combined;
        QString output;
    } cases[] = {
        {"preview", 0, false, u"preview 0:1 0:2|preview 16:1 16:2"_s},
        {"printer", 1, false, u"print 0:1 0:2|print 16:1 16:2"_s},
        {"combined preview", 0, true, u"show 一式印刷 0:1 0:2 16:3 16:4"_s},
        {"combined printer", 1, true, u"print 0:1 0:2 16:3 16:4"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        presenter.log.clear();
        runs.clear();
        choices.combined = c.combined;
        choices.order = {0, 3, 16};
        choices.firstPage = 1;
        EXPECT_EQ(run(c.outDev), -1);
        EXPECT_EQ(runs, (QStringList{u"0"_s, u"3"_s, u"16"_s}));
        EXPECT_EQ(presenter.log.join(u'|'), c.output);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text, u"エラーリストの出力ﾃﾞｰﾀがありません。"_s);
        EXPECT_EQ(dialogs.messages()[0].title, u"エラーリスト"_s);
    }
}

TEST_F(PrintMainTest, SettingsThatCannotBeReadAreReported)
{
    exec(u"DROP TABLE \"印刷情報\""_s);
    EXPECT_EQ(run(0), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].text.startsWith(u"印刷情報を読めません。"_s));
    EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Critical);
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(PrintMainTest, AFailedDataCheckIsReportedAndItsReportSkipped)
{
    withRows();
    select({ReportCode::Sum, ReportCode::Calc});
    exec(u"DROP TABLE \"大集計\""_s);
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(runs, (QStringList{u"16"_s}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, u"大集計表 ﾃﾞｰﾀﾁｪｯｸ"_s);
    EXPECT_TRUE(dialogs.messages()[0].text.contains(u"大集計"_s));
}

TEST_F(PrintMainTest, AReportNotYetBuiltIsSaidSo)
{
    withRows();
    select({ReportCode::Sum, ReportCode::Calc});
    registry.remove(ReportCode::Sum);
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(runs, (QStringList{u"16"_s}));
    EXPECT_EQ(dialogs.texts(), (QStringList{u"大集計表はまだ出力できません。"_s}));
}

class PrintWorkbookTest : public PrintMainTest
{
protected:
    QString out(const QString &name) const { return root.path(u"QMZ3/ST/DATA/"_s + name); }
    QStringList filesInData() const
    {
        return QDir(root.path(u"QMZ3/ST/DATA"_s))
            .entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    static QString contents(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The sheet names of a workbook, in their order.
    static QStringList sheets(const QString &path)
    {
        QProcess unzip;
        unzip.start(u"unzip"_s, {u"-p"_s, path, u"xl/workbook.xml"_s});
        unzip.waitForFinished();
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        QStringList names;
        qsizetype at = 0;
        while ((at = xml.indexOf(u"<sheet name=\""_s, at)) >= 0) {
            at += 13;
            names << xml.mid(at, xml.indexOf(u'"', at) - at);
        }
        return names;
    }
};

TEST_F(PrintWorkbookTest, WritesTheWorkbookReportsInTheirOrder)
{
    withRows();
    insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"本社工場"_s}});
    select({ReportCode::Calc, ReportCode::Sum, ReportCode::SSum, ReportCode::BGaiyou});
    dialogs.scriptFiles({out(u"出力"_s)});
    EXPECT_EQ(run(2), -1);
    ASSERT_EQ(dialogs.fileDialogs().size(), 1);
    EXPECT_EQ(dialogs.fileDialogs()[0].request.fileName, u"本社工場.xlsx"_s);
    // Never inside the program's tree the first time: the user's documents.
    EXPECT_EQ(dialogs.fileDialogs()[0].request.startFolder, common::documentsFolder());
    EXPECT_FALSE(dialogs.fileDialogs()[0].request.startFolder.startsWith(root.root()));
    EXPECT_EQ(runs, (QStringList{u"xl8"_s, u"xl24"_s, u"xl16"_s}));
    EXPECT_EQ(sheets(out(u"出力.xlsx"_s)), (QStringList{u"大集計表"_s, u"節別集計表"_s, u"計算書"_s}));
    EXPECT_EQ(filesInData(), (QStringList{u"出力.xlsx"_s})) << "no scratch file left";
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, QDir::toNativeSeparators(out(u"出力.xlsx"_s)) + u"の出力が終了しました．"_s);
    EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Information);
    EXPECT_FALSE(progress.visible);
}

// The save dialog opens where the last workbook went, not always in the program's folder.
TEST_F(PrintWorkbookTest, TheNextWorkbookIsAskedForInTheFolderUsedLast)
{
    withRows();
    select({ReportCode::Sum});
    const QString elsewhere = root.path(u"帳票"_s);
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    dialogs.scriptFiles({elsewhere + u"/一回目.xlsx"_s});
    EXPECT_EQ(run(2), -1);
    ASSERT_TRUE(QFileInfo(elsewhere + u"/一回目.xlsx"_s).isFile());
    dialogs.scriptFiles({QString()});
    EXPECT_EQ(run(2), -1);
    ASSERT_EQ(dialogs.fileDialogs().size(), 2);
    EXPECT_EQ(dialogs.fileDialogs()[1].request.startFolder, elsewhere);
}

TEST_F(PrintWorkbookTest, NothingForTheWorkbookAsksNothing)
{
    withRows();
    select({ReportCode::BGaiyou, ReportCode::KCompara});
    EXPECT_EQ(run(2), -1);
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(PrintWorkbookTest, AMismatchStopsTheWholeWorkbookBeforeTheFileIsAskedFor)
{
    withRows();
    exec(u"UPDATE \"部位別集計\" SET \"部位加工コード1\" = 2"_s);
    select({ReportCode::Sum, ReportCode::BuiSum});
    EXPECT_EQ(run(2), -1);
    EXPECT_EQ(titles(), (QStringList{u"部位別集計表 部位ﾁｪｯｸ"_s}));
    EXPECT_TRUE(dialogs.fileDialogs().isEmpty());
    EXPECT_TRUE(runs.isEmpty());
}

TEST_F(PrintWorkbookTest, AnExistingFileIsReplacedOnlyWhenAskedAndComplete)
{
    withRows();
    select({ReportCode::Sum});
    write(out(u"前回.xlsx"_s), "old");
    // No to the question reopens the dialog; cancelling it ends the run.
    dialogs.scriptFiles({out(u"前回.xlsx"_s), QString()});
    dialogs.script({Answer::No});
    EXPECT_EQ(run(2), -1);
    EXPECT_EQ(dialogs.fileDialogs().size(), 2);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].text, u"同名のファイルが存在します．上書きしてよろしいですか？"_s);
    EXPECT_EQ(dialogs.messages()[0].title, out(u"前回.xlsx"_s));
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(contents(out(u"前回.xlsx"_s)), u"old"_s);

    // Yes, then the run is cancelled: the old file stays as it was and nothing else is left.
    dialogs.clear();
    dialogs.scriptFiles({out(u"前回.xlsx"_s)});
    dialogs.script({Answer::Yes});
    reports[codeIndex(ReportCode::Sum)]->onRun = [](ReportContext &context) {
        context.run().print().cancelled = true;
    };
    EXPECT_EQ(run(2), -1);
    EXPECT_EQ(dialogs.messages().size(), 1) << "a cancel says nothing more";
    EXPECT_EQ(contents(out(u"前回.xlsx"_s)), u"old"_s);
    EXPECT_EQ(filesInData(), (QStringList{u"前回.xlsx"_s}));

    // Yes, and the run goes through: replaced.
    reports[codeIndex(ReportCode::Sum)]->onRun = {};
    dialogs.clear();
    dialogs.scriptFiles({out(u"前回.xlsx"_s)});
    dialogs.script({Answer::Yes});
    EXPECT_EQ(run(2), -1);
    EXPECT_EQ(sheets(out(u"前回.xlsx"_s)), (QStringList{u"大集計表"_s}));
    EXPECT_EQ(filesInData(), (QStringList{u"前回.xlsx"_s}));
}

TEST_F(PrintWorkbookTest, NoDataLeavesNothingBehind)
{
    withRows();
    select({ReportCode::Sum, ReportCode::Calc});
    registry.add(ReportCode::Sum, std::make_shared<test::FakeReport>(ReportCode::Sum, 0, &runs));
    registry.add(ReportCode::Calc, std::make_shared<test::FakeReport>(ReportCode::Calc, 0, &runs));
    write(out(u"前回.xlsx"_s), "old");
    dialogs.scriptFiles({out(u"前回.xlsx"_s)});
    dialogs.script({Answer::Yes});
    EXPECT_EQ(run(2), -1);
    EXPECT_EQ(runs, (QStringList{u"xl8"_s, u"xl16"_s}));
    EXPECT_EQ(dialogs.texts().last(), u"出力ﾃﾞｰﾀがありません。"_s);
    EXPECT_EQ(dialogs.messages().last().icon, common::Dialogs::Icon::Critical);
    EXPECT_EQ(contents(out(u"前回.xlsx"_s)), u"old"_s);
    EXPECT_EQ(filesInData(), (QStringList{u"前回.xlsx"_s}));
}

TEST_F(PrintWorkbookTest, TheRunShowsItsProgressWithStopAndStopBetweenReportsWritesNothing)
{
    withRows();
    select({ReportCode::Sum, ReportCode::Calc});
    write(out(u"前回.xlsx"_s), "old");
    dialogs.scriptFiles({out(u"前回.xlsx"_s)});
    dialogs.script({Answer::Yes});
    bool shown = false;
    reports[codeIndex(ReportCode::Sum)]->onRun = [&](ReportContext &) {
        shown = progress.visible && progress.cancelVisible && progress.label6 == u"Excel出力中"_s &&
                progress.label5 == u"前回.xlsx"_s;
        progress.CancelFlag = 1; // 中止, heard once this report has ended
    };
    EXPECT_EQ(run(2), -1);
    EXPECT_TRUE(shown);
    EXPECT_EQ(runs, (QStringList{u"xl8"_s}));
    for (const QString &told : dialogs.texts()) {
        EXPECT_FALSE(told.contains(u"出力"_s)) << "a cancel is not told: " << told.toStdString();
    }
    EXPECT_EQ(contents(out(u"前回.xlsx"_s)), u"old"_s);
    EXPECT_EQ(filesInData(), (QStringList{u"前回.xlsx"_s}));
    EXPECT_FALSE(progress.visible);
}

TEST_F(PrintWorkbookTest, AWorkbookThatCannotBeWrittenIsToldWithItsPath)
{
    withRows();
    select({ReportCode::Sum});
    // A folder in the way of the chosen name: the finished workbook cannot take its place.
    ASSERT_TRUE(QDir().mkpath(out(u"前回.xlsx"_s)));
    dialogs.scriptFiles({out(u"前回.xlsx"_s)});
    dialogs.script({Answer::Yes});
    EXPECT_EQ(run(2), 0);
    EXPECT_TRUE(dialogs.messages().last().text.endsWith(
        u"\r\n（ファイル名に記号等が入っているなどで保存できない可能性があります）"_s));
    EXPECT_EQ(dialogs.messages().last().title, out(u"前回.xlsx"_s));
    EXPECT_EQ(filesInData(), (QStringList{u"前回.xlsx"_s}));
    EXPECT_FALSE(progress.visible);

    // A folder that does not exist: the workbook cannot even be started.
    dialogs.clear();
    const QString nowhere = root.path(u"どこにもない/出力.xlsx"_s);
    dialogs.scriptFiles({nowhere});
    EXPECT_EQ(run(2), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages()[0].title, nowhere);
    EXPECT_TRUE(runs.size() == 1) << "no report ran the second time";
}

} // namespace

namespace {

// A driver of the engine with a given number of lines, one per Detail event.
class LinesDriver : public ReportDriver
{
public:
    explicit LinesDriver(int lines) : m_lines(lines) {}
    void ReportStart() override
    {
        m_done = 0;
        if (m_lines > 0) {
            engine().requestLine();
        }
    }
    void DetailFormat() override
    {
        layout().control(u"fldText"_s).setText(u"行"_s + QString::number(++m_done));
        if (m_done < m_lines) {
            engine().requestLine();
        }
    }

private:
    int m_lines;
    int m_done = 0;
};

std::shared_ptr<DriverReport> linesReport(int lines)
{
    return std::make_shared<DriverReport>(
        [](ReportLayout &layout) {
            layout.setTopMargin(1133);
            layout.setBottomMargin(822);
            layout.section(SectionKind::Detail, 200).addField(u"fldText"_s, 100, 0, 4000, 200);
        },
        [lines](ReportContext &) { return std::make_unique<LinesDriver>(lines); });
}

TEST_F(PrintMainTest, ReportsMadeOfALayoutAndADriverRunThroughTheEngine)
{
    select({ReportCode::BGaiyou, ReportCode::ErrorList});
    registry.add(ReportCode::BGaiyou, linesReport(2));
    registry.add(ReportCode::ErrorList, linesReport(0));
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(presenter.log, (QStringList{u"preview 行1:1"_s})) << "a report without lines is not shown";
}

TEST_F(PrintMainTest, ThePrintDateComesFromTheSettingsOrAMasterDialog)
{
    PrintSettings s = stored();
    s.dateFlag = 1;
    s.dateType = 3;
    s.year = u"2026"_s;
    s.month = u"12"_s;
    s.day = u"0"_s;
    store(s);
    select({ReportCode::BGaiyou});
    QString seen;
    reports[0]->onRun = [&](ReportContext &context) { seen = GetPrintDate(context.run()); };
    EXPECT_EQ(run(0), -1);
    EXPECT_EQ(seen, u"2026年12月  日"_s);

    PrintMainState masterRun;
    masterRun.print().masterList = MasterList::Members;
    masterRun.masterDate = {true, 1, u"2025"_s, u"1"_s, u"2"_s};
    EXPECT_EQ(GetPrintDate(masterRun), u"2025.1.2"_s);
}

} // namespace

namespace {

// Prints the rows of 行 one per line. The value of row 3 overflows abs(), which fails the read of
// that row in the middle of the report, as a damaged file fails a read.
class FailingRowsDriver : public ReportDriver
{
public:
    explicit FailingRowsDriver(db::Connection &cn) : m_cn(cn) {}
    void ReportStart() override
    {
        m_rows = m_cn.prepare(
            u"SELECT CASE WHEN n = 3 THEN abs(-9223372036854775807 - 1) ELSE n END FROM \"行\" ORDER BY n"_s);
        if (!m_rows.isValid()) {
            readFailed(m_cn);
            return;
        }
        step();
    }
    void DetailFormat() override
    {
        layout().control(u"fldText"_s).setText(u"行"_s + m_rows.text(0));
        step();
    }
    void ReportEnd() override { m_rows = db::Statement(); }

private:
    void step()
    {
        switch (m_rows.fetch()) {
        case db::Fetch::Row:
            engine().requestLine();
            break;
        case db::Fetch::End:
            break;
        case db::Fetch::Failed:
            readFailed(m_cn);
            break;
        }
    }
    db::Connection &m_cn;
    db::Statement m_rows;
};

std::shared_ptr<DriverReport> failingRowsReport()
{
    return std::make_shared<DriverReport>(
        [](ReportLayout &layout) {
            layout.setTopMargin(1133);
            layout.setBottomMargin(822);
            // One line a page: the failure comes after pages were formatted.
            layout.section(SectionKind::Detail, 200).addField(u"fldText"_s, 100, 0, 4000, 200);
            layout.section(SectionKind::Detail).setNewPage(NewPage::After);
        },
        [](ReportContext &context) { return std::make_unique<FailingRowsDriver>(context.project); });
}

// A read that fails in the middle of a report ends the run with the report's name and the cause;
// nothing of the run is output as if complete, and no file is written or left half-written.
TEST_F(PrintWorkbookTest, AReportWhoseReadFailsEndsTheRunAndOutputsNothingOfIt)
{
    struct Case
    {
        const char *name;
        int outDev;
        bool combined;
        bool toFile;
        QStringList log; // what reached the preview or the printer
    };
    const Case cases[] = {
        {"preview", 0, false, false, {u"preview 8:1 8:2"_s}},
        {"printer", 1, false, false, {u"print 8:1 8:2"_s}},
        {"combined preview", 0, true, false, {}},
        {"combined printer", 1, true, false, {}},
        {"pdf file", 1, false, true, {}},
        {"pdf file, combined", 1, true, true, {}},
        {"workbook", 2, false, false, {}},
    };
    withRows();
    exec(u"CREATE TABLE \"行\" (n INTEGER)"_s);
    for (int n = 1; n <= 5; ++n) {
        insert(u"行"_s, {{u"n", n}});
    }
    insert(u"ＰＬ展開集計"_s, {{u"キー", 1}});
    select({ReportCode::Sum, ReportCode::Calc, ReportCode::PLS});
    registry.add(ReportCode::Calc, failingRowsReport());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        presenter.log.clear();
        runs.clear();
        dialogs.clear();
        if (c.toFile || c.outDev == 2) {
            dialogs.scriptFiles({out(u"出力"_s)});
        }
        choices.combined = c.combined;
        choices.order = {8, 16, 22};
        choices.firstPage = 1;
        choices.printToFile = c.toFile;
        EXPECT_EQ(run(c.outDev), 0);
        EXPECT_EQ(presenter.log, c.log);
        EXPECT_FALSE(runs.contains(u"22"_s)) << "no report runs after the failure";
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].title, u"計算書"_s);
        EXPECT_TRUE(dialogs.messages()[0].text.startsWith(
            u"計算書を出力できませんでした。\r帳票のデータを読み込めませんでした。"_s))
            << dialogs.messages()[0].text.toStdString();
        EXPECT_EQ(dialogs.messages()[0].icon, common::Dialogs::Icon::Critical);
        EXPECT_TRUE(filesInData().isEmpty()) << filesInData().join(u' ').toStdString();
        EXPECT_FALSE(progress.visible);
    }
}

// The printer output of the print settings can go to a PDF file: asked for once, every report's
// pages in one file, written whole or not at all, an existing file replaced only when the user says so.
TEST_F(PrintWorkbookTest, PrinterOutputToAPdfFile)
{
    withRows();
    insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"本社工場"_s}});
    select({ReportCode::Sum, ReportCode::Calc});
    choices.printToFile = true;
    write(out(u"前回.pdf"_s), "old");

    // No to the question reopens the dialog; cancelling it ends the run before any report.
    dialogs.scriptFiles({out(u"前回"_s), QString()});
    dialogs.script({Answer::No});
    EXPECT_EQ(run(1), -1);
    ASSERT_EQ(dialogs.fileDialogs().size(), 2);
    EXPECT_EQ(dialogs.fileDialogs()[0].request.fileName, u"本社工場.pdf"_s);
    EXPECT_EQ(dialogs.texts(), (QStringList{u"同名のファイルが存在します．上書きしてよろしいですか？"_s}));
    EXPECT_TRUE(runs.isEmpty());
    EXPECT_EQ(contents(out(u"前回.pdf"_s)), u"old"_s);

    // Yes: both reports in the one file, nothing sent to a printer.
    dialogs.clear();
    dialogs.scriptFiles({out(u"前回"_s)});
    dialogs.script({Answer::Yes});
    EXPECT_EQ(run(1), -1);
    EXPECT_EQ(runs, (QStringList{u"8"_s, u"16"_s}));
    EXPECT_TRUE(presenter.log.isEmpty()) << presenter.log.join(u'|').toStdString();
    EXPECT_EQ(dialogs.texts().last(), QDir::toNativeSeparators(out(u"前回.pdf"_s)) + u"の出力が終了しました．"_s);
    const QString pdf = contents(out(u"前回.pdf"_s));
    EXPECT_TRUE(pdf.startsWith(u"%PDF"_s));
    QProcess info;
    info.start(u"pdfinfo"_s, {out(u"前回.pdf"_s)});
    info.waitForFinished();
    const QString pages = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(pages.contains(QRegularExpression(u"Pages:\\s+4\\b"_s))) << "two pages of each report";
    EXPECT_EQ(filesInData(), (QStringList{u"前回.pdf"_s})) << "no scratch file left";
    EXPECT_FALSE(progress.visible);
}

// A calculation sheet too long to print directly is refused with the page-limit message alone: it
// has data, so no "no data" follows, and no file is written.
TEST_F(PrintWorkbookTest, AReportOverThePageLimitIsNotToldAsNoData)
{
    select({ReportCode::Calc});
    exec(u"WITH RECURSIVE n(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM n WHERE k < 501) "
         u"INSERT INTO \"計算\" (\"キー\", \"Ｃ１ＳＥＱＮＯ\") SELECT k, k FROM n"_s);
    choices.printToFile = true;
    dialogs.scriptFiles({out(u"計算書.pdf"_s)});
    EXPECT_EQ(run(1), -1);
    EXPECT_TRUE(runs.isEmpty());
    ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.messages()[0].title, u"計算書 頁数ﾁｪｯｸ"_s);
    EXPECT_FALSE(QFile::exists(out(u"計算書.pdf"_s)));
}

// The name proposed for an output file: the project's name, or when that is blank the project
// file's, never a bare suffix. The preview gets the same name for its PDF file.
TEST_F(PrintWorkbookTest, TheOutputFileIsNamedAfterTheProjectOrItsFile)
{
    struct Case
    {
        const char *name;
        QVariant projectName; // 工事名称; null: no row
        QString proposed;
    };
    const Case cases[] = {
        {"named", u"本社工場"_s, u"本社工場"_s},
        {"blank", u"　 "_s, u"印刷"_s},
        {"empty", u""_s, u"印刷"_s},
        {"no row", QVariant(), u"印刷"_s},
    };
    withRows();
    select({ReportCode::Sum});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        exec(u"DELETE FROM \"物件概要１\""_s);
        if (!c.projectName.isNull()) {
            insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", c.projectName}});
        }
        dialogs.clear();
        dialogs.scriptFiles({QString(), QString()});
        choices.printToFile = true;
        EXPECT_EQ(run(1), -1);
        choices.printToFile = false;
        EXPECT_EQ(run(2), -1);
        ASSERT_EQ(dialogs.fileDialogs().size(), 2);
        EXPECT_EQ(dialogs.fileDialogs()[0].request.fileName, c.proposed + u".pdf"_s);
        EXPECT_EQ(dialogs.fileDialogs()[1].request.fileName, c.proposed + u".xlsx"_s);
        EXPECT_EQ(run(0), -1);
        EXPECT_EQ(presenter.seen.outputName, c.proposed);
    }
}

} // namespace
