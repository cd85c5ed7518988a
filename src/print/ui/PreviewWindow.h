#pragma once

#include "print/ReportState.h"

#include <QAbstractScrollArea>
#include <QDialog>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QSpinBox;

namespace qmz3::print {

class PageDocument;

// Shows the pages of a document one below the other, drawing only the pages in view, so that a
// document of any length opens at once.
class PreviewPageView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    explicit PreviewPageView(const PageDocument &pages, QWidget *parent = nullptr);

    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    // The page shown (indexes from 0): the one last scrolled into view by showPage, or after the
    // user scrolled, the page at the top of the view; at the end of the scroll range, the last page
    // (it may be shorter than the view, so its top never reaches the top of the view).
    int currentPage() const { return m_current; }
    void showPage(int index);

signals:
    void currentPageChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int pageAtScrollPosition() const;
    double pixelsPerTwip() const;
    int pageStride() const;
    void updateScrollBars();

    const PageDocument &m_pages;
    int m_zoom = 85;
    int m_current = 0;
    bool m_showingPage = false;
};

// The preview of one report (tools 印刷, 次の帳票, ｷｬﾝｾﾙ) or of the combined document (印刷, ｷｬﾝｾﾙ).
// 印刷 asks for a page range in the printed numbers once any report formatted a page header, then
// prints without a printer dialog, or where no printer is set up, writes a PDF file the user names.
// It opens at the zoom given; in the report preview every tool click stores it.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Mode { Report, Combined };
    // run: the state of the run whose pages are shown. A preview that owns its pages may outlive
    // the run: it works on a copy of the run's state.
    PreviewWindow(PageDocument &pages, Mode mode, PrintState &run, PreviewZoom &zoom,
                  QWidget *parent = nullptr);
    PreviewWindow(std::unique_ptr<PageDocument> pages, Mode mode, const PrintState &run, PreviewZoom &zoom,
                  QWidget *parent = nullptr);
    ~PreviewWindow() override;

    PreviewResult result() const { return m_result; }
    PreviewPageView *view() const { return m_view; }

    // The print tool, callable from tests.
    void printTool();

    // While the pages print or are written the preview stays: Escape and the close box wait (the
    // progress window's 中止, which Escape also means there, stops the output).
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void toolClicked();

    std::unique_ptr<PageDocument> m_owned;
    PageDocument &m_pages;
    Mode m_mode;
    PrintState m_runCopy; // the state of a run the preview outlives
    PrintState &m_run;
    PreviewZoom &m_zoom;
    PreviewResult m_result = PreviewResult::Next;
    PreviewPageView *m_view = nullptr;
    QSpinBox *m_zoomBox = nullptr;
    QLabel *m_pageLabel = nullptr;
    bool m_printing = false;
};

// Prints page indexes first..last to the default printer without a dialog, one progress step per
// page with 中止; false when the job was aborted or could not start. A printer that cannot be
// opened (none set up, or it refuses the job) and a page that cannot be read are told to the user.
[[nodiscard]] bool printPages(const PageDocument &pages, int first, int last, PrintState &run);
// The preview's print without a printer: pages first..last to a PDF file the user names (proposed as
// the run's outputName, else the pages' title; the folder the last PDF file went to), with a
// progress window and 中止, and the end message naming the file. False when no file was chosen, the
// output was stopped or it failed (the user is told why).
[[nodiscard]] bool printPagesToPdf(const PageDocument &pages, int first, int last, PrintState &run);
// Why the printer cannot print, or empty when it looks usable.
QString printerUnavailable(const QPrinter &printer);
// Where printPages prints: the system's default printer unless a test installs another.
void setPrinterFactory(std::function<std::unique_ptr<QPrinter>()> factory);

// The program's presenter: modal and modeless previews, which share one zoom, and the printer.
class QtReportPresenter : public ReportPresenter
{
public:
    PreviewResult showModal(PageDocument &pages, PrintState &run) override;
    void showModeless(std::unique_ptr<PageDocument> pages, const PrintState &run) override;
    [[nodiscard]] bool print(const PageDocument &pages, int first, int last, PrintState &run) override;

private:
    PreviewZoom m_zoom;
};

} // namespace qmz3::print
