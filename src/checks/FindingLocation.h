#pragma once

#include "project/SheetKind.h"

#include <QString>

#include <optional>

namespace qmz3::db {
class Connection;
}

namespace qmz3::checks {

// Where the sheet windows show a finding of the error list.
struct FindingLocation
{
    std::optional<project::SheetKind> sheet; // none for findings that no sheet holds
    qint64 headerKey = 0;                    // キー of the sheet header; 0 when no sheet holds the finding
    QString rowSeq; // ＳＥＱ of the member row to select (trimmed); empty for header findings
    QString error;  // why the project could not be read; the rest is then not to be used
};

// The sheet and row of a finding: "C1"/"D1" by the header's ＳＥＱ, "C9"/"D9" by the member
// row's ＳＥＱ and its リンクキー (the first row in key order with that ＳＥＱ). Other 区分 have
// no sheet: the user opens their screen directly.
FindingLocation locateFinding(db::Connection &project, const QString &kbn, const QString &seq);

} // namespace qmz3::checks
