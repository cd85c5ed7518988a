#pragma once

#include "print/PrintSettingsFixture.h"

#include "support/QtPrinters.h"
#include "print/PageModel.h"
#include "print/PrintMainOutput.h"

#include <memory>
#include <vector>

namespace qmz3::test {

// A project with the print settings of a new project, and the pages of a report run on it.
class ReportsTest : public PrintProjectTest
{
protected:
    std::vector<print::PageModel> runReport(print::ReportKind &kind)
    {
        print::ReportContext context{cn, printRun};
        std::unique_ptr<print::PageDocument> pages = kind.run(context);
        return pages ? print::pageModels(*pages) : std::vector<print::PageModel>{};
    }
    // The texts of a page between two heights (the detail band), in reading order.
    static QStringList textsBetween(const print::PageModel &page, int top, int bottom)
    {
        QStringList out;
        std::vector<const print::PageText *> sorted;
        for (const print::PageText &t : page.texts) {
            if (t.y >= top && t.y < bottom && !t.text.isEmpty()) {
                sorted.push_back(&t);
            }
        }
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto *a, const auto *b) {
            return a->y != b->y ? a->y < b->y : a->x < b->x;
        });
        for (const print::PageText *t : sorted) {
            out << t->text;
        }
        return out;
    }
    // Lines of a page: the texts of each height that has any, top to bottom, from `top` down.
    static std::vector<QStringList> linesFrom(const print::PageModel &page, int top)
    {
        std::vector<int> ys;
        for (const print::PageText &t : page.texts) {
            if (t.y >= top && !t.text.isEmpty() && std::find(ys.begin(), ys.end(), t.y) == ys.end()) {
                ys.push_back(t.y);
            }
        }
        std::sort(ys.begin(), ys.end());
        std::vector<QStringList> out;
        for (int y : ys) {
            QStringList line;
            for (const QString &s : page.lineAt(y)) {
                if (!s.isEmpty()) {
                    line << s;
                }
            }
            out.push_back(line);
        }
        return out;
    }
};

} // namespace qmz3::test
