// Backups of projects and masters in numbered pieces, and their restores.

#include "exchange/backup/Backup.h"
#include "common/AtomicFile.h"
#include "common/Dialogs.h"
#include "common/FileSteps.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "exchange/lha/LhaArchive.h"

#include "support/InterruptedWrite.h"
#include "support/KillSweep.h"
#include "support/ShellFixture.h"
#include "support/TempRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace qmz3;
using namespace qmz3::exchange;
using Answer = common::Dialogs::Answer;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

void setDate(const QString &path, const QDateTime &date)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(date, QFileDevice::FileModificationTime));
}

QByteArray noise(qsizetype n)
{
    QRandomGenerator gen(5);
    QByteArray b(n, Qt::Uninitialized);
    for (auto &c : b) {
        c = char(gen.generate() & 0xFF);
    }
    return b;
}

class BackupTest : public test::ShellTree
{
protected:
    void SetUp() override
    {
        ShellTree::SetUp();
        m_dest = root() + QStringLiteral("/backup");
        QDir().mkpath(m_dest);
    }

    // A project whose archive spans three floppy-sized pieces: random bytes do not shrink.
    QString bigProject(const QString &name)
    {
        const QString path = data(name);
        makeProjectFile(path, 7);
        QRandomGenerator gen(42);
        QByteArray blob(3 * 1024 * 1024, Qt::Uninitialized);
        for (auto &c : blob) {
            c = char(gen.generate() & 0xFF);
        }
        EXPECT_TRUE(exec(path, QStringLiteral("CREATE TABLE 添付 (データ BLOB)")));
        EXPECT_TRUE(exec(path, QStringLiteral("INSERT INTO 添付 VALUES (?)"), {blob}));
        return path;
    }

    // The masters as they ship, in place of the small ones of the tree: a restored master is
    // checked against every column the shipped one has. The template stays the tree's.
    void useShippedMasters()
    {
        const test::TempRoot shipped;
        ASSERT_TRUE(shipped.isValid());
        const QDir from(shipped.path(QStringLiteral("QMZ3/MST")));
        for (const QString &name : from.entryList({QStringLiteral("*.SD3")}, QDir::Files)) {
            if (name != QStringLiteral("鉄骨空ＤＢ.SD3")) {
                QFile::remove(mst(name));
                ASSERT_TRUE(QFile::copy(from.filePath(name), mst(name))) << name.toStdString();
            }
        }
    }

    QStringList pieces() const { return QDir(m_dest).entryList(QDir::Files, QDir::Name); }

    QByteArray joined() const
    {
        QByteArray all;
        for (const QString &p : pieces()) {
            all += readFile(QDir(m_dest).filePath(p));
        }
        return all;
    }

    QString m_dest;
};

TEST_F(BackupTest, ProjectGoesIntoNumberedPiecesAndComesBackByteForByte)
{
    const QString project = bigProject(QStringLiteral("鉄骨構造物件.SD3"));
    const QByteArray original = readFile(project);
    ASSERT_EQ(FDD_Save(project, m_dest, QStringLiteral("鉄骨構造物件"), DiskPieceSize), RunResult::Done);
    ASSERT_EQ(pieces(), (QStringList{QStringLiteral("鉄骨構造物件.001"), QStringLiteral("鉄骨構造物件.002"),
                                     QStringLiteral("鉄骨構造物件.003")}));
    EXPECT_EQ(QFileInfo(QDir(m_dest).filePath(pieces()[0])).size(), DiskPieceSize);
    EXPECT_EQ(QFileInfo(QDir(m_dest).filePath(pieces()[1])).size(), DiskPieceSize);
    const QStringList texts = dialogs.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("1 枚目のフロッピーディスクをＦＤＤに入れてください。")));
    EXPECT_TRUE(texts.contains(QStringLiteral("3 枚目のフロッピーディスクをＦＤＤに入れてください。")));
    // The first piece, which a restore asks for, with its folder, and the last one.
    EXPECT_EQ(texts.last(), QStringLiteral("圧縮保存が終了しました。\r\n保存先ファイル：") +
                                QDir::toNativeSeparators(m_dest + QStringLiteral("/鉄骨構造物件.001")) +
                                QStringLiteral(" ～ 鉄骨構造物件.003（3ファイル）"));
    // No work file stays behind.
    EXPECT_TRUE(QDir(root() + QStringLiteral("/QMZ3/ST/TEMP")).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // The joined pieces are a plain LHA archive the lha command accepts.
    const QString archive = root() + QStringLiteral("/joined.lzh");
    writeFile(archive, joined());
    QProcess lha;
    lha.start(QStringLiteral("lha"), {QStringLiteral("t"), archive});
    ASSERT_TRUE(lha.waitForFinished(60000));
    EXPECT_EQ(lha.exitCode(), 0) << lha.readAllStandardOutput().toStdString();

    ASSERT_TRUE(QFile::remove(project));
    dialogs.clear();
    ASSERT_EQ(restoreProject(QDir(m_dest).filePath(QStringLiteral("鉄骨構造物件.001")), data(QString())),
              RunResult::Done);
    EXPECT_TRUE(readFile(project) == original);
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("圧縮ファイル読み込みが終了しました。\r\n読込先ファイル：") +
                                          QDir::toNativeSeparators(project));
}

// A work copy of the project left in TEMP by an earlier run is not the backup's to overwrite.
TEST_F(BackupTest, BackupLeavesALeftoverWorkCopyAlone)
{
    const QString project = data(QStringLiteral("物件A.SD3"));
    makeProjectFile(project, 1);
    writeFile(temp(QStringLiteral("物件A.SD3")), "unsaved work of another session");
    ASSERT_EQ(FDD_Save(project, m_dest, QStringLiteral("物件A"), FolderPieceSize), RunResult::Done);
    EXPECT_EQ(readFile(temp(QStringLiteral("物件A.SD3"))), QByteArray("unsaved work of another session"));
    EXPECT_EQ(pieces(), QStringList{QStringLiteral("物件A.001")});
}

// Cancel or No half-way is no success: the pieces written are removed and the user is told.
TEST_F(BackupTest, ABackupStoppedHalfWayLeavesNoPartialSet)
{
    const QString project = bigProject(QStringLiteral("物件C.SD3"));
    struct Case
    {
        const char *label;
        QList<Answer> answers;
        bool plantSecond; // an older .002 is there, and the run is told not to replace it
    } cases[] = {
        {"cancel at the second disk", {Answer::Ok, Answer::Cancel}, false},
        {"no to replacing a piece in a folder", {Answer::Ok, Answer::No}, true},
    };
    for (const Case &c : cases) {
        for (const QString &p : pieces()) {
            QFile::remove(QDir(m_dest).filePath(p));
        }
        if (c.plantSecond) {
            writeFile(QDir(m_dest).filePath(QStringLiteral("物件C.002")), "older");
        }
        dialogs.clear();
        answer(c.answers);
        const std::int64_t size = c.plantSecond ? 1000000 : DiskPieceSize;
        EXPECT_EQ(FDD_Save(project, m_dest, QStringLiteral("物件C"), size), RunResult::Cancelled) << c.label;
        EXPECT_FALSE(QFile::exists(QDir(m_dest).filePath(QStringLiteral("物件C.001")))) << c.label;
        EXPECT_FALSE(dialogs.texts().join(u'|').contains(QStringLiteral("圧縮保存が終了しました。")))
            << c.label;
        EXPECT_TRUE(dialogs.texts().last().startsWith(QStringLiteral("保存は完了していません。"))) << c.label;
    }
}

// Every file of the folder, hidden ones too, with its bytes.
QMap<QString, QByteArray> folderContents(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        files.insert(name, readFile(QDir(folder).filePath(name)));
    }
    return files;
}

// A disk of `room` bytes holding the folder and nothing else: the free space a backup sees.
common::FreeBytesProbe diskOf(std::int64_t room)
{
    return [room](const QString &folder) -> std::optional<std::int64_t> {
        std::int64_t used = 0;
        for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            used += f.size();
        }
        return room - used;
    };
}

// Pieces that go into one folder replace an earlier backup of their name only once the last one
// is written: a run cancelled or failed on the way leaves the earlier pieces byte for byte, with no
// scratch file beside them; a shorter backup that completes takes away the earlier pieces past its
// own last one, and nothing else.
TEST_F(BackupTest, AnEarlierBackupInTheFolderGoesOnlyWhenTheNewOneIsComplete)
{
    constexpr std::int64_t pieceSize = 100000;
    using enum Answer;
    const struct
    {
        const char *label;
        PieceNumbering numbering;
        int earlier;       // pieces of the earlier backup of the name
        qsizetype archive; // bytes of the new archive
        std::int64_t room; // bytes of the disk holding the folder; 0 for the real one
        int fullAt;        // the disk fills before this piece is written; 0 for never
        int lostAt;        // this piece, written, is lost before the pieces take their names; 0 for none
        QList<Answer> answers;
        RunResult result;
    } cases[] = {
        {"a later piece does not fit", PieceNumbering::Project, 6, 950000, 800000, 0, 0, {Yes, Yes},
         RunResult::Failed},
        {"a later master piece does not fit", PieceNumbering::Masters, 6, 950000, 800000, 0, 0,
         {Ok, Yes, Ok, Yes, Ok, Ok, Cancel}, RunResult::Cancelled},
        {"the disk fills at the third piece", PieceNumbering::Project, 4, 500000, 0, 3, 0, {Yes, Yes, Yes, Cancel},
         RunResult::Failed},
        {"the disk fills at the third master piece", PieceNumbering::Masters, 4, 500000, 0, 3, 0,
         {Ok, Yes, Ok, Yes, Ok, Yes, Cancel}, RunResult::Failed},
        {"no to replacing the second piece", PieceNumbering::Project, 4, 200000, 0, 0, 0, {Yes, No},
         RunResult::Cancelled},
        {"a shorter backup completes", PieceNumbering::Project, 4, 200000, 0, 0, 0, {Yes, Yes}, RunResult::Done},
        {"a shorter master backup completes", PieceNumbering::Masters, 4, 200000, 0, 0, 0, {Ok, Yes, Ok, Yes},
         RunResult::Done},
        {"a piece cannot take its name", PieceNumbering::Project, 3, 300000, 0, 0, 2, {Yes, Yes, Yes},
         RunResult::Failed},
    };
    const QByteArray archive = noise(1000000);
    const QString archivePath = root() + QStringLiteral("/new.lzh");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(m_dest).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dest));
        const auto pieceName = [&](int k) { return QStringLiteral("BK.") + pieceExtension(k, c.numbering); };
        for (int k = 1; k <= c.earlier; ++k) {
            writeFile(QDir(m_dest).filePath(pieceName(k)), QByteArray(pieceSize, char('a' + k)));
        }
        // Files of other names, and of another case, are not the backup's.
        for (const QString &other : {QStringLiteral("BK.txt"), QStringLiteral("BKX.") + pieceExtension(3, c.numbering),
                                     QStringLiteral("bk.") + pieceExtension(3, c.numbering)}) {
            writeFile(QDir(m_dest).filePath(other), other.toUtf8());
        }
        const QMap<QString, QByteArray> before = folderContents(m_dest);
        writeFile(archivePath, archive.left(c.archive));

        std::optional<common::SimulatedFullDisk> full;
        dialogs.onMessage([&](const test::ScriptedDialogs::Message &m) {
            if (c.fullAt > 0 && !full &&
                m.text.startsWith(QDir(m_dest).filePath(pieceName(c.fullAt)) + QStringLiteral("が既に存在しています。"))) {
                full.emplace(0);
            }
            // The written piece goes the way of a file removed by hand, whatever its scratch name.
            if (c.lostAt > 0 && m.text.startsWith(QDir(m_dest).filePath(pieceName(c.lostAt + 1)))) {
                const QByteArray lost = archive.mid((c.lostAt - 1) * pieceSize, pieceSize);
                for (const auto &[name, bytes] : folderContents(m_dest).asKeyValueRange()) {
                    if (!before.contains(name) && bytes == lost) {
                        QFile::remove(QDir(m_dest).filePath(name));
                    }
                }
            }
        });
        dialogs.clear();
        answer(c.answers);
        EXPECT_EQ(File_Copy(archivePath, m_dest, QStringLiteral("BK"), pieceSize, c.numbering,
                            c.room > 0 ? diskOf(c.room) : common::FreeBytesProbe()),
                  c.result);
        dialogs.onMessage({});
        full.reset();

        QMap<QString, QByteArray> expected = before;
        if (c.result == RunResult::Done) {
            for (int k = 1; k <= c.earlier; ++k) {
                expected.remove(pieceName(k));
            }
            for (int k = 1; std::int64_t(k - 1) * pieceSize < c.archive; ++k) {
                expected.insert(pieceName(k), archive.left(c.archive).mid((k - 1) * pieceSize, pieceSize));
            }
        }
        const QMap<QString, QByteArray> after = folderContents(m_dest);
        EXPECT_EQ(after.keys(), expected.keys());
        EXPECT_TRUE(after == expected);
    }
}

// A backup of four pieces replaces an earlier one of five (or of two) in a folder, and is killed
// after each file step in turn, from its first scratch piece to its last removal. The next restore
// from that folder joins the earlier backup or the new one byte for byte, never a mix; the next
// backup of the name, a shorter one, leaves its own pieces and nothing else: no piece and no
// scratch file of the killed run.
TEST_F(BackupTest, ABackupKilledAtAnyStepLeavesTheEarlierOrTheNewOneWhole)
{
    constexpr std::int64_t pieceSize = 100000;
    const QByteArray all = noise(1000000);
    const QByteArray earlierArchive = all.left(500000);
    const QByteArray newArchive = all.mid(500000, 350000);
    const QByteArray nextArchive = all.mid(850000, 150000);
    const QTemporaryDir memory(test::sweepBase() + QStringLiteral("/qmz3-XXXXXX"));
    ASSERT_TRUE(memory.isValid());
    const QString dest = memory.filePath(QStringLiteral("backup"));
    const QString archivePath = memory.filePath(QStringLiteral("new.lzh"));
    const QString nextPath = memory.filePath(QStringLiteral("next.lzh"));
    const QString joinedPath = memory.filePath(QStringLiteral("joined.lzh"));
    writeFile(archivePath, newArchive);
    writeFile(nextPath, nextArchive);
    const auto piecesOf = [&](const QByteArray &archive) {
        QMap<QString, QByteArray> files;
        for (int k = 1; std::int64_t(k - 1) * pieceSize < archive.size(); ++k) {
            files.insert(QStringLiteral("BK.") + pieceExtension(k, PieceNumbering::Project),
                         archive.mid((k - 1) * pieceSize, pieceSize));
        }
        files.insert(QStringLiteral("BK.txt"), "not a piece");
        return files;
    };
    for (const qsizetype earlierSize : {qsizetype(500000), qsizetype(200000)}) {
        SCOPED_TRACE("an earlier backup of " + std::to_string(earlierSize) + " bytes");
        const QMap<QString, QByteArray> earlier = piecesOf(earlierArchive.left(earlierSize));
        test::sweepKills(
            [&] {
                QDir(dest).removeRecursively();
                ASSERT_TRUE(QDir().mkpath(dest));
                for (const auto &[name, bytes] : earlier.asKeyValueRange()) {
                    writeFile(QDir(dest).filePath(name), bytes);
                }
                dialogs.clear();
                answer(QList<Answer>(6, Answer::Yes));
            },
            [&] {
                return File_Copy(archivePath, dest, QStringLiteral("BK"), pieceSize,
                                 PieceNumbering::Project) == RunResult::Done;
            },
            [&](bool finished) {
                dialogs.clear();
                ASSERT_EQ(File_Joint(QDir(dest).filePath(QStringLiteral("BK.001")), joinedPath,
                                     PieceNumbering::Project),
                          RunResult::Done)
                    << dialogs.texts().join(u'|').toStdString();
                const QByteArray joined = readFile(joinedPath);
                EXPECT_TRUE(joined == newArchive ||
                            (!finished && joined == earlierArchive.left(earlierSize)));

                dialogs.clear();
                answer(QList<Answer>(6, Answer::Yes));
                ASSERT_EQ(File_Copy(nextPath, dest, QStringLiteral("BK"), pieceSize, PieceNumbering::Project),
                          RunResult::Done)
                    << dialogs.texts().join(u'|').toStdString();
                const QMap<QString, QByteArray> left = folderContents(dest);
                EXPECT_EQ(left.keys(), piecesOf(nextArchive).keys());
                EXPECT_TRUE(left == piecesOf(nextArchive));
            },
            300);
    }
}

// A restore from a folder while another process's backup is placing its pieces there (stopped once
// its first piece has its new name) reads none of them: it is told the files are in use. Once the
// backup is done the restore joins the new backup.
TEST_F(BackupTest, ARestoreReadsNoPiecesABackupAtWorkIsPlacing)
{
    constexpr std::int64_t pieceSize = 100000;
    const QByteArray all = noise(600000);
    const QByteArray newArchive = all.left(250000);
    const QString archivePath = root() + QStringLiteral("/new.lzh");
    const QString joinedPath = root() + QStringLiteral("/joined.lzh");
    writeFile(archivePath, newArchive);
    for (int k = 1; k <= 3; ++k) {
        writeFile(QDir(m_dest).filePath(QStringLiteral("BK.") + pieceExtension(k, PieceNumbering::Project)),
                  all.mid(250000 + (k - 1) * pieceSize, pieceSize));
    }
    answer(QList<Answer>(6, Answer::Yes));
    test::PausedChild backup(QStringLiteral("BK.001"), [&] {
        return File_Copy(archivePath, m_dest, QStringLiteral("BK"), pieceSize, PieceNumbering::Project) ==
               RunResult::Done;
    });
    ASSERT_TRUE(backup.reached());
    dialogs.clear();
    EXPECT_EQ(
        File_Joint(QDir(m_dest).filePath(QStringLiteral("BK.001")), joinedPath, PieceNumbering::Project),
        RunResult::Failed);
    EXPECT_TRUE(dialogs.texts().join(u'|').contains(QStringLiteral("ファイルが使用中です。")))
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_EQ(backup.resume(), 0);
    dialogs.clear();
    ASSERT_EQ(
        File_Joint(QDir(m_dest).filePath(QStringLiteral("BK.001")), joinedPath, PieceNumbering::Project),
        RunResult::Done)
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(readFile(joinedPath) == newArchive);
}

// Each rename, link and removal of a backup in a folder fails in turn, alone or with every one
// after it, so that an earlier piece can be neither kept aside nor put back. A backup that could
// not be put in place says so and ends as failed; one that ends as done restores as the new
// backup, with no earlier piece past its last; the next restore from the folder gets the earlier
// backup or the new one whole.
TEST_F(BackupTest, AFileStepThatFailsIsToldAndLeavesTheEarlierOrTheNewBackupWhole)
{
    constexpr std::int64_t pieceSize = 100000;
    const QByteArray all = noise(1000000);
    const QByteArray earlierArchive = all.left(600000);
    const QByteArray newArchive = all.mid(600000, 250000);
    const QString archivePath = root() + QStringLiteral("/new.lzh");
    const QString joinedPath = root() + QStringLiteral("/joined.lzh");
    writeFile(archivePath, newArchive);
    for (const qint64 failing : {qint64(1), qint64(1000)}) {
        bool passed = false;
        for (qint64 step = 1; !passed; ++step) {
            SCOPED_TRACE("failing from step " + std::to_string(step) + " on, " + std::to_string(failing) + " steps");
            ASSERT_LT(step, 300);
            QDir(m_dest).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(m_dest));
            for (int k = 1; k <= 6; ++k) {
                writeFile(QDir(m_dest).filePath(QStringLiteral("BK.") + pieceExtension(k, PieceNumbering::Project)),
                          earlierArchive.mid((k - 1) * pieceSize, pieceSize));
            }
            dialogs.clear();
            answer(QList<Answer>(3, Answer::Yes));
            common::failFileSteps(step, failing);
            const RunResult result =
                File_Copy(archivePath, m_dest, QStringLiteral("BK"), pieceSize, PieceNumbering::Project);
            passed = common::fileStepsTried() < step;
            common::failFileSteps(0);
            const QString told = dialogs.texts().join(u'|');
            if (result == RunResult::Done) {
                EXPECT_FALSE(told.contains(QStringLiteral("エラー番号"))) << told.toStdString();
            } else {
                EXPECT_EQ(result, RunResult::Failed);
                EXPECT_TRUE(told.contains(QStringLiteral("エラー番号 75 File_Copy"))) << told.toStdString();
            }
            dialogs.clear();
            ASSERT_EQ(File_Joint(QDir(m_dest).filePath(QStringLiteral("BK.001")), joinedPath, PieceNumbering::Project),
                      RunResult::Done)
                << dialogs.texts().join(u'|').toStdString();
            EXPECT_TRUE(readFile(joinedPath) == (result == RunResult::Done ? newArchive : earlierArchive));
        }
    }
}

// The space check counts what the write needs: a new piece is written whole beside the one it
// replaces. A write that fails anyway is told with the reason it failed; the prompt of a failing
// medium is not for a full disk.
TEST_F(BackupTest, AFullDiskIsToldAsAFullDisk)
{
    constexpr std::int64_t pieceSize = 100000;
    using enum Answer;
    const QString piece = m_dest + QStringLiteral("/BK.001");
    const QString master = m_dest + QStringLiteral("/BK.101");
    const QString head = QStringLiteral(" でエラーが発生しました。 ");
    const struct
    {
        const char *label;
        PieceNumbering numbering;
        bool earlier;                // an earlier first piece of the same length is there
        std::int64_t room;           // bytes of the disk holding the folder; 0 for the real one
        std::optional<qint64> fills; // a full disk, taking this many bytes of a file
        QList<Answer> answers;
        RunResult result;
        QString told;
        std::int64_t size = pieceSize; // of a piece: a floppy disk's is asked to be swapped
    } cases[] = {
        // No other disk can be put into a folder: the full disk is told, and the run ends.
        {"an old piece does not make room for its new one", PieceNumbering::Project, true, 160000, {}, {Yes},
         RunResult::Failed,
         QStringLiteral("エラー番号 61 File_Copy") + head + piece + QStringLiteral("\nディスクの空き容量が足りません。")},
        {"nor on a floppy disk, which can be swapped", PieceNumbering::Project, true, 160000, {}, {Ok, Cancel},
         RunResult::Cancelled,
         QStringLiteral("0040000 バイト容量が不足しています。\rこのﾌﾛｯﾋﾟｰﾃﾞｨｽｸには保存できません。\r"
                        "別のﾌﾛｯﾋﾟｰﾃﾞｨｽｸに交換して下さい。"),
         DiskPieceSize},
        {"nor for a master piece", PieceNumbering::Masters, true, 160000, {}, {Ok, Ok, Cancel},
         RunResult::Cancelled, QStringLiteral("0040000 バイト容量が不足しています。交換してください。")},
        {"the disk fills while a piece is written", PieceNumbering::Project, false, 0, 0, {Cancel},
         RunResult::Failed,
         QStringLiteral("エラー番号 61 File_Copy") + head + piece + QStringLiteral("\nディスクの空き容量が足りません。")},
        {"the disk fills as a piece is closed", PieceNumbering::Project, false, 0, -1, {Cancel}, RunResult::Failed,
         QStringLiteral("エラー番号 61 File_Copy") + head + piece + QStringLiteral("\nディスクの空き容量が足りません。")},
        {"the disk fills while a master piece is written", PieceNumbering::Masters, false, 0, 0, {Ok, Cancel},
         RunResult::Failed,
         QStringLiteral("エラー番号 61 File_Copy") + head + master + QStringLiteral("\nディスクの空き容量が足りません。")},
    };
    const QString archive = root() + QStringLiteral("/new.lzh");
    writeFile(archive, noise(pieceSize));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        QDir(m_dest).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dest));
        const QString first = c.numbering == PieceNumbering::Masters ? master : piece;
        if (c.earlier) {
            writeFile(first, QByteArray(pieceSize, 'e'));
        }
        const QMap<QString, QByteArray> before = folderContents(m_dest);
        std::optional<common::SimulatedFullDisk> disk;
        if (c.fills) {
            disk.emplace(*c.fills);
        }
        dialogs.clear();
        answer(c.answers);
        EXPECT_EQ(File_Copy(archive, m_dest, QStringLiteral("BK"), c.size, c.numbering,
                            c.room > 0 ? diskOf(c.room) : common::FreeBytesProbe()),
                  c.result);
        disk.reset();
        EXPECT_TRUE(dialogs.texts().contains(c.told)) << dialogs.texts().join(u'|').toStdString();
        EXPECT_FALSE(dialogs.texts().join(u'|').contains(QStringLiteral("フロッピーのフォーマットが違います")));
        EXPECT_TRUE(folderContents(m_dest) == before);
    }
}

// The destination is gone when the piece is written (a stick pulled out): the prompt offers to try
// again; OK after putting it back finishes the backup, Cancel ends it as a failure without pieces.
TEST_F(BackupTest, APieceThatCannotBeWrittenIsTriedAgainOnOk)
{
    const QString project = data(QStringLiteral("物件G.SD3"));
    makeProjectFile(project, 3);
    const QString gone = root() + QStringLiteral("/gone");
    const QString prompt = QStringLiteral("対象ファイルがありません内容を確認して下さい\r\n"
                                          "続ける時は､フロッピーをセットし<OK>(Enter)を選んで下さい\r\n"
                                          "処理を中止する時は、<ｷｬﾝｾﾙ>(Esc)を選んで下さい");
    dialogs.onMessage([&](const test::ScriptedDialogs::Message &m) {
        if (m.text == prompt) {
            QDir().mkpath(gone);
        }
    });
    EXPECT_EQ(FDD_Save(project, gone, QStringLiteral("物件G"), FolderPieceSize), RunResult::Done);
    EXPECT_TRUE(dialogs.texts().contains(prompt));
    EXPECT_TRUE(QFile::exists(gone + QStringLiteral("/物件G.001")));

    dialogs.onMessage({});
    dialogs.clear();
    const QString away = root() + QStringLiteral("/away");
    answer({Answer::Cancel});
    EXPECT_EQ(FDD_Save(project, away, QStringLiteral("物件G"), FolderPieceSize), RunResult::Failed);
    EXPECT_EQ(dialogs.texts().value(0), prompt);
    EXPECT_EQ(dialogs.texts().value(1), QStringLiteral("保存処理中に異常が発生しました。最初からやり直してください"));
    EXPECT_FALSE(QFile::exists(away + QStringLiteral("/物件G.001")));
}

TEST_F(BackupTest, APieceMissingInTheMiddleRestoresNothing)
{
    const QString project = bigProject(QStringLiteral("物件D.SD3"));
    ASSERT_EQ(FDD_Save(project, m_dest, QStringLiteral("物件D"), DiskPieceSize), RunResult::Done);
    ASSERT_TRUE(QFile::remove(QDir(m_dest).filePath(QStringLiteral("物件D.002"))));
    writeFile(project, "the project as it is now");
    dialogs.clear();
    EXPECT_EQ(restoreProject(QDir(m_dest).filePath(QStringLiteral("物件D.001")), data(QString())), RunResult::Failed);
    EXPECT_EQ(readFile(project), QByteArray("the project as it is now"));
    EXPECT_TRUE(dialogs.texts().first().startsWith(QDir(m_dest).filePath(QStringLiteral("物件D.002")) +
                                                   QStringLiteral(" が見つかりません。")))
        << dialogs.texts().first().toStdString();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("処理に異常が発生しました。最初からやり直してください"));
}

// The pieces join up to the first missing number; a piece beyond a gap means the gap is a lost
// piece, named to the user, not the end of the set.
TEST_F(BackupTest, JoiningNamesTheFirstMissingPiece)
{
    struct Case
    {
        const char *label;
        PieceNumbering numbering;
        std::vector<const char *> present;
        const char *missing; // nullptr: the pieces join
        QByteArray joined;
    } cases[] = {
        {"project set with a gap", PieceNumbering::Project, {"P.001", "P.002", "P.004"}, "P.003", {}},
        {"master set with a gap", PieceNumbering::Masters, {"P.101", "P.103"}, "P.102", {}},
        {"complete set", PieceNumbering::Project, {"P.001", "P.002"}, nullptr, "P.001P.002"},
        {"other files beside it",
         PieceNumbering::Project,
         {"P.001", "P.SD3", "P.0003", "Q.003"},
         nullptr,
         "P.001"},
    };
    for (const Case &c : cases) {
        const QString folder = root() + QStringLiteral("/pieces");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const char *name : c.present) {
            writeFile(folder + u'/' + QString::fromUtf8(name), name);
        }
        dialogs.clear();
        const QString out = root() + QStringLiteral("/joined.lzh");
        const RunResult result =
            File_Joint(folder + u'/' + QString::fromUtf8(c.present.front()), out, c.numbering);
        if (c.missing) {
            EXPECT_EQ(result, RunResult::Failed) << c.label;
            ASSERT_EQ(dialogs.texts().size(), 1) << c.label;
            EXPECT_TRUE(
                dialogs.texts().first().startsWith(folder + u'/' + QString::fromUtf8(c.missing) + u' '))
                << c.label << ": " << dialogs.texts().first().toStdString();
        } else {
            EXPECT_EQ(result, RunResult::Done) << c.label;
            EXPECT_TRUE(dialogs.texts().isEmpty()) << c.label;
            EXPECT_EQ(readFile(out), c.joined) << c.label;
        }
    }
}

// Archives made elsewhere: names that leave the folder refuse the archive; the project is taken by
// the backup's name, not by the order of anything.
TEST_F(BackupTest, RestoreTakesTheProjectByItsStoredNameAndStaysInItsFolder)
{
    const QString payload = root() + QStringLiteral("/payload");
    writeFile(payload, "foreign");
    const QString good = root() + QStringLiteral("/good.SD3");
    makeProjectFile(good, 5);
    struct Case
    {
        const char *label;
        QList<LhaSource> members;
        RunResult result;
        QString restored; // file that must hold the project afterwards, empty for none
    } cases[] = {
        {"project after another member", {{QStringLiteral("readme.txt"), payload}, {QStringLiteral("物件E.SD3"), good}},
         RunResult::Done, QStringLiteral("物件E.SD3")},
        {"a parent folder", {{QStringLiteral("../物件E.SD3"), good}}, RunResult::Failed, {}},
        {"an absolute name", {{root() + QStringLiteral("/QMZ3/MST/物件E.SD3"), good}}, RunResult::Failed, {}},
        {"a folder part", {{QStringLiteral("DATA\\物件E.SD3"), good}}, RunResult::Failed, {}},
    };
    for (const Case &c : cases) {
        QFile::remove(data(QStringLiteral("物件E.SD3")));
        const QString piece = m_dest + QStringLiteral("/物件E.001");
        ASSERT_TRUE(writeLhaArchive(piece, c.members));
        dialogs.clear();
        EXPECT_EQ(restoreProject(piece, data(QString())), c.result) << c.label;
        if (!c.restored.isEmpty()) {
            EXPECT_EQ(readFile(data(c.restored)), readFile(good)) << c.label;
        }
        EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/QMZ3/ST/物件E.SD3"))) << c.label;
        EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/QMZ3/MST/物件E.SD3"))) << c.label;
        EXPECT_EQ(QDir(data(QString())).entryList({QStringLiteral("*.SD3")}, QDir::Files).size(),
                  c.restored.isEmpty() ? 0 : 1)
            << c.label;
    }
}

TEST_F(BackupTest, RestoringOverAProjectAsksAndNoKeepsIt)
{
    const QString project = data(QStringLiteral("物件F.SD3"));
    makeProjectFile(project, 1);
    ASSERT_EQ(FDD_Save(project, m_dest, QStringLiteral("物件F"), FolderPieceSize), RunResult::Done);
    ASSERT_TRUE(QFile::remove(project));
    makeProjectFile(project, 2);
    dialogs.clear();
    answer({Answer::No});
    EXPECT_EQ(restoreProject(m_dest + QStringLiteral("/物件F.001"), data(QString())), RunResult::Cancelled);
    EXPECT_EQ(markerOf(project), 2);
    ASSERT_FALSE(dialogs.messages().isEmpty());
    EXPECT_TRUE(dialogs.messages().first().text.startsWith(project + QStringLiteral("が既に存在しています。")));
    answer({Answer::Yes});
    EXPECT_EQ(restoreProject(m_dest + QStringLiteral("/物件F.001"), data(QString())), RunResult::Done);
    EXPECT_EQ(markerOf(project), 1);
}

TEST_F(BackupTest, MastersGoIntoPiecesFrom101AndComeBack)
{
    useShippedMasters();
    const QStringList offered = offeredMasters();
    ASSERT_GE(offered.size(), 3);
    const QString member = mst(QStringLiteral("鉄骨部材マスター.SD3"));
    const qint64 rows = rowCount(member, QStringLiteral("材種マスター"));
    ASSERT_GT(rows, 0);
    // The question comes before the progress window, which shows for the writing alone.
    QList<bool> shownAtQuestion;
    dialogs.onMessage([&](const test::ScriptedDialogs::Message &) { shownAtQuestion << progress.visible; });
    ASSERT_EQ(backupMasters(offered, m_dest, QStringLiteral("stmst")), RunResult::Done);
    dialogs.onMessage({});
    EXPECT_EQ(shownAtQuestion.value(0, true), false);
    EXPECT_EQ(pieces(), QStringList{QStringLiteral("STMST.101")});
    EXPECT_EQ(dialogs.texts().first(), QStringLiteral("ﾏｽﾀｰﾌｧｲﾙを圧縮保存します．よろしいですか"));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("保存が終了しました\r\n保存先ファイル：") +
                                          QDir::toNativeSeparators(m_dest + QStringLiteral("/STMST.101")));
    QList<LhaMember> members;
    ASSERT_TRUE(listLhaArchive(m_dest + QStringLiteral("/STMST.101"), &members));
    ASSERT_EQ(members.size(), offered.size());
    for (int i = 0; i < offered.size(); ++i) {
        EXPECT_EQ(members[i].name, offered[i]);
    }

    ASSERT_TRUE(exec(member, QStringLiteral("DELETE FROM 材種マスター")));
    const QString untouched = mst(QStringLiteral("鉄骨計算マスター.SD3"));
    const QByteArray before = readFile(untouched);
    dialogs.clear();
    // Yes to the first question (部材), No to the second (計算), the rest by their default (No).
    answer({Answer::Yes, Answer::No});
    ASSERT_EQ(restoreMasters(m_dest + QStringLiteral("/STMST.101")), RunResult::Done);
    EXPECT_EQ(rowCount(member, QStringLiteral("材種マスター")), rows);
    EXPECT_TRUE(readFile(untouched) == before);
    // The end names the folder the masters were written into.
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("ﾏｽﾀｰﾌｧｲﾙの読込みが終了しました\r\n読込先フォルダ：") +
                                          QDir::toNativeSeparators(root() + QStringLiteral("/QMZ3/MST")));
}

// A master left half-written by a killed program (its journal beside it) and then restored: the
// journal belonged to the master replaced and goes with it, so the restored master opens as it was
// backed up, never with the old pages rolled back into it.
TEST_F(BackupTest, AMasterLeftMidWriteIsRestoredWithoutItsJournal)
{
    useShippedMasters();
    const QString memo = mst(QStringLiteral("鉄骨メモマスター.SD3"));
    ASSERT_TRUE(exec(memo, QStringLiteral("DELETE FROM \"メモ\"")));
    ASSERT_TRUE(exec(memo, QStringLiteral("INSERT INTO \"メモ\" VALUES (1, 'backed up')")));
    answer({Answer::Ok});
    ASSERT_EQ(backupMasters({QStringLiteral("鉄骨メモマスター.SD3")}, m_dest, QStringLiteral("STMST")),
              RunResult::Done);
    ASSERT_TRUE(test::leaveInterruptedWrite(
        memo, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                             "INSERT INTO \"メモ\" SELECT i, hex(randomblob(300)) FROM n")));
    dialogs.clear();
    answer({Answer::Yes});
    ASSERT_EQ(restoreMasters(m_dest + QStringLiteral("/STMST.101")), RunResult::Done)
        << dialogs.texts().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(db::journalPath(memo)));
    EXPECT_EQ(scalar(memo, QStringLiteral("SELECT group_concat(\"キー\" || ':' || \"メモ\") FROM \"メモ\""))
                  .toString(),
              QStringLiteral("1:backed up"));
    EXPECT_EQ(scalar(memo, QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Only the known master names are written into MST, whatever the archive holds.
TEST_F(BackupTest, MasterRestoreWritesOnlyKnownMasterNames)
{
    useShippedMasters();
    const QString payload = root() + QStringLiteral("/payload");
    writeFile(payload, "not a master");
    const QString piece = m_dest + QStringLiteral("/X.101");
    const QString structure = root() + QStringLiteral("/structure.SD3");
    ASSERT_TRUE(QFile::copy(mst(QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3")), structure));
    ASSERT_TRUE(exec(structure, QStringLiteral("DELETE FROM \"構造ﾏｽﾀｰ\" WHERE \"構造ｺｰﾄﾞ\" = 1")));
    ASSERT_TRUE(writeLhaArchive(
        piece, {{QStringLiteral("autoexec.SD3"), payload}, {QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3"), structure}}));
    answer({Answer::Ok, Answer::Yes});
    ASSERT_EQ(restoreMasters(piece), RunResult::Done);
    EXPECT_FALSE(QFile::exists(mst(QStringLiteral("autoexec.SD3"))));
    EXPECT_TRUE(readFile(mst(QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3"))) == readFile(structure));

    // A name that leaves the folder refuses the archive: no master changes.
    const QByteArray before = readFile(mst(QStringLiteral("鉄骨部材マスター.SD3")));
    ASSERT_TRUE(writeLhaArchive(piece, {{QStringLiteral("鉄骨部材マスター.SD3"), payload},
                                        {QStringLiteral("../../x.SD3"), payload}}));
    answer({Answer::Yes, Answer::Yes});
    EXPECT_EQ(restoreMasters(piece), RunResult::Failed);
    EXPECT_TRUE(readFile(mst(QStringLiteral("鉄骨部材マスター.SD3"))) == before);
}

// Whatever the archive holds under the project's name replaces nothing unless it opens as a
// project: the old file stays, and no question offers the swap.
TEST_F(BackupTest, RestoreRefusesWhatDoesNotOpenAsAProject)
{
    const QString project = data(QStringLiteral("BIG.SD3"));
    const QString random = root() + QStringLiteral("/random");
    writeFile(random, noise(50 * 1024));
    const QString lacking = root() + QStringLiteral("/lacking.SD3");
    makeProjectFile(lacking, 9);
    ASSERT_TRUE(exec(lacking, QStringLiteral("DROP TABLE \"節階変換\"")));
    const struct
    {
        const char *label;
        QString content;
    } cases[] = {
        {"random bytes", random},
        {"a master", mst(QStringLiteral("鉄骨メモマスター.SD3"))},
        {"a project without one of its tables", lacking},
    };
    for (const auto &c : cases) {
        QFile::remove(project);
        makeProjectFile(project, 2);
        const QByteArray before = readFile(project);
        const QString piece = m_dest + QStringLiteral("/BIG.001");
        ASSERT_TRUE(writeLhaArchive(piece, {{QStringLiteral("BIG.SD3"), c.content}}));
        dialogs.clear();
        answer({Answer::Yes});
        EXPECT_EQ(restoreProject(piece, data(QString())), RunResult::Failed) << c.label;
        EXPECT_TRUE(readFile(project) == before) << c.label;
        ASSERT_EQ(dialogs.messages().size(), 1) << c.label;
        EXPECT_EQ(dialogs.texts().first(), QStringLiteral("ＱＭＺ/ＳＴデータではありません。")) << c.label;
        EXPECT_EQ(QDir(data(QString())).entryList(QDir::Files), QStringList{QStringLiteral("BIG.SD3")})
            << c.label;
        EXPECT_TRUE(QDir(temp(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty())
            << c.label;
    }
}

// Each master is taken only when it opens as that master; the others stay as they are, and so does
// the restore of the good one.
TEST_F(BackupTest, MasterRestoreTakesOnlyFilesThatOpenAsThatMaster)
{
    useShippedMasters();
    const QString random = root() + QStringLiteral("/random");
    writeFile(random, noise(50 * 1024));
    const QString member = root() + QStringLiteral("/member.SD3");
    ASSERT_TRUE(QFile::copy(mst(QStringLiteral("鉄骨部材マスター.SD3")), member));
    ASSERT_TRUE(exec(member, QStringLiteral("DELETE FROM 材種マスター")));
    const QStringList refused = {QStringLiteral("鉄骨メモマスター.SD3"),
                                 QStringLiteral("鉄骨計算マスター.SD3"), QStringLiteral("鉄骨空ＤＢ.SD3")};
    QList<QByteArray> before;
    for (const QString &name : refused) {
        before.append(readFile(mst(name)));
    }
    const QString piece = m_dest + QStringLiteral("/STMST.101");
    ASSERT_TRUE(writeLhaArchive(piece, {{refused[0], random},
                                        {refused[1], member}, // another master's tables
                                        {refused[2], mst(QStringLiteral("鉄骨メモマスター.SD3"))},
                                        {QStringLiteral("鉄骨部材マスター.SD3"), member}}));
    answer({Answer::Ok, Answer::Ok, Answer::Ok, Answer::Yes});
    ASSERT_EQ(restoreMasters(piece), RunResult::Done);
    for (int i = 0; i < refused.size(); ++i) {
        EXPECT_TRUE(readFile(mst(refused[i])) == before[i]) << refused[i].toStdString();
        EXPECT_EQ(dialogs.texts().value(i),
                  refused[i] + QStringLiteral(" はマスターファイルの形式ではないため読み込みません。"));
    }
    EXPECT_TRUE(dialogs.texts().value(3).startsWith(mst(QStringLiteral("鉄骨部材マスター.SD3"))));
    EXPECT_EQ(rowCount(mst(QStringLiteral("鉄骨部材マスター.SD3")), QStringLiteral("材種マスター")), 0);
}

// A master is checked as thoroughly as a project: the right table names are not enough, each
// column of the shipped master must be there. Only what every start adds to an earlier release's
// master may be missing.
TEST_F(BackupTest, MasterRestoreTakesOnlyFilesWithTheShippedColumns)
{
    useShippedMasters();
    const QString master = mst(QStringLiteral("鉄骨部材マスター.SD3"));
    const QString member = root() + QStringLiteral("/member.SD3");
    const struct
    {
        const char *what;
        QString sql; // run on a copy of the shipped master
        bool taken;
    } cases[] = {
        {"the table names with none of the columns",
         QStringLiteral("DROP TABLE \"材種マスター\"; DROP TABLE \"材料マスター\"; DROP TABLE \"溶接マスター\"; "
                        "DROP TABLE \"継手コード名称\"; CREATE TABLE \"材種マスター\"(a); "
                        "CREATE TABLE \"材料マスター\"(a); CREATE TABLE \"溶接マスター\"(a); "
                        "CREATE TABLE \"継手コード名称\"(a)"),
         false},
        {"one column missing", QStringLiteral("ALTER TABLE \"材種マスター\" DROP COLUMN \"単位コード\""), false},
        {"an earlier release's master, without the column every start adds",
         QStringLiteral("ALTER TABLE \"材種マスター\" DROP COLUMN \"標準材質優先\"; DELETE FROM \"溶接マスター\""),
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        useShippedMasters();
        const QByteArray before = readFile(master);
        QFile::remove(member);
        ASSERT_TRUE(QFile::copy(master, member));
        db::Connection changed;
        ASSERT_TRUE(changed.open(member));
        ASSERT_TRUE(changed.execScript(c.sql)) << changed.lastError().toStdString();
        changed.close();
        const QString piece = m_dest + QStringLiteral("/STMST.101");
        ASSERT_TRUE(writeLhaArchive(piece, {{QStringLiteral("鉄骨部材マスター.SD3"), member}}));
        dialogs.clear();
        answer({c.taken ? Answer::Yes : Answer::Ok});
        ASSERT_EQ(restoreMasters(piece), RunResult::Done);
        if (c.taken) {
            EXPECT_EQ(rowCount(master, QStringLiteral("溶接マスター")), 0);
            db::Connection restored;
            ASSERT_TRUE(restored.open(master, db::Connection::Mode::ReadOnly));
            EXPECT_TRUE(restored.hasColumn(QStringLiteral("材種マスター"), QStringLiteral("標準材質優先")).value());
        } else {
            EXPECT_TRUE(readFile(master) == before);
            EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("鉄骨部材マスター.SD3 はマスターファイルの形式ではないため読み込みません。"));
        }
    }
}

// The question before replacing a file shows the date of the file that was backed up, not the
// moment of the backup or of the extraction.
TEST_F(BackupTest, OverwriteQuestionsShowTheBackedUpFilesOwnDate)
{
    useShippedMasters();
    const QString project = data(QStringLiteral("物件H.SD3"));
    makeProjectFile(project, 1);
    setDate(project, QDateTime(QDate(2004, 5, 6), QTime(7, 8, 9)));
    ASSERT_EQ(FDD_Save(project, m_dest, QStringLiteral("物件H"), FolderPieceSize), RunResult::Done);
    const QString master = mst(QStringLiteral("鉄骨メモマスター.SD3"));
    setDate(master, QDateTime(QDate(2005, 6, 7), QTime(8, 9, 10)));
    ASSERT_EQ(backupMasters({QStringLiteral("鉄骨メモマスター.SD3")}, m_dest, QStringLiteral("STMST")),
              RunResult::Done);
    ASSERT_TRUE(exec(project, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\" = 2")));
    ASSERT_TRUE(exec(master, QStringLiteral("DELETE FROM \"メモ\"")));

    dialogs.clear();
    answer({Answer::No});
    EXPECT_EQ(restoreProject(m_dest + QStringLiteral("/物件H.001"), data(QString())), RunResult::Cancelled);
    answer({Answer::No});
    EXPECT_EQ(restoreMasters(m_dest + QStringLiteral("/STMST.101")), RunResult::Done);
    const QStringList texts = dialogs.texts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("コピー元ファイル  作成日時  2004/05/06  7:08:09\r")))
        << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("コピー元ファイル  更新日時  2005/06/07  8:09:10\r")))
        << texts[1].toStdString();
    EXPECT_EQ(markerOf(project), 2);
}

TEST(BackupPieces, PieceNamesFollowTheirNumbering)
{
    EXPECT_EQ(pieceExtension(1, PieceNumbering::Project), QStringLiteral("001"));
    EXPECT_EQ(pieceExtension(12, PieceNumbering::Project), QStringLiteral("012"));
    EXPECT_EQ(pieceExtension(1000, PieceNumbering::Project), QStringLiteral("1000"));
    EXPECT_EQ(pieceExtension(1, PieceNumbering::Masters), QStringLiteral("101"));
    EXPECT_EQ(pieceExtension(12, PieceNumbering::Masters), QStringLiteral("112"));
}

} // namespace

// A file step that fails says why in Japanese after the error number, with the file it failed on:
// never the system's English text.
TEST_F(BackupTest, FileFailuresTellWhyInJapanese)
{
    const QString project = data(QStringLiteral("物件J.SD3"));
    makeProjectFile(project, 3);
    ASSERT_EQ(FDD_Save(project, m_dest, QStringLiteral("物件J"), FolderPieceSize), RunResult::Done);
    const QString piece = m_dest + QStringLiteral("/物件J.001");
    const QString plainFile = root() + QStringLiteral("/plain");
    writeFile(plainFile, "x");
    const QString folderNamed = root() + QStringLiteral("/named");
    ASSERT_TRUE(QDir().mkpath(folderNamed + QStringLiteral("/物件J.SD3")));
    const QString head = QStringLiteral(" でエラーが発生しました。 ");
    const struct
    {
        const char *label;
        std::function<RunResult()> run;
        QString text;
    } cases[] = {
        {"restore into a missing folder",
         [&] { return restoreProject(piece, root() + QStringLiteral("/gone")); },
         QStringLiteral("エラー番号 75 restoreProject") + head + root() +
             QStringLiteral("/gone/物件J.SD3\n保存先のフォルダがありません。")},
        {"restore into a file standing for the folder",
         [&] { return restoreProject(piece, plainFile); },
         QStringLiteral("エラー番号 75 restoreProject") + head + plainFile +
             QStringLiteral("/物件J.SD3\n保存先のフォルダがありません。")},
        {"restore over a folder of the project's name",
         [&] {
             answer({Answer::Yes});
             return restoreProject(piece, folderNamed);
         },
         QStringLiteral("エラー番号 75 restoreProject") + head + folderNamed +
             QStringLiteral("/物件J.SD3\n同じ名前のフォルダがあります。")},
        {"join into a missing folder",
         [&] { return File_Joint(piece, root() + QStringLiteral("/gone/j.lzh"), PieceNumbering::Project); },
         QStringLiteral("エラー番号 75 File_Joint") + head + root() +
             QStringLiteral("/gone/j.lzh\n保存先のフォルダがありません。")},
        {"join onto a disk that fills at the end",
         [&] {
             common::SimulatedFullDisk full;
             return File_Joint(piece, root() + QStringLiteral("/j.lzh"), PieceNumbering::Project);
         },
         QStringLiteral("エラー番号 57 File_Joint") + head + root() +
             QStringLiteral("/j.lzh\nディスクの空き容量が足りません。")},
        {"split a missing archive",
         [&] {
             return File_Copy(root() + QStringLiteral("/none.lzh"), m_dest, QStringLiteral("X"), FolderPieceSize,
                              PieceNumbering::Project);
         },
         QStringLiteral("エラー番号 53 File_Copy") + head + root() +
             QStringLiteral("/none.lzh\nファイルが見つかりません。")},
    };
    for (const auto &c : cases) {
        dialogs.clear();
        EXPECT_EQ(c.run(), RunResult::Failed) << c.label;
        ASSERT_FALSE(dialogs.texts().isEmpty()) << c.label;
        EXPECT_EQ(dialogs.texts().last(), c.text) << c.label << ": " << dialogs.texts().last().toStdString();
    }
}
