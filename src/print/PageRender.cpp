#include "print/PageRender.h"

#include "common/AtomicFile.h"
#include "print/PageDocument.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <cstring>

using namespace Qt::StringLiterals;

namespace qmz3::print {

namespace {

QPageLayout layoutFor(const PageDocument &pages, int index)
{
    const int w = pages.paperWidth(index);
    const int h = pages.paperHeight(index);
    const bool landscape = w > h;
    const QSizeF portrait(std::min(w, h) / double(TwipsPerPoint), std::max(w, h) / double(TwipsPerPoint));
    const QPageSize size(portrait, QPageSize::Point, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Passes a PDF through to the file, naming in its character maps (ToUnicode) the characters the
// reports drew. The PDF writer names each glyph of an embedded font by the lowest character the
// font gives it, so where a font shares a glyph (手 and the radical ⼿, ･ and ·) the text layer
// would hold a character no report printed, and a search of the PDF for 継手 would find nothing.
// Each entry is rewritten in place at its own length: every offset of the PDF stays true.
class TextLayerDevice : public QIODevice
{
public:
    explicit TextLayerDevice(QIODevice &target) : m_target(target) { open(QIODevice::WriteOnly); }

    // Hands on what is still held; the PDF is complete after it.
    bool finish()
    {
        pass(true);
        return m_ok;
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        m_held.append(data, size);
        pass(false);
        return m_ok ? size : -1;
    }

private:
    void forward(qsizetype n)
    {
        if (n > 0) {
            m_ok = m_target.write(m_held.constData(), n) == n && m_ok;
            m_held.remove(0, n);
        }
    }

    // Forwards everything but a character map not yet whole, or the end of the bytes that could
    // begin one.
    void pass(bool last)
    {
        static const QByteArray begin = QByteArrayLiteral("begincmap");
        static const QByteArray end = QByteArrayLiteral("endcmap");
        for (;;) {
            if (!m_inMap) {
                const qsizetype at = m_held.indexOf(begin);
                if (at < 0) {
                    forward(last ? m_held.size() : std::max<qsizetype>(0, m_held.size() - begin.size() + 1));
                    return;
                }
                forward(at);
                m_inMap = true;
            }
            const qsizetype at = m_held.indexOf(end);
            if (at < 0) {
                if (last) {
                    forward(m_held.size());
                }
                return;
            }
            mendMap(at);
            forward(at);
            m_inMap = false;
        }
    }

    // The targets of the map's first `length` bytes: each 4-digit one of a bfchar line (its second)
    // or of a bfrange's list (after '['). A range that counts up from one target is left alone.
    void mendMap(qsizetype length)
    {
        char *bytes = m_held.data();
        enum class Section { None, Chars, Ranges } section = Section::None;
        qsizetype line = 0;
        while (line < length) {
            qsizetype next = m_held.indexOf('\n', line);
            if (next < 0 || next > length) {
                next = length;
            }
            const QByteArrayView text(bytes + line, next - line);
            if (text.endsWith("beginbfchar")) {
                section = Section::Chars;
            } else if (text.endsWith("beginbfrange")) {
                section = Section::Ranges;
            } else if (text.startsWith("end")) {
                section = Section::None;
            } else if (section != Section::None) {
                const qsizetype list = section == Section::Ranges ? text.indexOf('[') : 0;
                int token = 0;
                for (qsizetype i = 0; list >= 0 && i < text.size(); ++i) {
                    if (text[i] != '<') {
                        continue;
                    }
                    ++token;
                    if ((section == Section::Chars && token == 2) || (section == Section::Ranges && i > list)) {
                        mendTarget(bytes + line + i + 1, text.size() - i - 1);
                    }
                }
            }
            line = next + 1;
        }
    }

    static void mendTarget(char *hex, qsizetype room)
    {
        if (room < 5 || hex[4] != '>') {
            return; // not one UTF-16 unit
        }
        bool ok = false;
        const uint shown = QByteArray(hex, 4).toUInt(&ok, 16);
        if (!ok) {
            return;
        }
        const char16_t drawn = drawnCharacter(char16_t(shown));
        if (drawn != shown) {
            std::memcpy(hex, QByteArray::number(uint(drawn), 16).rightJustified(4, '0').toUpper().constData(), 4);
        }
    }

    QIODevice &m_target;
    QByteArray m_held;
    bool m_inMap = false;
    bool m_ok = true;
};

} // namespace

bool renderPages(QPagedPaintDevice &device, const PageDocument &pages, int first, int last,
                 const PageStep &step, QString *error, bool *opened)
{
    if (opened) {
        *opened = false;
    }
    if (pages.pageCount() == 0) {
        if (error) {
            *error = u"出力ﾃﾞｰﾀがありません。"_s;
        }
        return false;
    }
    if (pages.failed()) {
        // A page of it is lost already (appended from a document whose scratch file failed).
        if (error) {
            *error = pages.errorText();
        }
        return false;
    }
    first = std::clamp(first, 0, pages.pageCount() - 1);
    last = last < 0 ? pages.pageCount() - 1 : std::clamp(last, first, pages.pageCount() - 1);
    QPageLayout current = layoutFor(pages, first);
    device.setPageLayout(current);
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error) {
            *error = u"出力先を開けません。"_s;
        }
        return false;
    }
    if (opened) {
        *opened = true;
    }
    const int count = last - first + 1;
    bool ok = true;
    for (int i = first; i <= last; ++i) {
        if (i > first) {
            const QPageLayout next = layoutFor(pages, i);
            if (!next.isEquivalentTo(current)) {
                device.setPageLayout(next);
                current = next;
            }
            if (!device.newPage()) {
                ok = false;
                if (error) {
                    *error = u"出力先が次のページを受け付けませんでした。"_s;
                }
                break;
            }
        }
        // The sheet's full area is the page: one twip = resolution / 1440 device pixels, measured
        // from the paper's edge (the printer's unprintable margin is the device's business).
        const double scale = device.logicalDpiX() / double(TwipsPerInch);
        painter.resetTransform();
        const QRect paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
        const QRect full = device.pageLayout().fullRectPixels(device.logicalDpiX());
        painter.translate(full.left() - paint.left(), full.top() - paint.top());
        painter.scale(scale, device.logicalDpiY() / double(TwipsPerInch));
        if (!pages.draw(i, painter)) {
            ok = false;
            if (error) {
                *error = pages.errorText();
            }
            break;
        }
        if (step && !step(i - first + 1, count)) {
            ok = false;
            break;
        }
    }
    // The end writes what the device still holds (a PDF's whole tail): its failure counts too.
    if (!painter.end() && ok) {
        ok = false;
        if (error) {
            *error = u"出力先への書き込みを終えられませんでした。"_s;
        }
    }
    return ok;
}

bool writePdf(const PageDocument &pages, const QString &path, int first, int last, const PageStep &step,
              QString *error)
{
    common::SaveFile file(path);
    if (!file.create(error)) {
        return false;
    }
    bool ok = false;
    TextLayerDevice pdf(file);
    {
        QPdfWriter writer(&pdf);
        // One device unit per twip keeps the drawing free of scaling.
        writer.setResolution(TwipsPerInch);
        writer.setTitle(pages.title());
        writer.setCreator(u"qmz3st"_s);
        ok = renderPages(writer, pages, first, last, step, error);
    } // the writer has written its last bytes here
    const bool passed = pdf.finish();
    if (!passed || file.failed()) {
        // The disk said no somewhere, whatever the painter thought of it: the disk's reason counts.
        if (error) {
            *error = file.failed() ? file.reason() : u"出力先への書き込みを終えられませんでした。"_s;
        }
        return false;
    }
    if (!ok) {
        return false; // the scratch file goes with `file`
    }
    return file.commit(error);
}

} // namespace qmz3::print
