// The reader of the record manager's files: real files of both formats read exactly; files built
// byte by byte in both formats (key-0 order, deleted records, a stale shadow copy, duplicates by
// their pointers, a stored collating sequence, every refusal); key types in order; random damage
// that must end in a refusal or a whole read, never a crash or a hang.

#include "btrieve/BtrieveReader.h"

#include "support/BtrieveImage.h"
#include "support/TempRoot.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <numeric>
#include <random>

using namespace qmz3;
using namespace qmz3::btrieve;
using namespace qmz3::test;
using namespace Qt::StringLiterals;

namespace {

QString fixture(const char *name)
{
    return qmz3::test::fixturePath(u"btrieve/"_s + QString::fromLatin1(name));
}

const QString Fixture = fixture("MBBSEMU.DAT");

QByteArray fixtureBytes(const char *name = "MBBSEMU.DAT")
{
    QFile f(fixture(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// A fixture kept packed in Qt's compressed form (a 4-byte big-endian length, then a zlib stream),
// for its 3.6 MB pack to about 310 kB; the name without ".qz".
QByteArray packedFixture(const char *name)
{
    QFile f(fixture(name) + u".qz"_s);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(f.fileName());
    const QByteArray bytes = qUncompress(f.readAll());
    EXPECT_FALSE(bytes.isEmpty()) << name << " does not unpack";
    return bytes;
}

// The CRC-32 the records file lists: polynomial 0x04C11DB7, initial value 0xFFFFFFFF, bits not
// reflected, no final XOR.
quint32 crc32Msb(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char b : bytes) {
        crc ^= quint32(uchar(b)) << 24;
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc & 0x80000000) ? (crc << 1) ^ 0x04C11DB7 : crc << 1;
        }
    }
    return crc;
}

qint32 int32At(const QByteArray &record, int offset)
{
    qint32 v = 0;
    std::memcpy(&v, record.constData() + offset, 4);
    return v;
}

QByteArray zstringAt(const QByteArray &record, int offset, int length)
{
    const QByteArray field = record.mid(offset, length);
    return field.left(field.indexOf('\0') < 0 ? length : field.indexOf('\0'));
}

// Every record a reader hands on, and the status that ended the reading.
QList<QByteArray> readAll(BtrieveReader &reader, int *ended)
{
    QList<QByteArray> records;
    QByteArray record;
    int status = reader.getFirst(record);
    while (status == Status::Ok && records.size() < 1000) {
        records << record;
        status = reader.getNext(record);
    }
    *ended = status;
    return records;
}

TEST(BtrieveReader, TheRealFileReadsAsItsWriterLeftIt)
{
    BtrieveReader reader(74);
    ASSERT_EQ(reader.open(Fixture), Status::Ok) << qPrintable(reader.contents().reason);
    const BtrieveContents &c = reader.contents();
    EXPECT_EQ(c.version, 5);
    EXPECT_EQ(c.pageSize, 512);
    EXPECT_EQ(c.pageCount, 6);
    EXPECT_EQ(c.recordLength, 74);
    EXPECT_EQ(c.physicalLength, 90);
    EXPECT_EQ(c.recordCount, 4);
    ASSERT_EQ(c.keys.size(), 4);
    const struct
    {
        int offset, length;
        const char *type;
        bool duplicates;
    } keys[] = {{2, 32, "zstring", true},
                {34, 4, "integer", false},
                {38, 32, "zstring", true},
                {70, 4, "autoincrement", false}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(c.keys[k].segments.size(), 1);
        const KeySegment &s = c.keys[k].segments[0];
        EXPECT_EQ(s.offset, keys[k].offset);
        EXPECT_EQ(s.length, keys[k].length);
        EXPECT_EQ(keyTypeName(s), QString::fromLatin1(keys[k].type));
        EXPECT_EQ((s.flags & 1) != 0, keys[k].duplicates);
    }

    int ended = 0;
    const QList<QByteArray> records = readAll(reader, &ended);
    EXPECT_EQ(ended, Status::EndOfFile);
    ASSERT_EQ(records.size(), 4);
    const qint32 key1[] = {3444, 7776, 1052234073, -615634567};
    const char *key2[] = {"3444", "7776", "StringValue", "stringValue"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].size(), 74);
        EXPECT_EQ(zstringAt(records[i], 2, 32), "Sysop");
        EXPECT_EQ(int32At(records[i], 34), key1[i]);
        EXPECT_EQ(zstringAt(records[i], 38, 32), key2[i]);
        EXPECT_EQ(int32At(records[i], 70), i + 1);
    }

    // Read for card records, the same file is refused before any record is handed on.
    BtrieveReader cards;
    ASSERT_EQ(cards.open(Fixture), Status::Ok);
    QByteArray record;
    EXPECT_EQ(cards.getFirst(record), Status::DataBufferTooShort);
    EXPECT_TRUE(record.isEmpty());
}

// Two files of the version-5 layout with a deleted record and a reused slot: the deleted record is
// never handed on, and records of one key 0 come in the order they were inserted, which their
// duplicate links give, not in the order they stand in.
TEST(BtrieveReader, DeletedAndReusedSlotsReadInKeyThenInsertionOrder)
{
    const struct
    {
        const char *file;
        QList<QByteArray> keys;
        QList<int> tags;
    } cases[] = {
        {"DELETED1.DAT", {"R0", "R1", "R3", "R4", "R5"}, {}},
        {"DUPS1.DAT", {"A", "A", "A"}, {2, 3, 4}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        BtrieveReader reader(74);
        ASSERT_EQ(reader.open(fixture(c.file)), Status::Ok) << qPrintable(reader.contents().reason);
        int ended = 0;
        const QList<QByteArray> records = readAll(reader, &ended);
        EXPECT_EQ(ended, Status::EndOfFile);
        QList<QByteArray> keys;
        QList<int> tags;
        for (const QByteArray &r : records) {
            keys << zstringAt(r, 2, 8);
            tags << int(r[60]);
        }
        EXPECT_EQ(keys, c.keys);
        if (!c.tags.isEmpty()) {
            EXPECT_EQ(tags, c.tags);
        }
    }
}

// A real format 6 file of 881 pages (shadow pages, index pages, and data pages in another order
// than their logical one): every record, in key-0 order, as its records file lists them.
TEST(BtrieveReader, TheRealFormat6FileReadsRecordByRecord)
{
    QByteArray listed = packedFixture("WCCACMS2.records.txt");
    QBuffer list(&listed);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    const BtrieveContents read = readBtrieve(packedFixture("WCCACMS2.DAT"));
    ASSERT_EQ(read.status, Status::Ok) << qPrintable(read.reason);
    EXPECT_EQ(read.version, 6);
    EXPECT_EQ(read.pageSize, 4096);
    EXPECT_EQ(read.recordLength, 400);
    EXPECT_EQ(read.recordCount, 7639);
    qsizetype i = 0;
    while (!list.atEnd()) {
        const QList<QByteArray> line = list.readLine().simplified().split(' ');
        if (line.size() < 2) {
            continue;
        }
        ASSERT_LT(i, read.records.size());
        const QByteArray &record = read.records[i++];
        qint16 key = 0;
        std::memcpy(&key, record.constData(), 2);
        ASSERT_EQ(QByteArray::number(key), line[0]) << "record " << i;
        ASSERT_EQ(QByteArray::number(crc32Msb(record), 16).rightJustified(8, '0'), line[1].toLower())
            << "record " << i;
    }
    EXPECT_EQ(i, 7639);
    EXPECT_EQ(read.records.size(), i);
}

// Real format 6 files whose key 0 uses the alternate collating sequence they hold: read in its
// order where the records are of fixed length, refused with its reason where they are not.
TEST(BtrieveReader, RealFormat6FilesWithACollatingSequence)
{
    const BtrieveContents galtela = readBtrieve(fixtureBytes("GALTELA.DAT"));
    ASSERT_EQ(galtela.status, Status::Ok) << qPrintable(galtela.reason);
    ASSERT_EQ(galtela.records.size(), 73);
    const auto key0 = [](const QByteArray &r) {
        return zstringAt(r, 0, 16).toUpper() + '\0' + zstringAt(r, 16, 16).toUpper();
    };
    EXPECT_EQ(zstringAt(galtela.records[0], 0, 16), "!List");
    EXPECT_EQ(zstringAt(galtela.records[1], 16, 16), "bearhug");
    for (qsizetype i = 1; i < galtela.records.size(); ++i) {
        EXPECT_EQ(galtela.records[i].size(), 950);
        EXPECT_LT(key0(galtela.records[i - 1]), key0(galtela.records[i])) << "record " << i;
    }

    const BtrieveContents menus = readBtrieve(fixtureBytes("WGSMENU2.DAT"));
    EXPECT_EQ(menus.status, Status::NotABtrieveFile);
    EXPECT_TRUE(menus.reason.contains(u"variable-length"_s)) << qPrintable(menus.reason);
}

// A format 5 file of three 16-byte records on a page of 512 bytes, key 0 unique over the first 4
// bytes (a string): its record count at 0x1A and key 0's count of values at 0x114 say 3.
QByteArray threeRecordsFormat5()
{
    BtrieveImage i;
    i.version = 5;
    i.pageSize = 512;
    i.recordLength = 16;
    i.keys = {{BtrieveSegment{0, 4, 0, 0x0100}}};
    i.records = {{QByteArray("b").leftJustified(16, '.')},
                 {QByteArray("a").leftJustified(16, '.')},
                 {QByteArray("c").leftJustified(16, '.')}};
    return i.bytes();
}

// Files the record manager cannot have left, made from the real and the generated ones by a few
// bytes: a record count the pages do not hold, duplicate links that do not chain the records of
// one key 0. Each is refused as a damaged file, and no record (least of all an empty slot) is read.
TEST(BtrieveReader, CountsAndLinksThePagesDoNotBearOutAreRefused)
{
    using Edits = QList<std::pair<qint64, QByteArray>>;
    const struct
    {
        const char *name;
        QByteArray file;
        Edits edits;
    } cases[] = {
        {"a count one above the records", fixtureBytes("MBBSEMU.DAT"), {{0x1C, QByteArray("\x05\x00", 2)}}},
        {"a count one below the records", fixtureBytes("MBBSEMU.DAT"), {{0x1C, QByteArray("\x03\x00", 2)}}},
        {"a count that takes in the deleted record",
         fixtureBytes("DELETED1.DAT"),
         {{0x1C, QByteArray("\x06\x00", 2)}}},
        {"a duplicate chain cut short", fixtureBytes("DUPS1.DAT"), {{0x4A6, QByteArray(4, char(0xFF))}}},
        {"a duplicate chain in a loop",
         fixtureBytes("DUPS1.DAT"),
         {{0x454, QByteArray("\x00\x00\x58\x04", 4)}}},
        {"a key byte changed in a chained record", fixtureBytes("DUPS1.DAT"), {{0x4AC, QByteArray("B")}}},
        // Two lies that agree: the freed slot is off the deleted chain and counted as a record.
        {"a deleted chain cut off and the count raised to match",
         fixtureBytes("DELETED1.DAT"),
         {{0x10, QByteArray(4, char(0xFF))}, {0x1C, QByteArray("\x06\x00", 2)}}},
        {"format 6, a free slot marked used and the count raised to match",
         fixtureBytes("GALTELA.DAT"),
         {{0x1E3CE, QByteArray("\x01\x00", 2)}, {0x101C, QByteArray("\x4A\x00", 2)}}},
        // No deleted chain, and key 0's count of values raised with the record count, so that
        // neither tells the slot after the last record for a never-used one: only the free bytes
        // of the last data page at 0x2A do (the record count alone would read it as a record of
        // zeros).
        {"format 5, the record count and key 0's count of values raised together",
         threeRecordsFormat5(),
         {{0x1C, QByteArray("\x04\x00", 2)}, {0x116, QByteArray("\x04\x00", 2)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = c.file;
        ASSERT_EQ(readBtrieve(file).status, Status::Ok) << qPrintable(readBtrieve(file).reason);
        for (const auto &[at, bytes] : c.edits) {
            file.replace(qsizetype(at), bytes.size(), bytes);
        }
        const BtrieveContents read = readBtrieve(file);
        EXPECT_EQ(read.status, Status::IoError) << qPrintable(read.reason);
        EXPECT_TRUE(read.records.isEmpty());
        EXPECT_FALSE(read.reason.isEmpty());
    }
}

// One damaged word or a few, written into a file.
using Damage = std::function<void(QByteArray &)>;

Damage put(qint64 at, const QByteArray &bytes)
{
    return [=](QByteArray &f) { f.replace(qsizetype(at), bytes.size(), bytes); };
}

Damage setBits(qint64 at, quint16 bits, bool on = true)
{
    return [=](QByteArray &f) {
        const quint16 v = quint16(uchar(f[qsizetype(at)]) | (uchar(f[qsizetype(at + 1)]) << 8));
        const quint16 w = on ? quint16(v | bits) : quint16(v & ~bits);
        f[qsizetype(at)] = char(w & 0xFF);
        f[qsizetype(at + 1)] = char(w >> 8);
    };
}

Damage swap(qint64 a, qint64 b, int length)
{
    return [=](QByteArray &f) {
        const QByteArray x = f.mid(qsizetype(a), length);
        f.replace(qsizetype(a), length, f.mid(qsizetype(b), length));
        f.replace(qsizetype(b), length, x);
    };
}

struct DamageCase
{
    const char *name;
    QByteArray file;
    QList<Damage> damage;
};

// Each file reads before its damage, and is refused as a damaged one after it, with its reason and
// no record.
void expectRefused(const QList<DamageCase> &cases, const QString &reason)
{
    for (const DamageCase &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = c.file;
        ASSERT_EQ(readBtrieve(file).status, Status::Ok) << qPrintable(readBtrieve(file).reason);
        for (const Damage &d : c.damage) {
            d(file);
        }
        const BtrieveContents read = readBtrieve(file);
        EXPECT_EQ(read.status, Status::IoError) << qPrintable(read.reason);
        EXPECT_TRUE(read.records.isEmpty());
        EXPECT_TRUE(read.reason.contains(reason)) << qPrintable(read.reason);
    }
}

// Where the current control record stands (format 6, as BtrieveImage builds it and in the real
// files) and its key 0's first segment.
constexpr qint64 Fcr4096 = 4096;
constexpr qint64 Key0At = 0x110;

// Format 6 keeps two control records and two copies of each allocation table, the one written last
// current by its higher usage count. A control record and a table of different counts were not
// written together: the table of the two that goes with the control record may be the other, and
// its pages would give an older version of a record.
TEST(BtrieveReader, AControlRecordAndTablesNotWrittenTogetherAreRefused)
{
    // The older table still names the first data page's shadow, where the second record stands in
    // its previous version.
    const QByteArray first = QByteArray("K1").leftJustified(40, '1');
    const QByteArray second = QByteArray("K2").leftJustified(40, '2');
    const QByteArray secondBefore = QByteArray("K2").leftJustified(40, 'o');
    BtrieveImage i;
    i.pageSize = 1024;
    i.recordLength = 40;
    i.keys = {{BtrieveSegment{0, 2, 0, 0x0100}}};
    i.records = {{first}, {second}};
    i.staleRecords = {first, secondBefore};
    i.indexOrder = {0, 1};
    const QByteArray built = i.bytes();
    ASSERT_EQ(readBtrieve(built).records, (QList<QByteArray>{first, second}));
    const QByteArray zero(4, '\0');
    const QByteArray galtela = fixtureBytes("GALTELA.DAT");
    const QByteArray large = packedFixture("WCCACMS2.DAT");
    expectRefused(
        {{"the current table's usage count 0", built, {put(3 * 1024 + 4, zero)}},
         {"the current control record's usage count 0", built, {put(1024 + 4, zero)}},
         {"the current table's usage count raised", built, {put(3 * 1024 + 4, QByteArray("\x09\0\0\0", 4))}},
         {"GALTELA.DAT, the current table's usage count 0", galtela, {put(3 * 4096 + 4, zero)}},
         {"WCCACMS2.DAT, the current table's usage count 0", large, {put(3 * 4096 + 4, zero)}},
         {"WCCACMS2.DAT, the current control record's usage count 0", large, {put(Fcr4096 + 4, zero)}}},
        u"were not written together"_s);
}

// A unique key 0 never holds one value twice. Where the data pages give it twice, a freed or
// never-used slot has been taken for a record (here by the usage counts of two slots swapped) and
// a record lost: the file is refused. The files have no index, so that the values alone tell.
TEST(BtrieveReader, AUniqueKeyZeroThatHoldsAValueTwiceIsRefused)
{
    const auto file = [](QList<BtrieveSlot> records, qsizetype a, qsizetype b) {
        BtrieveImage i;
        i.pageSize = 512;
        i.recordLength = 16;
        i.keys = {{BtrieveSegment{0, 4, 0, 0x0100}}};
        i.records = std::move(records);
        return DamageCase{"", i.bytes(), {swap(i.slotOffset(a), i.slotOffset(b), 2)}};
    };
    const QByteArray a = QByteArray("A").leftJustified(16, 'a');
    const QByteArray b = QByteArray("B").leftJustified(16, 'b');
    const QByteArray bBefore = QByteArray("Bbbb").leftJustified(16, 'o');
    const QByteArray zeros(16, '\0');
    DamageCase older = file({{a}, {b}, {bBefore, true}}, 0, 2);
    older.name = "a live slot and a freed one holding an older version of another record";
    DamageCase neverUsed = file({{a}, {zeros}}, 0, 2);
    neverUsed.name = "a live slot and a never-used one, beside a record of zeros";
    expectRefused({older, neverUsed}, u"allows no duplicates"_s);
}

// Format 6: key 0's index names the records in key-0 order. Where the data pages, read by key 0's
// definition, give other records or another order (a bit or a number of the definition damaged, a
// freed slot taken for a live one, the index itself damaged), the file is refused.
TEST(BtrieveReader, Format6IndexAndDataPagesThatDisagreeAreRefused)
{
    BtrieveImage i;
    i.pageSize = 1024;
    i.recordLength = 16;
    i.keys = {{BtrieveSegment{0, 4, 0, 0x0100}}};
    for (const char *r : {"B3", "a1", "C2", "d0", "E5"}) {
        i.records << BtrieveSlot{QByteArray(r).leftJustified(16, '.'), r[0] == 'E'};
    }
    i.indexOrder = {0, 2, 1, 3};
    // A sequence in the file that reverses the byte order, which key 0 does not use.
    for (int c = 0; c < 256; ++c) {
        i.collation += char(255 - c);
    }
    const QByteArray built = i.bytes();
    const BtrieveContents read = readBtrieve(built);
    ASSERT_EQ(read.status, Status::Ok) << qPrintable(read.reason);
    QByteArray order;
    for (const QByteArray &r : read.records) {
        order += r.left(2);
    }
    EXPECT_EQ(order, "B3C2a1d0");

    const qint64 key0 = 1024 + Key0At;
    // The index page (physical page 4): entries of 12 bytes from 16, the record's address at 4.
    const qint64 entries = 4 * 1024 + 16;
    // WCCACMS2.DAT's root (physical page 818): the pages below its first two entries.
    const qint64 root = 818 * 4096;
    const QByteArray large = packedFixture("WCCACMS2.DAT");
    const QByteArray galtela = fixtureBytes("GALTELA.DAT");
    expectRefused(
        {{"key 0 descending", built, {setBits(key0 + 0x08, 0x0040)}},
         {"key 0 without case", built, {setBits(key0 + 0x08, 0x0400)}},
         {"key 0 through the file's collating sequence", built, {setBits(key0 + 0x08, 0x0020)}},
         {"key 0 a byte further on", built, {put(key0 + 0x14, QByteArray("\x03\x00", 2))}},
         {"key 0 an unsigned binary", built, {put(key0 + 0x1C, QByteArray("\x0E"))}},
         {"key 0 allowing fewer entries a page than its index page holds",
          built,
          {put(key0 + 0x0E, QByteArray("\x03\x00", 2))}},
         {"an index page counting more entries than it has room for, its key allowing them",
          built,
          {put(key0 + 0x0E, QByteArray(2, char(0xFF))), put(entries - 16 + 6, QByteArray(2, char(0xFF)))}},
         {"a live and a freed slot's usage counts swapped",
          built,
          {swap(i.slotOffset(2), i.slotOffset(4), 2)}},
         {"the index's first two records swapped", built, {swap(entries + 4, entries + 12 + 4, 4)}},
         {"GALTELA.DAT, key 0 descending", galtela, {setBits(Fcr4096 + Key0At + 0x08, 0x0040)}},
         {"WCCACMS2.DAT, key 0 descending", large, {setBits(Fcr4096 + Key0At + 0x08, 0x0040)}},
         {"WCCACMS2.DAT, two pages of the index swapped", large, {swap(root + 16 + 6, root + 26 + 6, 4)}},
         {"WCCACMS2.DAT, the index's root named below itself",
          large,
          {put(root + 12, QByteArray("\x00\x80\x28\x00", 4))}}},
        u"index"_s);
    // A unique key 0's index naming fewer records than the data pages hold, the last one left
    // out: every record it names stands in its place, only the numbers of records tell.
    // (WCCACMS2.DAT's last leaf is physical page 742, of 259 entries.)
    expectRefused({{"the index's last entry left out", built, {put(4 * 1024 + 6, QByteArray("\x03\x00", 2))}},
                   {"WCCACMS2.DAT, its last leaf's last entry left out",
                    large,
                    {put(742 * 4096 + 6, QByteArray("\x02\x01", 2))}}},
                  u"records, the data pages hold"_s);
}

// The two records of the card import's record-stream test.
QList<QByteArray> cardRecords()
{
    const QByteArray a7 =
        cardImage("A7", {{3, u"1"_s}, {4, u"03"_s}, {6, u"LL"_s}, {8, u"山形鋼"_s}, {30, u" 5"_s}});
    return {
        cardRecord(
            "000000001",
            {cardImage("A1", {{10, u"倉庫"_s}, {51, u"05"_s}}),
             cardImage("A2", {{10, u"SS400"_s}, {16, u"F10T"_s}}),
             cardImage("A4", {{3, u" 1"_s}, {5, u"柱"_s}, {21, u"1"_s}}),
             cardImage("A5", {{3, u" 1"_s}, {5, u"孔明"_s}}), cardImage("A6", {{3, u" 1"_s}, {5, u" 1"_s}}),
             a7,
             cardImage(
                 "A8",
                 {{3, u"LL"_s}, {5, u"  650"_s}, {10, u"  650"_s}, {15, u"  60"_s}, {25, u"0000583"_s}}),
             QByteArray(80, ' '), cardImage("  ", {{3, u"orphan body"_s}}),
             QByteArray("C9") + QByteArray(78, ' ')}),
        cardRecord("000000002",
                   {cardImage("C1", {{16, u"C1"_s}}),
                    cardImage("C9", {{12, u"1"_s}, {13, u"LL"_s}, {15, u"  650"_s}, {40, u"  2000"_s}}),
                    cardImage("C1", {{3, u"G1   "_s}}),
                    cardImage("C9", {{12, u"2"_s}, {13, u"LL"_s}, {46, u" 2"_s}, {48, u"  5"_s}}),
                    cardImage("C1", {{16, u"C2"_s}}),
                    cardImage("C9", {{12, u"9"_s}, {13, u"LL"_s}, {51, u" 1"_s}})}),
    };
}

TEST(BtrieveReader, CardFilesOfBothFormatsAreReadWholeOrRefused)
{
    const QList<QByteArray> cards = cardRecords();
    const QByteArray first = cards[0];
    const QByteArray second = cards[1];
    const QByteArray other = cardRecord("000000003", {cardImage("C1", {{16, u"ZZ"_s}})});
    // Three records of one key 0: they keep the order they stand in.
    const QByteArray dupA = cardRecord("000000001", {cardImage("C1", {{16, u"A"_s}})});
    const QByteArray dupB = cardRecord("000000001", {cardImage("C1", {{16, u"B"_s}})});
    const QByteArray dupC = cardRecord("000000001", {cardImage("C1", {{16, u"C"_s}})});
    const auto image = [](int version, QList<BtrieveSlot> records) {
        BtrieveImage i;
        i.version = version;
        i.records = std::move(records);
        return i;
    };
    const auto with = [](BtrieveImage i, auto change) {
        change(i);
        return i;
    };
    const struct
    {
        const char *name;
        BtrieveImage file;
        int open;
        int first;
        QList<QByteArray> records;
    } cases[] = {
        {"format 6, written in the other order", image(6, {{second}, {first}}), 0, 0, {first, second}},
        {"format 5, written in the other order", image(5, {{second}, {first}}), 0, 0, {first, second}},
        {"format 6, a deleted slot", image(6, {{second}, {other, true}, {first}}), 0, 0, {first, second}},
        {"format 5, a deleted slot", image(5, {{second}, {other, true}, {first}}), 0, 0, {first, second}},
        {"format 5, two deleted records over two pages",
         with(image(5, {{other, true}, {second}, {second, true}, {first}}),
              [](BtrieveImage &i) { i.pageSize = 2048; }),
         0,
         0,
         {first, second}},
        {"format 6, a stale older copy of the data page",
         with(image(6, {{second}, {first}}),
              [&](BtrieveImage &i) {
                  i.staleRecords = {other, other, other};
              }),
         0,
         0,
         {first, second}},
        {"format 6, duplicates keep their order",
         image(6, {{dupB}, {second}, {dupA}, {dupC}}),
         0,
         0,
         {dupB, dupA, dupC, second}},
        {"format 5, duplicates keep their order",
         image(5, {{dupB}, {second}, {dupA}, {dupC}}),
         0,
         0,
         {dupB, dupA, dupC, second}},
        {"no records", image(6, {}), 0, Status::EndOfFile, {}},
        {"format 6, never written, key 0's index a leaf without entries",
         with(image(6, {}), [](BtrieveImage &i) { i.indexTree = true; }),
         0,
         Status::EndOfFile,
         {}},
        {"format 6, every record deleted, key 0's index a leaf without entries",
         with(image(6, {{first, true}, {second, true}, {other, true}}),
              [](BtrieveImage &i) { i.indexTree = true; }),
         0,
         Status::EndOfFile,
         {}},
        {"format 6, duplicates and a deleted slot, key 0's index kept",
         with(image(6, {{dupB}, {second}, {other, true}, {dupA}, {dupC}}),
              [](BtrieveImage &i) { i.indexTree = true; }),
         0,
         0,
         {dupB, dupA, dupC, second}},
        {"format 6, cut short",
         with(image(6, {{first}, {second}}), [](BtrieveImage &i) { i.cut = 100; }),
         Status::IoError,
         0,
         {}},
        {"format 5, cut short",
         with(image(5, {{first}, {second}}), [](BtrieveImage &i) { i.cut = 4096; }),
         Status::IoError,
         0,
         {}},
        {"record length 1299",
         with(image(6, {{first}, {second}}), [](BtrieveImage &i) { i.recordLength = 1299; }),
         0,
         Status::DataBufferTooShort,
         {}},
        {"variable-length records",
         with(image(6, {{first}, {second}}), [](BtrieveImage &i) { i.physicalExtra = 4; }),
         Status::NotABtrieveFile,
         0,
         {}},
        {"a record count the pages do not hold",
         with(image(6, {{first}, {second}}), [](BtrieveImage &i) { i.recordCount = 3; }),
         Status::IoError,
         0,
         {}},
        {"format 5, a record count below the pages'",
         with(image(5, {{first}, {second}}), [](BtrieveImage &i) { i.recordCount = 1; }),
         Status::IoError,
         0,
         {}},
        {"a page outside the file",
         with(image(6, {{first}, {second}}), [](BtrieveImage &i) { i.strayPage = true; }),
         Status::IoError,
         0,
         {}},
        {"a key 0 of floating point",
         with(image(6, {{first}}),
              [](BtrieveImage &i) {
                  i.keys = {{BtrieveSegment{0, 8, 2}}};
              }),
         Status::NotABtrieveFile,
         0,
         {}},
        {"a key 0 with an alternate collating sequence the file does not hold",
         with(image(6, {{first}}),
              [](BtrieveImage &i) {
                  i.keys = {{BtrieveSegment{0, 9, 0, 0x0121}}};
              }),
         Status::NotABtrieveFile,
         0,
         {}},
        {"a key outside the record",
         with(image(5, {{first}}),
              [](BtrieveImage &i) {
                  i.keys = {{BtrieveSegment{1295, 9}}};
              }),
         Status::NotABtrieveFile,
         0,
         {}},
        {"a page size of 5120",
         with(image(5, {{first}}), [](BtrieveImage &i) { i.pageSize = 5120; }),
         Status::NotABtrieveFile,
         0,
         {}},
    };
    TempRoot root;
    ASSERT_TRUE(root.isValid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.path(u"ABCSS.BTR"_s);
        ASSERT_TRUE(c.file.write(path));
        BtrieveReader reader;
        ASSERT_EQ(reader.open(path), c.open) << qPrintable(reader.contents().reason);
        if (c.open != Status::Ok) {
            EXPECT_FALSE(reader.contents().reason.isEmpty());
            QByteArray record;
            EXPECT_EQ(reader.getFirst(record), Status::FileNotOpen);
            continue;
        }
        int ended = 0;
        const QList<QByteArray> records = readAll(reader, &ended);
        EXPECT_EQ(ended, c.first == Status::Ok ? Status::EndOfFile : c.first);
        EXPECT_EQ(records, c.records);
        EXPECT_EQ(reader.reset(), Status::Ok);
        EXPECT_EQ(reader.stop(), Status::Ok);
    }
    BtrieveReader reader;
    EXPECT_EQ(reader.open(root.path(u"NONESS.BTR"_s)), Status::FileNotFound);
}

TEST(BtrieveReader, KeyZeroOrdersByItsType)
{
    // Records of 8 bytes, key 0 over bytes 0 to 3 (with a second segment over 4 to 7 where given).
    const auto bytes = [](std::initializer_list<int> b) {
        QByteArray r;
        for (const int v : b) {
            r += char(v);
        }
        return r.leftJustified(8, '\0');
    };
    const struct
    {
        const char *name;
        QList<BtrieveSegment> key;
        QList<QByteArray> written;
        QList<int> order;
    } cases[] = {
        {"integer: signed, little-endian",
         {{0, 4, 1}},
         {bytes({1, 0, 0, 0}), bytes({0xFF, 0xFF, 0xFF, 0xFF}), bytes({0, 1, 0, 0})},
         {1, 0, 2}},
        {"unsigned binary: little-endian",
         {{0, 4, 14}},
         {bytes({0, 1}), bytes({0xFF, 0xFF, 0xFF, 0xFF}), bytes({2})},
         {2, 0, 1}},
        {"string: byte by byte",
         {{0, 4, 0}},
         {bytes({'b', 'a'}), bytes({'a', 'z'}), bytes({'B'})},
         {2, 1, 0}},
        {"string without case",
         {{0, 4, 0, 0x0501}},
         {bytes({'b'}), bytes({'A', 'b'}), bytes({'a', 'a'})},
         {2, 1, 0}},
        {"zstring: up to the zero",
         {{0, 4, 11}},
         {bytes({'a', 0, 'z'}), bytes({'a', 'a'}), bytes({'a', 0, 'b'})},
         {0, 2, 1}},
        {"lstring: by its length",
         {{0, 4, 10}},
         {bytes({2, 'a', 'b', 'z'}), bytes({1, 'a', 'c'}), bytes({3, 'a', 'b', 'a'})},
         {1, 0, 2}},
        {"descending", {{0, 4, 1, 0x0141}}, {bytes({1}), bytes({3}), bytes({2})}, {1, 2, 0}},
        {"two segments",
         {{0, 2, 14}, {4, 2, 1}},
         {bytes({1, 0, 9, 9, 5}), bytes({1, 0, 0, 0, 0xFE, 0xFF}), bytes({0, 0, 0, 0, 7})},
         {2, 1, 0}},
        {"old-style binary", {{0, 2, 0, 0x0005}}, {bytes({0, 2}), bytes({9, 1})}, {1, 0}},
    };
    for (const int version : {5, 6}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(version);
            BtrieveImage file;
            file.version = version;
            file.pageSize = 512;
            file.recordLength = 8;
            file.keys = {c.key};
            for (const QByteArray &r : c.written) {
                file.records << BtrieveSlot{r};
            }
            // Format 6 with key 0's index in the same order: the index and the data pages agree.
            if (version == 6) {
                for (const int i : c.order) {
                    file.indexOrder << i;
                }
            }
            const BtrieveContents read = readBtrieve(file.bytes());
            ASSERT_EQ(read.status, Status::Ok) << qPrintable(read.reason);
            QList<QByteArray> expected;
            for (const int i : c.order) {
                expected << c.written[i];
            }
            EXPECT_EQ(read.records, expected);
        }
    }
}

// Key 0 through the collating sequence the file stores (here one that reverses the byte order):
// both formats keep it where the public loaders find it.
TEST(BtrieveReader, KeyZeroOrdersByTheFilesCollatingSequence)
{
    QByteArray reversed;
    for (int c = 0; c < 256; ++c) {
        reversed += char(255 - c);
    }
    const QList<QByteArray> written{QByteArray("b"), QByteArray("a"), QByteArray("c")};
    for (const int version : {5, 6}) {
        SCOPED_TRACE(version);
        BtrieveImage file;
        file.version = version;
        file.pageSize = 1024;
        file.recordLength = 8;
        file.keys = {{BtrieveSegment{0, 4, 11, 0x0120}}};
        file.collation = reversed;
        for (const QByteArray &r : written) {
            file.records << BtrieveSlot{r.leftJustified(8, '\0')};
        }
        const BtrieveContents read = readBtrieve(file.bytes());
        ASSERT_EQ(read.status, Status::Ok) << qPrintable(read.reason);
        ASSERT_EQ(read.records.size(), 3);
        EXPECT_EQ(zstringAt(read.records[0], 0, 4), "c");
        EXPECT_EQ(zstringAt(read.records[1], 0, 4), "b");
        EXPECT_EQ(zstringAt(read.records[2], 0, 4), "a");
    }
}

// Records of one key 0 come in the order their duplicate pointers give, in format 6 by addresses
// of logical page × page size + offset; pointers that do not chain them refuse the file and say so.
TEST(BtrieveReader, Format6DuplicatesFollowTheirPointers)
{
    const QByteArray a = QByteArray("K").leftJustified(60, '\0') + 'a';
    const QByteArray b = QByteArray("K").leftJustified(60, '\0') + 'b';
    const QByteArray c = QByteArray("K").leftJustified(60, '\0') + 'c';
    const QByteArray z = QByteArray("Z").leftJustified(61, '\0');
    BtrieveImage file;
    file.version = 6;
    file.pageSize = 512;
    file.recordLength = 74;
    file.keys = {{BtrieveSegment{0, 8, 11}}};
    file.records = {{a}, {z}, {b}, {c}, {a}, {b}, {c}};
    file.linksReversed = true;
    // Key 0's index: one entry for "K", from the first record of its chain to the last, one for "Z".
    file.indexOrder = {6, 5, 4, 3, 2, 0, 1};
    const BtrieveContents read = readBtrieve(file.bytes());
    ASSERT_EQ(read.status, Status::Ok) << qPrintable(read.reason);
    QByteArray tags;
    for (const QByteArray &r : read.records) {
        tags += r[60];
    }
    // Six records to a 512-byte page: the chain crosses from the second data page to the first.
    EXPECT_EQ(tags, QByteArray("cbacba") + char(0));

    // The pointer from the chain's head (the record on the second data page, physical page 6) to
    // the next, cut: the chain no longer holds.
    QByteArray broken = file.bytes();
    const qint64 head = 6 * 512 + 6;
    broken.replace(qsizetype(head + 2 + 74 + 4), 4, QByteArray(4, char(0xFF)));
    const BtrieveContents refused = readBtrieve(broken);
    EXPECT_EQ(refused.status, Status::IoError);
    EXPECT_TRUE(refused.reason.contains(u"order of its duplicates cannot be read"_s)) << qPrintable(refused.reason);

    // The index's entry for "K" (physical page 4, from 16) naming its first record as its last too.
    QByteArray cut = file.bytes();
    const qint64 entry = 4 * 512 + 16;
    cut.replace(qsizetype(entry + 12), 4, cut.mid(qsizetype(entry + 8), 4));
    const BtrieveContents short_ = readBtrieve(cut);
    EXPECT_EQ(short_.status, Status::IoError);
    EXPECT_TRUE(short_.reason.contains(u"as the last of a value of key 0"_s)) << qPrintable(short_.reason);
}

// Files whose key 0's index the builder keeps as a B-tree while their records are inserted and
// deleted. Each record is a value number and a tag: key 0 (its first keyLength bytes) orders the
// records by their value numbers, ascending or (descending, or through a collating sequence that
// reverses the byte order, but not both) descending; records of one value keep the order they
// were inserted in.
struct NumberedFile
{
    BtrieveImage image;
    QList<int> values;
    bool ascending = true;
};

NumberedFile numberedFile(int pageSize, int keyLength, int type, quint16 flags)
{
    NumberedFile file;
    file.image.pageSize = pageSize;
    file.image.recordLength = keyLength + 2;
    file.image.keys = {{BtrieveSegment{0, keyLength, type, quint16(0x0100 | flags)}}};
    file.image.indexTree = true;
    if (flags & 0x0020) {
        for (int c = 0; c < 256; ++c) {
            file.image.collation += char(255 - c);
        }
    }
    file.ascending = !(flags & 0x0040) == !(flags & 0x0020);
    return file;
}

// A record of value number v (below 256 for a key of one byte) and a tag: an integer key holds
// v less an offset, so that some are negative; a text key v in its first two bytes, most
// significant first, then letters.
void addRecord(NumberedFile &file, int v, int tag)
{
    const BtrieveSegment &key = file.image.keys.first().first();
    QByteArray record;
    if (key.type == 1) {
        const qint64 signedValue = v - 1000;
        record = QByteArray(reinterpret_cast<const char *>(&signedValue), key.length);
    } else {
        if (key.length > 1) {
            record += char(v >> 8);
        }
        record += char(v & 0xFF);
        record = record.leftJustified(key.length, 'k');
    }
    record += char(tag & 0xFF);
    record += char(tag >> 8);
    file.image.records << BtrieveSlot{record};
    file.values << v;
}

// The live records in key-0 order, records of one value in the order of their insertion.
QList<QByteArray> keyOrder(const NumberedFile &file)
{
    const BtrieveImage &image = file.image;
    QList<qsizetype> order;
    for (const qsizetype i : image.history) {
        if (!order.contains(i) && !image.records[i].deleted) {
            order << i;
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return file.ascending ? file.values[a] < file.values[b] : file.values[a] > file.values[b];
    });
    QList<QByteArray> records;
    for (const qsizetype i : std::as_const(order)) {
        records << image.records[i].record;
    }
    return records;
}

// Every page size, with index entries of each length that leaves a page's 12 + entries × length
// bytes less than 4 short of the page (the last entry's unused page below then would not fit) and
// one ordinary length: a root leaf holding the most entries the key allows reads exactly. Unique
// and duplicate keys, ascending and descending, text through a collating sequence and integers;
// records inserted in a shuffled order, duplicates added and some deleted again.
TEST(BtrieveReader, IndexPagesHoldingTheMostEntriesTheirKeyAllowsRead)
{
    std::mt19937 rng(59);
    int row = 0;
    for (int pageSize = 512; pageSize <= 4096; pageSize += 512) {
        // Entries of 9 bytes (a unique key of one) to 267 (a key of 255 with duplicates).
        QList<int> lengths{21};
        for (int length = 9; length <= 267; ++length) {
            if ((pageSize - 12) % length < 4 && (pageSize - 12) / length >= 2 && length != 21) {
                lengths << length;
            }
        }
        for (const int entryLength : std::as_const(lengths)) {
            ++row;
            const int most = (pageSize - 12) / entryLength;
            const bool duplicates = entryLength >= 13 && row % 2 == 0;
            const int keyLength = entryLength - (duplicates ? 12 : 8);
            // A key of one byte holds 256 values, too few to fill the larger pages.
            if (keyLength == 1 && most > 256) {
                continue;
            }
            const bool integer = (keyLength == 2 || keyLength == 4 || keyLength == 8) && row % 3 != 1;
            const quint16 flags = (duplicates ? 0x0001 : 0) | (row % 4 >= 2 ? 0x0040 : 0) |
                                  (!integer && row % 5 == 0 ? 0x0020 : 0);
            NumberedFile file = numberedFile(pageSize, keyLength, integer ? 1 : 0, flags);
            for (int v = 0; v < most; ++v) {
                addRecord(file, v, 0);
            }
            QList<qsizetype> inserts(most);
            std::iota(inserts.begin(), inserts.end(), 0);
            std::shuffle(inserts.begin(), inserts.end(), rng);
            file.image.history = inserts;
            if (duplicates) {
                // A second and a third record of every fifth value, the second deleted again.
                for (int v = 0; v < most; v += 5) {
                    addRecord(file, v, 1);
                    addRecord(file, v, 2);
                    const qsizetype second = file.image.records.size() - 2;
                    file.image.records[second].deleted = true;
                    file.image.history << second << second + 1 << second;
                }
            } else if (keyLength > 1 || most < 256) {
                // One more value inserted first and deleted again before the page fills.
                addRecord(file, most, 9);
                const qsizetype extra = file.image.records.size() - 1;
                file.image.records[extra].deleted = true;
                file.image.history = QList<qsizetype>{extra, extra} + file.image.history;
            }
            SCOPED_TRACE(testing::Message()
                         << "page size " << pageSize << ", entries of " << entryLength
                         << (duplicates ? " with duplicates" : " unique") << ", flags " << flags);
            const BtrieveImage::IndexShape shape = file.image.indexShape();
            ASSERT_EQ(shape.perPage, most);
            ASSERT_EQ(shape.levels, 1);
            ASSERT_EQ(shape.fullest, most);
            const BtrieveContents read = readBtrieve(file.image.bytes());
            EXPECT_EQ(read.status, Status::Ok) << qPrintable(read.reason);
            EXPECT_EQ(read.records, keyOrder(file));
        }
    }
}

// Trees the builder grows and shrinks: pages split when full, pages emptied by deletions refilled
// from a neighbour or merged, the tree gaining and losing levels; files whose every record was
// deleted and a file never written have a root leaf without entries, and read as files of no
// records.
TEST(BtrieveReader, IndexTreesKeptThroughInsertionsAndDeletionsRead)
{
    const struct
    {
        const char *name;
        int pageSize;
        int keyLength;
        int type;
        quint16 flags;
        int values;
        // Records of each value: 1 + value % copies.
        int copies;
        // Of every ten records, how many are deleted (all: 10).
        int deleted;
        // Records inserted after all the deletions.
        int after;
        // The fewest levels of the tree at the end; 0: a root leaf without entries.
        int levels;
    } cases[] = {
        {"unique, four entries a page, half deleted", 512, 100, 0, 0x0000, 90, 1, 5, 0, 3},
        {"unique, two entries a page, a third deleted then more written", 512, 200, 0, 0x0000, 40, 1, 3, 12,
         4},
        {"duplicates, descending, through a collating sequence", 1024, 150, 0, 0x0061, 50, 3, 4, 8, 3},
        {"duplicates of an integer, descending", 512, 8, 1, 0x0041, 400, 2, 3, 20, 2},
        {"lower case as upper case, every record deleted", 512, 100, 0, 0x0400, 40, 1, 10, 0, 0},
        {"duplicates, every record deleted", 512, 120, 0, 0x0001, 20, 3, 10, 0, 0},
        {"every record deleted, then a few written", 512, 100, 0, 0x0000, 40, 1, 10, 3, 1},
        {"never written", 4096, 9, 0, 0x0001, 0, 1, 0, 0, 0},
    };
    std::mt19937 rng(5959);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        NumberedFile file = numberedFile(c.pageSize, c.keyLength, c.type, c.flags);
        // The records stand in the pages in a shuffled order.
        QList<std::pair<int, int>> written;
        for (int v = 0; v < c.values; ++v) {
            for (int copy = 0; copy <= v % c.copies; ++copy) {
                written << std::pair{v, copy};
            }
        }
        std::shuffle(written.begin(), written.end(), rng);
        for (const auto &[v, copy] : std::as_const(written)) {
            addRecord(file, v, copy);
        }
        // Insertions in a shuffled order, each deletion somewhere after its record's insertion;
        // then the records inserted after all of them.
        const qsizetype early = file.image.records.size();
        QList<std::pair<qsizetype, qsizetype>> steps;
        for (qsizetype i = 0; i < early; ++i) {
            const qsizetype at = 2 * qsizetype(rng() % quint32(early));
            steps << std::pair{at, i};
            if (int(rng() % 10) < c.deleted) {
                file.image.records[i].deleted = true;
                steps << std::pair{at + 1 + qsizetype(rng() % quint32(2 * early)), i};
            }
        }
        std::stable_sort(steps.begin(), steps.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &step : std::as_const(steps)) {
            file.image.history << step.second;
        }
        for (int k = 0; k < c.after; ++k) {
            addRecord(file, c.values + k, 7);
            file.image.history << file.image.records.size() - 1;
        }
        const BtrieveImage::IndexShape shape = file.image.indexShape();
        if (c.levels == 0) {
            EXPECT_EQ(shape.levels, 1);
            EXPECT_EQ(shape.pages, 1);
            EXPECT_EQ(shape.fullest, 0);
        } else {
            EXPECT_GE(shape.levels, c.levels);
        }
        const QList<QByteArray> expected = keyOrder(file);
        EXPECT_EQ(expected.isEmpty(), c.levels == 0);
        const BtrieveContents read = readBtrieve(file.image.bytes());
        EXPECT_EQ(read.status, Status::Ok) << qPrintable(read.reason);
        EXPECT_EQ(read.records, expected);
    }
}

// Every word of key 0's index pages and of its definition damaged in turn (set to 0000, to FFFF
// and one up), in trees of three levels and more whose full pages hold their entries to the last
// byte (two of 250 bytes in 512): each damaged file is refused, or reads exactly the records it
// read before (the records themselves are not touched, so a walk that went astray and still read
// would show).
TEST(BtrieveReader, EveryWordOfAnIndexTreeDamagedIsRefusedOrReadsExactly)
{
    QList<BtrieveImage> trees;
    for (const quint16 flags : {0x0100, 0x0161}) {
        BtrieveImage i;
        i.pageSize = 512;
        const int keyLength = (flags & 0x0001) ? 238 : 242;
        i.recordLength = keyLength + 2;
        i.keys = {{BtrieveSegment{0, keyLength, 0, flags}}};
        for (int c = 0; c < 256; ++c) {
            i.collation += char(255 - c);
        }
        for (int r = 0; r < 18; ++r) {
            const int value = (flags & 0x0001) ? r * 7 % 14 : r;
            i.records << BtrieveSlot{
                QByteArray::number(value).leftJustified(i.recordLength, char('a' + r % 26)), r % 7 == 2};
        }
        i.indexTree = true;
        trees << i;
    }
    for (const BtrieveImage &tree : std::as_const(trees)) {
        SCOPED_TRACE(tree.keys.first().first().flags);
        ASSERT_GE(tree.indexShape().levels, 3);
        ASSERT_EQ(tree.indexShape().fullest, 2);
        const QByteArray original = tree.bytes();
        const BtrieveContents before = readBtrieve(original);
        ASSERT_EQ(before.status, Status::Ok) << qPrintable(before.reason);
        // Key 0's first segment in the current control record, and the index pages (type 0x80).
        QList<qint64> words;
        for (qint64 at = Key0At; at < Key0At + 30; at += 2) {
            words << 512 + at;
        }
        for (qint64 page = 4; page * 512 < original.size(); ++page) {
            for (qint64 at = page * 512;
                 uchar(original[qsizetype(page * 512 + 1)]) == 0x80 && at < (page + 1) * 512; at += 2) {
                words << at;
            }
        }
        int read = 0;
        int refused = 0;
        for (const qint64 at : std::as_const(words)) {
            const quint16 was =
                quint16(uchar(original[qsizetype(at)]) | (uchar(original[qsizetype(at + 1)]) << 8));
            for (const quint16 value : {quint16(0), quint16(0xFFFF), quint16(was + 1)}) {
                if (value == was) {
                    continue;
                }
                QByteArray damaged = original;
                damaged[qsizetype(at)] = char(value & 0xFF);
                damaged[qsizetype(at + 1)] = char(value >> 8);
                const BtrieveContents c = readBtrieve(damaged);
                if (c.status == Status::Ok) {
                    ++read;
                    EXPECT_EQ(c.records, before.records) << "the word at " << at << " set to " << value;
                } else {
                    ++refused;
                    EXPECT_TRUE(c.records.isEmpty());
                    EXPECT_FALSE(c.reason.isEmpty());
                }
            }
        }
        // Both happen: damage to what the walk reads is refused, to what it does not is read past.
        EXPECT_GT(read, 0);
        EXPECT_GT(refused, 0);
    }
}

// Format 5 tells a data page from the others only by the high bit of the word at 4 of its head. In
// the real and generated format 5 files, card files and trees of three levels among them, each
// page's bit is flipped alone, with that of any other page (a data page's mark cleared and an
// index page's set among them), and with key 0's index root cleared besides: each damaged file is
// refused, or reads exactly the records it read before; the bytes of an index page are never read
// as records.
TEST(BtrieveReader, Format5PageMarksFlippedAreRefusedOrReadExactly)
{
    QList<std::pair<QString, QByteArray>> files;
    for (const char *name : {"MBBSEMU.DAT", "DELETED1.DAT", "DUPS1.DAT"}) {
        files.append({QString::fromLatin1(name), fixtureBytes(name)});
    }
    const auto card = [](int head, const char *text) {
        return cardRecord(
            QByteArray::number(head).rightJustified(9, '0'),
            {cardImage("C1", {{16, QString::fromLatin1(text)}}), cardImage("C9", {{12, u"1"_s}})});
    };
    for (const quint16 flags : {0x0100, 0x0101}) {
        BtrieveImage one;
        one.version = 5;
        one.keys = {{BtrieveSegment{0, 9, 0, flags}}};
        one.records = {{card(2, "B")}, {card(1, "A")}};
        one.indexTree = true;
        files.append({u"card file of one data page, flags %1"_s.arg(flags), one.bytes()});
        BtrieveImage three = one;
        three.records = {{card(4, "D")},
                         {card(1, "A")},
                         {card(3, "C"), true},
                         {card(2, "B")},
                         {card(flags & 0x0001 ? 2 : 5, "E")},
                         {card(6, "F")},
                         {card(7, "G")}};
        files.append({u"card file of three data pages, flags %1"_s.arg(flags), three.bytes()});
        BtrieveImage tree;
        tree.version = 5;
        tree.pageSize = 512;
        const int keyLength = (flags & 0x0001) ? 238 : 242;
        tree.recordLength = keyLength + 2;
        tree.keys = {{BtrieveSegment{0, keyLength, 0, flags}}};
        for (int r = 0; r < 18; ++r) {
            const int value = (flags & 0x0001) ? r * 7 % 14 : r;
            tree.records << BtrieveSlot{
                QByteArray::number(value).leftJustified(tree.recordLength, char('a' + r % 26)), r % 7 == 2};
        }
        tree.indexTree = true;
        EXPECT_GE(tree.indexShape().levels, 3);
        files.append({u"tree of three levels, flags %1"_s.arg(flags), tree.bytes()});
    }
    for (const auto &[name, original] : std::as_const(files)) {
        SCOPED_TRACE(qPrintable(name));
        const BtrieveContents before = readBtrieve(original);
        ASSERT_EQ(before.status, Status::Ok) << qPrintable(before.reason);
        ASSERT_EQ(before.version, 5);
        ASSERT_FALSE(before.records.isEmpty());
        const qint64 pageSize = before.pageSize;
        const qint64 pages = before.pageCount;
        const auto flip = [&](QByteArray &f, qint64 page) {
            f[qsizetype(page * pageSize + 5)] ^= char(0x80);
        };
        QByteArray rootless = original;
        rootless.replace(qsizetype(Key0At), 4, QByteArray(4, '\0'));
        QList<std::pair<QString, QByteArray>> damaged{{u"key 0's index root cleared"_s, rootless}};
        for (qint64 p = 0; p < pages; ++p) {
            QByteArray once = original;
            flip(once, p);
            damaged.append({u"page %1's mark flipped"_s.arg(p), once});
            QByteArray alsoRootless = rootless;
            flip(alsoRootless, p);
            damaged.append({u"page %1's mark flipped, key 0's index root cleared"_s.arg(p), alsoRootless});
            for (qint64 q = p + 1; q < pages; ++q) {
                QByteArray twice = once;
                flip(twice, q);
                damaged.append({u"the marks of pages %1 and %2 flipped"_s.arg(p).arg(q), twice});
            }
        }
        for (const auto &[what, bytes] : std::as_const(damaged)) {
            const BtrieveContents c = readBtrieve(bytes);
            if (c.status == Status::Ok) {
                EXPECT_EQ(c.records, before.records) << qPrintable(what);
            } else {
                EXPECT_TRUE(c.records.isEmpty()) << qPrintable(what);
                EXPECT_FALSE(c.reason.isEmpty()) << qPrintable(what);
            }
        }
    }

    // Key 0 naming no index, the data pages alone tell the records; still, the page key 1 names as
    // its index root (here one holding nothing but its head) is never read as a data page.
    BtrieveImage noIndex;
    noIndex.version = 5;
    noIndex.pageSize = 512;
    noIndex.recordLength = 16;
    noIndex.keys = {{BtrieveSegment{0, 4, 0, 0x0100}}, {BtrieveSegment{4, 4, 0, 0x0100}}};
    noIndex.records = {{QByteArray("AAAABBBB").leftJustified(16, '.')}};
    expectRefused({{"key 1's index root marked as a data page, the data page's mark cleared",
                    noIndex.bytes(),
                    {put(Key0At + 30, QByteArray("\0\0\x01\0", 4)), setBits(512 + 4, 0x8000),
                     setBits(2 * 512 + 4, 0x8000, false)}}},
                  u"names it as the root of its index"_s);
}

// A format 5 file without records whose key 0 names a root without entries reads as empty, whatever
// the root holds past its count (no file shows what format 5 writes there).
TEST(BtrieveReader, AFormat5RootWithoutEntriesNamesNoRecords)
{
    BtrieveImage empty;
    empty.version = 5;
    empty.indexTree = true;
    const QByteArray built = empty.bytes();
    // The root is the page before the data pages.
    ASSERT_EQ(uchar(built[qsizetype(Key0At + 2)]), 1);
    for (const QByteArray &past : {QByteArray(8, char(0xFF)), QByteArray(8, '\0')}) {
        QByteArray file = built;
        file.replace(4096 + 8, 8, past);
        const BtrieveContents read = readBtrieve(file);
        EXPECT_EQ(read.status, Status::Ok) << qPrintable(read.reason);
        EXPECT_TRUE(read.records.isEmpty());
    }
}

// A record of all zero bytes is a record: in format 5 the slots never used are told by the word at
// 0x2A (the free bytes of the last data page) and by the record count, not by their zeros.
TEST(BtrieveReader, AllZeroRecordsAreReadAsRecords)
{
    const QByteArray zeros(8, '\0');
    const QByteArray one = QByteArray("1").leftJustified(8, '\0');
    const struct
    {
        const char *name;
        QList<BtrieveSlot> records;
        int lastPageFree;
        QList<QByteArray> expected;
    } cases[] = {
        {"the only record", {{zeros}}, -1, {zeros}},
        {"the last record of its page", {{one}, {zeros}}, -1, {zeros, one}},
        {"the last record, 0x2A naming no whole slot", {{one}, {zeros}}, 7, {zeros, one}},
        {"before a deleted one", {{one}, {zeros}, {one, true}}, -1, {zeros, one}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        BtrieveImage file;
        file.version = 5;
        file.pageSize = 512;
        file.recordLength = 8;
        // Unique: no duplicate pointers, so that a slot holds nothing but its record.
        file.keys = {{BtrieveSegment{0, 8, 14, 0x0100}}};
        file.records = c.records;
        file.lastPageFree = c.lastPageFree;
        const BtrieveContents read = readBtrieve(file.bytes());
        ASSERT_EQ(read.status, Status::Ok) << qPrintable(read.reason);
        EXPECT_EQ(read.records, c.expected);
    }
}

// What the public loaders of the format refuse, and key-0 types whose order no public description
// gives: refused with their reason, never read by a guess.
TEST(BtrieveReader, MarksAndKeyTypesWithoutAKnownMeaningAreRefused)
{
    const auto edited = [](qint64 at, const QByteArray &bytes) {
        QByteArray f = fixtureBytes();
        f.replace(qsizetype(at), bytes.size(), bytes);
        return f;
    };
    const auto keyed = [](int type, int length, quint16 flags = 0x0100) {
        BtrieveImage i;
        i.version = 5;
        i.pageSize = 512;
        i.recordLength = 16;
        i.keys = {{BtrieveSegment{0, length, type, flags}}};
        i.records = {{QByteArray(16, '\1')}};
        return i.bytes();
    };
    const struct
    {
        const char *name;
        QByteArray file;
        int status;
    } cases[] = {
        {"marked as needing recovery", edited(0x22, QByteArray(2, char(0xFF))), Status::IoError},
        {"version code 6 in a format 5 file", edited(7, QByteArray("\x06")), Status::NotABtrieveFile},
        {"version code 2", edited(7, QByteArray("\x02")), Status::NotABtrieveFile},
        {"version code with a high byte", edited(6, QByteArray("\x01")), Status::NotABtrieveFile},
        {"an integer of 3 bytes", keyed(1, 3), Status::NotABtrieveFile},
        {"an integer of 16 bytes", keyed(1, 16), Status::NotABtrieveFile},
        {"an unsigned binary of 3 bytes", keyed(14, 3), Status::NotABtrieveFile},
        {"an unsigned binary of 16 bytes", keyed(14, 16), Status::NotABtrieveFile},
        {"an old-style binary of 3 bytes", keyed(0, 3, 0x0004), Status::NotABtrieveFile},
        {"an autoincrement of 8 bytes", keyed(15, 8), Status::NotABtrieveFile},
        {"a logical", keyed(7, 1), Status::NotABtrieveFile},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BtrieveContents read = readBtrieve(c.file);
        EXPECT_EQ(read.status, c.status) << qPrintable(read.reason);
        EXPECT_TRUE(read.records.isEmpty());
        EXPECT_FALSE(read.reason.isEmpty());
    }
}

// Random bytes changed in the fixtures, mostly in the control pages where every number counts:
// each damaged file is refused or read whole, with records of the file's own length.
TEST(BtrieveReader, DamagedFilesAreRefusedOrReadWhole)
{
    QList<QByteArray> files{fixtureBytes(), fixtureBytes("DELETED1.DAT"), fixtureBytes("DUPS1.DAT")};
    for (const int version : {5, 6}) {
        BtrieveImage i;
        i.version = version;
        i.pageSize = 1024;
        i.recordLength = 100;
        i.keys = {{BtrieveSegment{0, 4, 1, 0x0101}, BtrieveSegment{4, 6, 11, 0x0101}},
                  {BtrieveSegment{10, 2}}};
        for (int r = 0; r < 12; ++r) {
            i.records << BtrieveSlot{QByteArray::number(r * 7919 % 13).leftJustified(100, char('a' + r)),
                                   r % 5 == 3};
        }
        i.staleRecords = {QByteArray(100, 's')};
        files << i.bytes();
        // Duplicates over pages and a collating sequence.
        i.keys = {{BtrieveSegment{0, 3, 0, 0x0121}}};
        i.collation = QByteArray(256, 'x');
        i.pageSize = 512;
        i.staleRecords.clear();
        files << i.bytes();
    }
    // Format 6 with key 0's index, unique and with duplicates (a deleted slot in both).
    const struct
    {
        quint16 flags;
        QList<const char *> records;
        QList<qsizetype> indexOrder;
    } indexed[] = {{0x0100, {"B3", "a1", "C2", "d0", "E5"}, {0, 2, 1, 3}},
                   {0x0101, {"B3", "a1", "C2", "d0", "E5", "C2"}, {0, 2, 5, 1, 3}}};
    for (const auto &x : indexed) {
        BtrieveImage i;
        i.pageSize = 1024;
        i.recordLength = 16;
        i.keys = {{BtrieveSegment{0, 2, 0, x.flags}}};
        for (const char *r : x.records) {
            i.records << BtrieveSlot{QByteArray(r).leftJustified(16, '.'), r[0] == 'E'};
        }
        i.indexOrder = x.indexOrder;
        files << i.bytes();
    }
    // Format 6 with key 0's index a tree of three levels, kept through insertions and deletions.
    {
        BtrieveImage i;
        i.pageSize = 512;
        i.recordLength = 210;
        i.keys = {{BtrieveSegment{0, 200, 0, 0x0101}}};
        for (int r = 0; r < 24; ++r) {
            i.records << BtrieveSlot{QByteArray::number(r * 37 % 17).leftJustified(210, char('a' + r)),
                                     r % 7 == 2};
        }
        i.indexTree = true;
        EXPECT_GE(i.indexShape().levels, 3);
        files << i.bytes();
    }
    files << fixtureBytes("GALTELA.DAT");
    files << packedFixture("WCCACMS2.DAT");
    std::mt19937 rng(20261213);
    for (const QByteArray &original : files) {
        ASSERT_EQ(readBtrieve(original).status, Status::Ok) << qPrintable(readBtrieve(original).reason);
        // The control pages, where every number counts: format 6's two control records and first
        // pair of allocation tables.
        const int pageSize = uchar(original[8]) | (uchar(original[9]) << 8);
        const int controlBytes = original.startsWith("FC") ? 4 * pageSize : 512;
        // The large file is read fewer times.
        const int rounds = original.size() > 1000000 ? 100 : 3000;
        for (int round = 0; round < rounds; ++round) {
            QByteArray damaged = original;
            const int flips = 1 + int(rng() % 6);
            for (int k = 0; k < flips; ++k) {
                const qsizetype at = qsizetype(rng() % (k % 2 == 0 ? controlBytes : damaged.size()));
                damaged[at] = char(rng() % 3 == 0 ? 0xFF : rng() % 256);
            }
            if (round % 10 == 9) {
                damaged.chop(qsizetype(rng() % 1500));
            }
            const BtrieveContents read = readBtrieve(damaged);
            if (read.status == Status::Ok) {
                EXPECT_EQ(read.records.size(), read.recordCount);
                for (const QByteArray &r : read.records) {
                    ASSERT_EQ(r.size(), read.recordLength);
                }
            } else {
                EXPECT_TRUE(read.records.isEmpty());
                EXPECT_FALSE(read.reason.isEmpty());
            }
        }
    }
}

} // namespace
