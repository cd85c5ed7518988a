#pragma once

#include "print/PrintSettings.h"

#include <QString>

#include <map>
#include <memory>

namespace qmz3::common {
class Progress;
}
namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

struct PrintRunState;

// What the print run needs of the report engine, kept narrow so that the engine's own document
// and window classes stand behind it.

// The pages of one report run, or the combined document.
class PrintDocument
{
public:
    virtual ~PrintDocument() = default;
    virtual int pageCount() const = 0;
    // Appends every page of other at the end of this document.
    virtual void appendPages(const PrintDocument &other) = 0;
    virtual void setTitle(const QString &title) = 0;
};

// A workbook being written. Reports add their sheets; the run saves it or drops it.
class PrintWorkbook
{
public:
    virtual ~PrintWorkbook() = default;
    // Writes the finished workbook to the path it was opened on.
    [[nodiscard]] virtual bool save(QString &error) = 0;
};

// What a report sees of the run.
struct ReportContext
{
    db::Connection &project;
    PrintRunState &state;
    common::Progress &progress;
    PrintWorkbook *workbook = nullptr; // the workbook run only
};

// One kind of report. Registered by its code; the run asks it for its pages or its worksheet.
class ReportKind
{
public:
    virtual ~ReportKind() = default;
    // Formats the report (its first page number as the run state says). Nothing when it found no
    // rows or was cancelled (then it has set PrtCancelFlg).
    virtual std::unique_ptr<PrintDocument> run(ReportContext &context) = 0;
    // Writes the report's worksheet; sets XlDataFlg when it had rows. Only the five workbook
    // reports implement it.
    virtual void writeWorkbook(ReportContext &context) {}
};

// Where a run's pages go: the screen, a printer, or (headless) a PDF file.
class PrintDevice
{
public:
    enum class PreviewEnd { Next, Cancel };
    virtual ~PrintDevice() = default;

    // Lets pending window events run, so that 中止 and the preview's tools are heard.
    virtual void processEvents() {}
    // An empty document for combined printing.
    virtual std::unique_ptr<PrintDocument> newDocument() = 0;
    // Shows one report's pages and waits until the user leaves them (次の帳票 or closing: Next;
    // ｷｬﾝｾﾙ: Cancel).
    virtual PreviewEnd preview(std::unique_ptr<PrintDocument> document) = 0;
    // Prints every page without a printer dialog.
    [[nodiscard]] virtual bool print(PrintDocument &document, QString &error) = 0;
    // Shows the combined document without waiting; it outlives the run.
    virtual void showCombined(std::unique_ptr<PrintDocument> document) = 0;
    // A new workbook to be written at path.
    virtual std::unique_ptr<PrintWorkbook> openWorkbook(const QString &path, QString &error) = 0;
};

// The report kinds the program has, by code. Reports register themselves as they are built.
class ReportRegistry
{
public:
    void add(ReportCode code, std::shared_ptr<ReportKind> kind);
    void remove(ReportCode code);
    ReportKind *find(ReportCode code) const;

private:
    std::map<int, std::shared_ptr<ReportKind>> m_kinds;
};

ReportRegistry &reportRegistry();

} // namespace qmz3::print
