#pragma once

#include <QString>

namespace qmz3::print {

// Texts of headers, captions and narrow report columns. Widths in bytes are CP932 widths (see
// common/ByteText.h): half-width characters 1 byte, all others 2.

// At most n bytes from the left, never ending in half a double-byte character.
QString LeftByte(const QString &text, int n);

// Splits a text into a first line of n bytes and a second line reaching at most to byte total.
// When a double-byte character straddles byte n, a blank is put in front of it so that it begins
// the second line (the text is first cut to total - 1 bytes so that it still fits) and the result
// is true; otherwise the text is split as it stands and the result is false. Ignoring the result
// is right for a caller that wants the lines only.
bool SplitByteWidth(const QString &text, int n, int total, QString &line1, QString &line2);
// A caption in two lines of n bytes each.
void SplitTwoLines(const QString &text, QString &line1, QString &line2, int n);

// Pads with blanks to width characters (not bytes): in front when leftFlag is not 0, behind
// otherwise. The variable is padded in place and also returned; a text of width characters or
// more is left as it is.
QString PadSpace(QString &text, int width, int leftFlag);
QString PadSpace(const QString &text, int width, int leftFlag);

// The date of the page headers, taken apart. A part that is empty prints as blanks of its width.
struct PrintDateParts
{
    bool print = false; // 日付有無 = 1, or the dialog's 日付印刷 checked
    int type = 0;       // 1 "9999.99.99", 2 "9999/99/99", 3 "9999年99月99日"; anything else: no date
    QString year;       // empty when not given
    QString month;
    QString day;
};

// From the stored settings row: a stored 0 is an empty part, anything else is used as stored.
PrintDateParts printDateFromStored(int printFlag, int type, const QString &year, const QString &month,
                                   const QString &day);
// From a dialog's controls: a box that is empty or holds the value 0 is an empty part; the year is
// used as typed, month and day trimmed.
PrintDateParts printDateFromBoxes(bool checked, int typeIndex, const QString &year, const QString &month,
                                  const QString &day);
// The header text: "" when no date is printed.
QString formatPrintDate(const PrintDateParts &date);

} // namespace qmz3::print
