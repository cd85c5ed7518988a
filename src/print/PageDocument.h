#pragma once

#include "print/ReportLayout.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QPainter;

namespace qmz3::print {

// What one page holds, as a compact display list: text runs, lines, boxes and check marks in twips,
// fonts by their process-wide id. Constant texts (labels) go through a shared pool, field texts are
// stored inline as UTF-8; empty texts are not stored at all.
enum class PageItemKind : std::uint8_t { Text, Line, Box, FilledBox, CheckBox };

struct PageItem
{
    PageItemKind kind = PageItemKind::Text;
    TextAlign align = TextAlign::Left;
    bool checked = false;
    std::uint16_t font = 0;
    int x = 0, y = 0, width = 0, height = 0; // a line: from (x, y) to (x + width, y + height)
    int lineWidth = 0;
    QString text;
};

// Builds the display list of one page.
class PageBuilder
{
public:
    // pooled: the text is a constant of the layout and stored once for the whole process.
    void text(int x, int y, int width, int height, std::uint16_t font, TextAlign align, const QString &text,
              bool pooled = false);
    void line(int x1, int y1, int x2, int y2, int lineWidth);
    void box(int x, int y, int width, int height, int lineWidth, bool filled = false);
    // A check box: its square at the left of the area, the caption (a layout constant) beside it.
    void checkBox(int x, int y, int width, int height, std::uint16_t font, bool checked,
                  const QString &caption, int lineWidth);

    [[nodiscard]] bool isEmpty() const { return m_bytes.isEmpty(); }
    QByteArray take();

private:
    void shape(PageItemKind kind, bool checked, int x, int y, int width, int height, int lineWidth);
    QByteArray m_bytes;
    int m_x = 0, m_y = 0; // items store their position relative to the previous one
};

std::vector<PageItem> decodePage(const QByteArray &displayList);

// The width, in twips, that drawing gives `text` in font `font`: what decides whether a text fits
// its field.
double textWidth(std::uint16_t font, const QString &text);
// The height of the font's em box in twips (its size).
int textHeight(std::uint16_t font);
// The character the reports drew with the glyph that `shown` has in their fonts, when no report
// text held `shown` itself; `shown` otherwise, and when two drawn characters share that glyph. A
// font may give two characters one glyph (手 and the radical ⼿, ･ and ·, ・ and ·), and a PDF's text
// layer names such a glyph by the font's lowest: this tells it the one the report drew.
char16_t drawnCharacter(char16_t shown);

// A collection of generated pages: the output of one report run, or the combined document that
// the pages of several runs are appended to. Pages keep the number printed on them, so a page
// range can be asked for in the numbers the user sees. Past a memory budget the display lists move
// to a scratch file, so documents of tens of thousands of pages stay small in memory.
class PageDocument
{
public:
    PageDocument();
    ~PageDocument();
    PageDocument(const PageDocument &) = delete;
    PageDocument &operator=(const PageDocument &) = delete;
    PageDocument(PageDocument &&) noexcept;
    PageDocument &operator=(PageDocument &&) noexcept;

    const QString &title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    int pageCount() const { return int(m_pages.size()); }
    void clear();

    // Adds a page at the end. paper in twips; printedNumber is the page number the page shows.
    void addPage(const QByteArray &displayList, int printedNumber, int paperWidth = A4LongTwips,
                 int paperHeight = A4ShortTwips);
    // Adds page `index` of another document at the end (combined printing), as it is.
    void appendPage(const PageDocument &other, int index);
    void appendPages(const PageDocument &other);

    QByteArray displayList(int index) const;
    std::vector<PageItem> items(int index) const { return decodePage(displayList(index)); }
    int printedNumber(int index) const { return m_pages[std::size_t(index)].printedNumber; }
    int paperWidth(int index) const { return m_pages[std::size_t(index)].paperWidth; }
    int paperHeight(int index) const { return m_pages[std::size_t(index)].paperHeight; }

    // Draws page `index` with its top left corner at the painter's origin, one unit being one twip:
    // scale the painter by device resolution / 1440 first. False when the page could not be read
    // back from the scratch file (errorText says which).
    bool draw(int index, QPainter &painter) const;

    // A page that could not be read back from the scratch file (also one appended from another
    // document) stays a failure of the document: its output is not complete.
    bool failed() const { return !m_error.isEmpty(); }
    const QString &errorText() const { return m_error; }
    // The scratch file, once there is one (tests).
    QString scratchFileName() const;

    // Display-list bytes held in memory, and whether some moved to the scratch file.
    std::int64_t memoryBytes() const { return m_memoryBytes; }
    [[nodiscard]] bool hasSpilled() const;
    // Bytes of display lists that all documents together keep in memory; past it, the document
    // that grows moves its pages to its scratch file (default 48 MB). A document given its own
    // budget also spills past that.
    static void setTotalMemoryBudget(std::int64_t bytes);
    static std::int64_t totalMemoryBytes();
    void setMemoryBudget(std::int64_t bytes) { m_budget = bytes; }

private:
    struct PageEntry
    {
        QByteArray bytes;         // empty when spilled
        std::int64_t offset = -1; // in the scratch file when spilled
        int size = 0;
        int printedNumber = 0;
        int paperWidth = A4LongTwips;
        int paperHeight = A4ShortTwips;
    };
    void spill();

    QString m_title;
    std::vector<PageEntry> m_pages;
    std::int64_t m_memoryBytes = 0;
    std::int64_t m_budget = -1; // -1: only the total budget counts
    struct Scratch;
    std::unique_ptr<Scratch> m_scratch;
    mutable QString m_error; // set by reads, which are const
};

} // namespace qmz3::print
