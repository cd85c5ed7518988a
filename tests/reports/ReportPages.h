#pragma once

// Reading a report's pages back as lines of text, for the reports' worked examples.

#include "print/PageDocument.h"
#include "print/PageModel.h"
#include "print/PrintMainOutput.h"
#include "support/QtPrint.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace qmz3::test {

// One page: the texts of each printed line, left to right, lines from the top. Lines whose
// texts are all empty do not show.
struct ReadPage
{
    int number = 0;
    std::vector<QStringList> lines;
    QStringList all() const
    {
        QStringList out;
        for (const QStringList &l : lines) {
            out << l.join(u'|');
        }
        return out;
    }
};

inline std::vector<ReadPage> readReportPages(const print::PageDocument &doc)
{
    std::vector<ReadPage> pages;
    for (const print::PageModel &m : print::pageModels(doc)) {
        ReadPage p;
        p.number = m.printedNumber;
        std::map<int, std::vector<const print::PageText *>> byY;
        for (const print::PageText &t : m.texts) {
            if (!t.text.isEmpty()) {
                byY[t.y].push_back(&t);
            }
        }
        for (auto &[y, texts] : byY) {
            std::stable_sort(texts.begin(), texts.end(),
                             [](const print::PageText *a, const print::PageText *b) { return a->x < b->x; });
            QStringList line;
            for (const print::PageText *t : texts) {
                line << t->text;
            }
            p.lines.push_back(line);
        }
        pages.push_back(std::move(p));
    }
    return pages;
}

// The report run as part of the given run, or on its own.
inline std::vector<ReadPage> runReport(print::ReportKind &kind, db::Connection &cn,
                                       print::PrintMainState &run)
{
    print::ReportContext context{cn, run};
    std::unique_ptr<print::PageDocument> doc = kind.run(context);
    return doc ? readReportPages(*doc) : std::vector<ReadPage>{};
}
inline std::vector<ReadPage> runReport(print::ReportKind &kind, db::Connection &cn)
{
    print::PrintMainState run;
    return runReport(kind, cn, run);
}

// Where a report's first page ended: page 1 holds `lines` lines under its `header` lines, the last
// starting with `last`, and page 2 goes on with a line starting with `next`.
inline void expectPageEnd(const std::vector<ReadPage> &pages, int header, int lines, const QString &last,
                          const QString &next)
{
    ASSERT_GE(pages.size(), 2u);
    ASSERT_GT(pages[1].lines.size(), std::size_t(header));
    EXPECT_EQ(int(pages[0].lines.size()) - header, lines) << pages[0].all().join(u'\n').toStdString();
    EXPECT_TRUE(pages[0].all().last().startsWith(last)) << pages[0].all().last().toStdString();
    EXPECT_TRUE(pages[1].all().at(header).startsWith(next)) << pages[1].all().at(header).toStdString();
}

// An entry of a workbook file as text ("xl/worksheets/sheet1.xml").
inline QString unzipEntry(const QString &path, const QString &entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, entry});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The XML of row r (from 1) of a worksheet, "" when the sheet has no such row.
inline QString worksheetRow(const QString &sheet, int r)
{
    const qsizetype from = sheet.indexOf(QStringLiteral("<row r=\"%1\"").arg(r));
    return from < 0 ? QString() : sheet.mid(from, sheet.indexOf(QStringLiteral("</row>"), from) - from);
}

} // namespace qmz3::test
