#pragma once

#include "print/PageDocument.h"
#include "print/PrintMainOutput.h"
#include "print/ReportState.h"
#include "print/XlsxWorkbook.h"

#include <QStringList>

#include <functional>
#include <memory>

namespace qmz3::test {

// "<report code>:<printed page number>" for every page, the code being the page's first text.
inline QString describePages(const print::PageDocument &pages)
{
    QStringList list;
    for (int i = 0; i < pages.pageCount(); ++i) {
        const auto items = pages.items(i);
        list << (items.empty() ? QString() : items.front().text) + u':' +
                    QString::number(pages.printedNumber(i));
    }
    return list.join(u' ');
}

// Records where the pages went, and the state of the run as the pages were handed over.
class FakePresenter : public print::ReportPresenter
{
public:
    print::PreviewResult showModal(print::PageDocument &pages, print::PrintState &run) override
    {
        seen = run;
        log << QStringLiteral("preview ") + describePages(pages);
        return cancelAtPreview == int(log.size()) ? print::PreviewResult::Cancel : print::PreviewResult::Next;
    }
    void showModeless(std::unique_ptr<print::PageDocument> pages, const print::PrintState &run) override
    {
        seen = run;
        log << QStringLiteral("show ") + pages->title() + u' ' + describePages(*pages);
    }
    bool print(const print::PageDocument &pages, int first, int last, print::PrintState &run) override
    {
        seen = run;
        log << QStringLiteral("print ") + describePages(pages) +
                   (first == 0 && last == pages.pageCount() - 1 ? QString() : QStringLiteral(" (part)"));
        return true;
    }

    QStringList log;
    print::PrintState seen;
    int cancelAtPreview = 0; // the n-th logged output answers ｷｬﾝｾﾙ
};

// A report of a given number of pages, numbered from its first page number; in a workbook run it
// writes a sheet named after the report instead.
class FakeReport : public print::ReportKind
{
public:
    FakeReport(print::ReportCode code, int pages, QStringList *runs)
        : m_code(code), m_pages(pages), m_runs(runs)
    {}

    std::unique_ptr<print::PageDocument> run(print::ReportContext &context) override
    {
        print::PrintState &state = context.run().print();
        const int code = print::codeIndex(m_code);
        *m_runs << (state.output() == print::OutputDevice::Excel ? QStringLiteral("xl") : QString()) +
                       QString::number(code);
        if (onRun) {
            onRun(context);
        }
        if (m_pages == 0 || state.cancelled) {
            return nullptr;
        }
        if (state.output() == print::OutputDevice::Excel) {
            print::XlsxSheet &sheet =
                state.XlBook->takeReportSheet(print::reportInfo(m_code).flagField.toString());
            sheet.writeNumber(0, 0, code);
            state.xlHasData = true;
            return nullptr;
        }
        auto doc = std::make_unique<print::PageDocument>();
        const int first = state.combined() ? state.PageNo : 1;
        for (int i = 0; i < m_pages; ++i) {
            print::PageBuilder page;
            page.text(0, 0, 1000, 200, 0, print::TextAlign::Left, QString::number(code));
            doc->addPage(page.take(), first + i);
        }
        return doc;
    }

    std::function<void(print::ReportContext &)> onRun;

private:
    print::ReportCode m_code;
    int m_pages;
    QStringList *m_runs;
};

} // namespace qmz3::test
