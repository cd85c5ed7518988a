#include "print/PrintMain.h"

#include "common/Dialogs.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "db/Connection.h"
#include "print/CalcSheetReport.h"
#include "print/OutputFile.h"
#include "print/PageEstimate.h"
#include "print/PageRender.h"
#include "print/PrintMainState.h"
#include "print/ReportDriver.h"
#include "print/ReportEngine.h"
#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"

#include <QFileInfo>

#include <vector>

namespace qmz3::print {

using namespace Qt::StringLiterals;
using Flag = std::uint8_t PrintDataFlags::*;

namespace {

// One row of the gate table: the data flag, the match flag with its message kind, and the in-use
// flags that must all be 1.
struct GateRule
{
    GateRule(Flag data = nullptr, Flag match = nullptr, MismatchKind kind = MismatchKind::None,
             std::vector<Flag> inUse = {})
        : data(data), match(match), kind(kind), inUse(std::move(inUse))
    {}
    Flag data;
    Flag match;
    MismatchKind kind;
    std::vector<Flag> inUse;
};

const GateRule &gateRule(ReportCode code)
{
    using F = PrintDataFlags;
    static const std::array<GateRule, ReportCount> rules = {{
        {},                   // 0 物件概要
        {&F::ProofDataFlg},   // 1 プルーフリスト
        {&F::SanshouDataFlg}, // 2 参照リスト
        {},                   // 3 エラーリスト
        {},                   // 4 材種リスト
        {},                   // 5 鋼材リスト
        {},                   // 6 ボルトリスト
        {},                   // 7 溶接リスト
        {&F::SumDataFlg},     // 8 大集計表
        {&F::BuiSumDataFlg, &F::BuiSumMatchFlg, MismatchKind::Bui, {&F::BuiUseFlg}},
        {&F::KakouSumDataFlg, &F::KakouSumMatchFlg, MismatchKind::Kakou, {&F::KakouUseFlg}},
        {&F::BuiKouSumDataFlg, &F::BuiKouSumMatchFlg, MismatchKind::Bui, {&F::BuiUseFlg}},
        {&F::KakouKouSumDataFlg, &F::KakouKouSumMatchFlg, MismatchKind::Kakou, {&F::KakouUseFlg}},
        {&F::BComparaDataFlg}, // 13 部位別比較表
        {&F::KigSumDataFlg},   // 14 記号別集計表
        {&F::KComparaDataFlg}, // 15 記号別比較表
        {&F::CalcDataFlg},     // 16 計算書
        {&F::BuiTosouSumDataFlg,
         &F::BuiTosouSumMatchFlg,
         MismatchKind::Bui,
         {&F::TosouUseFlg, &F::BuiUseFlg}},
        {&F::KakouTosouSumDataFlg,
         &F::KakouTosouSumMatchFlg,
         MismatchKind::Kakou,
         {&F::TosouUseFlg, &F::KakouUseFlg}},
        {&F::TaikaSumDataFlg, nullptr, MismatchKind::None, {&F::TaikaUseFlg}},
        {&F::SuperSumDataFlg}, // 20 超音波集計表
        {&F::SRCSumDataFlg, &F::SRCSumMatchFlg, MismatchKind::Bui, {&F::BuiUseFlg}},
        {&F::PLSDataFlg}, // 22 ＰＬ展開集計表
        {&F::PLMDataFlg}, // 23 ＰＬ展開明細書
        {&F::SSumDataFlg, &F::SetsuMatchFlg, MismatchKind::Setsu, {&F::SetsuKijunFlg}},
    }};
    return rules[codeIndex(code)];
}

} // namespace

Gate reportGate(ReportCode code, const PrintDataFlags &flags, bool combined)
{
    const GateRule &rule = gateRule(code);
    const bool dataTested = rule.data && !(combined && code == ReportCode::Sum);
    if (dataTested && flags.failed(code)) {
        return Gate::CheckFailed;
    }
    if (dataTested && flags.*rule.data != 1) {
        return Gate::NoData;
    }
    if (rule.match && flags.*rule.match != 1) {
        return Gate::Mismatch;
    }
    for (Flag use : rule.inUse) {
        if (flags.*use != 1) {
            return Gate::NotInUse;
        }
    }
    return Gate::Run;
}

MismatchKind mismatchKind(ReportCode code)
{
    return gateRule(code).kind;
}

QString mismatchMessage(MismatchKind kind)
{
    switch (kind) {
    case MismatchKind::Bui:
        return u"物件概要２（部位）の設定が計算時と異なります。\r計算を実行してから出力して下さい。"_s;
    case MismatchKind::Kakou:
        return u"物件概要２（加工）の設定が計算時と異なります。\r計算を実行してから出力して下さい。"_s;
    case MismatchKind::Setsu:
        return u"節階基準の設定が計算時と異なります。\r計算を実行してから出力して下さい。"_s;
    case MismatchKind::None:
        break;
    }
    return {};
}

QString mismatchTitle(ReportCode code)
{
    const QString name = reportInfo(code).caption.toString();
    switch (mismatchKind(code)) {
    case MismatchKind::Bui:
        return name + u" 部位ﾁｪｯｸ"_s;
    case MismatchKind::Kakou:
        return name + u" 加工ﾁｪｯｸ"_s;
    case MismatchKind::Setsu:
        return name + u" 節ﾁｪｯｸ"_s;
    case MismatchKind::None:
        break;
    }
    return name;
}

QString checkFailedMessage(ReportCode code, const PrintDataFlags &flags)
{
    return reportInfo(code).caption.toString() + u"の出力データを確認できませんでした。\r"_s +
           flags.failure[codeIndex(code)];
}

QString checkFailedTitle(ReportCode code)
{
    return reportInfo(code).caption.toString() + u" ﾃﾞｰﾀﾁｪｯｸ"_s;
}

QString notAvailableMessage(ReportCode code)
{
    return reportInfo(code).caption.toString() + u"はまだ出力できません。"_s;
}

namespace {

using common::Dialogs;

class PrintRun
{
public:
    PrintRun(db::Connection &project, const PrintService &service, PrintMainState &main, const PrintDataFlags &flags)
        : m_project(project), m_registry(service.registry()), m_presenter(service.presenter()), m_flags(flags),
          m_state(main.print()), m_main(main), m_progress(common::progress()), m_context{project, main}
    {}

    bool individual(bool printer);
    bool combined(bool printer);
    bool workbook();
    // Printer output to a PDF file: the file is asked for before the reports run, their pages are
    // gathered and written once at the end, and only when every report went through.
    bool choosePdfFile();
    bool writePdfFile();
    bool failed() const { return m_failed; }
    // The name proposed for an output file, without a message: the project file's name when the
    // project's name cannot be read.
    QString quietProjectName();

private:
    // The name proposed for the output file (proposedOutputName); nothing when the project's name
    // cannot be read (the user is told).
    std::optional<QString> projectName();
    // A report that could not be completed: the user is told which and why, and the run ends.
    void reportFailed(ReportCode code);
    // The gate with its messages; the kind to run when it passes.
    ReportKind *passGate(ReportCode code, bool combined);
    bool withinPageLimit(ReportCode code);
    std::unique_ptr<PageDocument> runReport(ReportCode code, ReportKind &kind);
    bool printAll(const PageDocument &pages);
    void critical(const QString &text, const QString &title)
    {
        common::dialogs().message(text, title, Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                                  Dialogs::Answer::Ok);
    }
    // A report that ran and made no page: it is told, not passed over as if it had printed.
    // After a cancel or a failure nothing more is said.
    void nothingToPrint(ReportCode code)
    {
        if (m_stopped || m_state.cancelled) {
            return;
        }
        const QString name = reportInfo(code).caption.toString();
        common::dialogs().message(name + u"の出力ﾃﾞｰﾀがありません。"_s, name, Dialogs::Icon::Information,
                                  Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
    }
    void notAvailable(ReportCode code)
    {
        common::dialogs().message(notAvailableMessage(code), reportInfo(code).caption.toString(),
                                  Dialogs::Icon::Information, Dialogs::Buttons::Ok, Dialogs::Answer::Ok);
    }

    db::Connection &m_project;
    const ReportRegistry &m_registry;
    ReportPresenter &m_presenter;
    const PrintDataFlags m_flags; // the data checks of this run
    PrintState &m_state;
    PrintMainState &m_main;
    common::Progress &m_progress;
    ReportContext m_context;
    bool m_failed = false;
    bool m_stopped = false; // after a failure no further report runs
    bool m_overPageLimit = false; // a report was refused for its length (the user has been told)
    QString m_pdfPath;
    std::unique_ptr<PageDocument> m_pdfPages;
};

ReportKind *PrintRun::passGate(ReportCode code, bool combined)
{
    if (m_stopped || !m_main.settings.isSelected(code) || m_state.cancelled) {
        return nullptr;
    }
    switch (reportGate(code, m_flags, combined)) {
    case Gate::Run:
        break;
    case Gate::Mismatch:
        critical(mismatchMessage(mismatchKind(code)), mismatchTitle(code));
        return nullptr;
    case Gate::CheckFailed:
        critical(checkFailedMessage(code, m_flags), checkFailedTitle(code));
        return nullptr;
    case Gate::NoData:
    case Gate::NotInUse:
        return nullptr;
    }
    ReportKind *kind = m_registry.find(code);
    if (!kind) {
        notAvailable(code);
    }
    return kind;
}

bool PrintRun::withinPageLimit(ReportCode code)
{
    QString error;
    std::optional<std::int64_t> pages;
    if (code == ReportCode::Calc) {
        pages = GetKeisanPageCnt(m_project, m_main.settings, error);
    } else if (code == ReportCode::ProofList || code == ReportCode::SanshouList) {
        pages = GetProofPageCnt(m_project, m_main.settings, code == ReportCode::ProofList ? 0 : 1, error);
    } else {
        return true;
    }
    if (!pages) {
        // Without an estimate a long report could tie up the printer: it is not printed.
        critical(reportInfo(code).caption.toString() + u"の頁数を確認できませんでした。\r"_s + error,
                 pageLimitTitle(code));
        m_failed = true;
        return false;
    }
    if (exceedsDirectPrintLimit(*pages)) {
        critical(pageLimitMessage(code, *pages), pageLimitTitle(code));
        m_overPageLimit = true;
        return false;
    }
    return true;
}

std::unique_ptr<PageDocument> PrintRun::runReport(ReportCode code, ReportKind &kind)
{
    if (code == ReportCode::ProofList || code == ReportCode::SanshouList) {
        m_main.ProofKbn = code == ReportCode::ProofList ? 1 : 2;
    } else if (code == ReportCode::KozaiList || code == ReportCode::BoltList) {
        m_main.ZairyoKbn = code == ReportCode::KozaiList ? 1 : 2;
    }
    // Clicks on 中止 and on the preview's tools are heard between reports.
    m_progress.processEvents();
    std::unique_ptr<PageDocument> pages = kind.run(m_context);
    if (!m_context.failure.isEmpty()) {
        reportFailed(code);
        return nullptr;
    }
    if (pages && pages->title().isEmpty()) {
        pages->setTitle(reportInfo(code).caption.toString());
    }
    return pages;
}

void PrintRun::reportFailed(ReportCode code)
{
    const QString name = reportInfo(code).caption.toString();
    critical(name + u"を出力できませんでした。\r"_s + m_context.failure, name);
    m_context.failure.clear();
    m_failed = true;
    m_stopped = true;
}

bool PrintRun::printAll(const PageDocument &pages)
{
    if (m_pdfPages) {
        m_pdfPages->appendPages(pages);
        return true;
    }
    // A job aborted by 中止 is a cancel (the run is marked cancelled), not a failure; a printer that
    // cannot print (the presenter has said why) ends the run.
    const bool printed = m_presenter.print(pages, 0, pages.pageCount() - 1, m_state);
    if (!printed && !m_state.cancelled) {
        m_failed = true;
        m_stopped = true;
    }
    return printed;
}

std::optional<QString> PrintRun::projectName()
{
    const db::Lookup<QVariant> nameRead =
        m_project.scalar(u"SELECT \"工事名称\" FROM \"物件概要１\" ORDER BY \"キー\" LIMIT 1"_s);
    if (nameRead.failed()) {
        critical(db::failureText(u"物件概要１を読み込めませんでした。"_s, m_project), u"印刷"_s);
        return std::nullopt;
    }
    const QVariant name = nameRead.value();
    return proposedOutputName(name.toString(), m_project);
}

QString PrintRun::quietProjectName()
{
    const db::Lookup<QVariant> name =
        m_project.scalar(u"SELECT \"工事名称\" FROM \"物件概要１\" ORDER BY \"キー\" LIMIT 1"_s);
    return proposedOutputName(name.failed() ? QString() : name.value().toString(), m_project);
}

bool PrintRun::choosePdfFile()
{
    const std::optional<QString> name = projectName();
    if (!name) {
        m_failed = true;
        return false;
    }
    m_pdfPath = print::choosePdfFile(QString(), *name);
    if (m_pdfPath.isEmpty()) {
        return false;
    }
    m_pdfPages = std::make_unique<PageDocument>();
    m_pdfPages->setTitle(*name);
    return true;
}

bool PrintRun::writePdfFile()
{
    if (m_stopped || m_state.cancelled) {
        return !m_failed;
    }
    if (m_pdfPages->pageCount() == 0) {
        // A report refused for its length has had its message, which points to the preview: it
        // had data, so "no data" would be wrong.
        if (!m_overPageLimit) {
            critical(u"出力ﾃﾞｰﾀがありません。"_s, QString());
        }
        return true;
    }
    QString error;
    if (m_pdfPages->failed()) {
        error = m_pdfPages->errorText();
    } else if (writePdf(
                   *m_pdfPages, m_pdfPath, 0, -1,
                   [this](int page, int count) { return PrintProgress(m_state, page, count); }, &error)) {
        outputWrittenMessage(m_pdfPath);
        return true;
    } else if (m_state.cancelled) {
        return true; // 中止 while the file was written: it stays as it was
    }
    pdfNotWrittenMessage(m_pdfPath, error);
    return false;
}

bool PrintRun::individual(bool printer)
{
    for (ReportCode code : individualOrder()) {
        ReportKind *kind = passGate(code, false);
        if (!kind || (printer && !withinPageLimit(code))) {
            continue;
        }
        std::unique_ptr<PageDocument> pages = runReport(code, *kind);
        if (!pages || pages->pageCount() == 0) {
            nothingToPrint(code);
            continue;
        }
        if (printer) {
            printAll(*pages);
        } else if (m_presenter.showModal(*pages, m_state) == PreviewResult::Cancel) {
            m_state.cancelled = true;
        }
    }
    return !m_failed;
}

bool PrintRun::combined(bool printer)
{
    if (!printer) {
        m_progress.show();
    }
    auto document = std::make_unique<PageDocument>();
    for (std::uint8_t order : m_state.PrintOrder) {
        if (order >= ReportCount) {
            continue;
        }
        const ReportCode code = ReportCode(order);
        ReportKind *kind = passGate(code, true);
        if (!kind) {
            continue;
        }
        std::unique_ptr<PageDocument> pages = runReport(code, *kind);
        if (!pages || pages->pageCount() == 0) {
            nothingToPrint(code);
            continue;
        }
        document->appendPages(*pages);
        m_state.PageNo += pages->pageCount();
    }
    m_state.IsshikiPageCnt = m_state.PageMax = document->pageCount();
    document->setTitle(u"一式印刷"_s);
    // Pages appended before a cancel are still output; a document missing a failed report is not.
    if (m_stopped) {
        document.reset();
    } else if (m_state.IsshikiPageCnt > 0) {
        if (printer) {
            printAll(*document);
        } else {
            m_presenter.showModeless(std::move(document), m_state);
        }
    }
    if (!printer) {
        m_progress.unload();
    }
    return !m_failed;
}

bool PrintRun::workbook()
{
    bool any = false;
    for (ReportCode code : excelOrder()) {
        any = any || m_main.settings.isSelected(code);
    }
    if (!any) {
        return true;
    }
    // A summary that no longer matches, or whose data could not be checked, stops the whole
    // workbook before a file is asked for: the workbook would otherwise come out incomplete.
    bool refused = false;
    for (ReportCode code : excelOrder()) {
        if (!m_main.settings.isSelected(code) || m_state.cancelled) {
            continue;
        }
        const Gate gate = reportGate(code, m_flags, false);
        if (gate == Gate::Mismatch) {
            critical(mismatchMessage(mismatchKind(code)), mismatchTitle(code));
            refused = true;
        } else if (gate == Gate::CheckFailed) {
            critical(checkFailedMessage(code, m_flags), checkFailedTitle(code));
            refused = true;
        }
    }
    if (refused) {
        return true;
    }

    const std::optional<QString> name = projectName();
    if (!name) {
        return false;
    }
    // The next workbook is asked for where this one went.
    const QString path =
        chooseOutputFile(QString(), *name, u"EXCELファイル (*.xlsx)"_s, u".xlsx"_s, workbookFolderKey());
    if (path.isEmpty()) {
        return true;
    }
    const auto cannotWrite = [&](const QString &error) {
        critical(error + u"\r\n（ファイル名に記号等が入っているなどで保存できない可能性があります）"_s, path);
    };

    // The workbook is written beside the chosen file and renamed over it only when complete, so a
    // cancel, a run without data or a failure leaves an existing file as it was.
    XlsxWorkbook book(path);
    QString error;
    // The window, its caption and 中止 are up before the first report gathers its data, which
    // can take a while before the report starts its own progress.
    m_progress.M_Start(u"Excel出力中"_s, QFileInfo(path).fileName(), 1, 0);
    m_progress.show();
    m_progress.processEvents();
    if (!book.open(&error)) {
        m_progress.unload();
        cannotWrite(error);
        return false;
    }
    m_state.XlBook = &book;
    m_state.XlSheet = nullptr;
    m_state.xlHasData = false;
    for (ReportCode code : excelOrder()) {
        // 中止 pressed between reports ends the run as one pressed within a report does.
        if (m_progress.CancelFlag == 1) {
            m_state.cancelled = true;
        }
        if (!m_main.settings.isSelected(code) || m_state.cancelled ||
            reportGate(code, m_flags, false) != Gate::Run) {
            continue;
        }
        if (ReportKind *kind = m_registry.find(code)) {
            runReport(code, *kind);
        } else {
            notAvailable(code);
        }
    }
    m_state.XlBook = nullptr;
    m_state.XlSheet = nullptr;
    m_progress.processEvents();
    if (m_progress.CancelFlag == 1) {
        m_state.cancelled = true;
    }

    if (m_stopped) {
        // A report failed (the user has been told): its sheet would be missing or cut short.
        book.discard();
        m_progress.unload();
        return false;
    }
    if (m_state.cancelled || !m_state.xlHasData) {
        book.discard();
        m_progress.unload();
        if (!m_state.cancelled) {
            critical(u"出力ﾃﾞｰﾀがありません。"_s, QString());
        }
        return true;
    }
    if (!book.commit(&error)) {
        m_progress.unload();
        cannotWrite(error);
        return false;
    }
    m_progress.unload();
    outputWrittenMessage(path);
    return true;
}

} // namespace

int PrintMain(int outDev, db::Connection &project, const PrintService &service, const PrintChoices &choices)
{
    // The reports read the project while events run; it is the run's until the run returns.
    const common::RunHold hold;
    PrintMainState main;
    PrintState &state = main.print();
    state.cancelled = false;
    state.OutputKbn = std::uint8_t(outDev == 0 || outDev == 1 ? outDev : 2);
    state.IsshikiFlg = choices.combined ? 1 : 0;
    if (choices.combined) {
        state.PrintOrder = choices.order;
        state.PageNo = choices.firstPage;
    }

    main.ProofProjectFlg = -1; // the proof and reference lists print the project's sheets
    main.printToFile = choices.printToFile;
    QString error;
    if (!runPrintSettings(main, project, main.settings, error)) {
        common::dialogs().message(error, u"印刷"_s, Dialogs::Icon::Critical, Dialogs::Buttons::Ok,
                                  Dialogs::Answer::Ok);
        return 0;
    }
    main.settingsOpen = true;
    const PrintDataFlags flags = CheckPrintData(project, main.settings);
    common::Progress &progress = common::progress();
    progress.CancelFlag = 0;

    PrintRun run(project, service, main, flags);
    if (outDev == 0) {
        // A preview prints to a PDF file when no printer is there, named as the print settings
        // name theirs.
        state.outputName = run.quietProjectName();
    }
    bool done;
    if (outDev == 1 && main.printToFile) {
        if (run.choosePdfFile()) {
            progress.show();
            done = state.IsshikiFlg != 0 ? run.combined(true) : run.individual(true);
            done = run.writePdfFile() && done;
            progress.unload();
        } else {
            done = !run.failed(); // no file chosen, or its name could not be proposed
        }
    } else if (outDev == 1) {
        progress.show();
        done = state.IsshikiFlg != 0 ? run.combined(true) : run.individual(true);
        progress.unload();
    } else if (outDev == 0) {
        done = state.IsshikiFlg != 0 ? run.combined(false) : run.individual(false);
    } else {
        done = run.workbook();
    }
    return done ? -1 : 0;
}

std::unique_ptr<PageDocument> DriverReport::run(ReportContext &context)
{
    ReportLayout layout;
    m_build(layout);
    std::unique_ptr<ReportDriver> driver = m_make(context);
    if (!driver) {
        return nullptr; // it could not be set up: context.failure says why
    }
    driver->setRunState(context.run().print());
    ReportEngine engine(layout, *driver);
    const bool completed = engine.run();
    if (engine.failed()) {
        context.failure = engine.takeFailure();
        return nullptr;
    }
    if (!completed && driver->runState().cancelled) {
        return nullptr;
    }
    if (engine.pages().pageCount() == 0) {
        return nullptr;
    }
    return std::make_unique<PageDocument>(std::move(engine.pages()));
}

const PrintSettings *ReportContext::settings()
{
    if (!m_settings) {
        PrintSettings read;
        QString error;
        if (!runPrintSettings(m_run, project, read, error)) {
            failure = error;
            return nullptr;
        }
        m_settings = read;
    }
    return &*m_settings;
}

void ReportRegistry::add(ReportCode code, std::shared_ptr<ReportKind> kind)
{
    m_kinds[codeIndex(code)] = std::move(kind);
}

void ReportRegistry::remove(ReportCode code)
{
    m_kinds.erase(codeIndex(code));
}

ReportKind *ReportRegistry::find(ReportCode code) const
{
    const auto at = m_kinds.find(codeIndex(code));
    return at == m_kinds.end() ? nullptr : at->second.get();
}

PrintService::PrintService(ReportPresenter &presenter) : m_presenter(presenter)
{
    // The rest of the codes are told "not available" by the run until a folder adds its kind.
    m_registry.add(ReportCode::Calc, calcSheetReport());
}

} // namespace qmz3::print
