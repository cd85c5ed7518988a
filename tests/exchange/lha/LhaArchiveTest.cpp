// The lh5 writer and the archive reader, against liblhasa and against the lha command.

#include "common/AtomicFile.h"
#include "common/ByteText.h"
#include "exchange/lha/Lh5Encoder.h"
#include "exchange/lha/LhaArchive.h"
#include "exchange/lha/LhaService.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>

#include <functional>

using namespace qmz3;
using namespace qmz3::exchange;

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(data), data.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs the lha command of the lhasa package in folder; its exit code.
int runLha(const QStringList &args, const QString &folder, QByteArray *output = nullptr)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("lha"), args);
    if (!p.waitForFinished(120000)) {
        return -1;
    }
    if (output) {
        *output = p.readAll();
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QByteArray randomBytes(qsizetype n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i) {
        b[i] = char(gen.generate() & 0xFF);
    }
    return b;
}

// Rows of text much like a database page: repeated field names, numbers that vary.
QByteArray rowText(qsizetype n, quint32 seed)
{
    QRandomGenerator gen(seed);
    QByteArray b;
    b.reserve(n + 200);
    while (b.size() < n) {
        b += "H-" + QByteArray::number(gen.bounded(100, 900)) + "x" + QByteArray::number(gen.bounded(100, 400)) +
             "x" + QByteArray::number(gen.bounded(6, 25)) + ",SS400," + QByteArray::number(gen.bounded(1, 99999)) +
             ";" + QByteArray(int(gen.bounded(0, 12)), char(gen.bounded(0, 4)));
    }
    b.truncate(n);
    return b;
}

// Random text over the byte values 0, gap + 1, 2 × (gap + 1), ...: each appears first as a literal,
// so the literal table of the first block has runs of exactly `gap` unused codes, which the code
// lengths write with their run-length codes (1 to 2 alone, 3 to 18, 19, 20 and more).
QByteArray codeGaps(int gap)
{
    QRandomGenerator gen{quint32(gap)};
    const int symbols = 255 / (gap + 1) + 1;
    QByteArray b(30000, Qt::Uninitialized);
    for (auto &c : b) {
        c = char(int(gen.bounded(symbols)) * (gap + 1));
    }
    return b;
}

struct Sample
{
    const char *label;
    std::function<QByteArray()> make;
};

const Sample samples[] = {
    {"empty", [] { return QByteArray(); }},
    {"one byte", [] { return QByteArray("x"); }},
    {"small text", [] { return QByteArray("鉄骨積算 small text, small text, small text.\n"); }},
    {"one byte repeated", [] { return QByteArray(3 * 1024 * 1024 + 17, 'a'); }},
    {"short period", [] { return QByteArray("abcabcabd").repeated(50000); }},
    {"random", [] { return randomBytes(300 * 1024 + 5, 7); }},
    {"rows, several MB", [] { return rowText(5 * 1024 * 1024 + 333, 11); }},
    {"mixed", [] { return rowText(200000, 3) + randomBytes(70000, 5) + QByteArray(90000, '\0') + rowText(100000, 9); }},
    {"unused code run of 17", [] { return codeGaps(17); }},
    {"unused code run of 18", [] { return codeGaps(18); }},
    {"unused code run of 19", [] { return codeGaps(19); }},
    {"unused code run of 20", [] { return codeGaps(20); }},
};

class LhaRoundTrip : public ::testing::TestWithParam<Sample>
{
};

TEST_P(LhaRoundTrip, ReadsBackByteForByteThroughLiblhasaAndTheLhaCommand)
{
    const Sample &s = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray data = s.make();
    const QString source = dir.filePath(QStringLiteral("source.bin"));
    writeFile(source, data);
    const QString archive = dir.filePath(QStringLiteral("a.lzh"));
    QString error;
    ASSERT_TRUE(writeLhaArchive(archive, {{QStringLiteral("DATA.SD3"), source}}, &error)) << error.toStdString();

    QList<LhaMember> members;
    ASSERT_TRUE(listLhaArchive(archive, &members));
    ASSERT_EQ(members.size(), 1);
    EXPECT_EQ(members[0].name, QStringLiteral("DATA.SD3"));
    EXPECT_EQ(members[0].size, std::uint64_t(data.size()));
    EXPECT_EQ(members[0].headerLevel, 2);
    EXPECT_TRUE(checkLhaArchive(archive));

    const QString back = dir.filePath(QStringLiteral("back.bin"));
    ASSERT_TRUE(extractLhaMember(archive, QStringLiteral("DATA.SD3"), back, &error)) << error.toStdString();
    EXPECT_TRUE(readFile(back) == data) << s.label;

    QByteArray out;
    EXPECT_EQ(runLha({QStringLiteral("t"), archive}, dir.path(), &out), 0) << out.toStdString();
    const QString lhaDir = dir.filePath(QStringLiteral("lha"));
    ASSERT_TRUE(QDir().mkpath(lhaDir));
    EXPECT_EQ(runLha({QStringLiteral("xf"), archive}, lhaDir, &out), 0) << out.toStdString();
    const QStringList got = QDir(lhaDir).entryList(QDir::Files);
    ASSERT_EQ(got.size(), 1) << out.toStdString();
    EXPECT_TRUE(readFile(QDir(lhaDir).filePath(got.first())) == data) << s.label;
}

INSTANTIATE_TEST_SUITE_P(Samples, LhaRoundTrip, ::testing::ValuesIn(samples),
                         [](const auto &info) {
                             std::string name = info.param.label;
                             for (char &c : name) {
                                 if (!isalnum(static_cast<unsigned char>(c))) {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// A match that runs to the last byte, with a page that may not be read right after the data: the
// match finder must not look past the end (a file mapped to a page's end is laid out so).
TEST(Lh5Encoder, NeverReadsPastTheEndOfTheData)
{
    const long page = sysconf(_SC_PAGESIZE);
    void *area = mmap(nullptr, std::size_t(2 * page), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(area, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char *>(area) + page, std::size_t(page), PROT_NONE), 0);
    QByteArray data = randomBytes(1000, 8);
    data += data.mid(500, 30);
    char *start = static_cast<char *>(area) + page - data.size();
    std::memcpy(start, data.constData(), std::size_t(data.size()));
    const QByteArray packed = lh5Compress(start, std::size_t(data.size()));
    munmap(area, std::size_t(2 * page));
    EXPECT_FALSE(packed.isEmpty());
}

TEST(LhaArchive, PacksWhatRepeatsIntoLittleAndStoresWhatDoesNotShrink)
{
    QTemporaryDir dir;
    const QString rep = dir.filePath(QStringLiteral("rep"));
    const QString rnd = dir.filePath(QStringLiteral("rnd"));
    writeFile(rep, QByteArray(1000000, 'z'));
    writeFile(rnd, randomBytes(50000, 1));
    const QString archive = dir.filePath(QStringLiteral("a.lzh"));
    ASSERT_TRUE(writeLhaArchive(archive, {{QStringLiteral("REP"), rep}, {QStringLiteral("RND"), rnd}}));
    QList<LhaMember> members;
    ASSERT_TRUE(listLhaArchive(archive, &members));
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members[0].method, QStringLiteral("-lh5-"));
    EXPECT_LT(members[0].packedSize, 2000u);
    EXPECT_EQ(members[1].method, QStringLiteral("-lh0-"));
    EXPECT_EQ(members[1].packedSize, 50000u);
}

// Names whose second Shift-JIS byte is 0x5C ("\") must not be cut there.
TEST(LhaArchive, ShiftJisNamesWithABackslashTrailByteRoundTrip)
{
    QTemporaryDir dir;
    const QStringList names = {QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3"), QStringLiteral("表ソ能.SD3"),
                               QStringLiteral("物件A.SD3")};
    QList<LhaSource> sources;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("src%1").arg(i));
        writeFile(path, QByteArray("content ") + QByteArray::number(i));
        sources.append({names[i], path});
    }
    ASSERT_TRUE(common::toCp932(names[0]).contains('\\'));
    const QString archive = dir.filePath(QStringLiteral("n.lzh"));
    ASSERT_TRUE(writeLhaArchive(archive, sources));
    QList<LhaMember> members;
    ASSERT_TRUE(listLhaArchive(archive, &members));
    ASSERT_EQ(members.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(members[i].name, names[i]);
        EXPECT_EQ(members[i].rawName, common::toCp932(names[i]));
        EXPECT_TRUE(isPlainMemberName(members[i])) << names[i].toStdString();
        const QString back = dir.filePath(QStringLiteral("back%1").arg(i));
        ASSERT_TRUE(extractLhaMember(archive, names[i], back));
        EXPECT_EQ(readFile(back), QByteArray("content ") + QByteArray::number(i));
    }
    QByteArray out;
    EXPECT_EQ(runLha({QStringLiteral("t"), archive}, dir.path(), &out), 0) << out.toStdString();
}

// Archives as other archivers write them: levels 0 and 1, stored and packed, MS-DOS names.
QByteArray levelZeroOrOne(int level, const char *method, const QByteArray &name, const QByteArray &payload,
                          quint32 size, quint16 crc)
{
    QByteArray h;
    h.append(char(0));
    h.append(char(0));
    h.append(method, 5);
    auto put32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i) {
            h.append(char((v >> (8 * i)) & 0xFF));
        }
    };
    put32(quint32(payload.size())); // level 1 would count its extensions here; these have none
    put32(size);
    put32(0x5A216C00); // a DOS date and time
    h.append(char(0x20));
    h.append(char(level));
    h.append(char(name.size()));
    h.append(name);
    h.append(char(crc & 0xFF));
    h.append(char(crc >> 8));
    if (level == 1) {
        h.append('M');
        h.append(char(0));
        h.append(char(0));
    }
    h[0] = char(h.size() - 2);
    int sum = 0;
    for (qsizetype i = 2; i < h.size(); ++i) {
        sum += static_cast<unsigned char>(h[i]);
    }
    h[1] = char(sum & 0xFF);
    return h + payload;
}

TEST(LhaArchive, ReadsArchivesOfOlderHeaderLevels)
{
    QTemporaryDir dir;
    const QByteArray text = rowText(40000, 2);
    const QByteArray packed = lh5Compress(text.constData(), std::size_t(text.size()));
    const quint16 crc = lhaCrc16(text.constData(), std::size_t(text.size()));
    const QByteArray sjisName = common::toCp932(QStringLiteral("構造.SD3"));
    const QByteArray archive = levelZeroOrOne(0, "-lh0-", "PLAIN.TXT", text, quint32(text.size()), crc) +
                               levelZeroOrOne(1, "-lh5-", sjisName, packed, quint32(text.size()), crc) +
                               levelZeroOrOne(0, "-lh5-", "DIR\\FILE.TXT", packed, quint32(text.size()), crc) +
                               QByteArray(1, '\0');
    const QString path = dir.filePath(QStringLiteral("old.lzh"));
    writeFile(path, archive);
    QList<LhaMember> members;
    ASSERT_TRUE(listLhaArchive(path, &members));
    ASSERT_EQ(members.size(), 3);
    EXPECT_EQ(members[0].name, QStringLiteral("PLAIN.TXT"));
    EXPECT_EQ(members[1].name, QStringLiteral("構造.SD3"));
    EXPECT_EQ(members[1].headerLevel, 1);
    EXPECT_TRUE(isPlainMemberName(members[1]));
    // A DOS folder separator is a folder part, not a name.
    EXPECT_EQ(members[2].name, QStringLiteral("DIR\\FILE.TXT"));
    EXPECT_FALSE(isPlainMemberName(members[2]));
    EXPECT_TRUE(checkLhaArchive(path));
    for (const QString &name : {QStringLiteral("PLAIN.TXT"), QStringLiteral("構造.SD3")}) {
        const QString back = dir.filePath(QStringLiteral("back"));
        ASSERT_TRUE(extractLhaMember(path, name, back)) << name.toStdString();
        EXPECT_TRUE(readFile(back) == text);
    }
}

// An extracted file carries the date its archive stores, whatever the header level: the restore
// shows it when it asks before replacing a file.
TEST(LhaArchive, ExtractionGivesEachFileItsStoredDate)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    writeFile(source, rowText(20000, 6));
    const QDateTime saved(QDate(2003, 4, 5), QTime(6, 7, 8));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(saved, QFileDevice::FileModificationTime));
    }
    const QString levelTwo = dir.filePath(QStringLiteral("two.lzh"));
    ASSERT_TRUE(writeLhaArchive(levelTwo, {{QStringLiteral("物件A.SD3"), source}}));
    const QByteArray text = readFile(source);
    const QString levelZero = dir.filePath(QStringLiteral("zero.lzh"));
    writeFile(levelZero, levelZeroOrOne(0, "-lh0-", "OLD.SD3", text, quint32(text.size()),
                                        lhaCrc16(text.constData(), std::size_t(text.size()))) +
                             QByteArray(1, '\0'));
    const struct
    {
        QString archive;
        QString member;
        QDateTime date;
    } cases[] = {
        {levelTwo, QStringLiteral("物件A.SD3"), saved},
        {levelZero, QStringLiteral("OLD.SD3"), QDateTime(QDate(2025, 1, 1), QTime(13, 32))}, // its DOS date
    };
    for (const auto &c : cases) {
        QList<LhaMember> members;
        ASSERT_TRUE(listLhaArchive(c.archive, &members));
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(members.value(0).timestamp), c.date)
            << c.member.toStdString();
        // Through the archiver's command line, as the restores and the bench extract.
        const QString out = dir.filePath(QStringLiteral("out-") + QFileInfo(c.archive).baseName());
        ASSERT_TRUE(QDir().mkpath(out));
        ASSERT_EQ(
            Unlha(QStringLiteral("e \"") + c.archive + QStringLiteral("\" \"") + out + QStringLiteral("/\"")),
            0);
        const QFileInfo extracted(QDir(out).filePath(c.member));
        EXPECT_TRUE(readFile(extracted.filePath()) == text) << c.member.toStdString();
        EXPECT_EQ(extracted.lastModified(), c.date) << c.member.toStdString();
    }
}

// A crafted header declares less than its data decodes to: what is written stops at the declared
// size, never past it.
TEST(LhaArchive, AMemberIsNeverWrittenPastItsDeclaredSize)
{
    QTemporaryDir dir;
    const QByteArray text = rowText(200000, 12);
    const QByteArray packed = lh5Compress(text.constData(), std::size_t(text.size()));
    const qsizetype declared = 1000;
    const quint16 crc = lhaCrc16(text.constData(), std::size_t(declared));
    for (const char *method : {"-lh0-", "-lh5-"}) {
        const QByteArray payload = QByteArray(method) == "-lh0-" ? text : packed;
        const QString archive = dir.filePath(QStringLiteral("crafted.lzh"));
        writeFile(archive, levelZeroOrOne(0, method, "BIG.SD3", payload, quint32(declared), crc) +
                               QByteArray(1, '\0'));
        const QString out = dir.filePath(QStringLiteral("out"));
        QFile::remove(out);
        if (extractLhaMember(archive, QStringLiteral("BIG.SD3"), out)) {
            EXPECT_TRUE(readFile(out) == text.left(declared)) << method;
        }
        EXPECT_LE(QFileInfo(out).size(), declared) << method;
    }
}

TEST(LhaArchive, RefusesWhatIsNotAnArchiveOrIsDamaged)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("text.lzh"));
    writeFile(text, "this is not an archive at all, only text given an archive's name\n");
    EXPECT_FALSE(listLhaArchive(text, nullptr));
    EXPECT_FALSE(checkLhaArchive(text));
    EXPECT_FALSE(checkLhaArchive(dir.filePath(QStringLiteral("missing.lzh"))));

    const QString source = dir.filePath(QStringLiteral("s"));
    writeFile(source, rowText(100000, 4));
    const QString archive = dir.filePath(QStringLiteral("a.lzh"));
    ASSERT_TRUE(writeLhaArchive(archive, {{QStringLiteral("S"), source}}));
    QByteArray bytes = readFile(archive);
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    const QString damaged = dir.filePath(QStringLiteral("d.lzh"));
    writeFile(damaged, bytes);
    EXPECT_FALSE(checkLhaArchive(damaged));
    EXPECT_FALSE(extractLhaMember(damaged, QStringLiteral("S"), dir.filePath(QStringLiteral("out"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out"))));
}

} // namespace

// An archive the disk has no room for, even only at its last flush, is not written: the reason is
// Japanese and the archive that was there stays whole.
TEST(LhaArchive, AFullDiskKeepsTheOldArchiveAndSaysWhy)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("DATA.SD3"));
    writeFile(source, QByteArray(5000, 'a'));
    const QString archive = dir.filePath(QStringLiteral("物件.LZH"));
    for (const qint64 room : {qint64(-1), qint64(0), qint64(20)}) {
        writeFile(archive, "old archive");
        QString error;
        {
            common::SimulatedFullDisk full(room);
            EXPECT_FALSE(writeLhaArchive(archive, {{QStringLiteral("DATA.SD3"), source}}, &error)) << room;
        }
        EXPECT_EQ(error, QStringLiteral("ディスクの空き容量が足りません。")) << room;
        EXPECT_EQ(readFile(archive), QByteArray("old archive")) << room;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << room;
    }
}
