#pragma once

#include <QByteArray>
#include <QString>

namespace qmz3::print {

// The shortest decimal that reads back as `value` ("65.4" for the double nearest to 65.4), as a
// worksheet cell holds it.
QByteArray shortestDecimal(double value);

// Rewrites the number of every numeric cell of a worksheet's XML as its shortest decimal: the
// workbook library writes 16 significant digits, which turns the figure 65.4 into the text
// 65.40000000000001. Other cells and all markup stay as they are.
QByteArray shortenCellNumbers(const QByteArray &sheetXml);

// Applies shortenCellNumbers to every worksheet of the workbook file at `path`, in place. A
// workbook in a zip form this does not read (zip64) is left as written. False with the reason
// when the file cannot be read or written; the file is then as it was.
bool shortenWorkbookNumbers(const QString &path, QString *error);

} // namespace qmz3::print
