#pragma once

#include <QString>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace qmz3::print {

class PageDocument;

// Called after each page is drawn (page from 1 of count); answering false stops the output.
using PageStep = std::function<bool(int page, int count)>;

// Draws pages first..last (indexes) onto a paged device, one sheet each: a printer or a PDF writer.
// The painter is begun on the device here. False when a step stopped it, the device failed or a
// page could not be read back; opened tells whether the device could be begun at all.
[[nodiscard]] bool renderPages(QPagedPaintDevice &device, const PageDocument &pages, int first, int last,
                 const PageStep &step = {}, QString *error = nullptr, bool *opened = nullptr);

// Writes pages first..last (all when last is -1) to a PDF file, through a scratch file beside it
// that replaces the file only when every page was written and the file reached the disk whole: a
// stop or a failure (a full disk shows itself at the painter's end) leaves an existing file as it
// was and no partial file behind. The error says why in Japanese.
[[nodiscard]] bool writePdf(const PageDocument &pages, const QString &path, int first = 0, int last = -1,
              const PageStep &step = {}, QString *error = nullptr);

} // namespace qmz3::print
