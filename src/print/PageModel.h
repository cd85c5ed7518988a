#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace qmz3::print {

class PageDocument;

// What a page shows, for tests and tools that read pages without drawing them: every text with its
// position in twips, and the lines and boxes.
struct PageText
{
    QString text;
    int x = 0, y = 0, width = 0, height = 0;
};

struct PageShape
{
    bool box = false; // else a line from (x, y) to (x + width, y + height)
    int x = 0, y = 0, width = 0, height = 0;
};

struct PageModel
{
    int printedNumber = 0;
    std::vector<PageText> texts;
    std::vector<PageShape> shapes;

    // The first text equal to `text`, or null.
    const PageText *find(const QString &text) const;
    [[nodiscard]] bool contains(const QString &text) const { return find(text) != nullptr; }
    // The texts whose top is at y, left to right.
    QStringList lineAt(int y) const;
    // All texts in reading order (top to bottom, left to right).
    QStringList allTexts() const;
};

std::vector<PageModel> pageModels(const PageDocument &pages);

// Where the texts of a page do not fit, measured with the fonts the page is drawn with: a text
// wider than its field (drawing cuts it), two texts that run into each other, a text crossed by a
// vertical rule or the side of a box (a column line, the page frame). One line per fault, naming
// the text; empty when every text fits.
QStringList layoutFaults(const PageDocument &pages, int index);
PageModel pageModel(const PageDocument &pages, int index);

} // namespace qmz3::print
