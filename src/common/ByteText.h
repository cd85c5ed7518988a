#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace qmz3::common {

// Texts are stored as Unicode but their widths are counted as the Japanese code page CP932
// (Windows-31J) counts them: ASCII and half-width katakana take 1 byte, every other character
// CP932 knows takes 2.
//
// A character CP932 cannot encode is written by toCp932 as a substitute and counted by the width
// of that substitute, so a width counted here always equals the bytes written: characters below
// U+1100 (accented Latin, Greek, Cyrillic and the like) become "?" (1 byte); all later ones
// (hangul, rare ideographs, emoji, anything beyond the BMP) are wide on screen and become the
// full-width "？" (2 bytes).
//
// fromCp932 turns a byte that cannot be decoded (a stray trail byte, a lead byte without a valid
// trail, the unassigned single bytes) into "?", one character per bad byte, so a byte range cut
// inside a double-byte character comes back no wider than it was.

// Bytes of one UTF-16 code unit in CP932 (a lone surrogate counts as its substitute "?").
int cp932Width(char16_t c);
// True when CP932 has the character (no substitute needed).
[[nodiscard]] bool isCp932Encodable(char16_t c);

QByteArray toCp932(const QString &text);
QString fromCp932(const QByteArray &bytes);
QString fromCp932(const char *data, qsizetype size);

// Number of bytes of the text in CP932.
int LenByte(const QString &text);

// The bytes start .. start + length - 1 (start 1-based) of the text's CP932 form, converted back.
// Counts bytes without regard to character boundaries; fewer bytes at the end of the text.
// length < 0 takes the rest of the text; start < 1 gives the empty text.
QString MidByte(const QString &text, int start, int length = -1);

// Whole characters from the left while the byte count stays within width; never splits a
// double-byte character and never pads.
QString CutByteWidth(int width, const QString &text);

// Exactly width bytes, blank-padded, never splitting a double-byte character (a character that
// would straddle the edge is left out and its place filled with a blank).
// Left-aligned: text from the left, blanks on the right.
QString fitBytesLeft(const QString &text, int width);
// Right-aligned: blanks on the left; a text that is too wide keeps its rightmost characters, as
// the fixed-width number fields keep their rightmost digits.
QString fitBytesRight(const QString &text, int width);

// The leading run of "0" (and of blanks among them) of a fixed-width number text becomes blanks:
// "0012" -> "  12", "000" -> "   ", "10.0" unchanged. Empty or all-blank texts are unchanged.
QString ZeroToSpace(const QString &text);
// Each leading blank becomes "0"; blanks after the first other character are kept.
QString SpaceToZero(const QString &text);

// The text unchanged when it is numeric (common/NumericText.h), else "0". A Null value gives "0"; a number
// its text form.
QString NumOrZero(const QString &text);
QString NumOrZero(const QVariant &value);

// Null or the empty text gives one blank, anything else its text form (numbers as numberText
// writes them: "0", "12.5").
QString NullToSpace(const QVariant &value);
// The empty text gives Null (a null QVariant, bound as SQL NULL), anything else the text.
QVariant EmptyToNull(const QString &text);
// Doubles every double quote.
QString CsvQuote(const QString &text);

// Paths. Both "\" and "/" count as separators, so the old-style texts and our own paths work alike.
// The path with a separator appended unless it already ends with one ("/" when the path uses "/",
// else "\").
QString AddBackslash(const QString &path);
// The part after the last separator (the whole text when there is none).
QString GetFileTitle(const QString &path);

// Key filter of text boxes and grid cells. keyCode is the UTF-16 code of the typed character as
// the key event delivers it; the result is the code to use, 0 when the key is rejected.
// Modes: 1 digits and blank; 2 digits, blank and ASCII letters; 4 blank and "-"; 6 every character
// CP932 writes in one byte, "a".."z" turned upper case; 7 "1", "2" and blank; any other mode lets
// everything through. Backspace, Tab, line feed, Enter and Escape always pass.
int KeyCheck(int mode, int keyCode);

} // namespace qmz3::common
