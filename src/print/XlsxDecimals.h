#pragma once

#include <QByteArray>
#include <QString>

namespace qmz3::common {
class SaveFile;
}

namespace qmz3::print {

// The shortest decimal that reads back as `value` ("65.4" for the double nearest to 65.4), as a
// worksheet cell holds it.
QByteArray shortestDecimal(double value);

// Rewrites the number of every numeric cell of a worksheet's XML as its shortest decimal: the
// workbook library writes 16 significant digits, which turns the figure 65.4 into the text
// 65.40000000000001. Other cells and all markup stay as they are.
QByteArray shortenCellNumbers(const QByteArray &sheetXml);

// Writes the workbook file at `path` into `out` (created, not yet committed) with shortenCellNumbers
// applied to every worksheet; `out` is finished, and its owner puts it in place. AsWritten: a
// workbook in a zip form this does not read (zip64) stays as the file at `path` is, and `out` is
// dropped. Failed with the reason when the file cannot be read or `out` written; `out` is dropped.
enum class Shortened { Written, AsWritten, Failed };
Shortened shortenWorkbookNumbers(const QString &path, common::SaveFile &out, QString *error);

} // namespace qmz3::print
