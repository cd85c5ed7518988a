#include "print/PageRender.h"

#include "common/AtomicFile.h"
#include "print/PageDocument.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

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
    {
        QPdfWriter writer(&file);
        // One device unit per twip keeps the drawing free of scaling.
        writer.setResolution(TwipsPerInch);
        writer.setTitle(pages.title());
        writer.setCreator(u"qmz3st"_s);
        ok = renderPages(writer, pages, first, last, step, error);
    } // the writer has written its last bytes here
    if (file.failed()) {
        // The disk said no somewhere, whatever the painter thought of it: the disk's reason counts.
        if (error) {
            *error = file.reason();
        }
        return false;
    }
    if (!ok) {
        return false; // the scratch file goes with `file`
    }
    return file.commit(error);
}

} // namespace qmz3::print
