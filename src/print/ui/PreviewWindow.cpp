/*
 * Shows a rendered page document for preview and printing. PreviewPageView is a scroll area that
 * stacks every page at one fixed stride and paints only the pages in view, scaled from twips to
 * pixels by the zoom. PreviewWindow puts that view under a toolbar with zoom, page stepping, a
 * page counter, print, 次の帳票 (in Report mode only) and cancel. In Report mode the window borrows
 * the caller's document and run state, records a PreviewResult, and stores the zoom. In Combined
 * mode it owns its document and a copy of the run state. The print tool asks for a range when
 * needed, then calls printPages, or printPagesToPdf when no printer is usable. QtReportPresenter
 * uses these free functions as well.
 */
#include "print/ui/PreviewWindow.h"

#include "common/Dialogs.h"
#include "common/Progress.h"
#include "common/RunHold.h"
#include "common/ui/ModalDialog.h"
#include "print/OutputFile.h"
#include "print/PageDocument.h"
#include "print/PageRange.h"
#include "print/PageRender.h"
#include "print/ui/PageRangeDialog.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace qmz3::print {

namespace {
constexpr int PageGap = 12; // pixels between pages

// The factory is a function-local static, so setPrinterFactory can replace it at any time. An
// empty factory means the default printer.
std::function<std::unique_ptr<QPrinter>()> &printerFactory()
{
    static std::function<std::unique_ptr<QPrinter>()> factory;
    return factory;
}

std::unique_ptr<QPrinter> makePrinter()
{
    // With no factory set, each call builds a fresh high-resolution QPrinter.
    return printerFactory() ? printerFactory()() : std::make_unique<QPrinter>(QPrinter::HighResolution);
}
} // namespace

// --- page view ---

PreviewPageView::PreviewPageView(const PageDocument &pages, QWidget *parent)
    : QAbstractScrollArea(parent), m_pages(pages)
{
    setObjectName(u"PreviewPages"_s);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

double PreviewPageView::pixelsPerTwip() const
{
    // Zoom percent times logical dpi over twips per inch. For example, at 100 % and 96 dpi with
    // 1440 twips to the inch, this gives about 0.0667 pixels per twip.
    return m_zoom / 100.0 * logicalDpiX() / double(TwipsPerInch);
}

int PreviewPageView::pageStride() const
{
    // Every page is spaced by the height of page 0, even when other pages differ. For example, a
    // paper 14400 twips high at 0.0667 gives a stride of 960 + 12 = 972 pixels. An empty document
    // falls back to A4ShortTwips.
    const int paperHeight = m_pages.pageCount() ? m_pages.paperHeight(0) : A4ShortTwips;
    return int(paperHeight * pixelsPerTwip()) + PageGap;
}

void PreviewPageView::setZoom(int percent)
{
    // The page is captured before the scale changes, because the same scroll offset points at a
    // different page afterwards.
    const int page = currentPage();
    // The limits match the range of the toolbar's zoom box.
    m_zoom = std::clamp(percent, 10, 400);
    updateScrollBars();
    showPage(page);
    viewport()->update();
}

int PreviewPageView::pageAtScrollPosition() const
{
    const int count = m_pages.pageCount();
    if (count == 0) {
        return 0;
    }
    const QScrollBar *bar = verticalScrollBar();
    // At the bottom of the bar the last page counts as current, because a short last page can
    // never scroll up to the top.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum()) {
        return count - 1;
    }
    // The scroll offset is divided by the stride. For example, an offset of 2000 with a stride of
    // 972 gives index 2.
    return std::min(count - 1, bar->value() / std::max(1, pageStride()));
}

void PreviewPageView::showPage(int index)
{
    // The index is clamped into the document, so -1 or an index past the end is safe, and an empty
    // document gives 0.
    m_current = std::clamp(index, 0, std::max(0, m_pages.pageCount() - 1));
    // The flag stops scrollContentsBy from recomputing the page from the scroll position. That
    // keeps the requested page current even when the bar clamps the value, and the signal is
    // emitted only once.
    m_showingPage = true;
    verticalScrollBar()->setValue(m_current * pageStride());
    m_showingPage = false;
    emit currentPageChanged(m_current);
}

void PreviewPageView::updateScrollBars()
{
    const int paperWidth = m_pages.pageCount() ? m_pages.paperWidth(0) : A4LongTwips;
    // Content width is page 0's paper width plus a gap on each side. Height is every page's stride
    // plus one closing gap. The scroll ranges are whatever exceeds the viewport, and never less
    // than 0.
    const int width = int(paperWidth * pixelsPerTwip()) + 2 * PageGap;
    const int height = m_pages.pageCount() * pageStride() + PageGap;
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(40);
}

void PreviewPageView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport size, so they are recomputed on every resize.
    updateScrollBars();
}

void PreviewPageView::scrollContentsBy(int dx, int dy)
{
    QAbstractScrollArea::scrollContentsBy(dx, dy);
    // Only vertical movement can change the current page, and moves made by showPage itself are
    // skipped.
    if (!m_showingPage && dy != 0) {
        m_current = pageAtScrollPosition();
        emit currentPageChanged(m_current);
    }
}

void PreviewPageView::keyPressEvent(QKeyEvent *event)
{
    // Home and End, with or without Ctrl, go to the first and the last page.
    switch (event->key()) {
    case Qt::Key_Home:
        showPage(0);
        return;
    case Qt::Key_End:
        // For an empty document this passes -1, which showPage clamps to 0.
        showPage(m_pages.pageCount() - 1);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
    }
}

void PreviewPageView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const double scale = pixelsPerTwip();
    const int stride = pageStride();
    const int top = verticalScrollBar()->value();
    // Only pages that overlap the viewport are drawn. For example, with top 2000, stride 972 and a
    // viewport 800 high, first and last are both 2.
    const int first = std::max(0, (top - PageGap) / std::max(1, stride));
    const int last = std::min(m_pages.pageCount() - 1, (top + viewport()->height()) / std::max(1, stride));
    for (int i = first; i <= last; ++i) {
        const int y = PageGap + i * stride - top;
        const int x = PageGap - horizontalScrollBar()->value();
        // The white sheet uses each page's own paper size, while its position uses the common
        // stride.
        const QRect paper(x, y, int(m_pages.paperWidth(i) * scale), int(m_pages.paperHeight(i) * scale));
        painter.fillRect(paper, Qt::white);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(x, y);
        // After the translate and scale, the page draws in twips from its own top-left corner.
        painter.scale(scale, scale);
        const bool drawn = m_pages.draw(i, painter);
        // The painter is restored before any error text, so the text is laid out in pixels rather
        // than twips.
        painter.restore();
        if (!drawn) {
            // A page lost from the scratch file is told on the page, not shown blank.
            painter.drawText(paper, Qt::AlignCenter, m_pages.errorText());
        }
    }
}

// --- window ---

PreviewWindow::PreviewWindow(PageDocument &pages, Mode mode, PrintState &run, PreviewZoom &zoom,
                             QWidget *parent)
    : QDialog(parent), m_pages(pages), m_mode(mode), m_run(run), m_zoom(zoom)
{
    // This borrowing constructor makes the window show and change the caller's document and run
    // state directly.
    build();
}

PreviewWindow::PreviewWindow(std::unique_ptr<PageDocument> pages, Mode mode, const PrintState &run,
                             PreviewZoom &zoom, QWidget *parent)
    : QDialog(parent), m_owned(std::move(pages)), m_pages(*m_owned), m_mode(mode), m_runCopy(run),
      m_run(m_runCopy), m_zoom(zoom)
{
    build();
}

// The destructor is defined here, where PageDocument is a complete type, so the owned document can
// be deleted.
PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::build()
{
    setObjectName(m_mode == Mode::Combined ? u"ActRpt_Template"_s : u"PreviewWindow"_s);
    setWindowTitle(m_pages.title());
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    auto *bar = new QToolBar(this);
    bar->setObjectName(u"PreviewToolbar"_s);
    m_zoomBox = new QSpinBox(bar);
    m_zoomBox->setObjectName(u"ZoomBox"_s);
    m_zoomBox->setRange(10, 400);
    m_zoomBox->setSuffix(u" %"_s);
    m_zoomBox->setValue(m_zoom.value());
    bar->addWidget(m_zoomBox);
    QAction *prev = bar->addAction(u"前頁"_s);
    prev->setObjectName(u"PrevPageTool"_s);
    QAction *next = bar->addAction(u"次頁"_s);
    next->setObjectName(u"NextPageTool"_s);
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(u"PageLabel"_s);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    QAction *print = bar->addAction(u" 印  刷 "_s);
    print->setObjectName(u"PrintTool"_s);
    // An empty document leaves nothing to print, so the print tool starts disabled.
    print->setEnabled(m_pages.pageCount() > 0);
    QAction *nextReport = nullptr;
    if (m_mode == Mode::Report) {
        bar->addSeparator();
        nextReport = bar->addAction(u"次の帳票"_s);
        nextReport->setObjectName(u"NextReportTool"_s);
    }
    // The tools take no focus: their keys, wherever the focus is in the preview, shown in their tips.
    const auto keyOf = [](QAction *tool, const QKeySequence &key) {
        tool->setShortcut(key);
        tool->setShortcutContext(Qt::WindowShortcut);
        // The tip reads the tool's text, with its spaces collapsed, followed by the key in
        // parentheses.
        tool->setToolTip(tool->text().simplified() + u" ("_s + key.toString(QKeySequence::NativeText) + u')');
    };
    keyOf(prev, QKeySequence(Qt::Key_PageUp));
    keyOf(next, QKeySequence(Qt::Key_PageDown));
    keyOf(print, QKeySequence(QKeySequence::Print));
    if (nextReport) {
        keyOf(nextReport, QKeySequence(Qt::CTRL | Qt::Key_N));
    }
    bar->addSeparator();
    QAction *cancel = bar->addAction(u" ｷｬﾝｾﾙ "_s);
    cancel->setObjectName(u"CancelTool"_s);

    m_view = new PreviewPageView(m_pages, this);
    m_view->setZoom(m_zoomBox->value());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_view, 1);

    const auto pageNumberText = [this](int index) {
        // The counter shows printed page numbers, not indices, and takes the total from the last
        // page's printed number, for example " 3 / 12 ".
        return m_pages.pageCount() ? u" %1 / %2 "_s.arg(m_pages.printedNumber(index))
                                         .arg(m_pages.printedNumber(m_pages.pageCount() - 1))
                                   : QString();
    };
    // The counter keeps the width of its widest text, so the tools beside it stay in place as the
    // page number grows.
    const QFontMetrics metrics(m_pageLabel->font());
    // With no pages the widest text stays empty, and the counter gets no reserved width.
    QString widest;
    for (int index = 0; index < m_pages.pageCount(); ++index) {
        const QString text = pageNumberText(index);
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest)) {
            widest = text;
        }
    }
    m_pageLabel->setText(widest);
    // The minimum width is fixed from the widest text before the real page number replaces it.
    m_pageLabel->setMinimumWidth(m_pageLabel->sizeHint().width());
    m_pageLabel->setAlignment(Qt::AlignCenter);
    const auto showPageNumber = [this, pageNumberText](int index) { m_pageLabel->setText(pageNumberText(index)); };
    showPageNumber(0);
    connect(m_view, &PreviewPageView::currentPageChanged, this, showPageNumber);
    connect(m_zoomBox, &QSpinBox::valueChanged, m_view, &PreviewPageView::setZoom);
    connect(prev, &QAction::triggered, this, [this] {
        // The previous step is clamped here at 0. The next step relies on showPage clamping at the
        // last page.
        m_view->showPage(std::max(0, m_view->currentPage() - 1));
        toolClicked();
    });
    connect(next, &QAction::triggered, this, [this] {
        m_view->showPage(m_view->currentPage() + 1);
        toolClicked();
    });
    connect(print, &QAction::triggered, this, [this] {
        printTool();
        toolClicked();
    });
    if (nextReport) {
        connect(nextReport, &QAction::triggered, this, [this] {
            // Records that the caller should move on before accept closes the modal run.
            m_result = PreviewResult::Next;
            toolClicked();
            accept();
        });
    }
    connect(cancel, &QAction::triggered, this, [this] {
        // In Combined mode cancel only closes the window, leaving the run state and the stored
        // zoom untouched.
        if (m_mode == Mode::Report) {
            m_result = PreviewResult::Cancel;
            m_run.cancelled = true;
            toolClicked();
        }
        // This goes through the overridden reject, which does nothing while a print job is
        // running.
        reject();
    });
    // Ctrl+Home and Ctrl+End wherever the focus is; Home and End also in the page view.
    for (const auto &[key, toLast] : {std::pair{QKeySequence(Qt::CTRL | Qt::Key_Home), false},
                                      std::pair{QKeySequence(Qt::CTRL | Qt::Key_End), true}}) {
        auto *jump = new QAction(this);
        jump->setShortcut(key);
        connect(jump, &QAction::triggered, this,
                [this, toLast] { m_view->showPage(toLast ? m_pages.pageCount() - 1 : 0); });
        // Adding the action to the window makes its shortcut work wherever the focus is inside the
        // window.
        addAction(jump);
    }
    m_view->setFocus();
    // As large as the screen leaves room for, title bar included.
    QSize opening(1100, 760);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        // The 16 × 48 pixel margin leaves room for the frame and title bar within the available
        // screen area.
        opening = opening.boundedTo(screen->availableGeometry().size() - QSize(16, 48));
    }
    resize(opening);
}

// Called after each tool use in Report mode, so the zoom in effect is remembered for the next
// preview.
void PreviewWindow::toolClicked()
{
    // The combined document does not keep its zoom.
    if (m_mode == Mode::Report) {
        (void)m_zoom.store(m_view->zoom()); // a failed write has shown its message
    }
}

void PreviewWindow::printTool()
{
    if (m_pages.pageCount() == 0) {
        return;
    }
    PrintState &state = m_run;
    int first = 0;
    int last = m_pages.pageCount() - 1;
    // Without numbered pages, outside Combined mode, the whole document prints with no dialog.
    if (state.pagesNumbered || m_mode == Mode::Combined) {
        const PageRange offered = offeredRange(m_pages);
        // The dialog starts from the offered range and sets rangeCancelled itself. The flag is
        // cleared here and again after use, so it never carries over to a later print.
        state.rangeCancelled = false;
        state.FromPage = offered.from;
        state.ToPage = offered.to;
        common::ModalDialog<Frm_PageSelect> dialog(state, this);
        dialog.exec();
        if (!dialog) {
            return; // the preview closed under it
        }
        if (state.rangeCancelled) {
            state.rangeCancelled = false;
            return;
        }
        // Printed page numbers are turned into page indices. An empty result prints nothing.
        const auto range = indexRange(m_pages, {state.FromPage, state.ToPage});
        if (!range) {
            return;
        }
        first = range->first;
        last = range->last;
    }
    // Done, cancelled or refused: the preview stays open. Without a printer the pages go to a PDF
    // file the user names, as the print settings offer, so a report too long to print directly
    // still leaves the program from here.
    m_printing = true;
    // The guard clears m_printing on every way out of the function, including early returns.
    const auto printed = qScopeGuard([this] { m_printing = false; });
    // A throwaway printer only probes availability. printPages then makes its own.
    if (printerUnavailable(*makePrinter()).isEmpty()) {
        (void)printPages(m_pages, first, last, m_run);
    } else {
        (void)printPagesToPdf(m_pages, first, last, m_run);
    }
}

void PreviewWindow::reject()
{
    // While a job runs, events are still processed, so Esc could otherwise close the window in the
    // middle of printing.
    if (!m_printing) {
        QDialog::reject();
    }
}

void PreviewWindow::closeEvent(QCloseEvent *event)
{
    // The close box is refused for the same reason while printing.
    if (m_printing) {
        event->ignore();
        return;
    }
    // The close box goes on with the next report, as 次の帳票 does.
    m_result = PreviewResult::Next;
    QDialog::closeEvent(event);
}

// --- printing ---

void setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> factory)
{
    printerFactory() = std::move(factory);
}

// An empty result means the printer is usable, and any other result is the message to show. A PDF
// device counts as usable only when it already has a file name.
QString printerUnavailable(const QPrinter &printer)
{
    // Without a print system Qt falls back to a PDF device with no file: that is no printer.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return printer.outputFileName().isEmpty() ? u"プリンタが設定されていません。"_s : QString();
    }
    if (printer.printerName().isEmpty()) {
        return u"プリンタが設定されていません。"_s;
    }
    if (!printer.isValid()) {
        return u"プリンタ「"_s + printer.printerName() + u"」を使えません。"_s;
    }
    return {};
}

// Returns true only when every page from first to last was rendered and the job completed.
bool printPages(const PageDocument &pages, int first, int last, PrintState &run)
{
    // Pages are drawn from the project while events run.
    const common::RunHold hold;
    const auto cannotRead = [&] {
        common::dialogs().message(pages.title() + u"を印刷できませんでした。\r"_s + pages.errorText(),
                                  pages.title(), common::Dialogs::Icon::Critical,
                                  common::Dialogs::Buttons::Ok, common::Dialogs::Answer::Ok);
    };
    // The document's failed state is checked before a printer is opened.
    if (pages.failed()) {
        cannotRead(); // a page was lost before printing began
        return false;
    }
    std::unique_ptr<QPrinter> printer = makePrinter();
    const auto cannotOpen = [&](const QString &reason) {
        common::dialogs().message(u"プリンタを開けません。\r"_s + reason, pages.title(),
                                  common::Dialogs::Icon::Critical, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
    };
    if (const QString reason = printerUnavailable(*printer); !reason.isEmpty()) {
        cannotOpen(reason);
        return false;
    }
    printer->setDocName(pages.title());
    printer->setFullPage(true);
    // When the run itself prints, its own progress and stop test are used. Otherwise the shared
    // progress window is restarted for this job, counting last - first + 1 pages (2 to 4 gives 3).
    const bool runShowsProgress = run.output() == OutputDevice::Printer;
    common::Progress &progress = printProgressDisplay(run);
    if (!runShowsProgress) {
        // Printing from a preview: the progress window with 中止 for this job alone.
        progress.CancelFlag = 0;
        progress.M_Start(pages.title() + u"印刷中"_s, QString(), last - first + 1, 0);
        progress.show();
    }
    QString error;
    bool opened = false;
    const bool ok = renderPages(
        *printer, pages, first, last,
        [&](int page, int count) {
            if (runShowsProgress) {
                return PrintProgress(run, page, count);
            }
            progress.M_Dsp(QString(), page);
            progress.processEvents();
            // Returning false from this callback stops rendering once 中止 has set CancelFlag to 1.
            return progress.CancelFlag != 1;
        },
        &error, &opened);
    if (!ok && opened) {
        // Aborting only an opened job keeps a half-drawn document from being printed.
        printer->abort();
    }
    if (!runShowsProgress) {
        progress.M_End();
        progress.hide();
    }
    // A job that never opened is reported as refused by the printer. A failed job on an open
    // printer is reported only if a page was lost, so a user stop shows no message.
    if (!opened) {
        const QString name = printer->printerName();
        cannotOpen(name.isEmpty() ? u"プリンタが印刷を受け付けませんでした。"_s
                                  : u"プリンタ「"_s + name + u"」が印刷を受け付けませんでした。"_s);
    } else if (!ok && pages.failed()) {
        cannotRead();
    }
    return ok;
}

bool printPagesToPdf(const PageDocument &pages, int first, int last, PrintState &run)
{
    // Pages are drawn from the project while events run.
    const common::RunHold hold;
    const QString path =
        choosePdfFile(u"PDFファイルに出力"_s, run.outputName.isEmpty() ? pages.title() : run.outputName);
    // An empty path means the user dismissed the file chooser, so nothing is written.
    if (path.isEmpty()) {
        return false;
    }
    common::Progress &progress = printProgressDisplay(run);
    progress.CancelFlag = 0;
    progress.M_Start(pages.title() + u"印刷中"_s, QFileInfo(path).fileName(), last - first + 1, 0);
    progress.show();
    QString error;
    const bool written = writePdf(
        pages, path, first, last,
        [&](int page, int) {
            progress.M_Dsp(QString(), page);
            progress.processEvents();
            return progress.CancelFlag != 1;
        },
        &error);
    // The stop flag is read before M_End, so a user stop can be told apart from a write error.
    const bool stopped = progress.CancelFlag == 1;
    progress.M_End();
    progress.hide();
    if (written) {
        outputWrittenMessage(path);
    } else if (stopped) {
        // 中止 leaves the file as it was before: the user is told that nothing was written.
        common::dialogs().message(u"PDFの出力を中止しました。"_s, pages.title(),
                                  common::Dialogs::Icon::Information, common::Dialogs::Buttons::Ok,
                                  common::Dialogs::Answer::Ok);
    } else {
        pdfNotWrittenMessage(path, error);
    }
    return written;
}

PreviewResult QtReportPresenter::showModal(PageDocument &pages, PrintState &run)
{
    // The window borrows the run state, so its cancel tool sets run.cancelled where the caller
    // sees it.
    PreviewWindow window(pages, PreviewWindow::Mode::Report, run, m_zoom);
    window.exec();
    return window.result();
}

void QtReportPresenter::showModeless(std::unique_ptr<PageDocument> pages, const PrintState &run)
{
    auto *window = new PreviewWindow(std::move(pages), PreviewWindow::Mode::Combined, run, m_zoom);
    // Deleting the window on close also frees the document it owns, and showModeless returns at
    // once.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

bool QtReportPresenter::print(const PageDocument &pages, int first, int last, PrintState &run)
{
    return printPages(pages, first, last, run);
}

} // namespace qmz3::print
