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

// Files the record manager cannot have left, made from the real and the generated ones by a few
// bytes: a record count the pages do not hold, duplicate links that do not chain the records of
// one key 0. Each is refused as a damaged file, and no record (least of all an empty slot) is read.
TEST(BtrieveReader, CountsAndLinksThePagesDoNotBearOutAreRefused)
{
    using Edits = QList<std::pair<qint64, QByteArray>>;
    const struct
    {
        const char *name;
        const char *file;
        Edits edits;
    } cases[] = {
        {"a count one above the records", "MBBSEMU.DAT", {{0x1C, QByteArray("\x05\x00", 2)}}},
        {"a count one below the records", "MBBSEMU.DAT", {{0x1C, QByteArray("\x03\x00", 2)}}},
        {"a count that takes in the deleted record", "DELETED1.DAT", {{0x1C, QByteArray("\x06\x00", 2)}}},
        {"a duplicate chain cut short", "DUPS1.DAT", {{0x4A6, QByteArray(4, char(0xFF))}}},
        {"a duplicate chain in a loop", "DUPS1.DAT", {{0x454, QByteArray("\x00\x00\x58\x04", 4)}}},
        {"a key byte changed in a chained record", "DUPS1.DAT", {{0x4AC, QByteArray("B")}}},
        // Two lies that agree: the freed slot is off the deleted chain and counted as a record.
        {"a deleted chain cut off and the count raised to match",
         "DELETED1.DAT",
         {{0x10, QByteArray(4, char(0xFF))}, {0x1C, QByteArray("\x06\x00", 2)}}},
        {"format 6, a free slot marked used and the count raised to match",
         "GALTELA.DAT",
         {{0x1E3CE, QByteArray("\x01\x00", 2)}, {0x101C, QByteArray("\x4A\x00", 2)}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray file = fixtureBytes(c.file);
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
