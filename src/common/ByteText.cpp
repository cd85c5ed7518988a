/*
 * Converts between Qt text and CP932 bytes through two lookup tables built once from iconv, and on
 * that conversion builds helpers that measure, cut, pad and slice text by its CP932 byte length
 * instead of its characters. Every width helper counts a character as the bytes toCp932 writes for
 * it, so LenByte of a text always equals the size of toCp932 of it. Characters CP932 lacks become
 * a one- or two-byte substitute, and bytes that cannot be decoded become '?'. The rest are small
 * value, path and key-code helpers for fixed-width records and input fields.
 */
#include "common/ByteText.h"

#include "common/NumericText.h"

#include "common/Currency.h"
#include "common/NumberText.h"

#include <array>
#include <iconv.h>
#include <memory>

namespace qmz3::common {

namespace {

constexpr std::uint16_t NoCode = 0xFFFF;
constexpr std::uint16_t WideSubstitute = 0x8148; // full-width "？"
constexpr char NarrowSubstitute = '?';

// Both directions of CP932 as tables, built once from glibc's converter: the conversions run on
// every stored text, and a table lookup per character is far cheaper than an iconv call.
struct Cp932Tables
{
    // Unicode BMP code unit -> CP932 code (< 0x100 one byte, else two), NoCode when unknown.
    std::array<std::uint16_t, 0x10000> encode;
    // CP932 code (one byte: the byte; two bytes: lead << 8 | trail) -> code unit, NoCode when none.
    std::array<std::uint16_t, 0x10000> decode;
    // True for the bytes that open a two-byte code (0x81–0x9F and 0xE0–0xFC); fromCp932 reads one
    // more byte after them.
    std::array<bool, 0x100> lead;

    Cp932Tables()
    {
        encode.fill(NoCode);
        decode.fill(NoCode);
        lead.fill(false);

        // When either direction fails to open, the tables keep only ASCII and lead stays all
        // false, so every byte of 0x80 and above decodes to '?'.
        iconv_t toCp = iconv_open("CP932", "UTF-16LE");
        iconv_t fromCp = iconv_open("UTF-16LE", "CP932");
        if (toCp == iconv_t(-1) || fromCp == iconv_t(-1)) {
            // Without the converter only ASCII is known; everything else falls back to substitutes.
            for (int c = 0; c < 0x80; ++c) {
                encode[c] = std::uint16_t(c);
                decode[c] = std::uint16_t(c);
            }
            return;
        }
        // The surrogate halves are skipped, since alone they are not characters and are handled by
        // the callers as pairs or substitutes.
        for (std::uint32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF) {
                continue;
            }
            char in[2] = {char(c & 0xFF), char(c >> 8)};
            char out[4];
            char *inp = in;
            char *outp = out;
            size_t inLeft = 2;
            size_t outLeft = sizeof out;
            // Resetting the converter before each code unit keeps a failed conversion from leaving
            // state that would spoil the next one.
            iconv(toCp, nullptr, nullptr, nullptr, nullptr);
            if (iconv(toCp, &inp, &inLeft, &outp, &outLeft) == size_t(-1)) {
                continue;
            }
            const size_t n = sizeof out - outLeft;
            // Only results of one or two bytes are kept; anything else leaves the unit at NoCode.
            if (n == 1) {
                encode[c] = std::uint8_t(out[0]);
            } else if (n == 2) {
                encode[c] = std::uint16_t(std::uint8_t(out[0]) << 8 | std::uint8_t(out[1]));
            }
        }
        auto decodeSeq = [&](const char *seq, size_t len) -> std::uint16_t {
            char *inp = const_cast<char *>(seq);
            size_t inLeft = len;
            char out[8];
            char *outp = out;
            size_t outLeft = sizeof out;
            iconv(fromCp, nullptr, nullptr, nullptr, nullptr);
            // A sequence counts only if iconv took all of it and produced exactly one UTF-16 unit,
            // so an incomplete lead byte or a pair decoding to two units stays NoCode.
            if (iconv(fromCp, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || inLeft != 0 ||
                sizeof out - outLeft != 2) {
                return NoCode;
            }
            return std::uint16_t(std::uint8_t(out[0]) | std::uint8_t(out[1]) << 8);
        };
        for (int b = 0; b < 0x100; ++b) {
            const char seq[1] = {char(b)};
            decode[b] = decodeSeq(seq, 1);
            lead[b] = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        }
        // Two-byte codes are stored at lead << 8 | trail, from 0x8140 up, so they never collide
        // with the one-byte entries below 0x100.
        for (int l = 0x81; l <= 0xFC; ++l) {
            if (!lead[l]) {
                continue;
            }
            for (int t = 0x40; t <= 0xFC; ++t) {
                const char seq[2] = {char(l), char(t)};
                decode[l << 8 | t] = decodeSeq(seq, 2);
            }
        }
        iconv_close(toCp);
        iconv_close(fromCp);
    }
};

const Cp932Tables &tables()
{
    // Built on first use by a function-local static, so later calls share one table; it lives on
    // the heap because the two arrays take 128 KiB each.
    static const auto t = std::make_unique<Cp932Tables>();
    return *t;
}

// The CP932 code written for one code unit, substitutes included.
std::uint16_t codeFor(char16_t c, const Cp932Tables &t)
{
    const std::uint16_t code = t.encode[c];
    if (code != NoCode) {
        return code;
    }
    if (c >= 0xD800 && c <= 0xDFFF) {
        return std::uint8_t(NarrowSubstitute);
    }
    // An unknown unit below 0x1100 becomes the one-byte '?', from 0x1100 up the two-byte wide
    // substitute, so the output keeps a narrow or wide look.
    return c < 0x1100 ? std::uint8_t(NarrowSubstitute) : WideSubstitute;
}

bool isHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Width of the character starting at text[i]; *units receives its number of code units.
int charWidthAt(const QString &text, qsizetype i, int *units, const Cp932Tables &t)
{
    const char16_t c = text[i].unicode();
    if (c < 0x80) {
        *units = 1;
        return 1;
    }
    // A surrogate pair counts as two bytes, matching the wide substitute toCp932 writes; a lone
    // surrogate falls through to codeFor and counts as one.
    if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1].unicode())) {
        *units = 2;
        return 2; // beyond the BMP: never in CP932, written as the wide substitute
    }
    *units = 1;
    return codeFor(c, t) > 0xFF ? 2 : 1;
}

bool isControlKey(int code)
{
    return code == 8 || code == 9 || code == 10 || code == 13 || code == 27;
}

} // namespace

// Width of one code unit without its neighbour, so a surrogate half counts 1 here.
int cp932Width(char16_t c)
{
    if (c < 0x80) {
        return 1;
    }
    return codeFor(c, tables()) > 0xFF ? 2 : 1;
}

bool isCp932Encodable(char16_t c)
{
    // Looks only at the table, so a unit written only as a substitute counts as not encodable.
    return tables().encode[c] != NoCode;
}

QByteArray toCp932(const QString &text)
{
    const Cp932Tables &t = tables();
    QByteArray out;
    // At most two bytes per code unit, so this reserve covers the whole output.
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            out.append(char(c));
            continue;
        }
        std::uint16_t code;
        if (isHighSurrogate(c) && i + 1 < text.size() && isLowSurrogate(text[i + 1].unicode())) {
            code = WideSubstitute;
            ++i;
        } else {
            code = codeFor(c, t);
        }
        if (code > 0xFF) {
            out.append(char(code >> 8));
        }
        out.append(char(code & 0xFF));
    }
    return out;
}

QString fromCp932(const char *data, qsizetype size)
{
    const Cp932Tables &t = tables();
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const std::uint8_t b = std::uint8_t(data[i]);
        if (b < 0x80) {
            out.append(QChar(char16_t(b)));
            continue;
        }
        // A lead byte whose trail does not form a known code, or that ends the data, becomes '?',
        // and the byte after it is then read on its own.
        if (t.lead[b] && i + 1 < size) {
            const std::uint16_t c = t.decode[b << 8 | std::uint8_t(data[i + 1])];
            if (c != NoCode) {
                out.append(QChar(char16_t(c)));
                ++i;
                continue;
            }
        }
        const std::uint16_t c = t.lead[b] ? NoCode : t.decode[b];
        out.append(c == NoCode ? QChar(u'?') : QChar(char16_t(c)));
    }
    return out;
}

QString fromCp932(const QByteArray &bytes)
{
    return fromCp932(bytes.constData(), bytes.size());
}

int LenByte(const QString &text)
{
    const Cp932Tables &t = tables();
    int n = 0;
    for (qsizetype i = 0; i < text.size();) {
        int units;
        n += charWidthAt(text, i, &units, t);
        i += units;
    }
    return n;
}

// Start is 1-based and counts bytes: MidByte("aあb", 2, 2) takes the two bytes of あ and returns
// "あ". A negative length takes the rest; a cut through a two-byte character is decoded by
// fromCp932's rules.
QString MidByte(const QString &text, int start, int length)
{
    if (start < 1 || length == 0) {
        return {};
    }
    const QByteArray bytes = toCp932(text);
    if (start > bytes.size()) {
        return {};
    }
    return fromCp932(bytes.mid(start - 1, length < 0 ? -1 : length));
}

// Keeps whole characters while they fit: CutByteWidth(3, "aあい") gives "aあ" (1 + 2 = 3; い would
// make 5).
QString CutByteWidth(int width, const QString &text)
{
    const Cp932Tables &t = tables();
    int used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        int units;
        const int w = charWidthAt(text, end, &units, t);
        if (used + w > width) {
            break;
        }
        used += w;
        end += units;
    }
    return text.left(end);
}

// Cuts to width and pads on the right: fitBytesLeft("aあい", 4) gives "aあ" plus one space, since a
// wide character is never split.
QString fitBytesLeft(const QString &text, int width)
{
    const QString cut = CutByteWidth(width, text);
    return cut + QString(qMax(0, width - LenByte(cut)), u' ');
}

QString fitBytesRight(const QString &text, int width)
{
    const Cp932Tables &t = tables();
    // Walk from the right, keeping whole characters while they fit.
    int used = 0;
    qsizetype begin = text.size();
    while (begin > 0) {
        qsizetype at = begin - 1;
        // Stepping back over a low half whose high half precedes it keeps a surrogate pair
        // together as one character.
        if (at > 0 && isLowSurrogate(text[at].unicode()) && isHighSurrogate(text[at - 1].unicode())) {
            --at;
        }
        int units;
        const int w = charWidthAt(text, at, &units, t);
        if (used + w > width) {
            break;
        }
        used += w;
        begin = at;
    }
    // fitBytesRight("aあい", 4) keeps い and あ (4 bytes), stops at a, and pads nothing; the padding
    // goes on the left.
    return QString(qMax(0, width - used), u' ') + text.mid(begin);
}

QString ZeroToSpace(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        // Turns leading zeros to spaces, passing over spaces already there and stopping at
        // anything else: "0 05" gives "   5", "000" gives "   ".
        if (out[i] == u'0') {
            out[i] = u' ';
        } else if (out[i] != u' ') {
            break;
        }
    }
    return out;
}

QString SpaceToZero(const QString &text)
{
    QString out = text;
    // Only leading spaces change: "  12" gives "0012".
    for (qsizetype i = 0; i < out.size() && out[i] == u' '; ++i) {
        out[i] = u'0';
    }
    return out;
}

QString NumOrZero(const QString &text)
{
    return isNumericText(text) ? text : QStringLiteral("0");
}

QString NumOrZero(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral("0");
    }
    // A string is checked as it stands; any other type goes through NullToSpace first, so a
    // Currency or double is tested in the text numberText or its own toString gives.
    if (value.metaType().id() == QMetaType::QString) {
        return NumOrZero(value.toString());
    }
    return NumOrZero(NullToSpace(value));
}

QString NullToSpace(const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        return QStringLiteral(" ");
    }
    QString s;
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        s = value.value<Currency>().toString();
    } else if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float) {
        s = numberText(value.toDouble());
    } else {
        s = value.toString();
    }
    // Never returns an empty string: null, invalid and empty values all give one space.
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

QVariant EmptyToNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString CsvQuote(const QString &text)
{
    QString out = text;
    // Doubles each quote and adds no surrounding quotes: a"b gives a""b.
    out.replace(u'"', QStringLiteral("\"\""));
    return out;
}

QString AddBackslash(const QString &path)
{
    if (path.endsWith(u'\\') || path.endsWith(u'/')) {
        return path;
    }
    // Picks the separator already in use: "a/b" gives "a/b/", "C:\dir" gives "C:\dir\"; an empty
    // path gives a lone backslash.
    return path + (path.contains(u'/') ? u'/' : u'\\');
}

QString GetFileTitle(const QString &path)
{
    // Either separator counts; with none, lastIndexOf gives -1 and the whole path is returned.
    const qsizetype cut = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    return path.mid(cut + 1);
}

// Returns keyCode when the mode lets it through and 0 otherwise; the control keys pass in every
// mode and any other mode number lets every key through.
int KeyCheck(int mode, int keyCode)
{
    if (isControlKey(keyCode)) {
        return keyCode;
    }
    const bool digit = keyCode >= '0' && keyCode <= '9';
    const bool blank = keyCode == ' ';
    const bool upper = keyCode >= 'A' && keyCode <= 'Z';
    const bool lower = keyCode >= 'a' && keyCode <= 'z';
    bool pass = true;
    switch (mode) {
    case 1:
        pass = digit || blank;
        break;
    case 2:
        pass = digit || blank || upper || lower;
        break;
    case 4:
        pass = blank || keyCode == '-';
        break;
    case 6:
        // Only codes that are one CP932 byte pass here, and a lowercase ASCII letter comes back as
        // its uppercase one ('a' gives 'A').
        if (keyCode < 0 || keyCode > 0xFFFF) {
            return 0;
        }
        if (!isCp932Encodable(char16_t(keyCode)) || cp932Width(char16_t(keyCode)) != 1) {
            return 0;
        }
        return lower ? keyCode - ('a' - 'A') : keyCode;
    case 7:
        pass = keyCode == '1' || keyCode == '2' || blank;
        break;
    default:
        break;
    }
    return pass ? keyCode : 0;
}

} // namespace qmz3::common
