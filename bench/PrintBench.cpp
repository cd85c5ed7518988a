#include "PrintBench.h"

#include "common/Progress.h"
#include "db/Connection.h"
#include "lists/ListReports.h"
#include "print/PageRender.h"
#include "print/PrintMainState.h"
#include "print/PrintService.h"
#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"
#include "reports/SummaryReports.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <sys/resource.h>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace qmz3::bench {

namespace {

void say(const QString &text)
{
    std::printf("%s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

long peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The pages of one report: the registered report of the code.
// Nothing when the report failed (failure says why) or is not available.
std::unique_ptr<print::PageDocument> runReport(const print::ReportRegistry &registry, db::Connection &cn,
                                               print::PrintMainState &run, int code, QString &failure)
{
    if (code >= 0 && code < print::ReportCount) {
        if (print::ReportKind *kind = registry.find(print::ReportCode(code))) {
            print::ReportContext context{cn, run};
            auto pages = kind->run(context);
            failure = context.failure;
            if (!failure.isEmpty()) {
                return nullptr;
            }
            return pages ? std::move(pages) : std::make_unique<print::PageDocument>();
        }
    }
    return nullptr;
}

// The file of one of several reports printed apart: OUT-CODE.pdf for OUT.pdf, each code its own.
QString reportPdf(const QString &pdf, const QString &code)
{
    const QString suffix = QFileInfo(pdf).suffix();
    const QString base = suffix.isEmpty() ? pdf : pdf.left(pdf.size() - suffix.size() - 1);
    return base + u'-' + code + (suffix.isEmpty() ? QString() : u'.' + suffix);
}

} // namespace

int runPrintBench(const PrintBenchOptions &options)
{
    db::Connection cn;
    if (!cn.open(options.file)) {
        say(u"「"_s + options.file + u"」を開けません。"_s + db::reasonOf(cn));
        return 1;
    }
    QStringList reports = options.reports.isEmpty() ? QStringList{u"16"_s} : options.reports;
    print::RecordingPresenter presenter;
    print::PrintService printing(presenter);
    reports::registerSummaryReports(printing.registry());
    lists::registerListReports(printing.registry());
    // Every code answers to a report before the first is printed: a mistaken code found late would
    // leave the files of the reports before it written.
    for (const QString &code : reports) {
        const int n = code.toInt();
        if (n < 0 || n >= print::ReportCount || !printing.registry().find(print::ReportCode(n))) {
            say(u"report "_s + code + u": この番号の帳票はありません。"_s);
            return 64;
        }
    }
    common::SilentProgress progress;
    common::setProgress(&progress);
    print::PrintMainState run;
    print::PrintState &state = run.print();
    const bool excel = !options.xlsx.isEmpty();
    state.OutputKbn = std::uint8_t(excel ? print::OutputDevice::Excel : print::OutputDevice::Screen);
    state.IsshikiFlg = options.combined && !excel ? 1 : 0;
    state.PageNo = 1;
    std::unique_ptr<print::XlsxWorkbook> book;
    if (excel) {
        book = std::make_unique<print::XlsxWorkbook>(options.xlsx);
        QString error;
        if (!book->open(&error)) {
            say(u"ブックを書き込めません。"_s + error);
            return 2;
        }
        state.XlBook = book.get();
    }

    QElapsedTimer total;
    total.start();
    qint64 formatMs = 0, outputMs = 0;
    int pages = 0;
    print::PageDocument combined;
    combined.setTitle(u"一式印刷"_s);
    int exitCode = 0;
    bool nothingPrinted = false;
    for (const QString &code : reports) {
        QElapsedTimer timer;
        timer.start();
        QString failure;
        std::unique_ptr<print::PageDocument> doc =
            runReport(printing.registry(), cn, run, code.toInt(), failure);
        if (!failure.isEmpty()) {
            say(u"report "_s + code + u": "_s + failure);
            exitCode = 2;
            break;
        }
        if (!doc) {
            doc = std::make_unique<print::PageDocument>(); // every code was found above
        }
        // Pages are what the run is for: a report that made none is said so, and the run does not
        // end as if it had printed. (A workbook run writes sheets, not pages.)
        if (!excel && doc->pageCount() == 0) {
            say(u"report "_s + code + u": 出力ﾃﾞｰﾀがありません。"_s);
            nothingPrinted = true;
            continue;
        }
        formatMs += timer.elapsed();
        say(u"report "_s + code + u": "_s + QString::number(doc->pageCount()) + u" pages formatted in "_s +
            QString::number(timer.elapsed() / 1000.0, 'f', 3) + u" s, display lists "_s +
            QString::number(doc->memoryBytes() / 1048576.0, 'f', 1) + u" MB in memory"_s +
            (doc->hasSpilled() ? u" (the rest in a scratch file)"_s : QString()));
        if (options.combined && !excel) {
            timer.restart();
            for (int j = 0; j < doc->pageCount(); ++j) {
                combined.appendPage(*doc, j);
                ++state.PageNo;
            }
            formatMs += timer.elapsed();
        } else if (!options.pdf.isEmpty() && doc->pageCount() > 0) {
            timer.restart();
            QString error;
            const QString out = reports.size() == 1 ? options.pdf : reportPdf(options.pdf, code);
            if (!print::writePdf(*doc, out, 0, -1, {}, &error)) {
                say(u"PDFを書き込めません。"_s + error);
                exitCode = 2;
            }
            outputMs += timer.elapsed();
        }
        pages += doc->pageCount();
    }
    if (options.combined && !excel && !options.pdf.isEmpty() && combined.pageCount() > 0 && exitCode == 0) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        if (!print::writePdf(combined, options.pdf, 0, -1, {}, &error)) {
            say(u"PDFを書き込めません。"_s + error);
            exitCode = 2;
        }
        outputMs += timer.elapsed();
    }
    if (book) {
        QElapsedTimer timer;
        timer.start();
        QString error;
        state.XlSheet = nullptr;
        state.XlBook = nullptr;
        if (exitCode != 0) {
            book->discard(); // a failed report would leave the workbook short
        } else if (!state.xlHasData) {
            book->discard();
            say(u"出力ﾃﾞｰﾀがありません。（ブックは作りません）"_s);
            nothingPrinted = true;
        } else if (!book->commit(&error)) {
            say(u"ブックを書き込めません。"_s + error);
            exitCode = 2;
        }
        outputMs += timer.elapsed();
    }
    common::setProgress(nullptr);
    if (exitCode == 0 && nothingPrinted) {
        exitCode = 3;
    }
    const double seconds = total.elapsed() / 1000.0;
    say(u"pages: "_s + QString::number(pages));
    say(u"format: "_s + QString::number(formatMs / 1000.0, 'f', 3) +
        (excel ? u" s, xlsx: "_s : u" s, pdf: "_s) + QString::number(outputMs / 1000.0, 'f', 3) + u" s"_s);
    say(u"seconds: "_s + QString::number(seconds, 'f', 3));
    say(u"pages per second: "_s + QString::number(seconds > 0 ? pages / seconds : 0.0, 'f', 1));
    say(u"peak memory: "_s + QString::number(peakMb()) + u" MB"_s);
    return exitCode;
}

} // namespace qmz3::bench
