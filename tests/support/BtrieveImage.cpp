#include "support/BtrieveImage.h"

#include "common/ByteText.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace qmz3::test {

namespace {

constexpr quint32 NoRecord = 0xFFFFFFFF;

// 2-byte numbers little-endian; 4-byte numbers as two of them, the high word first.
void putWord(QByteArray &f, qint64 at, quint32 v)
{
    f[qsizetype(at)] = char(v & 0xFF);
    f[qsizetype(at + 1)] = char((v >> 8) & 0xFF);
}

void putDword(QByteArray &f, qint64 at, quint32 v)
{
    putWord(f, at, v >> 16);
    putWord(f, at + 2, v & 0xFFFF);
}

// A segment's value in a record, in a form whose bytes compare (unsigned, a shorter one first) as
// the record manager orders the segment before a descending flag: text up to its zero
// (zero-terminated) or its length (length-prefixed), its letters folded (a key without case) or put
// through the alternate collating sequence; integers (little-endian) most significant byte first,
// the sign bit of a signed one flipped.
QByteArray orderedBytes(const QByteArray &record, const BtrieveSegment &s, const QByteArray &collation)
{
    QByteArray field = record.mid(s.offset, s.length);
    const int type = (s.flags & 0x0100) ? s.type : ((s.flags & 0x0004) ? 14 : 0);
    if (type == 1 || type == 14 || type == 15) {
        std::reverse(field.begin(), field.end());
        if (type != 14) {
            field[0] = char(uchar(field[0]) ^ 0x80);
        }
        return field;
    }
    if (type == 11 && field.contains('\0')) {
        field.truncate(field.indexOf('\0'));
    } else if (type == 10) {
        field = field.mid(1, std::min<int>(uchar(field[0]), s.length - 1));
    }
    if ((s.flags & 0x0020) && collation.size() == 256) {
        for (char &c : field) {
            c = collation[uchar(c)];
        }
    } else if (s.flags & 0x0400) {
        field = field.toUpper();
    }
    return field;
}

// A key's value in a record, in a form where equal values (as the record manager compares them) are
// equal bytes.
QByteArray keyValue(const QByteArray &record, const QList<BtrieveSegment> &key, const QByteArray &collation)
{
    QByteArray value;
    for (const BtrieveSegment &s : key) {
        const QByteArray field = orderedBytes(record, s, collation);
        value += QByteArray::number(field.size()) + ':' + field;
    }
    return value;
}

int compareKeys(const QByteArray &a, const QByteArray &b, const QList<BtrieveSegment> &key,
                const QByteArray &collation)
{
    for (const BtrieveSegment &s : key) {
        const QByteArray x = orderedBytes(a, s, collation);
        const QByteArray y = orderedBytes(b, s, collation);
        if (x != y) {
            return (x < y) != bool(s.flags & 0x0040) ? -1 : 1;
        }
    }
    return 0;
}

// The keys of a file, one key over a card record's head where none are given.
QList<QList<BtrieveSegment>> keysOf(const BtrieveImage &image)
{
    return image.keys.isEmpty() ? QList<QList<BtrieveSegment>>{{BtrieveSegment{0, 9}}} : image.keys;
}

// Key 0's index in memory: pages of entries (each the places in records of one value's records, in
// the order they were inserted) and, on a branch page, the pages below them. A page's number is its
// place in pages; a page freed by a merge stays in the list, marked.
struct IndexPage
{
    QList<QList<qsizetype>> entries;
    QList<int> below;
    bool freed = false;
};

class IndexTree
{
public:
    IndexTree(int perPage, bool duplicates, std::function<int(qsizetype, qsizetype)> compare)
        : perPage(perPage), m_duplicates(duplicates), m_compare(std::move(compare))
    {
        pages.append(IndexPage{});
    }

    void insert(qsizetype record)
    {
        if (const auto up = insertInto(root, record)) {
            pages.append(IndexPage{{up->first}, {root, up->second}});
            root = int(pages.size() - 1);
        }
    }

    void erase(qsizetype record)
    {
        eraseFrom(root, record);
        if (pages[root].entries.isEmpty() && !pages[root].below.isEmpty()) {
            pages[root].freed = true;
            root = pages[root].below.first();
        }
    }

    const int perPage;
    QList<IndexPage> pages;
    int root = 0;

private:
    // The place of the first entry not below the record's value, and whether it holds that value.
    std::pair<qsizetype, bool> find(int page, qsizetype record) const
    {
        const QList<QList<qsizetype>> &entries = pages[page].entries;
        qsizetype at = 0;
        while (at < entries.size() && m_compare(entries[at].first(), record) < 0) {
            ++at;
        }
        return {at, at < entries.size() && m_compare(entries[at].first(), record) == 0};
    }

    // A page split: the entry that goes up and the new page past it.
    using Split = std::optional<std::pair<QList<qsizetype>, int>>;

    Split insertInto(int page, qsizetype record)
    {
        const auto [at, found] = find(page, record);
        if (found) {
            if (!m_duplicates) {
                qFatal("BtrieveImage: a unique key 0 holds a value twice");
            }
            pages[page].entries[at] << record;
            return std::nullopt;
        }
        if (pages[page].below.isEmpty()) {
            pages[page].entries.insert(at, {record});
        } else {
            const Split up = insertInto(pages[page].below[at], record);
            if (!up) {
                return std::nullopt;
            }
            pages[page].entries.insert(at, up->first);
            pages[page].below.insert(at + 1, up->second);
        }
        if (pages[page].entries.size() <= perPage) {
            return std::nullopt;
        }
        IndexPage &full = pages[page];
        const qsizetype middle = full.entries.size() / 2;
        IndexPage right{full.entries.mid(middle + 1),
                        full.below.isEmpty() ? QList<int>() : full.below.mid(middle + 1)};
        const QList<qsizetype> up = full.entries[middle];
        full.entries.resize(middle);
        if (!full.below.isEmpty()) {
            full.below.resize(middle + 1);
        }
        pages.append(right);
        return std::make_pair(up, int(pages.size() - 1));
    }

    void eraseFrom(int page, qsizetype record)
    {
        const auto [at, found] = find(page, record);
        const bool leaf = pages[page].below.isEmpty();
        if (found) {
            QList<qsizetype> &records = pages[page].entries[at];
            if (!records.contains(record)) {
                qFatal("BtrieveImage: a record deleted from key 0's index it is not in");
            }
            if (records.size() > 1) {
                records.removeOne(record);
            } else if (leaf) {
                pages[page].entries.removeAt(at);
            } else {
                pages[page].entries[at] = takeLast(pages[page].below[at]);
                refill(page, at);
            }
            return;
        }
        if (leaf) {
            qFatal("BtrieveImage: a record deleted from key 0's index it is not in");
        }
        eraseFrom(pages[page].below[at], record);
        refill(page, at);
    }

    // The last entry below a page, taken out.
    QList<qsizetype> takeLast(int page)
    {
        if (pages[page].below.isEmpty()) {
            return pages[page].entries.takeLast();
        }
        const qsizetype last = pages[page].below.size() - 1;
        const QList<qsizetype> taken = takeLast(pages[page].below[last]);
        refill(page, last);
        return taken;
    }

    // The page below entry place `at` of a page, left without entries: it takes the entry between
    // it and a neighbour with two or more, that neighbour's nearest entry going up in its place;
    // else the two are merged around the entry between them.
    void refill(int page, qsizetype at)
    {
        IndexPage &above = pages[page];
        IndexPage &empty = pages[above.below[at]];
        if (!empty.entries.isEmpty()) {
            return;
        }
        const bool fromLeft = at > 0;
        IndexPage &neighbour = pages[above.below[fromLeft ? at - 1 : at + 1]];
        if (neighbour.entries.size() >= 2) {
            if (fromLeft) {
                empty.entries.prepend(above.entries[at - 1]);
                above.entries[at - 1] = neighbour.entries.takeLast();
                if (!neighbour.below.isEmpty()) {
                    empty.below.prepend(neighbour.below.takeLast());
                }
            } else {
                empty.entries.append(above.entries[at]);
                above.entries[at] = neighbour.entries.takeFirst();
                if (!neighbour.below.isEmpty()) {
                    empty.below.append(neighbour.below.takeFirst());
                }
            }
            return;
        }
        const qsizetype left = fromLeft ? at - 1 : at;
        IndexPage &into = pages[above.below[left]];
        IndexPage &from = pages[above.below[left + 1]];
        into.entries << above.entries.takeAt(left);
        into.entries << from.entries;
        into.below << from.below;
        from = IndexPage{{}, {}, true};
        above.below.removeAt(left + 1);
    }

    const bool m_duplicates;
    const std::function<int(qsizetype, qsizetype)> m_compare;
};

int keyLengthOf(const QList<BtrieveSegment> &key)
{
    int length = 0;
    for (const BtrieveSegment &s : key) {
        length += s.length;
    }
    return length;
}

int entryLengthOf(const QList<BtrieveSegment> &key)
{
    return keyLengthOf(key) + ((key.first().flags & 0x0001) ? 12 : 8);
}

// The order the records were inserted in: as the history names them first, else page order (the
// other way round with linksReversed).
QList<qsizetype> insertionOrder(const BtrieveImage &image)
{
    QList<qsizetype> order;
    if (image.indexTree && !image.history.isEmpty()) {
        QList<int> named(image.records.size(), 0);
        for (const qsizetype i : image.history) {
            if (named[i]++ == 0) {
                order << i;
            }
        }
        for (qsizetype i = 0; i < image.records.size(); ++i) {
            if (named[i] != (image.records[i].deleted ? 2 : 1)) {
                qFatal("BtrieveImage: the history inserts a live record once and a deleted one once before "
                       "deleting it");
            }
        }
        return order;
    }
    for (qsizetype j = 0; j < image.records.size(); ++j) {
        order << (image.linksReversed ? image.records.size() - 1 - j : j);
    }
    return order;
}

// Key 0's index as bytes() writes it: the tree kept through the history, or the one page of
// indexOrder.
IndexTree key0Index(const BtrieveImage &image)
{
    const QList<BtrieveSegment> key = keysOf(image).first();
    const bool duplicates = key.first().flags & 0x0001;
    QList<QByteArray> records;
    for (const BtrieveSlot &r : image.records) {
        records << r.record.leftJustified(image.recordLength, ' ', true);
    }
    const QByteArray collation = image.collation;
    IndexTree tree((image.pageSize - 12) / entryLengthOf(key), duplicates,
                   [records, key, collation](qsizetype a, qsizetype b) {
                       return compareKeys(records[a], records[b], key, collation);
                   });
    if (!image.indexTree) {
        // The given order, records of one value in a row.
        QList<QList<qsizetype>> &entries = tree.pages.first().entries;
        for (const qsizetype i : image.indexOrder) {
            if (!entries.isEmpty() && duplicates &&
                compareKeys(records[entries.last().first()], records[i], key, collation) == 0) {
                entries.last() << i;
            } else {
                entries.append(QList<qsizetype>{i});
            }
        }
        if (entries.size() > tree.perPage) {
            qFatal("BtrieveImage: key 0's index of %lld entries does not fit one page",
                   qlonglong(entries.size()));
        }
        return tree;
    }
    if (tree.perPage < 2) {
        qFatal("BtrieveImage: a page of key 0's index holds %d entries, too few for a tree", tree.perPage);
    }
    QList<qsizetype> history = image.history;
    if (history.isEmpty()) {
        history = insertionOrder(image);
        for (qsizetype i = 0; i < image.records.size(); ++i) {
            if (image.records[i].deleted) {
                history << i;
            }
        }
    }
    QSet<qsizetype> inserted;
    for (const qsizetype i : std::as_const(history)) {
        if (inserted.contains(i)) {
            tree.erase(i);
        } else {
            tree.insert(i);
            inserted.insert(i);
        }
    }
    return tree;
}

} // namespace

QByteArray BtrieveImage::bytes() const
{
    const bool format6 = version == 6;
    const int prefix = format6 ? 2 : 0;
    const QList<QList<BtrieveSegment>> keys = keysOf(*this);
    int duplicateKeys = 0;
    int segments = 0;
    for (const QList<BtrieveSegment> &key : keys) {
        duplicateKeys += (key.first().flags & 0x0001) ? 1 : 0;
        segments += int(key.size());
    }
    const int physical = prefix + recordLength + 8 * duplicateKeys;
    const qsizetype perPage = (pageSize - 6) / physical;
    const qsizetype dataPages = std::max<qsizetype>(1, (records.size() + perPage - 1) / perPage);
    const bool sequence = !collation.isEmpty();
    const bool index = indexTree || !indexOrder.isEmpty();
    const IndexTree tree = index ? key0Index(*this) : IndexTree(2, false, {});
    // Format 5: the control record, the collating sequence (if any), key 0's first index page, the
    // data pages, then key 0's further index pages.
    // Format 6: two control records, two allocation tables, key 0's first index page (logical 1),
    // the collating sequence (if any, logical 2), the data pages (logical numbers on from there),
    // the stale copy of the first data page, then key 0's further index pages (logical numbers on
    // past the one of the stray page).
    const qsizetype firstData = (format6 ? 5 : 2) + (sequence ? 1 : 0);
    const qsizetype ownPages = firstData + dataPages + (staleRecords.isEmpty() ? 0 : 1);
    const qsizetype pages = ownPages + (index ? tree.pages.size() - 1 : 0);
    const qint64 firstLogical = format6 ? firstData - 3 : firstData;
    // Key 0's index pages: the first at physical page 4 (format 5: before the data pages), the
    // others past the file's own pages. Format 5 names a page by its physical number.
    const auto indexPhysical = [&](int page) {
        return page == 0 ? (format6 ? 4 : firstData - 1) : ownPages + page - 1;
    };
    const auto indexLogical = [&](int page) {
        return !format6 ? indexPhysical(page) : page == 0 ? 1 : firstLogical + dataPages + page;
    };
    if (format6 && (pages > 2 + pageSize / 4 ||
                    firstLogical + dataPages + qint64(tree.pages.size()) > (pageSize - 8) / 4)) {
        qFatal("BtrieveImage: %lld pages need more than one pair of allocation tables", qlonglong(pages));
    }
    QByteArray f(pages * pageSize, '\0');

    // Format 6 page heads and allocation table entries: [high][type][low][mid].
    const auto putPage = [&](qint64 at, qint64 number, uchar type) {
        f[qsizetype(at)] = char((number >> 16) & 0xFF);
        f[qsizetype(at + 1)] = char(type);
        f[qsizetype(at + 2)] = char(number & 0xFF);
        f[qsizetype(at + 3)] = char((number >> 8) & 0xFF);
    };
    const qint64 indexPage = (format6 ? 4 : firstData - 1) * qint64(pageSize);
    if (format6) {
        putPage(indexPage, 1, 0x80);
    } else {
        putDword(f, indexPage, quint32(firstData - 1));
        putWord(f, indexPage + 4, 0x0007);
    }
    if (sequence) {
        const qint64 at = (format6 ? 5 : 1) * qint64(pageSize);
        if (format6) {
            putPage(at, 2, 'A');
        } else {
            putDword(f, at, 1);
        }
        f[qsizetype(at + 6)] = char(0xAC);
        f.replace(qsizetype(at + 7), 8, "SEQUENCE");
        f.replace(qsizetype(at + 15), 256, collation.leftJustified(256, '\0', true));
    }

    const auto writeSlot = [&](qint64 at, const QByteArray &record, bool deleted) {
        f.replace(qsizetype(at + prefix), recordLength, record.leftJustified(recordLength, ' ', true));
        for (int d = 0; d < duplicateKeys; ++d) {
            f.replace(qsizetype(at + prefix + recordLength + 8 * d), 8, QByteArray(8, char(0xFF)));
        }
        if (format6) {
            putWord(f, at, deleted ? 0 : 1);
        } else if (deleted) {
            // A freed slot keeps only the chain's pointer.
            f.replace(qsizetype(at + 4), physical - 4, QByteArray(physical - 4, '\0'));
        }
    };
    for (qsizetype page = 0; page < dataPages; ++page) {
        const qint64 at = (firstData + page) * qint64(pageSize);
        if (format6) {
            putPage(at, firstLogical + page, 'D');
        } else {
            putDword(f, at, quint32(firstData + page));
        }
        putWord(f, at + 4, 0x8001);
    }
    qint64 live = 0;
    qint64 liveOnFirstPage = 0;
    QList<qint64> deleted;
    const auto slotAt = [&](qsizetype i) { return slotOffset(i); };
    // The address the file's pointers give a slot: its offset in format 5, logical page × page size
    // + offset in format 6.
    const auto addressOf = [&](qint64 at) {
        return format6 ? at - (firstData - firstLogical) * qint64(pageSize) : at;
    };
    for (qsizetype i = 0; i < records.size(); ++i) {
        const qint64 at = slotAt(i);
        writeSlot(at, records[i].record, records[i].deleted);
        if (records[i].deleted) {
            deleted << at;
        } else {
            ++live;
            liveOnFirstPage += i < perPage ? 1 : 0;
        }
    }
    if (!format6) {
        for (qsizetype k = 0; k < deleted.size(); ++k) {
            putDword(f, deleted[k], k + 1 < deleted.size() ? quint32(deleted[k + 1]) : NoRecord);
        }
    }
    // The live records of equal value of a key with duplicates, linked in the order they were
    // inserted: each slot's pointers of that key name the previous and the next one. Every key's
    // count of distinct values goes to its first segment.
    QList<qint64> valueCounts;
    int block = 0;
    const QList<qsizetype> inserted = insertionOrder(*this);
    for (const QList<BtrieveSegment> &key : keys) {
        const bool duplicates = key.first().flags & 0x0001;
        QHash<QByteArray, qint64> lastOf;
        for (const qsizetype i : inserted) {
            if (records[i].deleted) {
                continue;
            }
            const qint64 at = slotAt(i);
            const QByteArray value = keyValue(f.mid(qsizetype(at + prefix), recordLength), key, collation);
            const auto last = lastOf.constFind(value);
            if (duplicates && last != lastOf.cend()) {
                const qint64 links = prefix + recordLength + 8 * block;
                putDword(f, *last + links + 4, quint32(addressOf(at)));
                putDword(f, at + links, quint32(addressOf(*last)));
            }
            lastOf.insert(value, at);
        }
        valueCounts << lastOf.size();
        block += duplicates ? 1 : 0;
    }

    // Key 0's index pages: the page's head, its entry count at 6 (and at 4), the pages below past
    // its last entry at 8 and below its first at 12 (FFFFFFFF both in a leaf, zeros from 12 in a
    // leaf without entries), then from 16 an entry per value: the key's bytes, the address of its
    // first record, of its last with duplicates, and the page below it up to the next entry
    // (FFFFFFFF in a leaf, 0 after the last entry).
    const QList<BtrieveSegment> &key0 = keys.first();
    const bool key0Duplicates = key0.first().flags & 0x0001;
    const int entryLength = entryLengthOf(key0);
    const auto putBelow = [&](qint64 at, const IndexPage &page, qsizetype k) {
        if (page.below.isEmpty()) {
            putDword(f, at, NoRecord);
        } else if (format6) {
            putPage(at, indexLogical(page.below[k]), 0x80);
        } else {
            putDword(f, at, quint32(indexPhysical(page.below[k])));
        }
    };
    for (qsizetype p = 0; index && p < tree.pages.size(); ++p) {
        const IndexPage &page = tree.pages[p];
        if (page.freed) {
            continue;
        }
        const qint64 at = indexPhysical(int(p)) * qint64(pageSize);
        const qsizetype entries = page.entries.size();
        if (format6) {
            putPage(at, indexLogical(int(p)), 0x80);
            putWord(f, at + 4, quint32(entries));
        } else {
            putDword(f, at, quint32(indexPhysical(int(p))));
            putWord(f, at + 4, 0x0007);
        }
        putWord(f, at + 6, quint32(entries));
        putBelow(at + 8, page, entries);
        if (entries > 0) {
            putBelow(at + 12, page, 0);
        }
        for (qsizetype e = 0; e < entries; ++e) {
            const qint64 entry = at + 16 + e * entryLength;
            const qint64 first = slotAt(page.entries[e].first());
            qint64 k = entry;
            for (const BtrieveSegment &s : key0) {
                f.replace(qsizetype(k), s.length, f.mid(qsizetype(first + prefix + s.offset), s.length));
                k += s.length;
            }
            putDword(f, k, quint32(addressOf(first)));
            if (key0Duplicates) {
                putDword(f, k + 4, quint32(addressOf(slotAt(page.entries[e].last()))));
            }
            if (e + 1 < entries) {
                putBelow(entry + entryLength - 4, page, e + 1);
            }
        }
    }

    const qsizetype usedOnLastPage = records.size() - (dataPages - 1) * perPage;
    const auto controlRecord = [&](qint64 at, quint32 usage, qint64 count) {
        if (format6) {
            f[qsizetype(at)] = 'F';
            f[qsizetype(at + 1)] = 'C';
            putWord(f, at + 4, usage);
            putWord(f, at + 0x22, 0xFFFF);
        } else {
            f[qsizetype(at + 7)] = 5;
            putWord(f, at + 0x2A, quint32(lastPageFree >= 0 ? lastPageFree
                                                               : pageSize - 6 - usedOnLastPage * physical));
        }
        putWord(f, at + 8, pageSize);
        putDword(f, at + 0x0C, NoRecord);
        putDword(f, at + 0x10, !format6 && !deleted.isEmpty() ? quint32(deleted.first()) : NoRecord);
        putWord(f, at + 0x14, quint32(keys.size()));
        putWord(f, at + 0x16, recordLength);
        putWord(f, at + 0x18, physical + physicalExtra);
        putDword(f, at + 0x1A, quint32(count));
        putDword(f, at + 0x1E, quint32(pages - 1));
        // Format 6: the key count again, and the table of each key's first segment after the segments.
        const qint64 table = 0x110 + 30 * segments;
        if (format6) {
            f[qsizetype(at + 0x76)] = char(keys.size());
            putWord(f, at + 0x78, quint32(table));
        }
        int segment = 0;
        for (qsizetype k = 0; k < keys.size(); ++k) {
            const QList<BtrieveSegment> &key = keys[k];
            if (format6) {
                putWord(f, at + table + 2 * k, quint32(0x110 + 30 * segment));
            }
            putDword(f, at + 0x110 + 30 * segment + 4, quint32(valueCounts[k]));
            if (index && k == 0) {
                // The root of key 0's index, the length of its keys and of its entries, the most
                // entries a page holds and the fewest the record manager keeps in one.
                const qint64 e = at + 0x110;
                if (format6) {
                    putPage(e, indexLogical(tree.root), 0x80);
                } else {
                    putDword(f, e, quint32(indexPhysical(tree.root)));
                }
                putWord(f, e + 0x0A, quint32(keyLengthOf(key0)));
                putWord(f, e + 0x0C, quint32(entryLength));
                putWord(f, e + 0x0E, quint32(tree.perPage));
                putWord(f, e + 0x10, quint32(tree.perPage / 2));
            }
            for (qsizetype j = 0; j < key.size(); ++j) {
                const qint64 e = at + 0x110 + 30 * segment++;
                putWord(f, e + 0x08, key[j].flags | (j + 1 < key.size() ? 0x0010 : 0));
                putWord(f, e + 0x14, key[j].offset + prefix);
                putWord(f, e + 0x16, key[j].length);
                f[qsizetype(e + 0x1C)] = char(key[j].type);
            }
        }
    };
    const qint64 count = recordCount >= 0 ? recordCount : live;
    if (!format6) {
        controlRecord(0, 0, count);
        return f.left(f.size() - cut);
    }
    // The current copies stand second, so that the higher usage count, not the first page, wins.
    controlRecord(pageSize, 8, count);
    controlRecord(0, 7, staleRecords.isEmpty() ? count : count - liveOnFirstPage + staleRecords.size());
    const auto table = [&](qint64 at, quint32 usage, bool older) {
        f[qsizetype(at)] = 'P';
        f[qsizetype(at + 1)] = 'P';
        putWord(f, at + 4, usage);
        const auto entry = [&](qint64 logical, qint64 physicalPage, uchar type) {
            putPage(at + 8 + 4 * (logical - 1), physicalPage, type);
        };
        for (qsizetype p = 0; p < tree.pages.size(); ++p) {
            // Page 4 stands as key 0's first index page also where key 0 names no index.
            if ((index || p == 0) && !tree.pages[p].freed) {
                entry(indexLogical(int(p)), indexPhysical(int(p)), 0x80);
            }
        }
        if (sequence) {
            entry(2, 5, 'A');
        }
        for (qsizetype page = 0; page < dataPages; ++page) {
            entry(firstLogical + page, firstData + page, 'D');
        }
        if (older && !staleRecords.isEmpty()) {
            entry(firstLogical, pages - 1, 'D');
        }
        if (strayPage && !older) {
            entry(firstLogical + dataPages, pages + 10, 'D');
        }
    };
    table(3 * qint64(pageSize), 8, false);
    table(2 * qint64(pageSize), 7, true);
    if (!staleRecords.isEmpty()) {
        const qint64 at = (pages - 1) * qint64(pageSize);
        putPage(at, firstLogical, 'D');
        putWord(f, at + 4, 0x8001);
        for (qsizetype i = 0; i < staleRecords.size(); ++i) {
            writeSlot(at + 6 + i * physical, staleRecords[i], false);
        }
    }
    return f.left(f.size() - cut);
}

qint64 BtrieveImage::slotOffset(qsizetype i) const
{
    int duplicateKeys = 0;
    for (const QList<BtrieveSegment> &key : keys) {
        duplicateKeys += (key.first().flags & 0x0001) ? 1 : 0;
    }
    if (keys.isEmpty()) {
        duplicateKeys = 1;
    }
    const int physical = (version == 6 ? 2 : 0) + recordLength + 8 * duplicateKeys;
    const qsizetype perPage = (pageSize - 6) / physical;
    const qsizetype firstData = (version == 6 ? 5 : 2) + (collation.isEmpty() ? 0 : 1);
    return (firstData + i / perPage) * qint64(pageSize) + 6 + (i % perPage) * physical;
}

BtrieveImage::IndexShape BtrieveImage::indexShape() const
{
    const IndexTree tree = key0Index(*this);
    IndexShape shape;
    shape.perPage = tree.perPage;
    for (const IndexPage &page : tree.pages) {
        shape.pages += page.freed ? 0 : 1;
        shape.fullest = std::max(shape.fullest, int(page.entries.size()));
    }
    for (int p = tree.root;; p = tree.pages[p].below.first()) {
        ++shape.levels;
        if (tree.pages[p].below.isEmpty()) {
            break;
        }
    }
    return shape;
}

bool BtrieveImage::write(const QString &path) const
{
    QFile file(path);
    const QByteArray b = bytes();
    return file.open(QIODevice::WriteOnly) && file.write(b) == b.size();
}

QByteArray cardImage(const char *type, std::initializer_list<std::pair<int, QString>> fields)
{
    QByteArray bytes(80, ' ');
    bytes.replace(0, 2, type);
    for (const auto &[column, text] : fields) {
        const QByteArray b = common::toCp932(text);
        bytes.replace(column - 1, b.size(), b);
    }
    return bytes.left(80);
}

QByteArray cardRecord(const QByteArray &head, const QList<QByteArray> &cards)
{
    QByteArray r = head.leftJustified(9, ' ', true);
    for (int k = 0; k < 16; ++k) {
        r += k < cards.size() ? cards[k] : QByteArray(80, ' ');
    }
    return r + QByteArray(11, 't');
}

} // namespace qmz3::test
