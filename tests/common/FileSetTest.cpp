// Files of one folder replaced as a set: killed at any step, or failing at any step, the folder
// holds the earlier set or the new one whole once the next run has looked at it.

#include "common/FileSet.h"
#include "common/AtomicFile.h"
#include "common/FileSteps.h"

#include "support/KillSweep.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

#include <sys/file.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace qmz3::common;

namespace {
// Run once, when set, before the next exclusive lock asked for on a set record is taken: what
// another process does in the folder between a recovery's open of the record and its lock.
std::function<void()> g_beforeRecordLock;
} // namespace

// Every flock(2) of the process goes through here.
extern "C" int flock(int fd, int operation)
{
    if (g_beforeRecordLock && (operation & LOCK_EX) != 0) {
        char target[4096];
        const ssize_t n = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(),
                                     target, sizeof target);
        if (n > 0 && isFileSetRecordName(QFileInfo(QString::fromLocal8Bit(target, int(n))).fileName())) {
            std::exchange(g_beforeRecordLock, nullptr)();
        }
    }
    return int(::syscall(SYS_flock, fd, operation));
}

namespace {

using Contents = QMap<QString, QByteArray>;

QString sweepFolderTemplate()
{
    return qmz3::test::sweepBase() + QStringLiteral("/qmz3-XXXXXX");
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
        SCOPED_TRACE(c.label);
        std::optional<QTemporaryDir> dir;
        Contents before;
        const Contents after = newSet(c.count);
        qmz3::test::sweepKills(
            [&] {
                dir.emplace(sweepFolderTemplate());
                before = earlierSet(dir->path(), c.earlier);
            },
            [&] {
                QString failed, error;
                return replaceWithNewSet(dir->path(), c.earlier, c.count, &failed, &error);
            },
            [&](bool finished) {
                nextRun(dir->path());
                const Contents left = contentsOf(dir->path());
                EXPECT_TRUE(left == after || (!finished && left == before))
                    << QStringList(left.keys()).join(u' ').toStdString();
            },
            200);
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

// A replacement at work holds its record. Another process recovers the folder while the first one
// has put its new files in place but not yet written that it has: the recovery leaves the set
// alone, a second replacement of the same set refuses while the first is at work, and the folder
// holds the new set when the first one says it is done.
TEST(FileSet, ARecoveryLeavesAloneASetItsWriterIsStillPlacing)
{
    QTemporaryDir dir(sweepFolderTemplate());
    earlierSet(dir.path(), 2);
    EXPECT_FALSE(fileSetAtWork(dir.path()));
    // Stopped once the last new file has its name; the record still says "placing".
    qmz3::test::PausedChild first(pieceName(3), [&] {
        QString failed, error;
        return replaceWithNewSet(dir.path(), 2, 3, &failed, &error);
    });
    ASSERT_TRUE(first.reached());
    EXPECT_TRUE(fileSetAtWork(dir.path()));
    EXPECT_TRUE(recoverFileSets(dir.path()));
    QString failed, error;
    EXPECT_FALSE(replaceWithNewSet(dir.path(), 3, 1, &failed, &error));
    EXPECT_EQ(error.toStdString(), "ファイルが使用中です。");
    EXPECT_EQ(first.resume(), 0);
    EXPECT_FALSE(fileSetAtWork(dir.path()));
    nextRun(dir.path());
    const Contents left = contentsOf(dir.path());
    EXPECT_TRUE(left == newSet(3)) << QStringList(left.keys()).join(u' ').toStdString();
}

// The names reach the disk in the order they rely on, so that a power loss that keeps a later
// name keeps the record that guards it: the folder is synced after the record is written and before
// the first rename it guards, after the new files have their names and before the record says so,
// after the record says "placed" and before the first earlier file goes, and, in a recovery, after
// the earlier files are back and before the record goes.
TEST(FileSet, TheFolderIsSyncedWhereTheOrderOfItsNamesMatters)
{
    struct Seen
    {
        FileStep step;
        QString name;
    };
    QList<Seen> seen;
    const auto watch = [&seen] {
        seen.clear();
        watchFileSteps([&seen](FileStep step, const QString &path) {
            seen.append({step, QFileInfo(path).fileName()});
        });
    };
    const auto isRecord = [&](qsizetype i) { return isFileSetRecordName(seen[i].name); };
    const auto syncedBetween = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from + 1; i < to; ++i) {
            if (seen[i].step == FileStep::FolderSync) {
                return true;
            }
        }
        return false;
    };
    const auto first = [&](qsizetype from, const std::function<bool(qsizetype)> &is) {
        for (qsizetype i = from + 1; i < seen.size(); ++i) {
            if (is(i)) {
                return i;
            }
        }
        return qsizetype(-1);
    };
    for (const SetCase &c : setCases) {
        SCOPED_TRACE(c.label);
        QTemporaryDir dir(sweepFolderTemplate());
        earlierSet(dir.path(), c.earlier);
        watch();
        QString failed, error;
        ASSERT_TRUE(replaceWithNewSet(dir.path(), c.earlier, c.count, &failed, &error))
            << error.toStdString();
        watchFileSteps({});
        const qsizetype written =
            first(-1, [&](qsizetype i) { return seen[i].step == FileStep::Rename && isRecord(i); });
        const qsizetype placed =
            first(written, [&](qsizetype i) { return seen[i].step == FileStep::Rename && isRecord(i); });
        ASSERT_GE(written, 0);
        ASSERT_GE(placed, 0);
        const qsizetype guarded = first(written, [&](qsizetype i) {
            return (seen[i].step == FileStep::Rename || seen[i].step == FileStep::Link) && !isRecord(i);
        });
        EXPECT_TRUE(syncedBetween(written, guarded));
        qsizetype lastNamed = written;
        for (qsizetype i = written + 1; i < placed; ++i) {
            lastNamed = seen[i].step == FileStep::Rename && !isScratchName(seen[i].name) ? i : lastNamed;
        }
        EXPECT_TRUE(syncedBetween(lastNamed, placed));
        const qsizetype earlierGone = first(placed, [&](qsizetype i) {
            return seen[i].step == FileStep::Remove && !isRecord(i) && isScratchName(seen[i].name);
        });
        if (c.earlier > 0) {
            ASSERT_GE(earlierGone, 0);
            EXPECT_TRUE(syncedBetween(placed, earlierGone));
        }
    }

    // A replacement killed once its first new file has its name, then recovered.
    QTemporaryDir dir(sweepFolderTemplate());
    const Contents before = earlierSet(dir.path(), 2);
    ASSERT_EQ(qmz3::test::runKilledAtRename(
                  pieceName(1), [&] { return replaceWithNewSet(dir.path(), 2, 2, nullptr, nullptr); }),
              CrashedExitCode);
    watch();
    EXPECT_TRUE(recoverFileSets(dir.path()));
    watchFileSteps({});
    const qsizetype recordGone =
        first(-1, [&](qsizetype i) { return seen[i].step == FileStep::Remove && isRecord(i); });
    ASSERT_GE(recordGone, 0);
    qsizetype putBack = -1;
    for (qsizetype i = 0; i < recordGone; ++i) {
        putBack = seen[i].step == FileStep::Rename ? i : putBack;
    }
    ASSERT_GE(putBack, 0);
    EXPECT_TRUE(syncedBetween(putBack, recordGone));
    EXPECT_TRUE(contentsOf(dir.path()) == before);
}

// A record may turn "placed" (a new record in its place) between a recovery's open of it and its
// lock: the writer that placed the set may have ended since, or still be at work. The recovery acts
// on the record as it is once locked, never on one it read before: a set whose writer ended once
// it was placed is finished, not undone; one whose writer still holds its record is left alone.
TEST(FileSet, ARecoveryActsOnTheRecordAsItIsOnceLocked)
{
    const auto write = [](const QString &file, const QByteArray &bytes) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size()) << qPrintable(file);
    };
    const QString recordName = QStringLiteral(".qmz3-set-0123456789ab");
    const auto fresh = [](int k) { return QStringLiteral(".%1.0123456789ab.tmp").arg(pieceName(k)); };
    const auto aside = [](int k) { return QStringLiteral(".%1.ba9876543210.tmp").arg(pieceName(k)); };
    // Three new pieces replace two.
    const auto record = [&](const char *state) {
        QByteArray text = QByteArray("qmz3 file set 1\n") + state + '\n';
        for (int k = 1; k <= 3; ++k) {
            text +=
                (pieceName(k) + u'\t' + fresh(k) + u'\t' + (k <= 2 ? aside(k) : QString()) + u'\n').toUtf8();
        }
        return text;
    };
    const struct
    {
        const char *what;
        bool stillAtWork;
    } cases[] = {
        {"the writer ended once the set was placed", false},
        {"the writer still at work", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QDir folder(dir.path());
        // Left by a writer killed before its first rename: every new file under its scratch name.
        earlierSet(dir.path(), 2);
        const Contents after = newSet(3);
        for (int k = 1; k <= 3; ++k) {
            write(folder.filePath(fresh(k)), after[pieceName(k)]);
        }
        write(folder.filePath(recordName), record("placing"));
        // Another writer of the same set placed it in the meantime, under a new record.
        int held = -1;
        g_beforeRecordLock = [&] {
            for (int k = 1; k <= 3; ++k) {
                if (k <= 2) {
                    EXPECT_TRUE(QFile::rename(folder.filePath(pieceName(k)), folder.filePath(aside(k))));
                }
                EXPECT_TRUE(QFile::rename(folder.filePath(fresh(k)), folder.filePath(pieceName(k))));
            }
            const QString next = folder.filePath(QStringLiteral(".next"));
            write(next, record("placed"));
            if (c.stillAtWork) {
                held = ::open(QFile::encodeName(next).constData(), O_RDONLY | O_CLOEXEC);
                EXPECT_EQ(::syscall(SYS_flock, held, LOCK_EX | LOCK_NB), 0);
            }
            EXPECT_EQ(::rename(QFile::encodeName(next).constData(),
                               QFile::encodeName(folder.filePath(recordName)).constData()),
                      0);
        };
        const Contents placed = [&] {
            Contents expected = after;
            expected.insert(aside(1), "earlier 1");
            expected.insert(aside(2), "earlier 2");
            expected.insert(recordName, record("placed"));
            return expected;
        }();
        EXPECT_TRUE(recoverFileSets(dir.path()));
        EXPECT_FALSE(g_beforeRecordLock) << "the recovery locked the record";
        g_beforeRecordLock = nullptr;
        const Contents left = contentsOf(dir.path());
        EXPECT_TRUE(left == (c.stillAtWork ? placed : after))
            << QStringList(left.keys()).join(u' ').toStdString();
        if (held >= 0) {
            ::close(held);
        }
    }
}
