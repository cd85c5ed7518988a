/*
 * Rewrites a zip workbook so that each numeric cell of every deflated worksheet holds the shortest
 * decimal that reads back as its value. shortenWorkbookNumbers maps the input file, reads the end
 * record and the central directory into Entry records, then copies the entries one by one into the
 * SaveFile. Worksheets pass through SheetRecoder, which inflates them, runs shortenCellNumbers on
 * chunks that end at "</c>", and deflates them again; every other entry is copied byte for byte.
 * Each new local header is written first with the old CRC and sizes and patched once the recoder
 * knows the new ones. The patched central records then follow all the data, ending in a fresh end
 * record. Zip64 or malformed layouts give AsWritten, and read or write errors give Failed.
 */
#include "print/XlsxDecimals.h"

#include "common/AtomicFile.h"
#include "common/Platform.h"

#include <QFile>

#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Qt::StringLiterals;

namespace qmz3::print {

// Calling std::to_chars without a precision gives the shortest text that parses back to the same
// double. For example, 65.40000000000001 becomes "65.4", while 5e-7 falls outside the plain range
// and becomes "5e-07".
QByteArray shortestDecimal(double value)
{
    // Inside the plain range, fixed output is at most a few dozen characters, so the buffer always
    // has room.
    char buf[400];
    // Plain digits for every figure a report prints; the exponent form only far outside them.
    const double magnitude = std::fabs(value);
    const bool plain = magnitude == 0 || (magnitude >= 1e-6 && magnitude < 1e15);
    const auto r = plain ? std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed)
                         : std::to_chars(buf, buf + sizeof buf, value);
    return QByteArray(buf, int(r.ptr - buf));
}

// Copies the markup unchanged while walking each "<v>…</v>" pair in order, and replaces only the
// text inside a numeric cell's value.
QByteArray shortenCellNumbers(const QByteArray &xml)
{
    QByteArray out;
    out.reserve(xml.size());
    qsizetype at = 0;
    while (true) {
        const qsizetype v = xml.indexOf("<v>", at);
        if (v < 0) {
            break;
        }
        const qsizetype end = xml.indexOf("</v>", v);
        if (end < 0) {
            break;
        }
        // The value is a number unless its cell names another type (shared or inline string,
        // boolean, error, formula string).
        const qsizetype cell = xml.lastIndexOf("<c ", v);
        const qsizetype cellEnd = cell < 0 ? -1 : xml.indexOf('>', cell);
        const QByteArray tag = cell < 0 || cellEnd < 0 ? QByteArray() : xml.mid(cell, cellEnd - cell);
        const bool numeric = cell >= 0 && (!tag.contains(" t=\"") || tag.contains(" t=\"n\""));
        out.append(xml.constData() + at, v + 3 - at);
        const QByteArray text = xml.mid(v + 3, end - v - 3);
        bool ok = false;
        const double value = numeric ? text.toDouble(&ok) : 0;
        // Text that does not parse, or parses to infinity or NaN, is copied exactly as it stood.
        out.append(ok && std::isfinite(value) ? shortestDecimal(value) : text);
        // The next copy starts at "</v>", so the closing tag is carried over with the markup that
        // follows it.
        at = end;
    }
    out.append(xml.constData() + at, xml.size() - at);
    return out;
}

namespace {

// Zip header fields are little-endian regardless of the host, so they are read and written byte by
// byte.
quint16 le16(const uchar *p)
{
    return quint16(p[0] | p[1] << 8);
}

quint32 le32(const uchar *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

void put16(QByteArray &b, quint16 v)
{
    b.append(char(v & 0xff)).append(char(v >> 8));
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, quint16(v & 0xffff));
    put16(b, quint16(v >> 16));
}

// Holds one central directory record. Its CRC, sizes and offset are replaced by the recoded ones
// before the record is written out.
struct Entry
{
    QByteArray central; // the central directory record, offsets and sizes patched on the way
    QByteArray name;
    quint16 method = 0;
    quint32 crc = 0, packed = 0, size = 0, localOffset = 0;
};

// Inflates a worksheet, shortens its numbers and deflates it again, a piece at a time so that a
// worksheet of any size passes through little memory. Cells are only cut after a complete "</c>".
class SheetRecoder
{
public:
    // Negative window bits select raw deflate, which is the form zip entries use, with no zlib
    // header or trailer. The Ok flags let the destructor end only the streams that actually
    // initialised.
    SheetRecoder()
    {
        m_inflate.zalloc = Z_NULL;
        m_deflate.zalloc = Z_NULL;
        m_inflateOk = inflateInit2(&m_inflate, -MAX_WBITS) == Z_OK;
        m_deflateOk = deflateInit2(&m_deflate, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                                   Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~SheetRecoder()
    {
        if (m_inflateOk) {
            inflateEnd(&m_inflate);
        }
        if (m_deflateOk) {
            deflateEnd(&m_deflate);
        }
    }
    SheetRecoder(const SheetRecoder &) = delete;
    SheetRecoder &operator=(const SheetRecoder &) = delete;

    // Recodes the deflated `packed` bytes into `out`; false when they are not a sound stream.
    bool run(const uchar *packed, quint32 packedSize, QIODevice &out)
    {
        if (!m_inflateOk || !m_deflateOk) {
            return false;
        }
        m_inflate.next_in = const_cast<uchar *>(packed);
        m_inflate.avail_in = packedSize;
        // Inflates 256 KiB at a time. Text with no complete cell yet waits in `pending`.
        std::vector<uchar> buf(1 << 18);
        QByteArray pending;
        int status = Z_OK;
        while (status != Z_STREAM_END) {
            m_inflate.next_out = buf.data();
            m_inflate.avail_out = uInt(buf.size());
            // If the input runs out before the stream ends, inflate makes no progress and returns
            // Z_BUF_ERROR, so a truncated sheet fails here instead of looping.
            status = inflate(&m_inflate, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END) {
                return false;
            }
            pending.append(reinterpret_cast<const char *>(buf.data()),
                           qsizetype(buf.size() - m_inflate.avail_out));
            // Cutting after the last "</c>" keeps a "<v>" and its "</v>" in the same chunk. If no
            // "</c>" has been found yet, cut is -1 and nothing is passed on. At the stream end,
            // all remaining text goes through.
            const qsizetype cut = status == Z_STREAM_END ? pending.size() : pending.lastIndexOf("</c>");
            if (cut > 0) {
                const qsizetype take = status == Z_STREAM_END ? cut : cut + 4;
                if (!put(shortenCellNumbers(pending.left(take)), false, out)) {
                    return false;
                }
                pending.remove(0, take);
            }
        }
        // Passing empty text with finish set flushes the deflater and writes its final block.
        return put(QByteArray(), true, out);
    }

    quint32 crc() const { return m_crc; }
    quint32 size() const { return m_size; }
    quint32 packed() const { return m_packed; }

private:
    // CRC and size are counted over the uncompressed text, as the zip headers need them. m_packed
    // counts the compressed bytes that actually reached `out`.
    bool put(const QByteArray &text, bool finish, QIODevice &out)
    {
        m_crc = quint32(crc32(m_crc, reinterpret_cast<const Bytef *>(text.constData()), uInt(text.size())));
        m_size += quint32(text.size());
        m_deflate.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
        m_deflate.avail_in = uInt(text.size());
        std::vector<uchar> buf(1 << 16);
        int status = Z_OK;
        do {
            m_deflate.next_out = buf.data();
            m_deflate.avail_out = uInt(buf.size());
            status = deflate(&m_deflate, finish ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) {
                return false;
            }
            const qint64 n = qint64(buf.size() - m_deflate.avail_out);
            if (out.write(reinterpret_cast<const char *>(buf.data()), n) != n) {
                return false;
            }
            m_packed += quint32(n);
        } while (m_deflate.avail_out == 0 || (finish && status != Z_STREAM_END));
        return true;
    }

    z_stream m_inflate{};
    z_stream m_deflate{};
    bool m_inflateOk = false;
    bool m_deflateOk = false;
    quint32 m_crc = 0, m_size = 0, m_packed = 0;
};

bool isWorksheet(const QByteArray &name)
{
    return name.startsWith("xl/worksheets/sheet") && name.endsWith(".xml");
}

} // namespace

Shortened shortenWorkbookNumbers(const QString &path, common::SaveFile &out, QString *error)
{
    // Every failure path cancels `out`, so no partial workbook is ever committed.
    const auto fail = [error, &out](const QString &why) {
        if (error) {
            *error = why;
        }
        out.cancel();
        return Shortened::Failed;
    };
    QFile in(path);
    errno = 0;
    if (!in.open(QIODevice::ReadOnly)) {
        return fail(common::fileReadReason(path, errno));
    }
    const qint64 total = in.size();
    const uchar *data = total > 0 ? in.map(0, total) : nullptr;
    if (!data) {
        return fail(common::fileReadReason(path, errno));
    }
    // The end record: 22 bytes, no archive comment (the library writes none).
    if (total < 22 || le32(data + total - 22) != 0x06054b50) {
        return Shortened::AsWritten;
    }
    const uchar *eocd = data + total - 22;
    // Reads the entry count, directory size and directory offset from their fixed places in the
    // end record.
    const quint16 count = le16(eocd + 10);
    const quint32 dirSize = le32(eocd + 12);
    const quint32 dirOffset = le32(eocd + 16);
    if (dirOffset == 0xffffffffu || qint64(dirOffset) + dirSize > total - 22) {
        return Shortened::AsWritten; // zip64 or not ours: left as written
    }
    std::vector<Entry> entries;
    const uchar *p = data + dirOffset;
    for (int i = 0; i < count; ++i) {
        if (p + 46 > eocd || le32(p) != 0x02014b50) {
            return Shortened::AsWritten;
        }
        // A central record is 46 fixed bytes plus the name, extra and comment lengths stored at
        // offsets 28, 30 and 32.
        const int len = 46 + le16(p + 28) + le16(p + 30) + le16(p + 32);
        Entry e;
        e.central = QByteArray(reinterpret_cast<const char *>(p), len);
        e.name = QByteArray(reinterpret_cast<const char *>(p + 46), le16(p + 28));
        e.method = le16(p + 10);
        e.crc = le32(p + 16);
        e.packed = le32(p + 20);
        e.size = le32(p + 24);
        e.localOffset = le32(p + 42);
        // An all-ones size or offset means the real value sits in a zip64 extra field, which this
        // reader does not parse.
        if (e.packed == 0xffffffffu || e.size == 0xffffffffu || e.localOffset == 0xffffffffu) {
            return Shortened::AsWritten;
        }
        entries.push_back(std::move(e));
        p += len;
    }

    QByteArray directory;
    for (Entry &e : entries) {
        const uchar *local = data + e.localOffset;
        if (qint64(e.localOffset) + 30 > total || le32(local) != 0x04034b50) {
            out.cancel();
            return Shortened::AsWritten;
        }
        // The data starts after the 30-byte local header and its own name and extra fields. These
        // can differ in length from the central record's fields.
        const uchar *packed = local + 30 + le16(local + 26) + le16(local + 28);
        if (packed + e.packed > data + total) {
            out.cancel();
            return Shortened::AsWritten;
        }
        // This is where the entry's new local header begins in the output. It goes into the
        // central record and is the base for the later patch.
        const quint32 offset = quint32(out.pos());
        // The local header without a data descriptor: sizes and CRC are patched in afterwards.
        QByteArray header;
        put32(header, 0x04034b50);
        put16(header, 20);
        // Clears flag bit 3 because no data descriptor is written. The local extra field is not
        // carried over either, so its length is 0.
        put16(header, quint16(le16(local + 6) & ~0x0008u));
        put16(header, e.method);
        put16(header, le16(local + 10));
        put16(header, le16(local + 12));
        put32(header, e.crc);
        put32(header, e.packed);
        put32(header, e.size);
        put16(header, quint16(e.name.size()));
        put16(header, 0);
        header.append(e.name);
        if (out.write(header) != header.size()) {
            return fail(out.reason());
        }
        if (e.method == Z_DEFLATED && isWorksheet(e.name)) {
            SheetRecoder recoder;
            // The recoder writes straight to the output; its sizes go into both headers.
            if (!recoder.run(packed, e.packed, out)) {
                return fail(out.failed() ? out.reason() : u"ワークシートが壊れています。"_s);
            }
            e.crc = recoder.crc();
            e.packed = recoder.packed();
            e.size = recoder.size();
            const qint64 end = out.pos();
            QByteArray sizes;
            put32(sizes, e.crc);
            put32(sizes, e.packed);
            put32(sizes, e.size);
            // Offset 14 is the CRC field in the local header: signature 4, then version, flags,
            // method, time and date at 2 each. The sizes follow it. After patching, the write
            // position returns to the end of the data.
            if (!out.seek(offset + 14) || out.write(sizes) != sizes.size() || !out.seek(end)) {
                return fail(out.reason());
            }
        } else if (out.write(reinterpret_cast<const char *>(packed), e.packed) != qint64(e.packed)) {
            return fail(out.reason());
        }
        QByteArray central = e.central;
        QByteArray fields;
        put32(fields, e.crc);
        put32(fields, e.packed);
        put32(fields, e.size);
        // The CRC and both sizes occupy bytes 16 to 27 of a central record, and the local header
        // offset occupies bytes 42 to 45.
        central.replace(16, 12, fields);
        QByteArray where;
        put32(where, offset);
        central.replace(42, 4, where);
        // The data descriptor bit goes with the descriptor.
        QByteArray flags;
        put16(flags, quint16(le16(reinterpret_cast<const uchar *>(central.constData()) + 8) & ~0x0008u));
        central.replace(8, 2, flags);
        directory.append(central);
    }
    // The directory is written after all the data, so its offset is the current output position.
    // The disk fields are 0 and both counts are equal.
    const quint32 newDirOffset = quint32(out.pos());
    QByteArray end;
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, quint16(entries.size()));
    put16(end, quint16(entries.size()));
    put32(end, quint32(directory.size()));
    put32(end, newDirOffset);
    put16(end, 0);
    directory.append(end);
    if (out.write(directory) != directory.size()) {
        return fail(out.reason());
    }
    // The mapping is released before `out` is finished. After that, the caller puts the new file
    // in place.
    in.unmap(const_cast<uchar *>(data));
    in.close();
    if (!out.finish()) {
        return fail(out.reason());
    }
    return Shortened::Written;
}

} // namespace qmz3::print
