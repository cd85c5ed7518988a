#pragma once

#include "reports/ReportsFixture.h"

#include "print/PageModel.h"

#include <QStringList>

#include <vector>

namespace qmz3::test {

// A project with the print settings of a new project, and readers of the list pages.
class ListsTest : public ReportsTest
{
protected:
    // The text of a page at the place of a control: its y and, when given, its x.
    static QStringList textsAt(const print::PageModel &page, int y)
    {
        QStringList out;
        for (const QString &s : page.lineAt(y)) {
            if (!s.isEmpty()) {
                out << s;
            }
        }
        return out;
    }
    static int count(const std::vector<print::PageModel> &pages, const QString &text)
    {
        int n = 0;
        for (const print::PageModel &p : pages) {
            for (const print::PageText &t : p.texts) {
                n += t.text == text ? 1 : 0;
            }
        }
        return n;
    }
};

} // namespace qmz3::test
