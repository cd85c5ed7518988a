#pragma once

#include "exchange/cards/CardImport.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qmz3::btrieve {

// A reader of the record manager's data files (file formats 5 and 6) that needs no record manager:
// the whole file is read and checked at open, and the gets hand on its records in key-0 order.
// Anything the reader does not understand is refused with a status the record manager uses, so
// that nothing is imported from a file that was not read whole.
//
// What the reader takes from the file, as the public open-source loaders of the format read it and
// as real files of both formats bear out. Every 2-byte number is little-endian; every 4-byte count
// and record pointer is two such words, the high word first.
//
//  File control record (format 5: page 0, beginning with four zero bytes, version code 3 to 5 in
//  the byte at 7, FFFF at 0x22 when the file needs recovery; format 6: physical pages 0 and 1,
//  "FC" and two zero bytes at their start, a little-endian usage count at 0x04, the copy with the
//  higher count current, and the current allocation tables of the same count):
//    0x08 page size (a multiple of 512 up to 4096)      0x10 first deleted record (format 5)
//    0x14 number of keys     0x16 record length      0x18 physical record length
//    0x1A number of records  0x2A free bytes of the data page being filled (format 5)
//    key segments of 30 bytes each: 0x04 the key's count of distinct values (first segment),
//    0x08 flags, 0x14 position, 0x16 length, 0x1C key type. Format 5 lists them from 0x110;
//    format 6 gives each key's first segment's offset in a table whose place 0x78 holds. The first
//    segment gives the root page of the key's index (0x00; format 5 the page's number, format 6 in
//    the page form below), the length of its keys (0x0A) and of its entries (0x0C), and the most
//    entries a page of the index holds (0x0E).
//  Page allocation tables (format 6 only): pairs of pages at physical pages 2 and 3 and every
//    quarter page size of pages on, "PP" first and a usage count at 0x04 (the higher count is
//    current); then one 4-byte entry per logical page, logical page 1 first, [high][type][low][mid]:
//    the physical page's number in three bytes and the page type ('D' fixed-length data, 'A' the
//    alternate collating sequence, high bit an index page, 0 unused). Each page a table maps heads
//    itself with its logical number and type in the same form.
//  Data pages: a word at 4 whose high bit marks them; the slots follow at offset 6, one physical
//    record each. A slot holds the record, then 8 bytes of duplicate pointers per key that allows
//    duplicates: the addresses of the records of the same key value inserted just before and just
//    after it (key 0's first). Addresses are file offsets in format 5, logical page × page size +
//    offset in format 6. In format 6 a 2-byte usage count comes first (0: the slot is free) and key
//    positions count it. In format 5 the deleted slots form a chain from the control record, each
//    slot's first 4 bytes giving the next one's address; the slots never used are the last ones of
//    the last data page, all zero, as many as 0x2A or the record count say.
//  The alternate collating sequence: 256 bytes at 0x0F of its page (format 5: page 1).
//  The record order is taken from key 0's values and duplicate pointers, and checked against the
//  keys' counts of values; a unique key 0 must hold no value twice. Index pages (format 6: type
//  0x80 + the key's number; format 5: the pages without the data mark, and a page a key names as
//  its root is never read as a data page; as the real files of both formats bear them out):
//  entries counted at 6, no more than key 0's first segment allows at 0x0E, the pages past the
//  last and below the first entry at 8 and 12 (FFFFFFFF in a leaf; a leaf without entries has
//  zeros from 12), then from 16 one entry a value: the key, its record's address (its first and
//  last record's with duplicates), the page below it (unused after the last entry). Where key 0
//  names its index, the index walked in order must name the records the data pages give, in the
//  same order.
//
// Variable-length or compressed records, a key-0 segment with a null value or of a type or length
// whose order the public descriptions do not give (integers other than 1, 2, 4 or 8 bytes, an
// autoincrement other than 2 or 4, logical), every count or page number that does not fit the file,
// and duplicate pointers that do not chain the records of one key 0 are refused.
namespace Status {
inline constexpr int Ok = 0;
inline constexpr int IoError = 2;
inline constexpr int FileNotOpen = 3;
inline constexpr int InvalidPositioning = 8;
inline constexpr int EndOfFile = 9;
inline constexpr int FileNotFound = 12;
inline constexpr int DataBufferTooShort = 22;
inline constexpr int NotABtrieveFile = 30;
} // namespace Status

struct KeySegment
{
    // Offset and length in the record (format 6 positions are stored 2 higher, past the usage count).
    int offset = 0;
    int length = 0;
    quint16 flags = 0;
    int type = 0;
};

struct Key
{
    QList<KeySegment> segments;
};

// The facts of a file and its records in key-0 order, or the status that refused it.
struct BtrieveContents
{
    int status = Status::Ok;
    // Why the file was refused, for the bench and the tests; empty when it was read.
    QString reason;
    int version = 0;
    int pageSize = 0;
    int recordLength = 0;
    int physicalLength = 0;
    qint64 recordCount = 0;
    qint64 pageCount = 0;
    QList<Key> keys;
    QList<QByteArray> records;
};

// Reads the bytes of a whole file.
BtrieveContents readBtrieve(const QByteArray &file);

// The name of a key segment's type, as the file facts print it.
QString keyTypeName(const KeySegment &segment);

// BtrieveFile over readBtrieve. The gets answer status 22 when the file's record length is not
// the one the caller reads (a card file's 1300 bytes), before any record is handed on.
class BtrieveReader : public exchange::BtrieveFile
{
public:
    explicit BtrieveReader(int recordLength = exchange::BtrieveFile::RecordLength);

    int open(const QString &path) override;
    int getFirst(QByteArray &record) override;
    int getNext(QByteArray &record) override;
    int reset() override;
    int stop() override;

    // What the last open read.
    const BtrieveContents &contents() const { return m_contents; }

private:
    int get(QByteArray &record, qsizetype position);

    int m_recordLength;
    bool m_open = false;
    qsizetype m_position = -1;
    BtrieveContents m_contents;
};

} // namespace qmz3::btrieve
