#include "print/PageDocument.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QHash>
#include <QPainter>
#include <QSet>
#include <QTemporaryFile>

#include <optional>
#include <utility>

namespace qmz3::print {

namespace {

// Layout of one item: a head byte (kind in bits 0-2, alignment in 3-4, checked in 5, pooled text in
// 6), then varints: font (texts and check boxes), x and y as zigzag deltas from the previous item,
// width and height as zigzag values, pen width (shapes), and the text (pool id, or UTF-8 length and
// bytes).
constexpr std::uint8_t PooledBit = 1u << 6;
constexpr std::uint8_t CheckedBit = 1u << 5;

struct TextPool
{
    std::vector<QString> texts;
    QHash<QString, std::uint32_t> ids;

    std::uint32_t id(const QString &text)
    {
        const auto it = ids.constFind(text);
        if (it != ids.constEnd()) {
            return *it;
        }
        texts.push_back(text);
        const auto id = std::uint32_t(texts.size() - 1);
        ids.insert(text, id);
        return id;
    }
};

TextPool &textPool()
{
    static TextPool pool;
    return pool;
}

void putVarint(QByteArray &out, std::uint32_t v)
{
    while (v >= 0x80) {
        out.append(char((v & 0x7f) | 0x80));
        v >>= 7;
    }
    out.append(char(v));
}

void putSigned(QByteArray &out, int v)
{
    putVarint(out, (std::uint32_t(v) << 1) ^ std::uint32_t(v >> 31));
}

class Reader
{
public:
    explicit Reader(const QByteArray &bytes)
        : m_p(reinterpret_cast<const std::uint8_t *>(bytes.constData())), m_end(m_p + bytes.size())
    {}
    bool atEnd() const { return m_p >= m_end; }
    std::uint8_t byte() { return m_p < m_end ? *m_p++ : 0; }
    std::uint32_t varint()
    {
        std::uint32_t v = 0;
        int shift = 0;
        while (m_p < m_end) {
            const std::uint8_t b = *m_p++;
            v |= std::uint32_t(b & 0x7f) << shift;
            if (!(b & 0x80)) {
                break;
            }
            shift += 7;
        }
        return v;
    }
    int signedVarint()
    {
        const std::uint32_t v = varint();
        return int(v >> 1) ^ -int(v & 1);
    }
    QString utf8(std::uint32_t length)
    {
        const auto n = std::min<std::ptrdiff_t>(length, m_end - m_p);
        QString s = QString::fromUtf8(reinterpret_cast<const char *>(m_p), n);
        m_p += n;
        return s;
    }

    // Reads the next item into `item`; coordinates accumulate in the item from the previous one.
    bool next(PageItem &item)
    {
        if (atEnd()) {
            return false;
        }
        const std::uint8_t head = byte();
        item.kind = PageItemKind(head & 0x07);
        item.align = TextAlign((head >> 3) & 0x03);
        item.checked = head & CheckedBit;
        const bool hasText = item.kind == PageItemKind::Text || item.kind == PageItemKind::CheckBox;
        if (hasText) {
            item.font = std::uint16_t(varint());
        }
        item.x += signedVarint();
        item.y += signedVarint();
        item.width = signedVarint();
        item.height = signedVarint();
        if (item.kind != PageItemKind::Text) {
            item.lineWidth = int(varint());
        }
        if (hasText) {
            if (head & PooledBit) {
                const std::uint32_t id = varint();
                const TextPool &pool = textPool();
                item.text = id < pool.texts.size() ? pool.texts[id] : QString();
            } else {
                item.text = utf8(varint());
            }
        } else {
            item.text.clear();
        }
        return true;
    }

private:
    const std::uint8_t *m_p;
    const std::uint8_t *m_end;
};

struct Position
{
    int x = 0, y = 0;
};

} // namespace

void PageBuilder::text(int x, int y, int width, int height, std::uint16_t font, TextAlign align,
                       const QString &text, bool pooled)
{
    if (text.isEmpty()) {
        return;
    }
    m_bytes.append(
        char(std::uint8_t(PageItemKind::Text) | (std::uint8_t(align) << 3) | (pooled ? PooledBit : 0)));
    putVarint(m_bytes, font);
    putSigned(m_bytes, x - m_x);
    putSigned(m_bytes, y - m_y);
    putSigned(m_bytes, width);
    putSigned(m_bytes, height);
    m_x = x;
    m_y = y;
    if (pooled) {
        putVarint(m_bytes, textPool().id(text));
    } else {
        const QByteArray utf8 = text.toUtf8();
        putVarint(m_bytes, std::uint32_t(utf8.size()));
        m_bytes.append(utf8);
    }
}

void PageBuilder::shape(PageItemKind kind, bool checked, int x, int y, int width, int height, int lineWidth)
{
    m_bytes.append(char(std::uint8_t(kind) | (checked ? CheckedBit : 0)));
    putSigned(m_bytes, x - m_x);
    putSigned(m_bytes, y - m_y);
    putSigned(m_bytes, width);
    putSigned(m_bytes, height);
    putVarint(m_bytes, std::uint32_t(std::max(0, lineWidth)));
    m_x = x;
    m_y = y;
}

void PageBuilder::line(int x1, int y1, int x2, int y2, int lineWidth)
{
    shape(PageItemKind::Line, false, x1, y1, x2 - x1, y2 - y1, lineWidth);
}

void PageBuilder::box(int x, int y, int width, int height, int lineWidth, bool filled)
{
    shape(filled ? PageItemKind::FilledBox : PageItemKind::Box, false, x, y, width, height, lineWidth);
}

void PageBuilder::checkBox(int x, int y, int width, int height, std::uint16_t font, bool checked,
                           const QString &caption, int lineWidth)
{
    m_bytes.append(char(std::uint8_t(PageItemKind::CheckBox) | (checked ? CheckedBit : 0) | PooledBit));
    putVarint(m_bytes, font);
    putSigned(m_bytes, x - m_x);
    putSigned(m_bytes, y - m_y);
    putSigned(m_bytes, width);
    putSigned(m_bytes, height);
    putVarint(m_bytes, std::uint32_t(std::max(0, lineWidth)));
    putVarint(m_bytes, textPool().id(caption));
    m_x = x;
    m_y = y;
}

QByteArray PageBuilder::take()
{
    m_x = m_y = 0;
    QByteArray out = std::move(m_bytes);
    m_bytes = QByteArray();
    m_bytes.reserve(out.size());
    return out;
}

std::vector<PageItem> decodePage(const QByteArray &displayList)
{
    std::vector<PageItem> items;
    Reader reader(displayList);
    PageItem item;
    while (reader.next(item)) {
        items.push_back(item);
    }
    return items;
}

// --- the document ---

struct PageDocument::Scratch
{
    QTemporaryFile file{QDir::tempPath() + QStringLiteral("/qmz3-pages-XXXXXX")};
    bool opened = false;
    std::int64_t size = 0;
};

namespace {
std::int64_t g_totalBytes = 0;
std::int64_t g_totalBudget = 48 * 1024 * 1024;
} // namespace

void PageDocument::setTotalMemoryBudget(std::int64_t bytes)
{
    g_totalBudget = bytes;
}

std::int64_t PageDocument::totalMemoryBytes()
{
    return g_totalBytes;
}

PageDocument::PageDocument() = default;

PageDocument::~PageDocument()
{
    g_totalBytes -= m_memoryBytes;
}

PageDocument::PageDocument(PageDocument &&other) noexcept
    : m_title(std::move(other.m_title)), m_pages(std::move(other.m_pages)),
      m_memoryBytes(std::exchange(other.m_memoryBytes, 0)), m_budget(other.m_budget),
      m_scratch(std::move(other.m_scratch)), m_error(std::move(other.m_error))
{
    other.m_pages.clear();
}

PageDocument &PageDocument::operator=(PageDocument &&other) noexcept
{
    if (this != &other) {
        g_totalBytes -= m_memoryBytes;
        m_title = std::move(other.m_title);
        m_pages = std::move(other.m_pages);
        other.m_pages.clear();
        m_memoryBytes = std::exchange(other.m_memoryBytes, 0);
        m_budget = other.m_budget;
        m_scratch = std::move(other.m_scratch);
        m_error = std::move(other.m_error);
    }
    return *this;
}

void PageDocument::clear()
{
    m_pages.clear();
    m_pages.shrink_to_fit();
    g_totalBytes -= m_memoryBytes;
    m_memoryBytes = 0;
    m_scratch.reset();
    m_error.clear();
}

void PageDocument::addPage(const QByteArray &displayList, int printedNumber, int paperWidth, int paperHeight)
{
    PageEntry entry;
    entry.bytes = displayList;
    entry.size = int(displayList.size());
    entry.printedNumber = printedNumber;
    entry.paperWidth = paperWidth;
    entry.paperHeight = paperHeight;
    m_memoryBytes += entry.size;
    g_totalBytes += entry.size;
    m_pages.push_back(std::move(entry));
    if (g_totalBytes > g_totalBudget || (m_budget >= 0 && m_memoryBytes > m_budget)) {
        spill();
    }
}

void PageDocument::appendPage(const PageDocument &other, int index)
{
    const PageEntry &from = other.m_pages[std::size_t(index)];
    const QByteArray bytes = other.displayList(index);
    if (other.failed() && m_error.isEmpty()) {
        m_error = other.errorText();
    }
    addPage(bytes, from.printedNumber, from.paperWidth, from.paperHeight);
}

void PageDocument::appendPages(const PageDocument &other)
{
    m_pages.reserve(m_pages.size() + other.m_pages.size());
    for (int i = 0; i < other.pageCount(); ++i) {
        appendPage(other, i);
    }
}

void PageDocument::spill()
{
    if (!m_scratch) {
        m_scratch = std::make_unique<Scratch>();
    }
    if (!m_scratch->opened) {
        m_scratch->opened = m_scratch->file.open();
        if (!m_scratch->opened) {
            return; // no scratch file: the pages stay in memory
        }
    }
    // A page leaves memory only once the file holds it: the pages are written and flushed first,
    // and on any failure (disk full) they all stay in memory and the next spill writes over them.
    QFile &file = m_scratch->file;
    if (!file.seek(m_scratch->size)) {
        return;
    }
    std::vector<std::pair<PageEntry *, std::int64_t>> written;
    std::int64_t end = m_scratch->size;
    for (PageEntry &page : m_pages) {
        if (page.offset >= 0 || page.bytes.isEmpty()) {
            continue;
        }
        if (file.write(page.bytes) != page.bytes.size()) {
            return;
        }
        written.emplace_back(&page, end);
        end += page.bytes.size();
    }
    if (!file.flush()) {
        return;
    }
    for (auto &[page, offset] : written) {
        page->offset = offset;
        m_memoryBytes -= page->bytes.size();
        g_totalBytes -= page->bytes.size();
        page->bytes = QByteArray();
    }
    m_scratch->size = end;
}

bool PageDocument::hasSpilled() const
{
    return m_scratch && m_scratch->size > 0;
}

QString PageDocument::scratchFileName() const
{
    return m_scratch && m_scratch->opened ? m_scratch->file.fileName() : QString();
}

QByteArray PageDocument::displayList(int index) const
{
    const PageEntry &page = m_pages[std::size_t(index)];
    if (page.offset < 0) {
        return page.bytes;
    }
    QFile &file = m_scratch->file;
    QByteArray bytes;
    if (file.seek(page.offset)) {
        bytes = file.read(page.size);
    }
    if (bytes.size() != page.size) {
        // An empty list would print as a blank page: the document remembers the failure instead.
        if (m_error.isEmpty()) {
            m_error = QStringLiteral("頁 %1 を一時ファイルから読み戻せませんでした。").arg(index + 1);
        }
        return {};
    }
    return bytes;
}

// --- drawing ---

namespace {

struct DrawFont
{
    QFont font;
    qreal ascent = 0;
    std::optional<QFontMetricsF> metrics;
    // Glyphs of the font's own characters, looked up once: the report texts need no shaping, and
    // laying out every text anew made most of the time of a long PDF.
    QRawFont raw;
    mutable QHash<char16_t, std::pair<quint32, qreal>> glyphs;
    // The characters of the texts drawn by the painter's own layout (glyphs holds the others).
    mutable QSet<char16_t> laidOut;
    mutable QList<quint32> runGlyphs;
    mutable QList<QPointF> runPositions;

    // The text as one run of glyphs from x = 0 and its width; false when a character is not in the
    // font (or is not one UTF-16 unit), which leaves the text to the painter's own layout.
    bool glyphRun(const QString &text, QGlyphRun &run, qreal &width) const;
    void noteLaidOut(const QString &text) const
    {
        for (const QChar c : text) {
            laidOut.insert(c.unicode());
        }
    }
};

bool DrawFont::glyphRun(const QString &text, QGlyphRun &run, qreal &width) const
{
    if (!raw.isValid() || font.underline()) {
        return false;
    }
    runGlyphs.resize(text.size());
    runPositions.resize(text.size());
    qreal x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        auto at = glyphs.constFind(c);
        if (at == glyphs.cend()) {
            quint32 glyph = 0;
            int n = 1;
            QPointF advance;
            const QChar ch(c);
            if (!QChar::isSurrogate(c) && raw.glyphIndexesForChars(&ch, 1, &glyph, &n) && n == 1 && glyph != 0) {
                raw.advancesForGlyphIndexes(&glyph, &advance, 1);
            } else {
                glyph = 0;
            }
            at = glyphs.insert(c, {glyph, advance.x()});
        }
        if (at->first == 0) {
            return false;
        }
        runGlyphs[i] = at->first;
        runPositions[i] = QPointF(x, 0);
        x += at->second;
    }
    run.setRawFont(raw);
    run.setGlyphIndexes(runGlyphs);
    run.setPositions(runPositions);
    width = x;
    return true;
}

std::vector<std::optional<DrawFont>> &drawFonts()
{
    static std::vector<std::optional<DrawFont>> cache;
    return cache;
}

// Fonts sized in twips: one unit of the page is one twip, whatever the device, so the pixel size
// is twenty times the point size and the painter's scale does the rest.
const DrawFont &drawFont(std::uint16_t id)
{
    std::vector<std::optional<DrawFont>> &cache = drawFonts();
    if (id >= cache.size()) {
        cache.resize(std::size_t(id) + 1);
    }
    std::optional<DrawFont> &slot = cache[id];
    if (!slot) {
        const ReportFont &f = fontById(id);
        DrawFont d;
        d.font = QFont(resolvedFamily(f.family));
        d.font.setPixelSize(std::max(1, f.pointSize10 * TwipsPerPoint / 10));
        d.font.setBold(f.bold);
        d.font.setItalic(f.italic);
        d.font.setUnderline(f.underline);
        d.font.setKerning(false);
        d.font.setHintingPreference(QFont::PreferNoHinting);
        d.metrics.emplace(d.font);
        d.ascent = d.metrics->ascent();
        d.raw = QRawFont::fromFont(d.font);
        slot = std::move(d);
    }
    return *slot;
}

} // namespace

double textWidth(std::uint16_t font, const QString &text)
{
    const DrawFont &f = drawFont(font);
    QGlyphRun run;
    qreal width = 0;
    return f.glyphRun(text, run, width) ? width : f.metrics->horizontalAdvance(text);
}

int textHeight(std::uint16_t font)
{
    return drawFont(font).font.pixelSize();
}

char16_t drawnCharacter(char16_t shown)
{
    const auto &fonts = drawFonts();
    for (const std::optional<DrawFont> &f : fonts) {
        if (f && (f->laidOut.contains(shown) || f->glyphs.value(shown).first != 0)) {
            return shown;
        }
    }
    char16_t drawn = shown;
    for (const std::optional<DrawFont> &f : fonts) {
        if (!f || !f->raw.isValid()) {
            continue;
        }
        const auto glyphOf = [&](char16_t c) {
            quint32 glyph = 0;
            int n = 1;
            const QChar ch(c);
            return !QChar::isSurrogate(c) && f->raw.glyphIndexesForChars(&ch, 1, &glyph, &n) && n == 1 ? glyph : 0;
        };
        const quint32 glyph = glyphOf(shown);
        if (glyph == 0) {
            continue;
        }
        QSet<char16_t> sharing;
        for (auto it = f->glyphs.cbegin(); it != f->glyphs.cend(); ++it) {
            if (it->first == glyph) {
                sharing.insert(it.key());
            }
        }
        for (const char16_t c : f->laidOut) {
            if (glyphOf(c) == glyph) {
                sharing.insert(c);
            }
        }
        for (const char16_t c : sharing) {
            if (drawn != shown && drawn != c) {
                return shown; // two drawn characters for one glyph: no telling which
            }
            drawn = c;
        }
    }
    return drawn;
}

bool PageDocument::draw(int index, QPainter &painter) const
{
    const QByteArray bytes = displayList(index);
    if (bytes.isEmpty() && m_pages[std::size_t(index)].size > 0) {
        return false;
    }
    Reader reader(bytes);
    PageItem item;
    int currentFont = -1;
    int currentPen = -1;
    const auto usePen = [&](int width) {
        if (width != currentPen) {
            QPen pen(Qt::black);
            pen.setWidth(width);
            pen.setCapStyle(Qt::SquareCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            currentPen = width;
        }
    };
    const auto useFont = [&](std::uint16_t id) -> const DrawFont & {
        const DrawFont &f = drawFont(id);
        if (currentFont != id) {
            painter.setFont(f.font);
            currentFont = id;
        }
        return f;
    };
    painter.setBrush(Qt::NoBrush);
    while (reader.next(item)) {
        switch (item.kind) {
        case PageItemKind::Text: {
            const DrawFont &f = useFont(item.font);
            usePen(0);
            qreal x = item.x;
            QGlyphRun run;
            qreal w = -1;
            const bool glyphs = f.glyphRun(item.text, run, w);
            // A text never runs out of its control: no glyph is wider than the font's size, so
            // only texts that could be too long are measured, and only those too long are clipped.
            const bool mayOverrun = item.width > 0 && item.text.size() * f.font.pixelSize() > item.width;
            if (!glyphs && (item.align != TextAlign::Left || mayOverrun)) {
                w = f.metrics->horizontalAdvance(item.text);
            }
            if (item.align != TextAlign::Left && w <= item.width) {
                x += item.align == TextAlign::Right ? item.width - w : (item.width - w) / 2;
            }
            const auto drawIt = [&] {
                if (glyphs) {
                    painter.drawGlyphRun(QPointF(x, item.y + f.ascent), run);
                } else {
                    f.noteLaidOut(item.text);
                    painter.drawText(QPointF(x, item.y + f.ascent), item.text);
                }
            };
            if (mayOverrun && w > item.width) {
                painter.save();
                painter.setClipRect(
                    QRectF(item.x, item.y, item.width, std::max(item.height, f.font.pixelSize() * 2)),
                    Qt::IntersectClip);
                drawIt();
                painter.restore();
                currentFont = -1;
                currentPen = -1;
            } else {
                drawIt();
            }
            break;
        }
        case PageItemKind::Line:
            usePen(item.lineWidth);
            painter.drawLine(QPoint(item.x, item.y), QPoint(item.x + item.width, item.y + item.height));
            break;
        case PageItemKind::Box:
            usePen(item.lineWidth);
            painter.drawRect(QRect(item.x, item.y, item.width, item.height));
            break;
        case PageItemKind::FilledBox:
            painter.fillRect(QRect(item.x, item.y, item.width, item.height), Qt::black);
            break;
        case PageItemKind::CheckBox: {
            const int size = std::min(item.height, 200);
            usePen(item.lineWidth);
            const QRect square(item.x, item.y + (item.height - size) / 2, size, size);
            painter.drawRect(square);
            if (item.checked) {
                const int m = size / 5;
                painter.drawLine(square.left() + m, square.center().y(), square.center().x(),
                                 square.bottom() - m);
                painter.drawLine(square.center().x(), square.bottom() - m, square.right() - m,
                                 square.top() + m);
            }
            if (!item.text.isEmpty()) {
                const DrawFont &f = useFont(item.font);
                f.noteLaidOut(item.text);
                painter.drawText(QPointF(item.x + size + 60, item.y + f.ascent), item.text);
            }
            break;
        }
        }
    }
    return true;
}

} // namespace qmz3::print
