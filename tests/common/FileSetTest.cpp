// Files of one folder replaced as a set: killed at any step, or failing at any step, the folder
// holds the earlier set or the new one whole once the next run has looked at it.

#include "common/FileSet.h"
#include "common/AtomicFile.h"
#include "common/FileSteps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace qmz3::common;

namespace {

using Contents = QMap<QString, QByteArray>;

// Each case runs once for each file step: in memory (where the system has it) the many syncs cost
// nothing.
QString sweepFolderTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    return (shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath()) +
           QStringLiteral("/qmz3-XXXXXX");
}

Contents contentsOf(const QString &folder)
{
    Contents files;
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(name));
        files.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}

QString pieceName(int k)
{
    return QStringLiteral("BK.%1").arg(k, 3, 10, QLatin1Char('0'));
}

// A folder with an earlier set of `earlier` pieces and a file of another name.
Contents earlierSet(const QString &folder, int earlier)
{
    Contents files;
    files.insert(QStringLiteral("BK.txt"), "not a piece");
    for (int k = 1; k <= earlier; ++k) {
        files.insert(pieceName(k), "earlier " + QByteArray::number(k));
    }
    for (const auto &[name, bytes] : files.asKeyValueRange()) {
        QFile f(QDir(folder).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    return files;
}

Contents newSet(int count)
{
    Contents files;
    files.insert(QStringLiteral("BK.txt"), "not a piece");
    for (int k = 1; k <= count; ++k) {
        files.insert(pieceName(k), "new " + QByteArray::number(k) + QByteArray(k * 100, 'n'));
    }
    return files;
}

// Writes the new set and replaces the earlier one with it: what a backup of `count` pieces does.
bool replaceWithNewSet(const QString &folder, int earlier, int count, QString *failed, QString *error)
{
    const Contents wanted = newSet(count);
    std::vector<std::unique_ptr<SaveFile>> files;
    for (int k = 1; k <= count; ++k) {
        auto out = std::make_unique<SaveFile>(QDir(folder).filePath(pieceName(k)));
        const QByteArray &bytes = wanted[pieceName(k)];
        if (!out->create(error) || out->write(bytes) != bytes.size() || !out->finish()) {
            return false;
        }
        files.push_back(std::move(out));
    }
    QStringList dropped;
    for (int k = count + 1; k <= earlier; ++k) {
        dropped.append(QDir(folder).filePath(pieceName(k)));
    }
    return replaceFileSet(files, dropped, failed, error);
}

// What the next run does in the folder before it writes or reads a set there: the interrupted
// replacement is finished or undone, and the scratch files of any piece name go.
void nextRun(const QString &folder)
{
    ASSERT_TRUE(recoverFileSets(folder));
    QStringList every;
    for (int k = 1; k <= 9; ++k) {
        every.append(QDir(folder).filePath(pieceName(k)));
    }
    removeLeftScratchFor(every);
}

const struct SetCase
{
    const char *label;
    int earlier;
    int count;
} setCases[] = {
    {"four pieces replace four", 4, 4},
    {"two pieces replace four", 4, 2},
    {"three pieces replace two", 2, 3},
    {"two pieces where there were none", 0, 2},
};

} // namespace

// The process ends after each file step in turn, from the first scratch file to the last removal.
TEST(FileSet, AKillAtAnyStepLeavesTheEarlierSetOrTheNewOneWhole)
{
    for (const SetCase &c : setCases) {
        bool finished = false;
        for (qint64 step = 1; !finished; ++step) {
            SCOPED_TRACE(std::string(c.label) + ", killed after step " + std::to_string(step));
            QTemporaryDir dir(sweepFolderTemplate());
            const Contents before = earlierSet(dir.path(), c.earlier);
            const Contents after = newSet(c.count);
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                crashAfterFileStep(step);
                QString failed, error;
                ::_exit(replaceWithNewSet(dir.path(), c.earlier, c.count, &failed, &error) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == CrashedExitCode)
                << WEXITSTATUS(status);
            finished = WEXITSTATUS(status) == 0;
            nextRun(dir.path());
            const Contents left = contentsOf(dir.path());
            if (finished) {
                EXPECT_TRUE(left == after) << QStringList(left.keys()).join(u' ').toStdString();
            } else {
                EXPECT_TRUE(left == before || left == after)
                    << QStringList(left.keys()).join(u' ').toStdString();
            }
            ASSERT_LT(step, 200) << "the replacement never finished";
        }
    }
}

// Each rename, link and removal fails in turn, alone or with every one after it (the earlier
// piece can then be neither kept aside nor put back): a set that could not be put in place is
// told, the earlier set is whole once the next run has looked, and nothing is left.
TEST(FileSet, AStepThatFailsLeavesTheEarlierSetAndTellsWhatCouldNotBePutBack)
{
    for (const SetCase &c : setCases) {
        for (const qint64 failing : {qint64(1), qint64(1000)}) {
            bool passed = false;
            for (qint64 step = 1; !passed; ++step) {
                SCOPED_TRACE(std::string(c.label) + ", failing from step " + std::to_string(step) + " on, " +
                             std::to_string(failing) + " steps");
                QTemporaryDir dir(sweepFolderTemplate());
                const Contents before = earlierSet(dir.path(), c.earlier);
                const Contents after = newSet(c.count);
                failFileSteps(step, failing);
                QString failed, error;
                const bool replaced = replaceWithNewSet(dir.path(), c.earlier, c.count, &failed, &error);
                passed = fileStepsTried() < step;
                failFileSteps(0);
                if (!replaced) {
                    EXPECT_FALSE(error.isEmpty());
                    EXPECT_FALSE(failed.isEmpty());
                    // An earlier file that could not be put back is told, and waits for the next run.
                    const Contents now = contentsOf(dir.path());
                    bool earlierInPlace = true;
                    for (const auto &[name, bytes] : before.asKeyValueRange()) {
                        earlierInPlace = earlierInPlace && now.value(name) == bytes;
                    }
                    if (!earlierInPlace) {
                        EXPECT_TRUE(
                            error.contains(QStringLiteral("以前のファイルを元の名前に戻せませんでした。")))
                            << error.toStdString();
                    }
                }
                nextRun(dir.path());
                const Contents left = contentsOf(dir.path());
                EXPECT_TRUE(left == (replaced ? after : before))
                    << QStringList(left.keys()).join(u' ').toStdString();
                ASSERT_LT(step, 200);
            }
        }
    }
}

// A record names only files of its folder under this program's scratch names: one that names
// anything else is no replacement's, and nothing is done to the files it names.
TEST(FileSet, ARecordNamingOtherFilesIsLeftAlone)
{
    QTemporaryDir dir;
    const Contents before = earlierSet(dir.path(), 2);
    QFile record(dir.filePath(QStringLiteral(".qmz3-set-0123456789ab")));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write("qmz3 file set 1\nplacing\nBK.001\tBK.txt\t\n");
    record.close();
    EXPECT_TRUE(recoverFileSets(dir.path()));
    Contents expected = before;
    expected.insert(QStringLiteral(".qmz3-set-0123456789ab"), "qmz3 file set 1\nplacing\nBK.001\tBK.txt\t\n");
    EXPECT_TRUE(contentsOf(dir.path()) == expected);
}
