#pragma once

// Reading a report's pages back as lines of text, for the reports' worked examples.

#include "print/PageDocument.h"
#include "print/PageModel.h"
#include "print/PrintMainOutput.h"
#include "support/QtPrint.h"

#include <QStringList>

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

inline std::vector<ReadPage> runReport(print::ReportKind &kind, db::Connection &cn)
{
    print::ReportContext context{cn};
    std::unique_ptr<print::PageDocument> doc = kind.run(context);
    return doc ? readReportPages(*doc) : std::vector<ReadPage>{};
}

} // namespace qmz3::test
