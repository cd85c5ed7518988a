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
// a key without case has its letters folded.
QByteArray keyValue(const QByteArray &record, const QList<BtrieveSegment> &key)
{
    QByteArray value;
    for (const BtrieveSegment &s : key) {
        QByteArray field = record.mid(s.offset, s.length);
        if (s.type == 11 && field.contains('\0')) {
            field.truncate(field.indexOf('\0'));
        } else if (s.type == 10) {
            field = field.mid(1, std::min<int>(uchar(field[0]), s.length - 1));
        }
        if (s.flags & 0x0400) {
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
    for (const QList<BtrieveSegment> &key : keys) {
        duplicateKeys += (key.first().flags & 0x0001) ? 1 : 0;
    }
    const int physical = prefix + recordLength + 8 * duplicateKeys;
    const qsizetype perPage = (pageSize - 6) / physical;
    const qsizetype dataPages = std::max<qsizetype>(1, (records.size() + perPage - 1) / perPage);
    // Format 5: the control record, an index page, the data pages. Format 6: two control records,
    // two allocation tables, an index page (logical 1), the data pages (logical 2 on), then the
    // stale copy of the first data page.
    const qsizetype firstData = format6 ? 5 : 2;
    const qsizetype pages = firstData + dataPages + (staleRecords.isEmpty() ? 0 : 1);
    QByteArray f(pages * pageSize, '\0');

    const qint64 indexPage = (format6 ? 4 : 1) * qint64(pageSize);
    putDword(f, indexPage, 1);
    putWord(f, indexPage + 4, 0x0007);

    const auto writeSlot = [&](qint64 at, const QByteArray &record, bool deleted) {
        f.replace(qsizetype(at + prefix), recordLength, record.leftJustified(recordLength, ' ', true));
        for (int d = 0; d < duplicateKeys; ++d) {
            f.replace(qsizetype(at + prefix + recordLength + 8 * d), 8, QByteArray(8, char(0xFF)));
        }
        if (format6) {
            putWord(f, at, deleted ? 0 : 1);
        }
    };
    for (qsizetype page = 0; page < dataPages; ++page) {
        const qint64 at = (firstData + page) * qint64(pageSize);
        putDword(f, at, quint32(format6 ? 2 + page : firstData + page));
        putWord(f, at + 4, 0x8001);
    }
    qint64 live = 0;
    qint64 liveOnFirstPage = 0;
    QList<qint64> deleted;
    const auto slotAt = [&](qsizetype i) {
        return (firstData + i / perPage) * qint64(pageSize) + 6 + (i % perPage) * physical;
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
        // The live records of equal value of a key with duplicates, linked in page order (taken as
        // the order they were inserted): each slot's pointers of that key name the previous and
        // the next one.
        int block = 0;
        for (const QList<BtrieveSegment> &key : keys) {
            if (!(key.first().flags & 0x0001)) {
                continue;
            }
            QHash<QByteArray, qint64> lastOf;
            for (qsizetype i = 0; i < records.size(); ++i) {
                if (records[i].deleted) {
                    continue;
                }
                const qint64 at = slotAt(i);
                const QByteArray value = keyValue(f.mid(qsizetype(at), recordLength), key);
                if (const auto last = lastOf.constFind(value); last != lastOf.cend()) {
                    putDword(f, *last + recordLength + 8 * block + 4, quint32(at));
                    putDword(f, at + recordLength + 8 * block, quint32(*last));
                }
                lastOf.insert(value, at);
            }
            ++block;
        }
    }

    const auto controlRecord = [&](qint64 at, quint32 usage, qint64 count) {
        if (format6) {
            f[qsizetype(at)] = 'F';
            f[qsizetype(at + 1)] = 'C';
            putDword(f, at + 4, usage);
        }
        putWord(f, at + 8, pageSize);
        putDword(f, at + 0x0C, NoRecord);
        putDword(f, at + 0x10, !format6 && !deleted.isEmpty() ? quint32(deleted.first()) : NoRecord);
        putWord(f, at + 0x14, quint32(keys.size()));
        putWord(f, at + 0x16, recordLength);
        putWord(f, at + 0x18, physical + physicalExtra);
        putDword(f, at + 0x1A, quint32(count));
        putDword(f, at + 0x1E, quint32(pages - 1));
        int segment = 0;
        for (const QList<BtrieveSegment> &key : keys) {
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
        putDword(f, at + 4, usage);
        putDword(f, at + 8 + 4 * 1, 4);
        for (qsizetype page = 0; page < dataPages; ++page) {
            putDword(f, at + 8 + 4 * (2 + page), quint32(firstData + page));
        }
        if (older && !staleRecords.isEmpty()) {
            putDword(f, at + 8 + 4 * 2, quint32(pages - 1));
        }
        if (strayPage && !older) {
            putDword(f, at + 8 + 4 * (2 + dataPages), quint32(pages + 10));
        }
    };
    table(3 * qint64(pageSize), 8, false);
    table(2 * qint64(pageSize), 7, true);
    if (!staleRecords.isEmpty()) {
        const qint64 at = (pages - 1) * qint64(pageSize);
        putDword(f, at, 2);
        putWord(f, at + 4, 0x8001);
        for (qsizetype i = 0; i < staleRecords.size(); ++i) {
            writeSlot(at + 6 + i * physical, staleRecords[i], false);
        }
    }
    return f.left(f.size() - cut);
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
