#include "support/ShellFixture.h"

#include "shell/FileRules.h"
#include "shell/RecentFiles.h"
#include "shell/SingleInstance.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using namespace qmz3;
using namespace qmz3::shell;

namespace {

TEST(DataFolderRule, FolderOfTheFileMustEndInQmz3StData)
{
    const struct
    {
        const char *path;
        bool accepted;
    } cases[] = {
        {"/d/QMZ3/ST/DATA/A.SD3", true},
        {"/d/x/qmz3/st/data/A.SD3", true},   // compared upper-cased
        {"  /d/QMZ3/ST/DATA/A.SD3  ", true}, // surrounding blanks
        {"/d/WORK/A.SD3", false},
        {"/d/QMZ3/ST/DATA/SUB/A.SD3", false}, // directly in the folder only
        {"/d/QMZ3/ST/DATA", false},           // the folder itself is no file in it
        {"/d/QMZ3/ST/DATA2/A.SD3", false},
        {"/d/XQMZ3/ST/DATA/A.SD3", false}, // the whole folder name counts
        {"A.SD3", false},
        {"", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(IsInDataFolder(QString::fromUtf8(c.path)), c.accepted) << c.path;
    }
    // The folder setting checks the folder itself; a trailing separator breaks the rule.
    EXPECT_TRUE(IsDataFolder(QStringLiteral("/e/PROJ/qmz3/st/data")));
    EXPECT_FALSE(IsDataFolder(QStringLiteral("/e/PROJ/QMZ3/ST/DATA/")));
}

TEST(NewNameCheck, TypedAndPastedNames)
{
    const QString folder = QStringLiteral("/d/QMZ3/ST/DATA");
    const struct
    {
        const char *typed;
        NewNameCheck check;
        const char *path;
    } cases[] = {
        {"B", NewNameCheck::Ok, "/d/QMZ3/ST/DATA/B.SD3"},
        {"b.sd3", NewNameCheck::Ok, "/d/QMZ3/ST/DATA/b.sd3"}, // extension kept as typed
        {" 新築 ", NewNameCheck::Ok, "/d/QMZ3/ST/DATA/新築.SD3"},
        {"A.B.SD3", NewNameCheck::Ok, "/d/QMZ3/ST/DATA/A.B.SD3"},
        {"   ", NewNameCheck::Blank, ""},
        {"a", NewNameCheck::Same, ""}, // the source A, in any case
        {"B.TXT", NewNameCheck::BadExtension, ""},
        {"../B", NewNameCheck::BadExtension, ""},
        {"../B.SD3", NewNameCheck::BadName, ""},
        {"sub/B.SD3", NewNameCheck::BadName, ""},
        {"x\\B.SD3", NewNameCheck::BadName, ""},
        {".SD3", NewNameCheck::BadName, ""},
        {"..SD3", NewNameCheck::BadName, ""},
        {"B|C", NewNameCheck::BadName, ""},
        {"B\tC", NewNameCheck::BadName, ""},
    };
    for (const auto &c : cases) {
        const NewName n = checkNewName(folder, QStringLiteral("A"), QString::fromUtf8(c.typed));
        EXPECT_EQ(n.check, c.check) << c.typed;
        EXPECT_EQ(n.path, QString::fromUtf8(c.path)) << c.typed;
    }
    // A name leaves room for the files derived from it: 208 bytes with the extension at most.
    const struct
    {
        QString typed;
        NewNameCheck check;
    } lengths[] = {
        {QString(204, u'B'), NewNameCheck::Ok},
        {QString(205, u'B'), NewNameCheck::TooLong},
        {QString(68, u'築'), NewNameCheck::Ok}, // three bytes each
        {QString(69, u'築'), NewNameCheck::TooLong},
        {QString(69, u'築') + QStringLiteral(".SD3"), NewNameCheck::TooLong},
    };
    for (const auto &c : lengths) {
        EXPECT_EQ(checkNewName(folder, QStringLiteral("A"), c.typed).check, c.check) << c.typed.size();
    }
    EXPECT_EQ(newNameMessage(NewNameCheck::TooLong), nameTooLongMessage());
    for (const QChar c : QStringLiteral("\"*./:;<>?\\|")) {
        EXPECT_TRUE(isRefusedNameChar(c)) << QString(c).toStdString();
    }
    EXPECT_FALSE(isRefusedNameChar(u'-'));
}

class RecentFilesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    RecentFiles recent{
        std::make_unique<QSettings>(dir.filePath(QStringLiteral("r.ini")), QSettings::IniFormat)};
    QStringList paths() const
    {
        QStringList out;
        for (int n = 1; n <= RecentFiles::Slots; ++n) {
            out << recent.entry(n).fullPath;
        }
        return out;
    }
};

TEST_F(RecentFilesTest, NewestFirstListedOnceFourKept)
{
    const struct
    {
        const char *open;
        std::initializer_list<const char *> after;
    } steps[] = {
        {"/D/A", {"/D/A", "", "", ""}},
        {"/D/B", {"/D/B", "/D/A", "", ""}},
        {"/D/C", {"/D/C", "/D/B", "/D/A", ""}},
        {"/D/A", {"/D/C", "/D/B", "/D/A", ""}},     // listed: keeps its place
        {"/d/a", {"/d/a", "/D/C", "/D/B", "/D/A"}}, // case counts
        {"/D/E", {"/D/E", "/d/a", "/D/C", "/D/B"}}, // the oldest drops out
    };
    for (const auto &s : steps) {
        recent.AppSaveRecent(QString::fromUtf8(s.open),
                             QStringLiteral("name of ") + QString::fromUtf8(s.open));
        QStringList want;
        for (const char *p : s.after) {
            want << QString::fromUtf8(p);
        }
        EXPECT_EQ(paths(), want) << s.open;
    }
    // Names travel with their paths.
    EXPECT_EQ(recent.entry(3).fileName, QStringLiteral("name of /D/C"));
}

TEST_F(RecentFilesTest, StoredUnderTheRecentFilesSection)
{
    recent.AppSaveRecent(QStringLiteral("/D/A.SD3"), QStringLiteral("A.SD3"));
    QSettings s(dir.filePath(QStringLiteral("r.ini")), QSettings::IniFormat);
    EXPECT_EQ(s.value(QStringLiteral("Recent Files/RecentFullPath1")).toString(), QStringLiteral("/D/A.SD3"));
    EXPECT_EQ(s.value(QStringLiteral("Recent Files/RecentFileName1")).toString(), QStringLiteral("A.SD3"));
}

// The program's own store, as the tests of every program meet it: in the test program's settings
// folder, never in the settings of the user who runs the suite.
TEST(RecentFilesOfTheProgram, NeverTouchTheUsersOwnSettings)
{
    const QString users = QDir::cleanPath(test::userConfigHome());
    const QString usersFile = users + QStringLiteral("/QMZ3/ST.conf");
    QFile before(usersFile);
    const bool existed = before.open(QIODevice::ReadOnly);
    const QByteArray bytes = existed ? before.readAll() : QByteArray();
    before.close();
    {
        RecentFiles recent;
        recent.AppSaveRecent(QStringLiteral("/tmp/x/QMZ3/ST/DATA/試験.SD3"), QStringLiteral("試験.SD3"));
        EXPECT_EQ(recent.entry(1).fullPath, QStringLiteral("/tmp/x/QMZ3/ST/DATA/試験.SD3"));
        QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("QMZ3"),
                        QStringLiteral("ST"));
        EXPECT_FALSE(QDir::cleanPath(store.fileName()).startsWith(users + u'/'))
            << qPrintable(store.fileName());
    }
    QFile after(usersFile);
    EXPECT_EQ(after.open(QIODevice::ReadOnly), existed);
    EXPECT_EQ(after.readAll(), bytes);
}

} // namespace

namespace {

TEST(SingleInstance, ASecondProgramFindsTheLockTaken)
{
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("QMZ3/ST/TEMP"));
    auto first = lockSingleInstance(temp);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(lockSingleInstance(temp), nullptr);
    first.reset();
    EXPECT_NE(lockSingleInstance(temp), nullptr) << "free again once the first program has ended";
}

TEST(SingleInstance, ATempFolderTheProgramCannotUseIsReportedNotTakenForAnotherProgram)
{
    const struct
    {
        const char *what;
        bool asFile;    // TEMP is a file
        bool readOnly;  // TEMP is a folder without write permission
        bool staleLock; // a lock left by a program that died before the folder became read-only
    } cases[] = {
        {"TEMP is a file", true, false, false},
        {"TEMP is read-only", false, true, false},
        {"TEMP is read-only with a lock left in it", false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.readOnly && ::geteuid() == 0) {
            continue; // the superuser writes into any folder
        }
        QTemporaryDir dir;
        const QString temp = dir.filePath(QStringLiteral("QMZ3/ST/TEMP"));
        QDir().mkpath(QFileInfo(temp).absolutePath());
        if (c.asFile) {
            QFile f(temp);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        } else {
            QDir().mkpath(temp);
            if (c.staleLock) {
                QFile lock(temp + QStringLiteral("/.qmz3st.lock"));
                ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
                lock.write("999999\nqmz3st\n\n");
            }
            QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        QString problem;
        EXPECT_EQ(lockSingleInstance(temp, &problem), nullptr);
        EXPECT_EQ(problem, tempFolderMessage(temp));
        QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Another program holding the lock is no problem of the folder.
    QTemporaryDir dir;
    const QString temp = dir.filePath(QStringLiteral("TEMP"));
    auto first = lockSingleInstance(temp);
    ASSERT_NE(first, nullptr);
    QString problem = QStringLiteral("unset");
    EXPECT_EQ(lockSingleInstance(temp, &problem), nullptr);
    EXPECT_EQ(problem, QString());
}

} // namespace
