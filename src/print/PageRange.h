#pragma once

#include <optional>

namespace qmz3::print {

class PageDocument;

// The pages a user asks to print, counted from the document's first page (1), whatever number
// its header prints: a report that starts at page 5 offers 1 to its page count all the same.
struct PageRange
{
    int from = 0;
    int to = 0;
};

// The range that the page-range dialog offers for a document: 1 to its page count.
PageRange offeredRange(const PageDocument &pages);

// The page indexes that a range covers (a start above the end is swapped first). Nothing when the
// range reaches outside the document.
struct IndexRange
{
    int first = 0;
    int last = -1;
};
std::optional<IndexRange> indexRange(const PageDocument &pages, PageRange range);

} // namespace qmz3::print
