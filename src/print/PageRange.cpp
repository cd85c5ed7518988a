#include "print/PageRange.h"

#include "print/PageDocument.h"

#include <algorithm>

namespace qmz3::print {

PageRange offeredRange(const PageDocument &pages)
{
    if (pages.pageCount() == 0) {
        return {};
    }
    return {1, pages.pageCount()};
}

std::optional<IndexRange> indexRange(const PageDocument &pages, PageRange range)
{
    if (range.from > range.to) {
        std::swap(range.from, range.to);
    }
    if (range.from < 1 || range.to > pages.pageCount()) {
        return std::nullopt;
    }
    return IndexRange{range.from - 1, range.to - 1};
}

} // namespace qmz3::print
