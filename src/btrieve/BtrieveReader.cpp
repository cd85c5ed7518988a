#include "btrieve/BtrieveReader.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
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

// The key types the reader can order.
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

uchar folded(uchar c, bool noCase)
{
    return noCase && c >= 'a' && c <= 'z' ? uchar(c - 'a' + 'A') : c;
}

int compareText(const uchar *a, int lengthA, const uchar *b, int lengthB, bool noCase)
{
    const int n = std::min(lengthA, lengthB);
    for (int i = 0; i < n; ++i) {
        const uchar x = folded(a[i], noCase);
        const uchar y = folded(b[i], noCase);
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

bool orderable(const KeySegment &s)
{
    switch (s.type) {
    case String:
    case Integer:
    case Logical:
    case ZString:
    case UnsignedBinary:
    case AutoIncrement:
        return true;
    case LString:
        return s.length >= 1;
    default:
        return false;
    }
}

int compareSegment(const KeySegment &s, const QByteArray &recordA, const QByteArray &recordB)
{
    const auto *a = reinterpret_cast<const uchar *>(recordA.constData()) + s.offset;
    const auto *b = reinterpret_cast<const uchar *>(recordB.constData()) + s.offset;
    const int n = s.length;
    const bool noCase = (s.flags & NoCase) != 0;
    int c = 0;
    switch (s.type) {
    case Integer:
    case AutoIncrement:
        c = compareSigned(a, b, n);
        break;
    case Logical:
    case UnsignedBinary:
        c = compareUnsigned(a, b, n);
        break;
    case LString:
        c = compareText(a + 1, std::min<int>(a[0], n - 1), b + 1, std::min<int>(b[0], n - 1), noCase);
        break;
    case ZString:
        c = compareText(a, zeroTerminated(a, n), b, zeroTerminated(b, n), noCase);
        break;
    default:
        c = compareText(a, n, b, n, noCase);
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
        if (readControlRecord() && readKeys() && checkRecordLayout() && findDataPages() && findLiveSlots()) {
            orderByKey0();
        }
        return m_c;
    }

private:
    struct Slot
    {
        qint64 at;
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

    bool readControlRecord();
    bool readKeys();
    bool checkRecordLayout();
    bool findDataPages();
    bool takeDataPage(qint64 physical, qint64 number);
    bool mapLogicalPages();
    bool findLiveSlots();
    void findUsedSlots();
    bool findLiveSlotsPastDeleted();
    bool orderByKey0();
    int compareKey0(const Slot &a, const Slot &b) const;
    bool chainDuplicates(QList<Slot> &found);

    const QByteArray &m_file;
    const Bytes m_f;
    BtrieveContents m_c;
    bool m_format6 = false;
    // The current file control record's offset.
    qint64 m_fcr = 0;
    // The bytes before the record in its slot: format 6's usage count.
    qint64 m_prefix = 0;
    qint64 m_slotsPerPage = 0;
    int m_duplicateKeys = 0;
    QList<qint64> m_dataPages;
    QList<qint64> m_live;
};

// The page size, the current control record and the counts it holds.
bool FileReading::readControlRecord()
{
    if (!m_f.has(0, KeySegmentsAt)) {
        return refuse(Status::IoError, u"the file is shorter than a file control record"_s);
    }
    m_format6 = m_file.startsWith("FC");
    m_c.version = m_format6 ? 6 : 5;
    m_prefix = m_format6 ? 2 : 0;
    if (!m_format6 && m_f.dword(0) != 0) {
        return refuse(Status::NotABtrieveFile, u"page 0 is no file control record"_s);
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

    // The current file control record: format 6 keeps two and counts their use.
    if (m_format6) {
        if (m_c.pageCount < 4) {
            return refuse(Status::IoError,
                          u"the file is too short for two control records and two allocation tables"_s);
        }
        if (m_file.mid(pageSize, 2) == "FC" && m_f.dword(pageSize + 4) > m_f.dword(4)) {
            m_fcr = pageSize;
        }
        if (m_f.word(m_fcr + 8) != pageSize) {
            return refuse(Status::NotABtrieveFile, u"the two file control records differ in page size"_s);
        }
    }
    m_c.recordLength = m_f.word(m_fcr + 0x16);
    m_c.physicalLength = m_f.word(m_fcr + 0x18);
    m_c.recordCount = m_f.dword(m_fcr + 0x1A);
    if (m_c.recordLength < 1) {
        return refuse(Status::NotABtrieveFile, u"the record length is 0"_s);
    }
    return true;
}

// The keys and their segments.
bool FileReading::readKeys()
{
    const int keyCount = m_f.word(m_fcr + 0x14);
    if (keyCount < 1) {
        return refuse(Status::NotABtrieveFile, u"the file has no key 0 to read it by"_s);
    }
    const qint64 segmentRoom = (m_c.pageSize - KeySegmentsAt) / KeySegmentSize;
    qint64 segment = 0;
    for (int k = 0; k < keyCount; ++k) {
        Key key;
        for (;;) {
            if (segment >= segmentRoom) {
                return refuse(Status::NotABtrieveFile,
                              u"the key segments do not fit the file control record"_s);
            }
            const qint64 at = m_fcr + KeySegmentsAt + KeySegmentSize * segment++;
            KeySegment s;
            s.flags = m_f.word(at + 0x08);
            s.offset = m_f.word(at + 0x14) - int(m_prefix);
            s.length = m_f.word(at + 0x16);
            s.type = (s.flags & ExtendedType) ? m_f.byte(at + 0x1C)
                                              : int((s.flags & OldBinary) ? UnsignedBinary : String);
            if (s.length < 1 || s.offset < 0 || s.offset + s.length > m_c.recordLength) {
                return refuse(Status::NotABtrieveFile,
                              u"a segment of key "_s + n(k) + u" lies outside the record"_s);
            }
            key.segments << s;
            if (!(s.flags & Segmented)) {
                break;
            }
        }
        if (key.segments.first().flags & Duplicates) {
            ++m_duplicateKeys;
        }
        m_c.keys << key;
    }
    return true;
}

// Key 0 must be one the reader can order, and the slots those of fixed-length records.
bool FileReading::checkRecordLayout()
{
    for (const KeySegment &s : std::as_const(m_c.keys.first().segments)) {
        if (s.flags & (AltCollating | NullAll | NullAny)) {
            return refuse(
                Status::NotABtrieveFile,
                u"key 0 uses an alternate collating sequence or a null value, which this reader cannot order"_s);
        }
        if (!orderable(s)) {
            return refuse(Status::NotABtrieveFile,
                          u"key 0 is of "_s + keyTypeName(s) + u", which this reader cannot order"_s);
        }
    }
    // Fixed-length records are the record, the duplicate pointers and (format 6) the usage count;
    // any other spacing means variable-length or compressed records.
    const qint64 fixedLength = m_prefix + m_c.recordLength + 8 * qint64(m_duplicateKeys);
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
        for (qint64 p = 1; p < m_c.pageCount; ++p) {
            if (!takeDataPage(p, p)) {
                return refuse(Status::IoError, u"data page "_s + n(p) + u" names another page number"_s);
            }
        }
    }
    if (m_c.recordCount > qint64(m_dataPages.size()) * m_slotsPerPage) {
        return refuse(Status::IoError, u"the file counts "_s + n(m_c.recordCount) +
                                           u" records, more than its data pages hold"_s);
    }
    return true;
}

// Takes the page if it is a data page; false when it is one that names another page number.
bool FileReading::takeDataPage(qint64 physical, qint64 number)
{
    const qint64 at = physical * m_c.pageSize;
    if (!(m_f.word(at + 4) & DataPage)) {
        return true;
    }
    if (m_f.dword(at) != number) {
        return false;
    }
    m_dataPages << at;
    return true;
}

// Format 6: the logical pages through the current table of each pair of allocation tables.
bool FileReading::mapLogicalPages()
{
    const qint64 pageSize = m_c.pageSize;
    const qint64 entries = (pageSize - TableHead) / 4;
    const auto isControlPage = [entries](qint64 p) { return p < 2 || (p - 2) % (entries + 2) < 2; };
    QSet<qint64> used;
    for (qint64 pair = 0;; ++pair) {
        const qint64 first = 2 + pair * (entries + 2);
        if (first >= m_c.pageCount) {
            return true;
        }
        if (first + 1 >= m_c.pageCount) {
            return refuse(Status::IoError, u"the file ends inside a pair of page allocation tables"_s);
        }
        qint64 table = first * pageSize;
        if (m_f.dword(table + pageSize + 4) > m_f.dword(table + 4)) {
            table += pageSize;
        }
        for (qint64 i = 0; i < entries; ++i) {
            const qint64 physical = m_f.dword(table + TableHead + 4 * i);
            if (physical == 0) {
                continue;
            }
            const qint64 logical = pair * entries + i;
            if (physical >= m_c.pageCount) {
                return refuse(Status::IoError, u"logical page "_s + n(logical) + u" points to page "_s +
                                                   n(physical) + u", outside the file"_s);
            }
            if (isControlPage(physical) || used.contains(physical)) {
                return refuse(Status::IoError, u"logical page "_s + n(logical) + u" points to page "_s +
                                                   n(physical) + u", which is taken"_s);
            }
            used.insert(physical);
            if (!takeDataPage(physical, logical)) {
                return refuse(Status::IoError,
                              u"data page "_s + n(logical) + u" names another page number"_s);
            }
        }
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
    for (const qint64 page : std::as_const(m_dataPages)) {
        for (qint64 s = 0; s < m_slotsPerPage; ++s) {
            const qint64 at = page + PageHead + s * m_c.physicalLength;
            if (m_f.word(at) != 0) {
                m_live << at;
            }
        }
    }
}

// Format 5: the slots neither on the chain of deleted records nor never used.
bool FileReading::findLiveSlotsPastDeleted()
{
    QSet<qint64> slotStarts;
    for (const qint64 page : std::as_const(m_dataPages)) {
        for (qint64 s = 0; s < m_slotsPerPage; ++s) {
            slotStarts.insert(page + PageHead + s * m_c.physicalLength);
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
    // A page fills from its first slot and a freed slot joins the deleted chain, so the slots
    // never used are the all-zero ones after the page's last record.
    for (const qint64 page : std::as_const(m_dataPages)) {
        qsizetype end = m_live.size();
        for (qint64 s = 0; s < m_slotsPerPage; ++s) {
            const qint64 at = page + PageHead + s * m_c.physicalLength;
            if (deleted.contains(at)) {
                continue;
            }
            m_live << at;
            if (!m_f.zero(at, m_c.physicalLength)) {
                end = m_live.size();
            }
        }
        m_live.resize(end);
    }
    return true;
}

int FileReading::compareKey0(const Slot &a, const Slot &b) const
{
    for (const KeySegment &s : m_c.keys.first().segments) {
        if (const int d = compareSegment(s, a.record, b.record)) {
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
    for (const qint64 at : std::as_const(m_live)) {
        found << Slot{at, m_file.mid(qsizetype(at + m_prefix), m_c.recordLength)};
    }
    std::stable_sort(found.begin(), found.end(),
                     [this](const Slot &a, const Slot &b) { return compareKey0(a, b) < 0; });
    // Where a file has no duplicate links, equal keys keep their page order: a key 0 without
    // duplicates, and format 6, whose record addresses the public notes on the format do not give.
    if (!m_format6 && (m_c.keys.first().segments.first().flags & Duplicates) && !chainDuplicates(found)) {
        return false;
    }
    for (const Slot &s : std::as_const(found)) {
        m_c.records << s.record;
    }
    return true;
}

// Format 5: each record's first duplicate pointers (those of key 0) link it to the record of the
// same key 0 inserted just before it and to the one inserted just after; the records of each key 0
// are put in that order, and links that do not chain them all refuse the file.
bool FileReading::chainDuplicates(QList<Slot> &found)
{
    const qint64 links = m_prefix + m_c.recordLength;
    const auto previous = [&](qint64 at) { return m_f.dword(at + links); };
    const auto next = [&](qint64 at) { return m_f.dword(at + links + 4); };
    for (qsizetype first = 0; first < found.size();) {
        qsizetype last = first + 1;
        while (last < found.size() && compareKey0(found[first], found[last]) == 0) {
            ++last;
        }
        QHash<qint64, Slot> members;
        QList<qint64> heads;
        for (qsizetype i = first; i < last; ++i) {
            members.insert(found[i].at, found[i]);
            if (previous(found[i].at) == NoRecord) {
                heads << found[i].at;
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
            return refuse(Status::IoError, u"the duplicate links of the record at "_s + n(found[first].at) +
                                               u" do not chain the "_s + n(members.size()) +
                                               u" records of its key 0"_s);
        }
        for (const qint64 at : std::as_const(chain)) {
            found[first++] = members.value(at);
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
