#include "btrieve/BtrieveReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cstring>

namespace qmz3::btrieve {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 KeySegmentsAt = 0x110;
constexpr qint64 KeySegmentSize = 30;
constexpr qint64 PageHead = 6;
constexpr qint64 TableHead = 8;
constexpr quint16 DataPage = 0x8000;
constexpr quint32 NoRecord = 0xFFFFFFFF;
// Format 5: the file offset of the first deleted record, as the public loader of the format reads it.
constexpr qint64 DeletedChainAt = 0x10;
// Format 5: the free bytes of the data page records are being added to (see findLiveSlotsPastDeleted).
constexpr qint64 FreeBytesAt = 0x2A;
// Format 5: FFFF here marks a file the record manager left inconsistent, to be recovered before use.
constexpr qint64 RecoveryAt = 0x22;
// Format 6: the number of keys again, and where the table of each key's first segment stands.
constexpr qint64 KeyTableCountAt = 0x76;
constexpr qint64 KeyTableAt = 0x78;
// A key segment's count of the distinct values of its key (first segment of each key).
constexpr qint64 ValueCountAt = 0x04;
// Key 0's first segment: the most entries a page of its index holds; where the entries
// of an index page begin.
constexpr qint64 EntriesPerPageAt = 0x0E;
constexpr qint64 IndexEntriesAt = 16;
// The alternate collating sequence: 256 bytes after its page's head and the sequence's name.
constexpr qint64 SequenceAt = 0x0F;
constexpr qint64 SequenceLength = 256;

// Format 6 page types, the second byte of an allocation table entry and of the page's head.
constexpr uchar IndexPages = 0x80;
constexpr uchar SequencePage = 'A';
constexpr uchar FixedDataPage = 'D';
constexpr uchar ExtraPage = 'E';
constexpr uchar VariablePage = 'V';

// Key segment flags.
constexpr quint16 Duplicates = 0x0001;
constexpr quint16 OldBinary = 0x0004;
constexpr quint16 NullAll = 0x0008;
constexpr quint16 Segmented = 0x0010;
constexpr quint16 AltCollating = 0x0020;
constexpr quint16 Descending = 0x0040;
constexpr quint16 ExtendedType = 0x0100;
constexpr quint16 NullAny = 0x0200;
constexpr quint16 NoCase = 0x0400;

// The key types the reader names; which of them it can order is orderable() below.
enum KeyType {
    String = 0,
    Integer = 1,
    Logical = 7,
    LString = 10,
    ZString = 11,
    UnsignedBinary = 14,
    AutoIncrement = 15,
};

// Numbers of the file; every caller checks has() first.
class Bytes
{
public:
    explicit Bytes(const QByteArray &bytes) : m_bytes(bytes) {}
    bool has(qint64 at, qint64 length) const
    {
        return at >= 0 && length >= 0 && at + length <= m_bytes.size();
    }
    quint16 word(qint64 at) const { return quint16(byte(at) | (byte(at + 1) << 8)); }
    quint32 dword(qint64 at) const { return (quint32(word(at)) << 16) | word(at + 2); }
    // Format 6 usage counts, little-endian as the public loader reads them.
    quint32 count(qint64 at) const { return quint32(word(at)) | (quint32(word(at + 2)) << 16); }
    // Format 6 page numbers: [high][type][low][mid], as the public loader reads allocation table
    // entries and page heads.
    qint64 page(qint64 at) const { return (qint64(byte(at)) << 16) | byte(at + 2) | (qint64(byte(at + 3)) << 8); }
    uchar byte(qint64 at) const { return uchar(m_bytes[qsizetype(at)]); }
    bool zero(qint64 at, qint64 length) const
    {
        for (qint64 i = 0; i < length; ++i) {
            if (byte(at + i) != 0) {
                return false;
            }
        }
        return true;
    }

private:
    const QByteArray &m_bytes;
};

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

// Little-endian numbers: the last byte is the most significant.
int compareUnsigned(const uchar *a, const uchar *b, int n)
{
    for (int i = n - 1; i >= 0; --i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return 0;
}

int compareSigned(const uchar *a, const uchar *b, int n)
{
    const bool negA = (a[n - 1] & 0x80) != 0;
    const bool negB = (b[n - 1] & 0x80) != 0;
    if (negA != negB) {
        return negA ? -1 : 1;
    }
    return compareUnsigned(a, b, n);
}

// Text compares byte by byte through a table: each byte itself, its upper case for a key without
// case, or the file's alternate collating sequence.
using Collation = std::array<uchar, 256>;

int compareText(const uchar *a, int lengthA, const uchar *b, int lengthB, const Collation &order)
{
    const int n = std::min(lengthA, lengthB);
    for (int i = 0; i < n; ++i) {
        const uchar x = order[a[i]];
        const uchar y = order[b[i]];
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return sign(lengthA - lengthB);
}

int zeroTerminated(const uchar *p, int n)
{
    const void *end = std::memchr(p, 0, size_t(n));
    return end ? int(static_cast<const uchar *>(end) - p) : n;
}

bool isText(int type)
{
    return type == String || type == LString || type == ZString;
}

// The types and lengths whose order is known: text byte by byte, and the integers of the lengths
// the record manager defines them in (1, 2, 4 or 8 bytes; an autoincrement of 2 or 4), compared as
// the public loaders compare them, little-endian. Other lengths, and the logical type, have no
// public description of their order.
bool orderable(const KeySegment &s)
{
    switch (s.type) {
    case String:
    case ZString:
        return true;
    case LString:
        return s.length >= 1;
    case Integer:
    case UnsignedBinary:
        return s.length == 1 || s.length == 2 || s.length == 4 || s.length == 8;
    case AutoIncrement:
        return s.length == 2 || s.length == 4;
    default:
        return false;
    }
}

int compareSegment(const KeySegment &s, const Collation &order, const QByteArray &recordA,
                   const QByteArray &recordB)
{
    const auto *a = reinterpret_cast<const uchar *>(recordA.constData()) + s.offset;
    const auto *b = reinterpret_cast<const uchar *>(recordB.constData()) + s.offset;
    const int n = s.length;
    int c = 0;
    switch (s.type) {
    case Integer:
    case AutoIncrement:
        c = compareSigned(a, b, n);
        break;
    case UnsignedBinary:
        c = compareUnsigned(a, b, n);
        break;
    case LString:
        c = compareText(a + 1, std::min<int>(a[0], n - 1), b + 1, std::min<int>(b[0], n - 1), order);
        break;
    case ZString:
        c = compareText(a, zeroTerminated(a, n), b, zeroTerminated(b, n), order);
        break;
    default:
        c = compareText(a, n, b, n, order);
        break;
    }
    return (s.flags & Descending) ? -c : c;
}

} // namespace

QString keyTypeName(const KeySegment &segment)
{
    switch (segment.type) {
    case String:
        return u"string"_s;
    case Integer:
        return u"integer"_s;
    case Logical:
        return u"logical"_s;
    case LString:
        return u"lstring"_s;
    case ZString:
        return u"zstring"_s;
    case UnsignedBinary:
        return u"unsigned binary"_s;
    case AutoIncrement:
        return u"autoincrement"_s;
    default:
        return u"type "_s + QString::number(segment.type);
    }
}

namespace {

// One reading of a whole file, in the steps below. A step that finds something it cannot take
// refuses the file (status and reason) and the steps after it are not taken.
class FileReading
{
public:
    explicit FileReading(const QByteArray &file) : m_file(file), m_f(file) {}

    BtrieveContents read()
    {
        if (readControlRecord() && readKeys() && checkRecordLayout() && findDataPages() && findLiveSlots() &&
            readCollation() && orderByKey0() && checkKey0Index()) {
            checkValueCounts();
        }
        return m_c;
    }

private:
    // A slot holding a record: where it stands in the file, and its address as the file's own
    // pointers name it (format 5: the file offset; format 6: logical page × page size + offset).
    struct Place
    {
        qint64 at;
        qint64 address;
    };
    struct Slot
    {
        Place place;
        QByteArray record;
    };

    bool refuse(int status, const QString &reason)
    {
        m_c.status = status;
        m_c.reason = reason;
        m_c.records.clear();
        return false;
    }

    static QString n(qint64 v) { return QString::number(v); }
    static QString hex(qint64 v) { return u"0x"_s + QString::number(v, 16).toUpper(); }

    bool readControlRecord();
    bool chooseControlRecord();
    bool readKeys();
    bool checkRecordLayout();
    bool findDataPages();
    bool mapLogicalPages();
    bool takePage(qint64 table, qint64 entry, qint64 logical, QSet<qint64> &taken);
    bool findLiveSlots();
    void findUsedSlots();
    bool findLiveSlotsPastDeleted();
    bool readCollation();
    bool orderByKey0();
    int compareKey0(const Slot &a, const Slot &b) const;
    bool chainDuplicates(QList<Slot> &found);
    bool checkKey0Index();
    bool walkIndexPage(qint64 logical, int depth, QSet<qint64> &visited, QList<qint64> &addresses);
    bool checkValueCounts();
    QString describe(const Place &p) const;
    QString describePointer(qint64 address) const;

    const QByteArray &m_file;
    const Bytes m_f;
    BtrieveContents m_c;
    bool m_format6 = false;
    // The current file control record's offset.
    qint64 m_fcr = 0;
    // The bytes before the record in its slot: format 6's usage count.
    qint64 m_prefix = 0;
    qint64 m_slotsPerPage = 0;
    // Where each key's first segment stands.
    QList<qint64> m_keyAt;
    // The data pages in page order: where each stands and the address of its first byte.
    QList<Place> m_dataPages;
    // Format 6: the pages holding an alternate collating sequence.
    QList<qint64> m_sequencePages;
    QList<Place> m_live;
    // The byte order of each segment of key 0.
    QList<Collation> m_orders;
    qint64 m_distinctKey0 = 0;
    // The pages that may be key 0's index, by the numbers its pointers name them by: format 6 those
    // of type 0x80 (0x80 + the key's number) by their logical numbers; format 5 those without the
    // data mark that head themselves with their own number. And the slots in the order the data
    // pages give key 0.
    QHash<qint64, qint64> m_key0IndexPages;
    QList<Place> m_order;
    // Where each record's slot stands, by its address; the lengths of key 0's index keys and
    // entries.
    QHash<qint64, qint64> m_atOf;
    qint64 m_indexKeyLength = 0;
    qint64 m_indexEntryLength = 0;
    // The most entries a page of key 0's index holds: its definition's count, and no more than
    // the page has room for.
    qint64 m_indexEntriesPerPage = 0;
};

// The page size, the current control record and the counts it holds.
bool FileReading::readControlRecord()
{
    if (!m_f.has(0, KeySegmentsAt)) {
        return refuse(Status::IoError, u"the file is shorter than a file control record"_s);
    }
    // Format 6 control records begin "FC" and two zero bytes; format 5's begin with four zero bytes.
    m_format6 = m_f.byte(0) == 'F' && m_f.byte(1) == 'C' && m_f.byte(2) == 0 && m_f.byte(3) == 0;
    m_c.version = m_format6 ? 6 : 5;
    m_prefix = m_format6 ? 2 : 0;
    if (!m_format6) {
        if (m_f.dword(0) != 0) {
            return refuse(Status::NotABtrieveFile, u"page 0 is no file control record"_s);
        }
        // The version codes the public loaders of the format take: 3, 4 and 5 in the low byte of
        // the word at 6, the high byte 0.
        const int code = (m_f.byte(6) << 16) | m_f.byte(7);
        if (code < 3 || code > 5) {
            return refuse(Status::NotABtrieveFile, u"version code "_s + n(code) +
                                                       u" is none of the record manager's format 5 files"_s);
        }
        if (m_f.word(RecoveryAt) == 0xFFFF) {
            return refuse(Status::IoError,
                          u"the file is marked as left inconsistent: it needs the record manager's recovery"_s);
        }
    }
    const int pageSize = m_f.word(8);
    if (pageSize < 512 || pageSize > 4096 || pageSize % 512 != 0) {
        return refuse(Status::NotABtrieveFile,
                      u"page size "_s + n(pageSize) + u" is none the record manager writes"_s);
    }
    m_c.pageSize = pageSize;
    if (m_file.size() % pageSize != 0) {
        return refuse(Status::IoError, u"the file's "_s + n(m_file.size()) +
                                           u" bytes are no whole number of pages: it is cut short"_s);
    }
    m_c.pageCount = m_file.size() / pageSize;
    if (m_format6 && !chooseControlRecord()) {
        return false;
    }
    m_c.recordLength = m_f.word(m_fcr + 0x16);
    m_c.physicalLength = m_f.word(m_fcr + 0x18);
    m_c.recordCount = m_f.dword(m_fcr + 0x1A);
    if (m_c.recordLength < 1) {
        return refuse(Status::NotABtrieveFile, u"the record length is 0"_s);
    }
    return true;
}

// Format 6 keeps two control records (physical pages 0 and 1); the one with the higher usage count
// is current, the second when they are equal, as the public loader takes them.
bool FileReading::chooseControlRecord()
{
    const qint64 pageSize = m_c.pageSize;
    if (m_c.pageCount < 4) {
        return refuse(Status::IoError,
                      u"the file is too short for two control records and two allocation tables"_s);
    }
    m_fcr = m_f.count(4) > m_f.count(pageSize + 4) ? 0 : pageSize;
    if (m_f.byte(m_fcr) != 'F' || m_f.byte(m_fcr + 1) != 'C' || m_f.word(m_fcr + 8) != pageSize) {
        return refuse(Status::NotABtrieveFile, u"the current file control record (page "_s + n(m_fcr / pageSize) +
                                                   u") is none, or of another page size"_s);
    }
    return true;
}

// The keys and their segments: format 5 from 0x110 on, format 6 where its table of keys says.
bool FileReading::readKeys()
{
    const int keyCount = m_f.word(m_fcr + 0x14);
    if (keyCount < 1) {
        return refuse(Status::NotABtrieveFile, u"the file has no key 0 to read it by"_s);
    }
    const qint64 end = m_fcr + m_c.pageSize;
    if (m_format6) {
        // The public loader checks the key count against the byte at 0x76 and reads a 2-byte offset
        // of each key's first segment, from the control record's start, at the offset 0x78 gives.
        if (m_f.byte(m_fcr + KeyTableCountAt) != keyCount) {
            return refuse(Status::NotABtrieveFile, u"the control record counts "_s + n(keyCount) +
                                                       u" keys in one place and "_s +
                                                       n(m_f.byte(m_fcr + KeyTableCountAt)) + u" in another"_s);
        }
        const qint64 table = m_fcr + m_f.word(m_fcr + KeyTableAt);
        if (table + 2 * qint64(keyCount) > end) {
            return refuse(Status::NotABtrieveFile, u"the table of keys does not fit the file control record"_s);
        }
        for (int k = 0; k < keyCount; ++k) {
            m_keyAt << m_fcr + m_f.word(table + 2 * k);
        }
    }
    qint64 at = m_fcr + KeySegmentsAt;
    for (int k = 0; k < keyCount; ++k) {
        if (m_format6) {
            at = m_keyAt[k];
        } else {
            m_keyAt << at;
        }
        Key key;
        for (;;) {
            if (at < m_fcr || at + KeySegmentSize > end) {
                return refuse(Status::NotABtrieveFile,
                              u"the segments of key "_s + n(k) + u" do not fit the file control record"_s);
            }
            KeySegment s;
            s.flags = m_f.word(at + 0x08);
            s.offset = m_f.word(at + 0x14) - int(m_prefix);
            s.length = m_f.word(at + 0x16);
            s.type = (s.flags & ExtendedType) ? m_f.byte(at + 0x1C)
                                              : int((s.flags & OldBinary) ? UnsignedBinary : String);
            at += KeySegmentSize;
            if (s.length < 1 || s.offset < 0 || s.offset + s.length > m_c.recordLength) {
                return refuse(Status::NotABtrieveFile,
                              u"a segment of key "_s + n(k) + u" lies outside the record"_s);
            }
            key.segments << s;
            if (!(s.flags & Segmented)) {
                break;
            }
        }
        m_c.keys << key;
    }
    return true;
}

// Key 0 must be one the reader can order, and the slots those of fixed-length records.
bool FileReading::checkRecordLayout()
{
    for (const KeySegment &s : std::as_const(m_c.keys.first().segments)) {
        if (s.flags & (NullAll | NullAny)) {
            return refuse(Status::NotABtrieveFile,
                          u"key 0 has a null value, whose records its order leaves out"_s);
        }
        if ((s.flags & AltCollating) && !isText(s.type)) {
            return refuse(Status::NotABtrieveFile, u"key 0 applies an alternate collating sequence to "_s +
                                                       keyTypeName(s) + u", which is no text"_s);
        }
        if (!orderable(s)) {
            return refuse(Status::NotABtrieveFile,
                          u"key 0 is of "_s + keyTypeName(s) + u" of "_s + n(s.length) +
                              u" bytes, whose order the public descriptions of the format do not give"_s);
        }
    }
    // Fixed-length records are the record, the duplicate pointers and (format 6) the usage count;
    // any other spacing means variable-length or compressed records.
    int duplicateKeys = 0;
    for (const Key &key : std::as_const(m_c.keys)) {
        duplicateKeys += (key.segments.first().flags & Duplicates) ? 1 : 0;
    }
    const qint64 fixedLength = m_prefix + m_c.recordLength + 8 * qint64(duplicateKeys);
    if (m_c.physicalLength != fixedLength) {
        return refuse(Status::NotABtrieveFile, u"the physical record length "_s + n(m_c.physicalLength) +
                                                   u" is not that of fixed-length records ("_s +
                                                   n(fixedLength) +
                                                   u"): variable-length or compressed records"_s);
    }
    m_slotsPerPage = (m_c.pageSize - PageHead) / m_c.physicalLength;
    if (m_slotsPerPage < 1) {
        return refuse(Status::NotABtrieveFile, u"a record does not fit a page"_s);
    }
    return true;
}

// The data pages in page order, logical in format 6 (through the current allocation tables).
bool FileReading::findDataPages()
{
    if (m_format6) {
        if (!mapLogicalPages()) {
            return false;
        }
    } else {
        // Format 5: every page begins with its own number and a word whose high bit marks a data page;
        // the other pages that head themselves so may be key 0's index. A key names the root of its
        // index in the first 4 bytes of its first segment: that page holds no records, whatever its
        // mark says (one bit flipped would read its bytes as records).
        QHash<qint64, int> roots;
        for (qsizetype k = m_keyAt.size() - 1; k >= 0; --k) {
            roots.insert(m_f.dword(m_keyAt[k]), int(k));
        }
        for (qint64 p = 1; p < m_c.pageCount; ++p) {
            const qint64 at = p * m_c.pageSize;
            if (!(m_f.word(at + 4) & DataPage)) {
                if (m_f.dword(at) == quint32(p)) {
                    m_key0IndexPages.insert(p, at);
                }
                continue;
            }
            if (m_f.dword(at) != quint32(p)) {
                return refuse(Status::IoError, u"data page "_s + n(p) + u" names another page number"_s);
            }
            if (roots.contains(p)) {
                return refuse(Status::IoError, u"page "_s + n(p) + u" is marked as a data page, but key "_s +
                                                   n(roots.value(p)) +
                                                   u" names it as the root of its index"_s);
            }
            m_dataPages << Place{at, at};
        }
    }
    if (m_c.recordCount > qint64(m_dataPages.size()) * m_slotsPerPage) {
        return refuse(Status::IoError, u"the file counts "_s + n(m_c.recordCount) +
                                           u" records, more than its data pages hold"_s);
    }
    return true;
}

// Format 6, as the public loaders read it: the page allocation tables stand in pairs, the first at
// physical pages 2 and 3 and each further one a quarter page size of pages on; of a pair, the
// table with the higher usage count (at 4) is current, the second when they are equal. After an
// 8-byte head ("PP" first), each 4-byte entry maps one logical page, logical page 1 first, as
// [high][type][low][mid]: the physical page number's three bytes and the page type (0 for an
// unused entry). Every page a current table maps heads itself with its own logical number and
// type, in the same form.
bool FileReading::mapLogicalPages()
{
    const qint64 pageSize = m_c.pageSize;
    const qint64 entries = (pageSize - TableHead) / 4;
    const qint64 spacing = pageSize / 4;
    QSet<qint64> taken;
    for (qint64 pair = 0;; ++pair) {
        const qint64 first = (2 + pair * spacing) * pageSize;
        const bool tables = m_f.has(first, 2 * pageSize) && m_f.byte(first) == 'P' && m_f.byte(first + 1) == 'P' &&
                            m_f.byte(first + pageSize) == 'P' && m_f.byte(first + pageSize + 1) == 'P';
        if (!tables) {
            // Past the last pair the file holds no more; the first pair it must hold.
            if (pair == 0) {
                return refuse(Status::NotABtrieveFile, u"pages 2 and 3 are no page allocation tables"_s);
            }
            return true;
        }
        const qint64 table = m_f.count(first + 4) > m_f.count(first + pageSize + 4) ? first : first + pageSize;
        // The record manager writes the control record with the tables it belongs to, under one
        // usage count (in the real files of the format 2689, 2 and 2 in both). A current table of
        // another count was not written with the control record, and the one of the pair that was
        // may be the other: its pages would give an older version of some records.
        if (m_f.count(table + 4) != m_f.count(m_fcr + 4)) {
            return refuse(Status::IoError,
                          u"the current page allocation table at page "_s + n(table / pageSize) +
                              u" has usage count "_s + n(m_f.count(table + 4)) +
                              u", the current file control record "_s + n(m_f.count(m_fcr + 4)) +
                              u": they were not written together"_s);
        }
        for (qint64 i = 0; i < entries; ++i) {
            if (!takePage(table, table + TableHead + 4 * i, pair * entries + i + 1, taken)) {
                return false;
            }
        }
    }
}

// One entry of a current allocation table.
bool FileReading::takePage(qint64 table, qint64 entry, qint64 logical, QSet<qint64> &taken)
{
    const qint64 pageSize = m_c.pageSize;
    const uchar type = m_f.byte(entry + 1);
    if (type == 0) {
        return true;
    }
    const qint64 physical = m_f.page(entry);
    const QString named = u"logical page "_s + n(logical) + u" (table at "_s + n(table) + u")"_s;
    if (physical >= m_c.pageCount) {
        return refuse(Status::IoError, named + u" points to page "_s + n(physical) + u", outside the file"_s);
    }
    const qint64 spacing = pageSize / 4;
    const bool controlPage = physical < 2 || (physical - 2) % spacing < 2;
    if (controlPage || taken.contains(physical)) {
        return refuse(Status::IoError, named + u" points to page "_s + n(physical) + u", which is taken"_s);
    }
    taken.insert(physical);
    const qint64 at = physical * pageSize;
    if (m_f.page(at) != logical || m_f.byte(at + 1) != type) {
        return refuse(Status::IoError, u"page "_s + n(physical) + u" heads itself as logical page "_s +
                                           n(m_f.page(at)) + u" of type "_s + hex(m_f.byte(at + 1)) +
                                           u", but "_s + named + u" maps it as type "_s + hex(type));
    }
    if (type == IndexPages) {
        m_key0IndexPages.insert(logical, at);
    }
    if (type & IndexPages) {
        return true;
    }
    switch (type) {
    case FixedDataPage:
        if (!(m_f.word(at + 4) & DataPage)) {
            return refuse(Status::IoError, u"data page "_s + n(logical) + u" lacks the mark of a data page"_s);
        }
        m_dataPages << Place{at, logical * pageSize};
        return true;
    case SequencePage:
        m_sequencePages << at;
        return true;
    case ExtraPage:
    case VariablePage:
        return true;
    default:
        return refuse(Status::NotABtrieveFile,
                      named + u" is of page type "_s + hex(type) + u", which the format does not know"_s);
    }
}

// The slots holding records, in page order; as many as the file counts.
bool FileReading::findLiveSlots()
{
    if (m_format6) {
        findUsedSlots();
    } else if (!findLiveSlotsPastDeleted()) {
        return false;
    }
    if (m_live.size() != m_c.recordCount) {
        return refuse(Status::IoError, u"the file counts "_s + n(m_c.recordCount) +
                                           u" records, its data pages hold "_s + n(m_live.size()));
    }
    return true;
}

// Format 6: the slots whose usage count is not 0.
void FileReading::findUsedSlots()
{
    for (const Place &page : std::as_const(m_dataPages)) {
        for (qint64 s = 0; s < m_slotsPerPage; ++s) {
            const qint64 offset = PageHead + s * m_c.physicalLength;
            if (m_f.word(page.at + offset) != 0) {
                m_live << Place{page.at + offset, page.address + offset};
            }
        }
    }
}

// Format 5: the slots neither on the chain of deleted records nor never used.
bool FileReading::findLiveSlotsPastDeleted()
{
    QSet<qint64> slotStarts;
    for (const Place &page : std::as_const(m_dataPages)) {
        for (qint64 s = 0; s < m_slotsPerPage; ++s) {
            slotStarts.insert(page.at + PageHead + s * m_c.physicalLength);
        }
    }
    QSet<qint64> deleted;
    for (quint32 next = m_f.dword(m_fcr + DeletedChainAt); next != NoRecord; next = m_f.dword(next)) {
        if (!slotStarts.contains(next) || deleted.contains(next)) {
            return refuse(Status::IoError, u"the chain of deleted records leads to "_s + n(next) +
                                               u", which is no free record slot"_s);
        }
        deleted.insert(next);
    }
    for (const Place &page : std::as_const(m_dataPages)) {
        for (qint64 s = 0; s < m_slotsPerPage; ++s) {
            const qint64 at = page.at + PageHead + s * m_c.physicalLength;
            if (!deleted.contains(at)) {
                m_live << Place{at, at};
            }
        }
    }
    // The record manager fills a data page before it takes the next, and a freed slot joins the
    // deleted chain: the slots never used are the last ones of the last data page. How many, the
    // control record's word at 0x2A says where it gives a whole number of slots: in the files the
    // record manager wrote, it holds the free bytes of that page (page size - 6 - its used slots ×
    // the physical record length). Where it does not, the record count says. Either way those
    // slots must be all zero.
    const qint64 used = m_c.pageSize - PageHead - m_f.word(m_fcr + FreeBytesAt);
    const bool told = !m_dataPages.isEmpty() && used >= 0 && used % m_c.physicalLength == 0 &&
                      used / m_c.physicalLength <= m_slotsPerPage;
    const qint64 neverUsed = told ? m_slotsPerPage - used / m_c.physicalLength : m_live.size() - m_c.recordCount;
    if (neverUsed < 0 || neverUsed > m_slotsPerPage || (neverUsed > 0 && m_dataPages.isEmpty())) {
        return refuse(Status::IoError, u"the file counts "_s + n(m_c.recordCount) + u" records, its data pages hold "_s +
                                           n(m_live.size()) + u" besides the deleted ones"_s);
    }
    const qint64 lastPage = m_dataPages.isEmpty() ? 0 : m_dataPages.last().at;
    for (qint64 s = m_slotsPerPage - neverUsed; s < m_slotsPerPage; ++s) {
        const qint64 at = lastPage + PageHead + s * m_c.physicalLength;
        if (deleted.contains(at) || !m_f.zero(at, m_c.physicalLength)) {
            return refuse(Status::IoError, u"the slot at "_s + n(at) +
                                               u" holds data, but the file takes it as never used"_s);
        }
    }
    m_live.resize(m_live.size() - neverUsed);
    return true;
}

// The byte order of each segment of key 0: the alternate collating sequence where the segment
// names one. Format 5 keeps it on page 1, format 6 on the page its allocation table types "A"; both
// head the page with 0xAC at 6 and the sequence's name, and the 256 bytes follow at 0x0F, as the
// public loaders read them.
bool FileReading::readCollation()
{
    Collation same;
    Collation upper;
    for (int c = 0; c < 256; ++c) {
        same[c] = uchar(c);
        upper[c] = c >= 'a' && c <= 'z' ? uchar(c - 'a' + 'A') : uchar(c);
    }
    Collation sequence = same;
    bool needed = false;
    for (const KeySegment &s : std::as_const(m_c.keys.first().segments)) {
        needed = needed || (s.flags & AltCollating);
    }
    if (needed) {
        qint64 at = -1;
        if (m_format6) {
            if (m_sequencePages.size() > 1) {
                return refuse(Status::NotABtrieveFile,
                              u"the file holds "_s + n(m_sequencePages.size()) +
                                  u" alternate collating sequences, and the public descriptions of the format do not say which key 0 uses"_s);
            }
            at = m_sequencePages.isEmpty() ? -1 : m_sequencePages.first();
        } else {
            const uchar head[] = {0, 0, 1, 0, 0, 0, 0xAC};
            at = m_c.pageSize;
            for (qint64 i = 0; i < qint64(sizeof head); ++i) {
                at = m_f.has(m_c.pageSize + i, 1) && m_f.byte(m_c.pageSize + i) == head[i] ? at : -1;
            }
        }
        if (at < 0 || m_f.byte(at + 6) != 0xAC || !m_f.has(at + SequenceAt, SequenceLength)) {
            return refuse(Status::NotABtrieveFile, u"key 0 uses an alternate collating sequence, and the file holds none "
                                                   u"where the format keeps it"_s);
        }
        for (int c = 0; c < 256; ++c) {
            sequence[c] = m_f.byte(at + SequenceAt + c);
        }
    }
    for (const KeySegment &s : std::as_const(m_c.keys.first().segments)) {
        m_orders << ((s.flags & AltCollating) ? sequence : (s.flags & NoCase) ? upper : same);
    }
    return true;
}

int FileReading::compareKey0(const Slot &a, const Slot &b) const
{
    const QList<KeySegment> &segments = m_c.keys.first().segments;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (const int d = compareSegment(segments[i], m_orders[i], a.record, b.record)) {
            return d;
        }
    }
    return 0;
}

// Key-0 order without walking the index: the records sorted by their key-0 segments, records of
// one key 0 in the order they were inserted.
bool FileReading::orderByKey0()
{
    QList<Slot> found;
    for (const Place &p : std::as_const(m_live)) {
        found << Slot{p, m_file.mid(qsizetype(p.at + m_prefix), m_c.recordLength)};
    }
    std::stable_sort(found.begin(), found.end(),
                     [this](const Slot &a, const Slot &b) { return compareKey0(a, b) < 0; });
    qsizetype repeated = -1;
    for (qsizetype i = 0; i < found.size(); ++i) {
        const bool same = i > 0 && compareKey0(found[i - 1], found[i]) == 0;
        m_distinctKey0 += same ? 0 : 1;
        repeated = same && repeated < 0 ? i : repeated;
    }
    if (m_c.keys.first().segments.first().flags & Duplicates) {
        if (!chainDuplicates(found)) {
            return false;
        }
    } else if (repeated >= 0) {
        // The record manager never lets a unique key hold one value twice: one of the two is no
        // record (a freed or never-used slot taken for one), or the key is not what the file says.
        return refuse(Status::IoError, describe(found[repeated - 1].place) + u" and "_s +
                                           describe(found[repeated].place) +
                                           u" hold one value of key 0, which allows no duplicates"_s);
    }
    for (const Slot &s : std::as_const(found)) {
        m_c.records << s.record;
        m_order << s.place;
    }
    return true;
}

QString FileReading::describe(const Place &p) const
{
    if (!m_format6) {
        return u"the record at "_s + n(p.at);
    }
    return u"the record at logical page "_s + n(p.address / m_c.pageSize) + u" offset "_s +
           n(p.address % m_c.pageSize);
}

QString FileReading::describePointer(qint64 address) const
{
    if (!m_format6) {
        return u"the record at "_s + n(address);
    }
    return u"the record at logical page "_s + n(address / m_c.pageSize) + u" offset "_s +
           n(address % m_c.pageSize);
}

// Each record's first duplicate pointers (those of key 0, right after the record) link it to the
// record of the same key 0 inserted just before it and to the one inserted just after, by the
// addresses the file's pointers use: file offsets in format 5; in format 6 logical page × page
// size + offset in the page, as the index and the duplicate pointers of the record manager's
// format 6 files resolve. The records of each key 0 are put in that order; links that do not chain
// them all refuse the file, for then the order of the duplicates cannot be read.
bool FileReading::chainDuplicates(QList<Slot> &found)
{
    const qint64 links = m_prefix + m_c.recordLength;
    QHash<qint64, qint64> placeOf;
    for (const Slot &s : std::as_const(found)) {
        placeOf.insert(s.place.address, s.place.at);
    }
    const auto previous = [&](qint64 address) { return m_f.dword(placeOf.value(address) + links); };
    const auto next = [&](qint64 address) { return m_f.dword(placeOf.value(address) + links + 4); };
    for (qsizetype first = 0; first < found.size();) {
        qsizetype last = first + 1;
        while (last < found.size() && compareKey0(found[first], found[last]) == 0) {
            ++last;
        }
        QHash<qint64, Slot> members;
        QList<qint64> heads;
        for (qsizetype i = first; i < last; ++i) {
            members.insert(found[i].place.address, found[i]);
            if (previous(found[i].place.address) == NoRecord) {
                heads << found[i].place.address;
            }
        }
        QList<qint64> chain;
        if (heads.size() == 1) {
            chain << heads.first();
            QSet<qint64> chained{heads.first()};
            while (chain.size() < members.size()) {
                const qint64 following = next(chain.last());
                if (!members.contains(following) || chained.contains(following) ||
                    previous(following) != chain.last()) {
                    break;
                }
                chain << following;
                chained.insert(following);
            }
        }
        if (chain.size() != members.size() || next(chain.last()) != NoRecord) {
            return refuse(Status::IoError, u"the duplicate pointers of "_s + describe(found[first].place) +
                                               u" do not chain the "_s + n(members.size()) +
                                               u" records of its key 0: the order of its duplicates cannot be read"_s);
        }
        for (const qint64 address : std::as_const(chain)) {
            found[first++] = members.value(address);
        }
    }
    return true;
}

// Format 6 keeps key 0's index as a tree of pages of type 0x80 (0x80 + the key's number), whose
// root key 0's first segment names in its first 4 bytes, in the page form [high][type][low][mid].
// Format 5 keeps it as a tree of the pages without the data mark, named by their numbers (the root
// in those 4 bytes, high word first, as the file's other 4-byte numbers), and its pages in the
// same form as format 6's, as the real files of the format bear it out (MBBSEMU.DAT's four keys).
// The segment gives at 0x0A the length of the key (its segments together), at 0x0C that of an
// index entry and at 0x0E the most entries a page holds. An index page heads itself as other pages
// do and counts its entries at 6; at 12 it names the page of the entries below its first entry, at
// 8 the page of those above its last (FFFFFFFF both in a leaf; a leaf without entries, the root of
// a file without records, has zeros from 12). The entries follow from 16: the key, the record's
// address (as the duplicate pointers give it), for a key with duplicates the address of the last
// record of that value, then the page of the entries between this entry and the next (unused after
// the last, so that a page full to its last byte but those 4 holds the most entries).
// The public loaders read no index page; this layout is the one the real files of the format bear
// out, WCCACMS2.DAT's tree of 38 pages naming its 7,639 records in the order of its records list.
// Walked in order, the index names every record in key-0 order: where the data pages, read by the
// key's definition, give another set of records or another order, the file is refused, for one
// of the two does not tell the records the record manager holds. Where key 0 names no page of its
// index (a file written without one), the order rests on the data pages alone.
bool FileReading::checkKey0Index()
{
    const qint64 segment = m_keyAt.first();
    qint64 root = 0;
    if (m_format6) {
        root = m_f.page(segment);
        if (m_f.byte(segment + 1) != IndexPages || !m_key0IndexPages.contains(root)) {
            return true;
        }
    } else {
        // Page 0 is the control record: a root there, or past the file, names none. A page of the
        // file named is walked, and refused where it is no page of an index.
        root = m_f.dword(segment);
        if (root < 1 || root >= m_c.pageCount) {
            return true;
        }
    }
    qint64 keyLength = 0;
    for (const KeySegment &s : std::as_const(m_c.keys.first().segments)) {
        keyLength += s.length;
    }
    const bool duplicates = m_c.keys.first().segments.first().flags & Duplicates;
    m_indexKeyLength = m_f.word(segment + 0x0A);
    m_indexEntryLength = m_f.word(segment + 0x0C);
    if (m_indexKeyLength != keyLength || m_indexEntryLength != keyLength + (duplicates ? 12 : 8)) {
        return refuse(Status::IoError, u"key 0's index gives keys of "_s + n(m_indexKeyLength) +
                                           u" bytes in entries of "_s + n(m_indexEntryLength) +
                                           u", where its segments make keys of "_s + n(keyLength) +
                                           u" bytes"_s);
    }
    // A page's last entry ends with its record address(es): the page below past it stands at 8,
    // so the page need hold no more than 12 + entries × entry length bytes.
    m_indexEntriesPerPage = std::min<qint64>(m_f.word(segment + EntriesPerPageAt),
                                             (m_c.pageSize - IndexEntriesAt + 4) / m_indexEntryLength);
    for (const Place &p : std::as_const(m_order)) {
        m_atOf.insert(p.address, p.at);
    }
    QSet<qint64> visited;
    QList<qint64> addresses;
    if (!walkIndexPage(root, 0, visited, addresses)) {
        return false;
    }
    for (qsizetype i = 0; i < std::max(addresses.size(), m_order.size()); ++i) {
        if (i >= addresses.size() || i >= m_order.size()) {
            return refuse(Status::IoError, u"key 0's index names "_s + n(addresses.size()) +
                                               u" records, the data pages hold "_s + n(m_order.size()) +
                                               u": they disagree on the records of the file"_s);
        }
        if (addresses[i] != m_order[i].address) {
            return refuse(Status::IoError,
                          u"key 0's index puts "_s + describePointer(addresses[i]) + u" at place "_s +
                              n(i + 1) + u", the data pages read by key 0 "_s + describe(m_order[i]) +
                              u": they disagree on the records of the file or their order"_s);
        }
    }
    return true;
}

// One page of key 0's index and the pages below it, in key order: the record addresses its entries
// name go to addresses (for a key with duplicates, each value's records along their duplicate
// pointers, from its first to its last).
bool FileReading::walkIndexPage(qint64 logical, int depth, QSet<qint64> &visited, QList<qint64> &addresses)
{
    const QString named = u"page "_s + n(logical) + u" of key 0's index"_s;
    // A page named twice is a loop; the bound on the depth keeps a damaged tree from going deeper
    // than any the record manager writes (one of 64 levels would index more records than a file
    // can hold).
    if (!m_key0IndexPages.contains(logical) || visited.contains(logical) || depth > 64) {
        return refuse(Status::IoError,
                      named + u" is named where it cannot stand (no page of the index, or named twice)"_s);
    }
    visited.insert(logical);
    const qint64 at = m_key0IndexPages.value(logical);
    const qint64 entries = m_f.word(at + 6);
    // A leaf names no page past its last entry. Its page below the first entry is FFFFFFFF too,
    // but where it has no entry that place is the unused end of the entries, zero, as after the
    // last entry of every leaf: the root of a file without records. What format 5 writes past a
    // root without entries no file shows: such a root names no record, whatever it holds there.
    const bool leaf = m_f.dword(at + 8) == NoRecord || (!m_format6 && depth == 0 && entries == 0);
    if (entries > m_indexEntriesPerPage || (!leaf && entries == 0)) {
        return refuse(Status::IoError,
                      named + u" counts "_s + n(entries) + u" entries, which it cannot hold"_s);
    }
    const auto below = [&](qint64 pointer) -> bool {
        if (leaf) {
            return true;
        }
        if (m_format6 && m_f.byte(pointer + 1) != IndexPages) {
            return refuse(Status::IoError,
                          named + u" names a page below it that is no page of key 0's index"_s);
        }
        return walkIndexPage(m_format6 ? m_f.page(pointer) : m_f.dword(pointer), depth + 1, visited,
                             addresses);
    };
    const bool duplicates = m_indexEntryLength == m_indexKeyLength + 12;
    const qint64 links = m_prefix + m_c.recordLength;
    for (qint64 e = 0; e < entries; ++e) {
        const qint64 entry = at + IndexEntriesAt + e * m_indexEntryLength;
        if (!below(e == 0 ? at + 12 : entry - 4)) {
            return false;
        }
        const qint64 first = m_f.dword(entry + m_indexKeyLength);
        if (!duplicates) {
            addresses << first;
        } else {
            const qint64 last = m_f.dword(entry + m_indexKeyLength + 4);
            qint64 address = first;
            for (;;) {
                // Every step must name a record of the file, and no more of them than it holds.
                if (!m_atOf.contains(address) || addresses.size() >= m_order.size() ||
                    (address == first && m_f.dword(m_atOf.value(address) + links) != NoRecord)) {
                    return refuse(Status::IoError,
                                  named + u" names "_s + describePointer(first) +
                                      u" as the first of a value of key 0, and its duplicate "
                                      u"pointers do not lead through records to the last"_s);
                }
                addresses << address;
                const qint64 next = m_f.dword(m_atOf.value(address) + links + 4);
                if (address == last) {
                    if (next != NoRecord) {
                        return refuse(Status::IoError,
                                      named + u" names "_s + describePointer(last) +
                                          u" as the last of a value of key 0, but its duplicate "
                                          u"pointers go on"_s);
                    }
                    break;
                }
                address = next;
            }
        }
    }
    return below(at + 8);
}

// Each key's first segment counts the distinct values of the key (at 0x04, in the files the record
// manager wrote): for a key without duplicates as many as the records, for key 0 as many as the
// values read. A record count and a deleted chain that lie together, taking a freed slot for a
// record, do not agree with them. Keys with a null value leave records out of their count.
bool FileReading::checkValueCounts()
{
    for (qsizetype k = 0; k < m_c.keys.size(); ++k) {
        bool nullable = false;
        for (const KeySegment &s : std::as_const(m_c.keys[k].segments)) {
            nullable = nullable || (s.flags & (NullAll | NullAny));
        }
        const bool duplicates = m_c.keys[k].segments.first().flags & Duplicates;
        if (nullable || (duplicates && k != 0)) {
            continue;
        }
        const qint64 values = m_f.dword(m_keyAt[k] + ValueCountAt);
        const qint64 expected = duplicates ? m_distinctKey0 : m_c.recordCount;
        if (values != expected) {
            return refuse(Status::IoError, u"key "_s + n(k) + u" counts "_s + n(values) + u" values, where the file holds "_s +
                                               n(expected) + (duplicates ? u" values of key 0"_s : u" records"_s));
        }
    }
    return true;
}

} // namespace

BtrieveContents readBtrieve(const QByteArray &file)
{
    return FileReading(file).read();
}

BtrieveReader::BtrieveReader(int recordLength) : m_recordLength(recordLength) {}

int BtrieveReader::open(const QString &path)
{
    reset();
    QFile file(path);
    if (!QFileInfo(path).isFile()) {
        m_contents.status = Status::FileNotFound;
        m_contents.reason = path + u" does not exist"_s;
        return m_contents.status;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_contents.status = Status::IoError;
        m_contents.reason = file.errorString();
        return m_contents.status;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_contents.status = Status::IoError;
        m_contents.reason = file.errorString();
        return m_contents.status;
    }
    m_contents = readBtrieve(bytes);
    m_open = m_contents.status == Status::Ok;
    return m_contents.status;
}

int BtrieveReader::get(QByteArray &record, qsizetype position)
{
    if (!m_open) {
        return Status::FileNotOpen;
    }
    // The caller's buffer is made for its own records: a file of another record length is not read.
    if (m_contents.recordLength != m_recordLength) {
        return Status::DataBufferTooShort;
    }
    if (position < 0) {
        return Status::InvalidPositioning;
    }
    if (position >= m_contents.records.size()) {
        return Status::EndOfFile;
    }
    m_position = position;
    record = m_contents.records[position];
    return Status::Ok;
}

int BtrieveReader::getFirst(QByteArray &record)
{
    return get(record, 0);
}

int BtrieveReader::getNext(QByteArray &record)
{
    return get(record, m_position < 0 ? -1 : m_position + 1);
}

int BtrieveReader::reset()
{
    m_open = false;
    m_position = -1;
    m_contents = {};
    return Status::Ok;
}

int BtrieveReader::stop()
{
    return reset();
}

} // namespace qmz3::btrieve
