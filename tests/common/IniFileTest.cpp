#include "common/IniFile.h"
#include "common/AtomicFile.h"
#include "common/ByteText.h"
#include "common/Paths.h"
#include "support/QtPrint.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qmz3::common;

namespace {

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct IniTest : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        paths().setRoot(root.root());
        QFile::remove(iniFilePath());
    }
    void TearDown() override { paths().reset(); }

    qmz3::test::TempRoot root;
};

} // namespace

TEST_F(IniTest, ZoomDefaultsAndBlankRules)
{
    EXPECT_EQ(ReadIni(u8("画面"), u8("ズーム")), u8("85")) << "missing file";
    EXPECT_EQ(ReadIni(u8("画面"), u8("その他")), u8(""));

    struct Case
    {
        const char *name;
        const char *line;
        const char *zoom;
    } cases[] = {
        {"emptyValueGivesDefault", "ズーム=", "85"},
        {"blanksOnlyGiveEmpty", "ズーム=   ", ""},
        {"trailingBlanksCut", "ズーム=120  ", "120"},
        {"plainValue", "ズーム=90", "90"},
        {"otherKeyOnly", "幅=90", "85"},
    };
    for (const Case &c : cases) {
        writeAll(iniFilePath(), toCp932(u8("[画面]\r\n") + u8(c.line) + u8("\r\n")));
        EXPECT_EQ(ReadIni(u8("画面"), u8("ズーム")), u8(c.zoom)) << c.name;
    }
    writeAll(iniFilePath(), QByteArrayLiteral("[Print]\nMargin=5\n"));
    EXPECT_EQ(ReadIni(u8("print"), u8("MARGIN")), u8("5"));
}

TEST_F(IniTest, FirstWriteCreatesCp932FileAndLaterWritesEditInPlace)
{
    ASSERT_NE(WriteIni(u8("画面"), u8("ズーム"), u8("100")), 0);
    EXPECT_EQ(readAll(iniFilePath()), toCp932(u8("[画面]\r\nズーム=100\r\n")));

    ASSERT_NE(WriteIni(u8("画面"), u8("幅"), u8("640")), 0);
    ASSERT_NE(WriteIni(u8("印刷"), u8("余白"), u8("5")), 0);
    ASSERT_NE(WriteIni(u8("画面"), u8("ズーム"), u8("75")), 0);
    EXPECT_EQ(readAll(iniFilePath()),
              toCp932(u8("[画面]\r\nズーム=75\r\n幅=640\r\n\r\n[印刷]\r\n余白=5\r\n")));
    EXPECT_EQ(ReadIni(u8("画面"), u8("ズーム")), u8("75"));
    EXPECT_EQ(ReadIni(u8("印刷"), u8("余白")), u8("5"));
}

TEST_F(IniTest, OtherLinesKeptByteForByte)
{
    const QByteArray before = QByteArrayLiteral("; note\n[A]\nx = 1\n\n[B]\ny=2\n");
    writeAll(iniFilePath(), before);
    ASSERT_NE(WriteIni(u8("A"), u8("z"), u8("3")), 0);
    EXPECT_EQ(readAll(iniFilePath()), QByteArrayLiteral("; note\n[A]\nx = 1\nz=3\n\n[B]\ny=2\n"));
    EXPECT_EQ(ReadIni(u8("A"), u8("x")), u8(" 1")) << "leading blanks of a value are kept";
}

TEST_F(IniTest, LongValuesCutTo254Bytes)
{
    const QString ascii(300, u'9');
    ASSERT_NE(WriteIni(u8("画面"), u8("長い"), ascii), 0);
    EXPECT_EQ(ReadIni(u8("画面"), u8("長い")), ascii.left(254));

    // An odd start makes byte 254 the first half of a kanji: the whole kanji is left out.
    const QString wide = u8("A") + QString(200, QChar(0x9244)); // 鉄
    ASSERT_NE(WriteIni(u8("画面"), u8("長い"), wide), 0);
    EXPECT_EQ(ReadIni(u8("画面"), u8("長い")), wide.left(127));
}

TEST_F(IniTest, RefusedWritesLeaveTheFileAlone)
{
    ASSERT_NE(WriteIni(u8("画面"), u8("ズーム"), u8("100")), 0);
    const QByteArray before = readAll(iniFilePath());
    struct Case
    {
        const char *name;
        const char *section;
        const char *key;
        const char *value;
    } cases[] = {
        {"lineBreakInValueWouldAddKeys", "画面", "ズーム", "1\r\nズーム=2"},
        {"bracketInSection", "a]b", "k", "v"},
        {"equalsInKey", "画面", "a=b", "v"},
        {"emptyKey", "画面", "", "v"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WriteIni(u8(c.section), u8(c.key), u8(c.value)), 0) << c.name;
    }
    EXPECT_EQ(readAll(iniFilePath()), before);

    IniFile missingFolder(root.path(QStringLiteral("QMZ3/ST/NOWHERE/ZEREVARA.ini")));
    EXPECT_FALSE(missingFolder.setValue(u8("画面"), u8("ズーム"), u8("1")));
}

// A disk that fills while the file is saved, even at its last flush, fails the write and leaves
// the file as it was (it was once left empty, the write reported done).
TEST_F(IniTest, AFullDiskFailsTheWriteAndKeepsTheFile)
{
    ASSERT_NE(WriteIni(u8("画面"), u8("ズーム"), u8("100")), 0);
    const QByteArray before = readAll(iniFilePath());
    for (const qint64 room : {qint64(-1), qint64(0), qint64(5)}) {
        SimulatedFullDisk full(room);
        EXPECT_EQ(WriteIni(u8("画面"), u8("ズーム"), u8("120")), 0) << room;
        EXPECT_EQ(readAll(iniFilePath()), before) << room;
    }
    EXPECT_EQ(QDir(QFileInfo(iniFilePath()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u8("ZEREVARA.ini")});
}
