#include "ListsFixture.h"
#include "PrintBench.h"

#include "calc/BuzaiSumMain.h"
#include "calc/CalcMain.h"
#include "calc/GoldenProject.h"
#include "calc/SumMain.h"
#include "lists/ListReports.h"
#include "print/CalcSheetReport.h"
#include "print/PageModel.h"
#include "print/PrintMain.h"
#include "print/ReportState.h"
#include "reports/SummaryReports.h"

#include <QFileInfo>

#include <array>

#include <sqlite3.h>

using namespace qmz3;
using namespace qmz3::print;
using namespace Qt::StringLiterals;

namespace {

// The list reports as a user chooses them in the print settings: every one runs through the
// print run, to the preview one by one or into one combined document.
class ListPrintRunTest : public test::ListsTest
{
protected:
    void SetUp() override
    {
        ListsTest::SetUp();
        lists::registerListReports(registry);
        insert(u"拾い（Ｃ１）"_s, {{u"キー", 1}, {u"出力順キー", 1}, {u"記号", u"C1"_s}, {u"ＳＥＱ", u"    1"_s}});
        insert(u"拾い（Ｃ９）"_s, {{u"リンクキー", 1}, {u"明細キー", 1}, {u"メモ", u"row"_s}, {u"ＳＥＱ", u"    2"_s}});
        insert(u"登録リスト（Ｄ１）"_s, {{u"キー", 1}, {u"出力順キー", 1}, {u"登録リスト記号", u"L1"_s}, {u"ＳＥＱ", u"    3"_s}});
        insert(u"エラーリスト"_s, {{u"区分", u"C1"_s}, {u"ＳＥＱ", u"    1"_s}, {u"エラーＮＯ", u"C1001"_s}});
        exec(u"DELETE FROM \"物件材種マスター\""_s);
        insert(u"物件材種マスター"_s, {{u"分類コード", 1}, {u"材種コード", u"H"_s}, {u"材種名称", u"H形鋼"_s}});
        insert(u"物件材種マスター"_s, {{u"分類コード", 2}, {u"材種コード", u"TS"_s}, {u"材種名称", u"ボルト"_s}});
        insert(u"物件材種マスター"_s, {{u"分類コード", 3}, {u"材種コード", u"WQ"_s}, {u"材種名称", u"隅肉"_s}});
        insert(u"物件材料マスター"_s, {{u"材種コード", u"H"_s}, {u"サイズＡ", 100}});
        insert(u"物件材料マスター"_s, {{u"材種コード", u"TS"_s}, {u"サイズＡ", 16}});
        insert(u"物件溶接マスター"_s, {{u"継手コード", 1}, {u"材種コード", u"WQ"_s}, {u"溶接サイズ", 6}});
        PrintSettings s = stored();
        for (int c = 0; c <= 7; ++c) {
            s.selected[c] = 1;
        }
        store(s);
    }
    RecordingPresenter presenter;
    PrintService printing{presenter};
    ReportRegistry &registry = printing.registry();
};

TEST_F(ListPrintRunTest, EveryListReachesThePreview)
{
    ASSERT_EQ(PrintMain(0, cn, printing), -1);
    QStringList titles;
    for (const auto &s : presenter.shown) {
        titles << s.title;
    }
    EXPECT_EQ(titles, (QStringList{u"物件概要"_s, u"プルーフリスト"_s, u"参照リスト"_s, u"エラーリスト"_s, u"材種リスト"_s,
                                   u"鋼材リスト"_s, u"ボルトリスト"_s, u"溶接リスト"_s}));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

TEST_F(ListPrintRunTest, CombinedDocumentNumbersItsPagesOn)
{
    PrintChoices choices;
    choices.combined = true;
    choices.firstPage = 1;
    choices.order = {0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_EQ(PrintMain(0, cn, printing, choices), -1);
    ASSERT_TRUE(presenter.lastModeless);
    const std::vector<PageModel> pages = pageModels(*presenter.lastModeless);
    ASSERT_EQ(pages.size(), 8u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].printedNumber, int(i) + 1);
        EXPECT_TRUE(pages[i].contains(u"PAGE-"_s + QString::number(i + 1).leftJustified(4))) << i;
    }
}

} // namespace

namespace {

// Every report of the program with its database unreadable from its first query on: each one
// fails with a cause instead of passing for a report without data.
TEST_F(ListPrintRunTest, EveryReportFailsWhenItsDataCannotBeRead)
{
    reports::registerSummaryReports(registry);
    registry.add(ReportCode::Calc, calcSheetReport());
    bool interrupt = false;
    sqlite3_progress_handler(
        cn.handle(), 1, [](void *on) { return *static_cast<bool *>(on) ? 1 : 0; }, &interrupt);
    int tried = 0;
    for (int code = 0; code < ReportCount; ++code) {
        ReportKind *kind = registry.find(ReportCode(code));
        if (!kind) {
            continue;
        }
        SCOPED_TRACE(code);
        ++tried;
        ReportContext context{cn};
        ASSERT_NE(context.settings(), nullptr) << "read before the database goes bad";
        interrupt = true;
        const std::unique_ptr<PageDocument> pages = kind->run(context);
        interrupt = false;
        EXPECT_EQ(pages, nullptr);
        EXPECT_FALSE(context.failure.isEmpty());
    }
    sqlite3_progress_handler(cn.handle(), 0, nullptr, nullptr);
    EXPECT_EQ(tried, ReportCount) << "every report of the program";
}

} // namespace

namespace {

// The golden project of the calculation, calculated and summarised: every report of the program
// has pages to print.
class CalculatedProjectPrintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(project.ok);
        common::paths().setRoot(project.root.root());
        common::setProgress(&progress);
        test::buildGoldenProject(project);
        project.insert(u"物件概要１"_s, {{u"キー", 1}, {u"工事名称", u"ゴールデン"_s}});
        // 加工 in use, so that the print run passes every report by process through its gate.
        exec(u"UPDATE \"物件概要２加工\" SET \"使用区分\" = 1"_s);
        ASSERT_TRUE(project.errors.isEmpty()) << project.errors.join(u'\n').toStdString();
        ASSERT_TRUE(calc::CalcMain(cn).ok);
        ASSERT_TRUE(calc::SumMain(cn).ok);
        ASSERT_TRUE(calc::BuzaiSumMain(cn).ok);
        // The project's masters as the material, bolt and weld lists print them.
        project.insert(u"物件材種マスター"_s, {{u"分類コード", 1}, {u"材種コード", u"Z1"_s}, {u"材種名称", u"鋼"_s}});
        project.insert(u"物件材種マスター"_s, {{u"分類コード", 2}, {u"材種コード", u"Z2"_s}, {u"材種名称", u"ボ"_s}});
        project.insert(u"物件材種マスター"_s, {{u"分類コード", 3}, {u"材種コード", u"Z3"_s}, {u"材種名称", u"溶"_s}});
        project.insert(u"物件材料マスター"_s, {{u"材種コード", u"Z1"_s}, {u"サイズＡ", 100}});
        project.insert(u"物件材料マスター"_s, {{u"材種コード", u"Z2"_s}, {u"サイズＡ", 16}});
        project.insert(u"物件溶接マスター"_s, {{u"継手コード", 9}, {u"材種コード", u"Z3"_s}, {u"溶接サイズ", 6}});
        ASSERT_TRUE(project.errors.isEmpty()) << project.errors.join(u'\n').toStdString();
        QString error;
        ASSERT_TRUE(writePrintInfo(cn, PrintSettings(), error)) << error.toStdString();
        lists::registerListReports(printing.registry());
        reports::registerSummaryReports(printing.registry());
        dialogs.clear();
    }
    void TearDown() override
    {
        common::setProgress(nullptr);
        common::paths().reset();
    }
    void exec(const QString &sql) { ASSERT_TRUE(cn.exec(sql)) << cn.lastError().toStdString(); }
    // What the print run sets before a list report: the project's sheets, which list of two.
    static void asTheRunDoes(ReportContext &context, ReportCode code)
    {
        context.run().ProofProjectFlg = -1;
        context.run().ProofKbn = code == ReportCode::SanshouList ? 2 : 1;
        context.run().ZairyoKbn = code == ReportCode::BoltList ? 2 : 1;
    }
    // The report on its own, as a run of its own starts: a state of its own, nothing cancelled. A
    // combined preview run leaves the progress window's cancel set (the window was closed with 中止
    // showing), which a report on its own would take for a cancel.
    std::unique_ptr<PageDocument> runAlone(ReportKind &kind, ReportCode code, QString &failure)
    {
        common::progress().CancelFlag = 0;
        ReportContext context{cn};
        asTheRunDoes(context, code);
        std::unique_ptr<PageDocument> pages = kind.run(context);
        failure = context.failure;
        return pages;
    }
    // The selected report through the print run to the preview, on its own or as a combined
    // document; what the run showed and said is left in presenter and dialogs.
    int printAlone(ReportCode code, bool combined)
    {
        dialogs.clear();
        presenter.shown.clear();
        presenter.lastModeless.reset();
        PrintChoices choices;
        choices.combined = combined;
        choices.order = {std::uint8_t(codeIndex(code))};
        return PrintMain(0, cn, printing, choices);
    }
    void selectOnly(ReportCode code)
    {
        PrintSettings s;
        QString error;
        ASSERT_EQ(readPrintInfo(cn, s, error), PrintInfoRead::Loaded) << error.toStdString();
        s.selected.fill(0);
        s.selected[codeIndex(code)] = 1;
        ASSERT_TRUE(writePrintInfo(cn, s, error)) << error.toStdString();
    }

    test::TestProject project;
    db::Connection &cn = project.cn;
    test::ScriptedDialogs dialogs;
    common::SilentProgress progress;
    RecordingPresenter presenter;
    PrintService printing{presenter};
};

// The project's name heads every page: with it unreadable (its column or its table renamed in a
// copy of the file) no report passes for complete, alone or in a combined document; each one fails
// with the cause, and the run tells the user which. Each report prints from the intact project, so
// that a report with no pages here cannot pass for one that refused.
TEST_F(CalculatedProjectPrintTest, EveryReportFailsWhenTheProjectNameCannotBeRead)
{
    const struct
    {
        const char *what;
        QString breaks, mends;
    } unreadable[] = {
        {"column", u"ALTER TABLE \"物件概要１\" RENAME COLUMN \"工事名称\" TO \"工事名\""_s,
         u"ALTER TABLE \"物件概要１\" RENAME COLUMN \"工事名\" TO \"工事名称\""_s},
        {"table", u"ALTER TABLE \"物件概要１\" RENAME TO \"物件概要\""_s,
         u"ALTER TABLE \"物件概要\" RENAME TO \"物件概要１\""_s},
    };
    const QString cause =
        u"物件概要１の工事名称を読み込めませんでした。\nファイルの表または項目が足りません。"_s;
    for (int c = 0; c < ReportCount; ++c) {
        const ReportCode code = ReportCode(c);
        const QString caption = reportInfo(code).caption.toString();
        SCOPED_TRACE(c);
        ReportKind *kind = printing.registry().find(code);
        ASSERT_NE(kind, nullptr);
        selectOnly(code);
        {
            QString failure;
            const std::unique_ptr<PageDocument> pages = runAlone(*kind, code, failure);
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
            ASSERT_TRUE(pages && pages->pageCount() > 0) << "the intact project prints it";
            ASSERT_EQ(printAlone(code, false), -1);
            ASSERT_EQ(presenter.shown.size(), 1u) << dialogs.texts().join(u'\n').toStdString();
            EXPECT_GT(presenter.shown[0].pageCount, 0);
        }
        for (const auto &u : unreadable) {
            SCOPED_TRACE(u.what);
            exec(u.breaks);
            QString failure;
            EXPECT_FALSE(runAlone(*kind, code, failure)) << "no pages without the name";
            EXPECT_TRUE(failure.contains(cause)) << failure.toStdString();
            for (const bool combined : {false, true}) {
                SCOPED_TRACE(combined ? "combined" : "alone");
                EXPECT_EQ(printAlone(code, combined), 0);
                EXPECT_TRUE(presenter.shown.empty());
                EXPECT_FALSE(presenter.lastModeless);
                const QString told = dialogs.texts().join(u'\n');
                EXPECT_TRUE(told.contains(caption + u"を出力できませんでした。"_s) && told.contains(cause))
                    << told.toStdString();
            }
            exec(u.mends);
        }
    }
}

} // namespace

namespace {

// The headless print command exits non-zero and says why when a report cannot be completed or has
// nothing to print; no file stands for such a report.
TEST_F(CalculatedProjectPrintTest, HeadlessPrintSaysWhyNothingWasWritten)
{
    exec(u"DELETE FROM \"物件溶接マスター\""_s);
    const struct
    {
        const char *what;
        QString breaks;
        QString report;
        int exitCode;
        QString said;
    } cases[] = {
        {"prints", QString(), u"14"_s, 0, u" pages formatted"_s},
        {"nothing to print", QString(), u"7"_s, 3, u"report 7: 出力ﾃﾞｰﾀがありません。"_s},
        {"no such report", QString(), u"25"_s, 64, u"report 25: この番号の帳票はありません。"_s},
        {"name unreadable, list", u"ALTER TABLE \"物件概要１\" RENAME COLUMN \"工事名称\" TO \"工事名\""_s,
         u"4"_s, 2, u"ファイルの表または項目が足りません。"_s},
        {"name unreadable, summary", QString(), u"17"_s, 2, u"ファイルの表または項目が足りません。"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.breaks.isEmpty()) {
            exec(c.breaks);
        }
        const QString pdf = project.root.path(u"QMZ3/出力.pdf"_s);
        QFile::remove(pdf);
        bench::PrintBenchOptions options;
        options.file = cn.path();
        options.reports = {c.report};
        options.pdf = pdf;
        testing::internal::CaptureStdout();
        const int exitCode = bench::runPrintBench(options);
        const QString said = QString::fromLocal8Bit(testing::internal::GetCapturedStdout());
        EXPECT_EQ(exitCode, c.exitCode) << said.toStdString();
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        EXPECT_EQ(QFileInfo::exists(pdf), c.exitCode == 0);
    }
}

} // namespace
