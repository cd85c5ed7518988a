#include "common/Paths.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qmz3::common;

namespace {

struct PathsTest : ::testing::Test
{
    void TearDown() override { paths().reset(); }
};

QString u8(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TEST_F(PathsTest, FolderTreeBelowTheRoot)
{
    paths().setRoot(QStringLiteral("/srv/drive/"));
    EXPECT_EQ(mstDir(), u8("/srv/drive/QMZ3/MST"));
    EXPECT_EQ(dataDir(), u8("/srv/drive/QMZ3/ST/DATA"));
    EXPECT_EQ(tempDir(), u8("/srv/drive/QMZ3/ST/TEMP"));
    EXPECT_EQ(systemDir(), u8("/srv/drive/QMZ3/ST/SYSTEM"));
    EXPECT_EQ(Paths::rootOfProgram(u8("/srv/drive/QMZ3/ST")), u8("/srv/drive"));

    // A program installed at /QMZ3/ST has the file system's root as its drive.
    paths().setRoot(Paths::rootOfProgram(u8("/QMZ3/ST")));
    EXPECT_EQ(mstDir(), u8("/QMZ3/MST"));
    EXPECT_EQ(resolvePath(u8("\\QMZ3\\ST\\TEMP\\a.SD3")), u8("/QMZ3/ST/TEMP/a.SD3"));

    paths().reset();
    EXPECT_NE(mstDir(), u8("/QMZ3/MST"));
}

TEST_F(PathsTest, OldStylePathsResolveBelowTheRoot)
{
    paths().setRoot(QStringLiteral("/srv/drive"));
    struct Case
    {
        const char *oldStyle;
        const char *resolved;
    } cases[] = {
        {"\\QMZ3\\MST\\鉄骨部材マスター.SD3", "/srv/drive/QMZ3/MST/鉄骨部材マスター.SD3"},
        {"\\QMZ3\\ST\\TEMP\\", "/srv/drive/QMZ3/ST/TEMP/"},
        {"D:\\QMZ3\\ST\\SYSTEM\\ZEREVARA.ini", "/srv/drive/QMZ3/ST/SYSTEM/ZEREVARA.ini"},
        {"/QMZ3/MST/x.SD3", "/srv/drive/QMZ3/MST/x.SD3"},
        {"/srv/drive/QMZ3/MST/x.SD3", "/srv/drive/QMZ3/MST/x.SD3"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(resolvePath(u8(c.oldStyle)), u8(c.resolved)) << c.oldStyle;
    }
}

TEST_F(PathsTest, DataFolderRule)
{
    struct Case
    {
        const char *file;
        bool allowed;
    } cases[] = {
        {"/srv/drive/QMZ3/ST/DATA/物件.SD3", true},
        {"/home/u/qmz3/st/data/a.SD3", true},
        {"/QMZ3/ST/DATA/a.SD3", true},
        {"/srv/drive/QMZ3/ST/DATA/sub/a.SD3", false},
        {"/srv/drive/QMZ3/ST/DATA2/a.SD3", false},
        {"/srv/drive/XQMZ3/ST/DATA/a.SD3", false},
        {"/srv/drive/QMZ3/ST/TEMP/a.SD3", false},
        {"a.SD3", false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(liesInDataFolder(u8(c.file)), c.allowed) << c.file;
    }
    EXPECT_TRUE(isDataFolder(u8("/srv/drive/QMZ3/ST/DATA/")));
}

// An output dialog opens in the folder used last for its kind of file; before any, or once that
// folder is gone, in the user's documents, never in the program's tree.
TEST_F(PathsTest, OutputFoldersAreRememberedPerKindAndStartInTheDocuments)
{
    QTemporaryDir drive;
    ASSERT_TRUE(drive.isValid());
    paths().setRoot(drive.path());
    const QString documents = documentsFolder();
    ASSERT_TRUE(QDir(documents).exists());
    EXPECT_FALSE(documents.startsWith(drive.path()));

    const QString used = drive.path() + u8("/帳票");
    const QString gone = drive.path() + u8("/消えた");
    ASSERT_TRUE(QDir().mkpath(used));
    ASSERT_TRUE(QDir().mkpath(gone));
    rememberFolder(u8("PathsTestUsed"), used);
    rememberFolder(u8("PathsTestGone"), gone);
    ASSERT_TRUE(QDir(gone).removeRecursively());
    const struct
    {
        const char *key;
        QString start;
    } cases[] = {
        {"PathsTestNever", documents},
        {"PathsTestUsed", used},
        {"PathsTestGone", documents},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(outputFolder(u8(c.key)), c.start) << c.key;
    }
}
