#include "print/PageRange.h"

#include "print/PageDocument.h"

#include <algorithm>

namespace qmz3::print {

PrintedRange offeredRange(const PageDocument &pages)
{
    if (pages.pageCount() == 0) {
        return {};
    }
    return {pages.printedNumber(0), pages.printedNumber(pages.pageCount() - 1)};
}

std::optional<IndexRange> indexRange(const PageDocument &pages, PrintedRange range)
{
    if (range.from > range.to) {
        std::swap(range.from, range.to);
    }
    const int n = pages.pageCount();
    int first = -1;
    for (int i = 0; i < n && first < 0; ++i) {
        if (pages.printedNumber(i) >= range.from && pages.printedNumber(i) <= range.to) {
            first = i;
        }
    }
    if (first < 0) {
        return std::nullopt;
    }
    int last = first;
    for (int i = first; i < n; ++i) {
        const int number = pages.printedNumber(i);
        if (number >= range.from && number <= range.to) {
            last = i;
        } else if (number > range.to) {
            break;
        }
    }
    return IndexRange{first, last};
}

} // namespace qmz3::print
