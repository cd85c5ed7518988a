#pragma once

// Record manager data files built byte by byte, in the layout the program's reader takes (see
// btrieve/BtrieveReader.h), and the 1300-byte card records of a Ver.2.0 file.

#include <QByteArray>
#include <QList>
#include <QString>

#include <initializer_list>
#include <utility>

namespace qmz3::test {

struct BtrieveSegment
{
    int offset = 0;
    int length = 0;
    int type = 0; // string
    // Duplicates allowed, an extended type; the builder adds the flag of a following segment.
    quint16 flags = 0x0101;
};

struct BtrieveSlot
{
    QByteArray record;
    // A deleted slot: format 6 sets its usage count to 0 and keeps the bytes, format 5 keeps only
    // the chain of deleted records in its first four bytes.
    bool deleted = false;
};

struct BtrieveImage
{
    int version = 6;
    int pageSize = 4096;
    int recordLength = 1300;
    // Each key is its segments; none given: one key over the first 9 bytes (a card record's head),
    // duplicates allowed.
    QList<QList<BtrieveSegment>> keys;
    // The records in page order, which the duplicate links take as the order they were
    // inserted in (unless a history gives another); records shorter than the record length are
    // filled with blanks.
    QList<BtrieveSlot> records;
    // The record count of the control record; -1: the live records.
    qint64 recordCount = -1;
    // Added to the physical record length, as variable-length records would.
    int physicalExtra = 0;
    // Format 6: an older copy of the first data page holding these records, which only the older
    // control record and allocation table still name.
    QList<QByteArray> staleRecords;
    // Format 6: an allocation table entry pointing past the end of the file.
    bool strayPage = false;
    // Bytes cut from the end of the file.
    int cut = 0;
    // An alternate collating sequence (256 bytes) stored in the file, for the keys that name one.
    QByteArray collation;
    // The duplicate links run against page order: the record standing last was inserted first.
    bool linksReversed = false;
    // Format 5: the free bytes of the last data page the control record gives at 0x2A; -1: the
    // true ones.
    int lastPageFree = -1;
    // Key 0's index, one page of entries naming the live records (by their place in records) in
    // this order, records of one value of a key with duplicates in a row, first to last as their
    // duplicate links run; empty: key 0 names no index page (unless indexTree). Format 5 names its
    // pages by their physical numbers, format 6 by their logical ones.
    QList<qsizetype> indexOrder;
    // Key 0's index kept as a B-tree while the records are inserted and deleted, as the
    // record manager keeps it: a page full to the most entries its key allows splits when one
    // more comes, its middle entry going up to the page above (a new root when it has none); an
    // entry leaving a branch page is replaced by the last entry below it; a page left without
    // entries takes one through its page above from a neighbour, or is merged with it. A file
    // without records has a root leaf without entries.
    bool indexTree = false;
    // With indexTree, what was done, each step a place in records: its first naming inserts that
    // record, the second (a deleted record's) deletes it. The duplicate links follow the order of
    // insertion. Empty: every record inserted in the order of the duplicate links, then the
    // deleted ones deleted in page order.
    QList<qsizetype> history;

    // Where the slot of records[i] stands in bytes().
    qint64 slotOffset(qsizetype i) const;

    // The shape of key 0's index as bytes() writes it (with indexTree or indexOrder).
    struct IndexShape
    {
        int levels = 0;
        int pages = 0;
        // The most entries a page holds, and the most any page of the index holds.
        int perPage = 0;
        int fullest = 0;
    };
    IndexShape indexShape() const;

    QByteArray bytes() const;
    // Writes bytes() to path.
    bool write(const QString &path) const;
};

// A card image: texts placed at their columns (1-based, bytes of the Shift-JIS form), blanks
// elsewhere.
QByteArray cardImage(const char *type, std::initializer_list<std::pair<int, QString>> fields);

// A Ver.2.0 record: the 9-byte head, 16 card places (blank when not given), an 11-byte tail.
QByteArray cardRecord(const QByteArray &head, const QList<QByteArray> &cards);

} // namespace qmz3::test
