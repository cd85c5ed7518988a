#pragma once

#include "project/MemberRow.h"
#include "sheets/SheetDocument.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qmz3::project {
class ProjectDb;
}

namespace qmz3::sheets {

struct SheetLists;

// The text cut to at most n bytes of CP932, never splitting a double-byte character; not padded.
QString Str_ByteCut(const QString &text, int n);
// Stored digits of a length or area box: "." removed, leading zeros as blanks, right-aligned in
// maximumLength - 1 characters.
QString Num_ToText(const QString &text, int maximumLength);

// Column names of the detail tables in write order (after リンクキー and 明細キー), the fields of
// project::MemberRow in order.
const QStringList &detailColumns();

// One detail row as stored, from the 42 cell texts of a grid row: the values of detailColumns()
// in order. takeOff false stores the columns that reference lists do not have as blanks.
QVariantList encodeDetailRow(const QStringList &cells, bool takeOff);
// The 42 cell texts of a grid row from a stored row (before the coded columns are turned into
// their list items).
QStringList decodeDetailRow(const project::MemberRow &stored, bool takeOff);

// Header values in the save order, with their column names.
struct HeaderValues
{
    QStringList columns;
    QVariantList values;
};
HeaderValues encodeHeader(const SheetDocument &doc, const SheetLists &lists);

// Shows the current row of the header slot in the document's header.
void Hiroi_HeadDsp(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists);
// Loads the detail rows of the sheet with that key into the grid rows (row count + 100 rows). When
// they cannot be read whole, the grid gets none of them (100 empty rows), doc.readWhole turns
// false and so does the result; the caller tells the user.
[[nodiscard]] bool Hiroi_MeisaiDsp(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int key);
// Writes the header and the filled grid rows as the sheet with that key, in one transaction:
// either everything is written or nothing changes. False (with the reason in *error) when the
// header row does not exist or a write fails.
[[nodiscard]] bool Hiroi_Save(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int key,
                QString *error = nullptr);
// The commit when the user leaves a sheet. Leave mode 1 skips it, 0 means a new sheet is wanted,
// any other value that the sheet is being left. True when the caller may go on. A sheet that was
// not read whole (doc.readWhole, or lists short of a list) is neither written nor deleted: the
// stored sheet stays as it is, and the caller goes on.
[[nodiscard]] bool Hiroi_Commit(SheetDocument &doc, project::ProjectDb &project, const SheetLists &lists, int leaveMode);
// Delete the header row of the key (when it exists) and all detail rows of the key; false when
// the table could not be read or written. Run together through deleteSheet().
[[nodiscard]] bool Hiroi_HeadDel(project::ProjectDb &project, project::SheetKind kind, int key);
[[nodiscard]] bool Hiroi_MeisaiDel(project::ProjectDb &project, project::SheetKind kind, int key);
// Deletes a sheet, its header and its detail rows, in one transaction: both go or neither does.
// On failure the message (what failed, in the user's words) is in *error.
[[nodiscard]] bool deleteSheet(project::ProjectDb &project, project::SheetKind kind, int key, QString *error = nullptr);

} // namespace qmz3::sheets
