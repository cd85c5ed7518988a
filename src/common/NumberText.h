#pragma once

#include "common/Currency.h"

#include <QString>
#include <QVariant>

namespace qmz3::common {

// Every number text of the program follows the rules below, never printf's: the stored files, the
// card files and the reports of the previous version hold numbers written so, and a text written
// otherwise would compare, sort or print differently.

// A number formatted by a pattern of "0" (digit, zero when absent), "#" (digit, nothing when
// absent), "." and "," (thousands grouping when it stands in the integer part): "0000.0", "##0.000",
// "#,##0", "0.00". The value is first taken to 15 significant digits, then rounded half away from
// zero at the pattern's decimals: 8.25 in "0000.0" gives "0008.3", 2.675 in "0.00" gives "2.68".
// Optional decimals ("#") drop trailing zeros; the decimal point is always written when the pattern
// has one ("#.##" turns 1 into "1."). Negative values get a leading "-", except when the rounded
// result is zero ("0", not "-0": a signed zero in a report only confuses). Characters before the
// first and after the last placeholder are copied as they stand. Infinite and NaN give "".
QString FormatNum(double value, const QString &pattern);
// The same on an exact Currency value (no 15-digit step needed).
QString FormatNum(Currency value, const QString &pattern);
// A field value: Null gives "", Currency and whole numbers are formatted exactly, doubles as above,
// numeric texts as the numbers they hold; any other text comes back unchanged.
QString FormatNum(const QVariant &value, const QString &pattern);

// The plain text form of a number (CStr), as the stored texts hold it: up to 15 significant digits,
// no trailing zeros, "0.5" with its leading zero, scientific form ("1E+15", "1.5E-05") outside
// 0.0001 <= |value| < 1E15.
QString numberText(double value);

// Typed number -> intermediate fixed-width text of i + d characters without decimal point: the
// integer part right-aligned in i places (only its rightmost i digits kept), the decimals
// left-aligned and cut, every "0" written as a blank. A Null value gives Null.
QVariant FormatNumField(const QVariant &value, int i, int d);
// A text made by FormatNumField shown as a number with exactly d decimals: 12.5 -> "12.500".
QString FormatNumPic(const QString &text, int i, int d);
// A stored fixed-width text (i + d characters, implied decimal point) as its display text, blanks
// kept: " 12500" with 3 and 3 -> " 12.500", blank parts shown as "0" and "000".
QString FormatNumDsp(const QString &text, int i, int d);
// A fixed-width size text with one implied decimal place: blanks read as zeros, "12345" -> 1234.5;
// blank, empty or non-numeric texts give 0.
Currency CnvSizeVal(const QString &text);

} // namespace qmz3::common
