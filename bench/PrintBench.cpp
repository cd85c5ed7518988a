#include "PrintBench.h"

#include "common/Progress.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "lists/ListReports.h"
#include "print/PageRender.h"
#include "print/PrintMainState.h"
#include "print/PrintService.h"
#include "print/ReportDriver.h"
#include "print/ReportEngine.h"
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

constexpr int LinesPerPage = 36;

// Columns of 計算 the listing prints, with their left edge in twips and their format: the load of a
// calculation-sheet line (about twenty fields).
struct Column
{
    const char16_t *field;
    int left;
    int width;
    int decimals; // -1: text
};
const Column Columns[] = {
    {u"メモ", 90, 1400, -1},         {u"加工コード", 1540, 760, -1},
    {u"工現指示", 2350, 200, -1},    {u"材質継手コード", 2570, 700, -1},
    {u"材種コード", 3320, 280, -1},  {u"サイズＡ", 3620, 640, 1},
    {u"サイズＢ", 4300, 640, 1},     {u"サイズＣ", 4975, 500, 1},
    {u"サイズＤ", 5515, 400, 1},     {u"寸法Ｗ", 5935, 720, 3},
    {u"寸法Ｌ", 6700, 620, 3},       {u"個所", 7360, 520, 0},
    {u"倍数", 7930, 320, 0},         {u"数量", 8275, 1100, 3},
    {u"単重換算率", 9415, 620, 3},   {u"重量溶接長", 10075, 1060, 2},
    {u"塗装コード", 11175, 700, -1}, {u"単位面積", 11900, 680, 3},
    {u"塗装面積", 12620, 680, 2},    {u"耐火コード", 13340, 700, -1},
    {u"耐火厚", 14060, 280, 0},      {u"耐火面積", 14360, 680, 2},
    {u"超音波数量", 15080, 480, 0},
};
constexpr int ColumnCount = int(std::size(Columns));

class KeisanListing : public print::ReportDriver
{
public:
    explicit KeisanListing(db::Connection &cn) : m_cn(cn) {}

    static void buildLayout(print::ReportLayout &layout)
    {
        using namespace print;
        layout.setTitle(u"計算書"_s);
        layout.setPrintWidth(15570);
        layout.centreHorizontally();
        layout.setTopMargin(1133);
        layout.setBottomMargin(layout.paperHeight() - 11043);
        const ReportFont font{u"ＭＳ 明朝"_s, 90};
        ReportSection &ph = layout.section(SectionKind::PageHeader, 1935);
        ph.addLabel(u"lblDocName"_s, 90, 0, 3000, 240, u"（鉄骨　計算書）"_s, {u"ＭＳ 明朝"_s, 120});
        ph.addField(u"HedKoujiName"_s, 3720, 0, 5835, 240, font);
        ph.addField(u"HedDate"_s, 10755, 0, 2000, 240, font);
        ph.addField(u"HedPage"_s, 13140, 0, 1500, 240, font);
        ph.addBox(u"boxSheet"_s, 90, 400, 9000, 700);
        const char16_t *captions[] = {u"部位", u"節", u"階", u"記号", u"部分名称", u"倍数"};
        const char16_t *fields[] = {u"HedBui",   u"HedSetu",     u"HedKai",
                                    u"HedKigou", u"HedBubunMei", u"HedBaisuT"};
        for (int i = 0; i < 6; ++i) {
            ph.addLabel(u"lblSheet"_s + QString::number(i), 150 + i * 1450, 450, 1400, 240,
                        QString::fromUtf16(captions[i]), font);
            ph.addField(QString::fromUtf16(fields[i]), 150 + i * 1450, 800, 1400, 240, font);
        }
        for (const Column &c : Columns) {
            ph.addLabel(u"cap"_s + QString::fromUtf16(c.field), c.left, 1500, c.width, 240,
                        QString::fromUtf16(c.field).left(4), font, TextAlign::Center);
        }
        ph.addLine(u"lineHead"_s, 0, 1900, 15570, 1900, 15);
        ReportSection &detail = layout.section(SectionKind::Detail, 210);
        for (const Column &c : Columns) {
            detail.addField(u"fld"_s + QString::fromUtf16(c.field), c.left, 0, c.width, 210, font,
                            c.decimals < 0 ? TextAlign::Left : TextAlign::Right);
        }
        ReportSection &pf = layout.section(SectionKind::PageFooter, 400);
        pf.addBox(u"boxFoot"_s, 0, 0, 15570, 400);
        const char16_t *totals[] = {u"鋼材計", u"ボルト計", u"溶接計", u"塗装計", u"耐火被覆計", u"超音波計"};
        for (int i = 0; i < 6; ++i) {
            pf.addField(u"FotLbl"_s + QString::number(i + 1), 100 + i * 2590, 80, 900, 240, font);
            pf.addField(u"FotTotal"_s + QString::number(i + 1), 1000 + i * 2590, 80, 1200, 240, font,
                        TextAlign::Right);
            Q_UNUSED(totals);
        }
    }

    void Initialize() override
    {
        print::ReportLayout &l = layout();
        for (int i = 0; i < ColumnCount; ++i) {
            m_fields[i] = &l.control(u"fld"_s + QString::fromUtf16(Columns[i].field));
        }
        m_hedPage = &l.control(u"HedPage"_s);
    }

    void ReportStart() override
    {
        QString sql = u"SELECT \"部位コード\", \"節コード\", \"階コード\", \"Ｃ１ＳＥＱＮＯ\", "
                      u"\"Ｃ１記号\", \"Ｃ１部分名称\", \"大分類コード\""_s;
        for (const Column &c : Columns) {
            sql += u", \""_s + QString::fromUtf16(c.field) + u"\""_s;
        }
        sql += u" FROM \"計算\" ORDER BY \"部位コード\", \"節コード\", \"階コード\", "
               u"\"Ｃ１ＳＥＱＮＯ\", \"キー\""_s;
        m_rows = m_cn.prepare(sql);
        m_has = m_rows.isValid() && m_rows.next();
        m_pageNum = runState().combined() ? runState().PageNo : 1;
        m_lineCnt = 0;
        m_groupEnd = false;
        if (m_has) {
            engine().requestLine();
        }
    }

    void HeadFormat() override
    {
        if (print::XlsxSheet *sheet = runState().XlSheet; sheet && m_has) {
            print::PrintState &state = runState();
            sheet->writeText(state.XlRow++, 0, m_rows.text(4) + u" "_s + m_rows.text(5));
            for (int i = 0; i < ColumnCount; ++i) {
                sheet->writeText(state.XlRow, i, QString::fromUtf16(Columns[i].field), &m_boxed);
            }
            ++state.XlRow;
        }
        m_hedPage->setText(u"PAGE-"_s + QString::number(m_pageNum).leftJustified(4));
        engine().setPrintedPageNumber(m_pageNum);
        ++m_pageNum;
        if (m_has) {
            print::ReportLayout &l = layout();
            l.control(u"HedBui"_s).setText(m_rows.text(0));
            l.control(u"HedSetu"_s).setText(m_rows.text(1));
            l.control(u"HedKai"_s).setText(m_rows.text(2));
            l.control(u"HedKigou"_s).setText(m_rows.text(4));
            l.control(u"HedBubunMei"_s).setText(m_rows.text(5));
        }
        m_groupEnd = false;
        m_lineCnt = 0;
    }

    void DetailFormat() override
    {
        ++m_lineCnt;
        if (m_groupEnd || !m_has) {
            m_groupEnd = true;
            for (print::ReportControl *f : m_fields) {
                f->setText(QString());
            }
        } else {
            if (!lineStep()) {
                return;
            }
            print::XlsxSheet *sheet = runState().XlSheet;
            const std::int32_t xlRow = runState().XlRow;
            for (int i = 0; i < ColumnCount; ++i) {
                const Column &c = Columns[i];
                if (c.decimals < 0) {
                    m_fields[i]->setText(m_rows.text(7 + i));
                    if (sheet) {
                        sheet->writeText(xlRow, i, m_fields[i]->text(), &m_boxed);
                    }
                } else {
                    const double v = m_rows.real(7 + i);
                    m_fields[i]->setText(v == 0 ? QString() : QString::number(v, 'f', c.decimals));
                    if (sheet) {
                        sheet->writeNumber(xlRow, i, v, &m_number[std::min(c.decimals, 3)]);
                    }
                }
            }
            if (sheet) {
                runState().XlRow = xlRow + 1;
                runState().xlHasData = true;
            }
            const qint64 keys[4] = {m_rows.integer(0), m_rows.integer(1), m_rows.integer(2),
                                    m_rows.integer(3)};
            m_has = m_rows.next();
            if (!m_has || m_rows.integer(0) != keys[0] || m_rows.integer(1) != keys[1] ||
                m_rows.integer(2) != keys[2] || m_rows.integer(3) != keys[3]) {
                m_groupEnd = true;
            }
        }
        print::ReportSection &detail = layout().section(print::SectionKind::Detail);
        detail.setNewPage(print::NewPage::None);
        if (m_lineCnt == LinesPerPage) {
            if (m_has) {
                detail.setNewPage(print::NewPage::After);
                engine().requestLine();
            }
        } else {
            engine().requestLine();
        }
    }

    void FootFormat() override
    {
        print::ReportLayout &l = layout();
        for (int i = 1; i <= 6; ++i) {
            l.control(u"FotLbl"_s + QString::number(i)).setText(m_groupEnd ? u"計"_s : QString());
        }
        m_groupEnd = false;
        m_lineCnt = 0;
    }

    void ReportEnd() override { m_rows = db::Statement(); }

    KeisanListing &withFormats()
    {
        m_boxed.setBox();
        const char16_t *formats[] = {u"0", u"0.0", u"0.00", u"0.000"};
        for (int i = 0; i < 4; ++i) {
            m_number[i].setBox();
            m_number[i].numberFormat = QString::fromUtf16(formats[i]);
        }
        return *this;
    }

private:
    db::Connection &m_cn;
    db::Statement m_rows;
    bool m_has = false;
    bool m_groupEnd = false;
    int m_lineCnt = 0;
    int m_pageNum = 1;
    print::ReportControl *m_fields[ColumnCount] = {};
    print::ReportControl *m_hedPage = nullptr;
    print::XlsxFormat m_boxed;
    print::XlsxFormat m_number[4];
};

} // namespace

namespace {

// The pages of one report: the registered report of the code, else the bench's own listing.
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
    if (code != int(print::ReportCode::Calc)) {
        return nullptr;
    }
    print::ReportLayout layout;
    KeisanListing::buildLayout(layout);
    KeisanListing driver(cn);
    driver.withFormats();
    driver.setRunState(run.print());
    print::ReportEngine engine(layout, driver);
    (void)engine.run(); // nothing cancels the bench: the pages are all that was formatted
    return std::make_unique<print::PageDocument>(std::move(engine.pages()));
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
        say(u"cannot open "_s + options.file + u": "_s + db::reasonOf(cn));
        return 1;
    }
    QStringList reports = options.reports.isEmpty() ? QStringList{u"16"_s} : options.reports;
    print::RecordingPresenter presenter;
    print::PrintService printing(presenter);
    reports::registerSummaryReports(printing.registry());
    lists::registerListReports(printing.registry());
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
            say(u"workbook failed: "_s + error);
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
        // A registered report takes its own worksheet; only the bench's own listing needs one here.
        if (book && !printing.registry().find(print::ReportCode(code.toInt()))) {
            state.XlSheet = &book->takeReportSheet(code == u"16"_s ? u"計算書"_s : code);
            state.XlRow = 0;
        }
        QString failure;
        std::unique_ptr<print::PageDocument> doc =
            runReport(printing.registry(), cn, run, code.toInt(), failure);
        if (!failure.isEmpty()) {
            say(u"report "_s + code + u" failed: "_s + failure);
            exitCode = 2;
            break;
        }
        if (!doc) {
            // A code no report answers to is a mistake of the caller, never an empty success.
            say(u"report "_s + code + u": この番号の帳票はありません。"_s);
            exitCode = 64;
            break;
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
                say(u"pdf failed: "_s + error);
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
            say(u"pdf failed: "_s + error);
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
            say(u"workbook failed: "_s + error);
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
