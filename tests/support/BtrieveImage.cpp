#include "support/BtrieveImage.h"

#include "common/ByteText.h"

#include <QFile>
#include <QHash>

#include <algorithm>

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

// A key's value in a record, in a form where equal values (as the record manager compares them) are
// equal bytes: zero-terminated strings end at the zero, length-prefixed ones at their length, and
// a key without case has its letters folded, a key with the alternate collating sequence its bytes
// put through it.
QByteArray keyValue(const QByteArray &record, const QList<BtrieveSegment> &key, const QByteArray &collation)
{
    QByteArray value;
    for (const BtrieveSegment &s : key) {
        QByteArray field = record.mid(s.offset, s.length);
        if (s.type == 11 && field.contains('\0')) {
            field.truncate(field.indexOf('\0'));
        } else if (s.type == 10) {
            field = field.mid(1, std::min<int>(uchar(field[0]), s.length - 1));
        }
        if ((s.flags & 0x0020) && collation.size() == 256) {
            for (char &c : field) {
                c = collation[uchar(c)];
            }
        } else if (s.flags & 0x0400) {
            field = field.toUpper();
        }
        value += QByteArray::number(field.size()) + ':' + field;
    }
    return value;
}

} // namespace

QByteArray BtrieveImage::bytes() const
{
    const bool format6 = version == 6;
    const int prefix = format6 ? 2 : 0;
    QList<QList<BtrieveSegment>> keys = this->keys;
    if (keys.isEmpty()) {
        keys.append(QList<BtrieveSegment>());
        keys.first().append(BtrieveSegment{0, 9});
    }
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
    const bool index = format6 && !indexOrder.isEmpty();
    // Format 5: the control record, the collating sequence (if any), an index page, the data pages.
    // Format 6: two control records, two allocation tables, an index page (logical 1), the
    // collating sequence (if any, logical 2), the data pages (logical numbers on from there), then
    // the stale copy of the first data page.
    const qsizetype firstData = (format6 ? 5 : 2) + (sequence ? 1 : 0);
    const qsizetype pages = firstData + dataPages + (staleRecords.isEmpty() ? 0 : 1);
    const qint64 firstLogical = format6 ? firstData - 3 : firstData;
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
    // The live records of equal value of a key with duplicates, linked in page order (taken as the
    // order they were inserted; the other way round with linksReversed): each slot's pointers of that key name the previous and the next
    // one. Every key's count of distinct values goes to its first segment.
    QList<qint64> valueCounts;
    int block = 0;
    for (const QList<BtrieveSegment> &key : keys) {
        const bool duplicates = key.first().flags & 0x0001;
        QHash<QByteArray, qint64> lastOf;
        for (qsizetype j = 0; j < records.size(); ++j) {
            const qsizetype i = linksReversed ? records.size() - 1 - j : j;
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

    // Key 0's index, one leaf page (logical 1): the page's head, its entry count at 6, no pages
    // below (FFFFFFFF at 8 and 12), then from 16 an entry per value: the key's bytes, the address
    // of its first record, of its last with duplicates, and no page below (0 after the last entry).
    int keyLength = 0;
    for (const BtrieveSegment &s : keys.first()) {
        keyLength += s.length;
    }
    const bool key0Duplicates = keys.first().first().flags & 0x0001;
    const int entryLength = keyLength + (key0Duplicates ? 12 : 8);
    if (index) {
        QList<std::pair<qsizetype, qsizetype>> entries;
        for (const qsizetype i : indexOrder) {
            const QByteArray value =
                keyValue(records[i].record.leftJustified(recordLength, ' ', true), keys.first(), collation);
            const bool same =
                !entries.isEmpty() && key0Duplicates &&
                keyValue(records[entries.last().second].record.leftJustified(recordLength, ' ', true),
                         keys.first(), collation) == value;
            if (same) {
                entries.last().second = i;
            } else {
                entries.append({i, i});
            }
        }
        if (16 + entries.size() * entryLength > pageSize) {
            qFatal("BtrieveImage: key 0's index of %lld entries does not fit one page", qlonglong(entries.size()));
        }
        putWord(f, indexPage + 4, quint32(entries.size()));
        putWord(f, indexPage + 6, quint32(entries.size()));
        putDword(f, indexPage + 8, NoRecord);
        putDword(f, indexPage + 12, NoRecord);
        for (qsizetype e = 0; e < entries.size(); ++e) {
            const qint64 at = indexPage + 16 + e * entryLength;
            const qint64 first = slotAt(entries[e].first);
            qint64 k = at;
            for (const BtrieveSegment &s : keys.first()) {
                f.replace(qsizetype(k), s.length, f.mid(qsizetype(first + prefix + s.offset), s.length));
                k += s.length;
            }
            putDword(f, k, quint32(addressOf(first)));
            if (key0Duplicates) {
                putDword(f, k + 4, quint32(addressOf(slotAt(entries[e].second))));
            }
            putDword(f, at + entryLength - 4, e + 1 < entries.size() ? NoRecord : 0);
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
                // The root of key 0's index, the length of its keys and of its entries.
                const qint64 e = at + 0x110;
                f[qsizetype(e)] = 0;
                f[qsizetype(e + 1)] = char(0x80);
                putWord(f, e + 2, 1);
                putWord(f, e + 0x0A, quint32(keyLength));
                putWord(f, e + 0x0C, quint32(entryLength));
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
        entry(1, 4, 0x80);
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
