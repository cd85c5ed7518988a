#pragma once

#include <optional>

namespace qmz3::print {

class PageDocument;

// The page range a user asks for, in the numbers printed on the pages.
struct PrintedRange
{
    int from = 0;
    int to = 0;
};

// The range that the page-range dialog offers for a document: its first and last printed number.
PrintedRange offeredRange(const PageDocument &pages);

// The page indexes that a printed range covers: from the first page showing `from` to the last
// page showing `to` (a start above the end is swapped first). Nothing when no page shows either.
struct IndexRange
{
    int first = 0;
    int last = -1;
};
std::optional<IndexRange> indexRange(const PageDocument &pages, PrintedRange range);

} // namespace qmz3::print
