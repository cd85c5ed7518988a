#pragma once

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::shell {

// Renumbers ＳＥＱ of every sheet header and detail row so that the numbers run without gaps
// through the sheets in display order (header, its detail rows, next sheet), the take-off
// series and the reference-list series each from 1. Mode 1 shows progress in the progress window.
// The numbers change in the work copy only, in one transaction; false when the write failed (and
// then nothing changed).
[[nodiscard]] bool SeqRenumber(project::ProjectDb &project, int mode);

} // namespace qmz3::shell
