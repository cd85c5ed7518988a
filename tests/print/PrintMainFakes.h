#pragma once

#include "common/Progress.h"
#include "print/PrintMainOutput.h"
#include "print/PrintMainState.h"

#include <QFile>
#include <QStringList>

#include <functional>
#include <memory>

namespace qmz3::test {

// Pages as texts ("<code>:<printed page number>"), so that a test reads what a document holds.
class FakeDocument : public print::PrintDocument
{
public:
    int pageCount() const override { return int(pages.size()); }
    void appendPages(const print::PrintDocument &other) override
    {
        pages += static_cast<const FakeDocument &>(other).pages;
    }
    void setTitle(const QString &t) override { title = t; }

    QStringList pages;
    QString title;
};

class FakeWorkbook : public print::PrintWorkbook
{
public:
    explicit FakeWorkbook(QString path) : m_path(std::move(path)) {}
    bool save(QString &error) override
    {
        if (failSave) {
            error = QStringLiteral("disk full");
            return false;
        }
        QFile f(m_path);
        if (!f.open(QIODevice::WriteOnly)) {
            error = f.errorString();
            return false;
        }
        f.write(sheets.join(u',').toUtf8());
        return true;
    }
    QStringList sheets;
    bool failSave = false;

private:
    QString m_path;
};

// Records where the pages went.
class FakeDevice : public print::PrintDevice
{
public:
    std::unique_ptr<print::PrintDocument> newDocument() override { return std::make_unique<FakeDocument>(); }
    PreviewEnd preview(std::unique_ptr<print::PrintDocument> document) override
    {
        const auto &doc = static_cast<const FakeDocument &>(*document);
        log << QStringLiteral("preview ") + doc.pages.join(u' ');
        return cancelAtPreview == int(log.size()) ? PreviewEnd::Cancel : PreviewEnd::Next;
    }
    bool print(print::PrintDocument &document, QString &) override
    {
        const auto &doc = static_cast<const FakeDocument &>(document);
        log << QStringLiteral("print ") + doc.pages.join(u' ');
        return true;
    }
    void showCombined(std::unique_ptr<print::PrintDocument> document) override
    {
        const auto &doc = static_cast<const FakeDocument &>(*document);
        log << QStringLiteral("show ") + doc.title + u' ' + doc.pages.join(u' ');
    }
    std::unique_ptr<print::PrintWorkbook> openWorkbook(const QString &path, QString &error) override
    {
        if (failOpen) {
            error = QStringLiteral("cannot open");
            return nullptr;
        }
        workbookPath = path;
        auto book = std::make_unique<FakeWorkbook>(path);
        book->failSave = failSave;
        workbook = book.get();
        // A workbook is written at its path from the start, as a real writer does.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) {
            f.write("partial");
        }
        return book;
    }

    QStringList log;
    int cancelAtPreview = 0; // the n-th logged output answers ｷｬﾝｾﾙ
    bool failOpen = false;
    bool failSave = false;
    QString workbookPath;
    FakeWorkbook *workbook = nullptr;
};

// A report of a given number of pages, numbered from its first page number.
class FakeReport : public print::ReportKind
{
public:
    FakeReport(print::ReportCode code, int pages, QStringList *runs)
        : m_code(code), m_pages(pages), m_runs(runs)
    {}

    std::unique_ptr<print::PrintDocument> run(print::ReportContext &context) override
    {
        const int code = print::codeIndex(m_code);
        *m_runs << QString::number(code);
        if (onRun) {
            onRun(context);
        }
        if (m_pages == 0 || context.state.PrtCancelFlg == -1) {
            return nullptr;
        }
        auto doc = std::make_unique<FakeDocument>();
        const int first = context.state.IsshikiFlg ? context.state.PageNo : 1;
        for (int i = 0; i < m_pages; ++i) {
            doc->pages << QStringLiteral("%1:%2").arg(code).arg(first + i);
        }
        return doc;
    }
    void writeWorkbook(print::ReportContext &context) override
    {
        *m_runs << QStringLiteral("xl%1").arg(print::codeIndex(m_code));
        if (onRun) {
            onRun(context);
        }
        if (m_pages > 0 && context.state.PrtCancelFlg != -1) {
            static_cast<FakeWorkbook *>(context.workbook)->sheets
                << print::reportInfo(m_code).flagField.toString();
            context.state.XlDataFlg = -1;
        }
    }

    std::function<void(print::ReportContext &)> onRun;

private:
    print::ReportCode m_code;
    int m_pages;
    QStringList *m_runs;
};

} // namespace qmz3::test
