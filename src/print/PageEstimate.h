#pragma once

#include "print/PrintSettings.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace qmz3::db {
class Connection;
}

namespace qmz3::print {

// Page counts estimated from the tables, without formatting the report, so that a long report can
// be refused before a printer is engaged. Nothing when a table cannot be read (error says why).

// The calculation sheet: each sheet group (部位, 節, 階, C1 sheet) of 計算 within the sheet's
// range starts a page and prints 36 lines per page.
std::optional<std::int64_t> GetKeisanPageCnt(db::Connection &project, const PrintSettings &settings,
                                             QString &error);
// Lines of the proof and reference lists on one page: the estimate and the list itself count by it.
constexpr int ProofLinesPerPage = 39;
// The proof list (kind 0) or the reference list (any other kind), ProofLinesPerPage lines per page.
std::optional<std::int64_t> GetProofPageCnt(db::Connection &project, const PrintSettings &settings, int kind,
                                            QString &error);
// Lines of the take-off sheets (kind 1) or of the reference lists (kind 4) within the ＳＥＱ range
// of the settings: a header line per sheet and a line per detail row.
std::optional<std::int64_t> GetProofLineCnt(db::Connection &project, const PrintSettings &settings, int kind,
                                            QString &error);

// Direct printing is refused above this many pages; the user prints from the preview instead.
constexpr std::int64_t DirectPrintPageLimit = 500;
[[nodiscard]] inline bool exceedsDirectPrintLimit(std::int64_t pages)
{
    return pages > DirectPrintPageLimit;
}
// The refusal for the proof list, the reference list or the calculation sheet, with its title.
QString pageLimitMessage(ReportCode code, std::int64_t pages);
QString pageLimitTitle(ReportCode code);

} // namespace qmz3::print
