#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace qmz3::common {
class Progress;
}

namespace qmz3::print {

class PageDocument;
class XlsxWorkbook;
class XlsxSheet;

enum class OutputDevice : std::uint8_t { Screen = 0, Printer = 1, Excel = 2 };

// The master list a master print dialog runs, if any: its date and progress display come from the
// dialog.
enum class MasterList : std::uint8_t { None, Members, References };

// The state that a print run shares with its report drivers and the preview tools. Each run owns
// its own (PrintMainState::print) and hands it to its drivers (ReportDriver::runState) and to the
// presenter; the print-settings row itself stays with the run.
struct PrintState
{
    std::uint8_t OutputKbn = 0;            // OutputDevice of the current run
    std::uint8_t IsshikiFlg = 0;           // 1: combined printing into one document
    bool cancelled = false;                // once the run is cancelled
    std::vector<std::uint8_t> PrintOrder;  // report codes in combined order
    std::int32_t PageNo = 1;               // number of the next page of the combined document
    std::int32_t PageMax = 0;              // last page offered by the page-range dialog
    bool pagesNumbered = false;            // once any report formatted a page header
    std::int32_t FromPage = 0, ToPage = 0; // page range to print (printed numbers)
    bool rangeCancelled = false;           // while the page-range dialog was not confirmed
    std::int32_t IsshikiPageCnt = 0;
    // The name proposed for a PDF file of the run's pages (without its suffix); empty: the pages'
    // title.
    QString outputName;
    // Excel output.
    XlsxWorkbook *XlBook = nullptr;
    XlsxSheet *XlSheet = nullptr;
    QString XlSheetName;
    std::int32_t XlRow = 0;
    bool xlHasData = false; // a report wrote rows into the workbook
    MasterList masterList = MasterList::None;
    common::Progress *masterProgress = nullptr; // the member list dialog's progress display

    OutputDevice output() const { return OutputDevice(OutputKbn); }
    [[nodiscard]] bool combined() const { return IsshikiFlg != 0; }
};

// The progress display of a report run: the member list dialog's while it prints, else the
// program's progress window.
common::Progress &printProgressDisplay(const PrintState &state);

// The zoom of every preview, kept by the presenter that shows them for as long as it lives: read
// once from ZEREVARA.ini (section "画面", key "ズーム", 85 when none is stored).
class PreviewZoom
{
public:
    int value();
    // Keeps the zoom of a preview after any click on its tools and writes it to ZEREVARA.ini; a
    // failed write shows "ＩＮＩファイルへの書込みに失敗しました．" and answers false.
    [[nodiscard]] bool store(int zoom);

private:
    int m_zoom = 0; // 0 or less: not read yet
};

// Called for every page sent to the printer (page from 1 of count). Acts only when the run prints:
// with the shared cancel flag set it marks the run cancelled and answers false (abort the job);
// otherwise it moves the gauge over its last tenth and lets pending events run.
[[nodiscard]] bool PrintProgress(PrintState &run, int page, int pageCount);

// How the preview and the printer are reached from the core: the program passes the windows in
// (PrintService.h), headless runs a recorder that shows nothing.
enum class PreviewResult { Next, Cancel };

class ReportPresenter
{
public:
    virtual ~ReportPresenter() = default;
    // Each call takes the state of the run that outputs the pages.
    // A modal preview of one report with 印刷, 次の帳票 and ｷｬﾝｾﾙ; Cancel also marks the run cancelled.
    virtual PreviewResult showModal(PageDocument &pages, PrintState &run) = 0;
    // The combined document (印刷 and ｷｬﾝｾﾙ only), shown without waiting; the preview owns it and
    // keeps a copy of the run's state, as it outlives the run.
    virtual void showModeless(std::unique_ptr<PageDocument> pages, const PrintState &run) = 0;
    // Prints page indexes first..last without a printer dialog, one progress step per page;
    // false when the job was aborted or failed.
    [[nodiscard]] virtual bool print(const PageDocument &pages, int first, int last, PrintState &run) = 0;
};

// Headless presenter: remembers what it was asked to show and print.
class RecordingPresenter : public ReportPresenter
{
public:
    PreviewResult showModal(PageDocument &pages, PrintState &run) override;
    void showModeless(std::unique_ptr<PageDocument> pages, const PrintState &run) override;
    [[nodiscard]] bool print(const PageDocument &pages, int first, int last, PrintState &run) override;

    struct Shown
    {
        QString title;
        int pageCount = 0;
        bool modal = true;
    };
    std::vector<Shown> shown;
    struct Printed
    {
        QString title;
        int first = 0, last = 0;
    };
    std::vector<Printed> printed;
    std::unique_ptr<PageDocument> lastModeless;
    PreviewResult answer = PreviewResult::Next;
};

} // namespace qmz3::print
