// The commands that write several files, killed after each file step in turn (a file made, bytes
// written, a rename, a link, a removal) as a killed process stops: no destructor runs, nothing is
// told. After what the next start does, the earlier state or the new one is whole (it restores, it
// opens, its content is the one or the other), and nothing of the killed run is left.

#include "common/FileSet.h"
#include "common/FileSteps.h"
#include "exchange/backup/Backup.h"
#include "exchange/backup/BackupCommands.h"
#include "exchange/lha/LhaService.h"
#include "print/XlsxWorkbook.h"
#include "project/ProjectState.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectManage.h"
#include "shell/ProjectSession.h"
#include "shell/ShellState.h"
#include "shell/StartCleanup.h"

#include "support/KillSweep.h"
#include "support/ShellFixture.h"
#include "support/TempRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <functional>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class CrashSweep : public test::ShellTree
{
protected:
    CrashSweep() : ShellTree(test::sweepBase()) {}

    void SetUp() override
    {
        ShellTree::SetUp();
        m_backups = root() + QStringLiteral("/backups");
        m_output = root() + QStringLiteral("/output");
    }

    // Empties the folders a command writes in, and starts the shell afresh.
    void startAfresh()
    {
        for (const QString &dir : {data({}), temp({}), m_backups, m_output}) {
            QDir(dir).removeRecursively();
            QDir().mkpath(dir);
        }
        shell::resetShellState(root());
        dialogs.clear();
    }

    // What the next start of the program does with what a killed run left, once it has been
    // left alone for longer than a save at work could take.
    void nextStart()
    {
        shell::cleanUpAtStart(temp({}), {data({}), mst({}), root(), m_output},
                              QDateTime::currentDateTime().addSecs(2 * shell::AbandonedScratchSeconds));
    }

    // The files of a folder the program made as scratch files or set records: none may be left.
    static QStringList leftIn(const QString &folder)
    {
        QStringList left;
        for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (common::isScratchName(name) || common::isFileSetRecordName(name) ||
                name.endsWith(u"-journal"_s) || name.endsWith(u"-wal"_s)) {
                left.append(name);
            }
        }
        return left;
    }

    // Runs prepare, then command in a child process that is killed after its step-th file step,
    // for step 1, 2, ... until the command finishes; after each, the next start, then check (with
    // whether the command finished).
    void sweep(const std::function<void()> &prepare, const std::function<bool()> &command,
               const std::function<void(bool finished)> &check)
    {
        test::sweepKills(prepare, command, [&](bool finished) {
            nextStart();
            check(finished);
            for (const QString &folder : {data({}), m_backups, m_output, mst({})}) {
                EXPECT_TRUE(leftIn(folder).isEmpty()) << leftIn(folder).join(u' ').toStdString();
            }
            // TEMP keeps only a work copy and its record, which the next open offers back.
            for (const QString &name :
                 QDir(temp({})).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                EXPECT_TRUE(name == u"A.SD3"_s || name == u"A.SD3.owner"_s) << name.toStdString();
            }
        });
    }

    using Files = QMap<QString, QByteArray>;

    // The files of a folder with their bytes: a state made once, put back before each run.
    static Files filesIn(const QString &folder, const QStringList &names = {})
    {
        Files files;
        const QDir dir(folder);
        for (const QString &name : names.isEmpty() ? dir.entryList(QDir::Files | QDir::Hidden) : names) {
            files.insert(name, readAll(dir.filePath(name)));
        }
        return files;
    }

    static void putFiles(const QString &folder, const Files &files)
    {
        for (const auto &[name, bytes] : files.asKeyValueRange()) {
            QFile f(QDir(folder).filePath(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size())
                << name.toStdString();
        }
    }

    static void setMarker(const QString &file, int marker)
    {
        ASSERT_TRUE(
            exec(file, u"UPDATE \"物件概要１\" SET \"キー\" = ?1 WHERE \"物件名称\" = 'marker'"_s, {marker}));
    }

    QString m_backups;
    QString m_output;
};

TEST_F(CrashSweep, ProjectSave)
{
    const QString a = data(u"A.SD3"_s);
    sweep(
        [&] {
            startAfresh();
            makeProjectFile(a, 1);
        },
        [&] {
            if (shell::OpenProjectFromDialog(a) != shell::CommandResult::Done) {
                return false;
            }
            setMarker(project::projectState().WorkFile, 2);
            return shell::SaveProject();
        },
        [&](bool finished) {
            const int marker = markerOf(a);
            EXPECT_TRUE(marker == 2 || (!finished && marker == 1)) << marker;
            EXPECT_EQ(QDir(data({})).entryList(QDir::Files | QDir::Hidden), QStringList{u"A.SD3"_s});
        });
}

TEST_F(CrashSweep, ProjectCopyAndRename)
{
    const QString a = data(u"A.SD3"_s);
    const QString b = data(u"B.SD3"_s);
    for (const bool rename : {false, true}) {
        SCOPED_TRACE(rename ? "rename" : "copy");
        sweep(
            [&] {
                startAfresh();
                makeProjectFile(a, 1);
            },
            [&] { return shell::CopyOrRenameProject(a, u"B"_s, rename); },
            [&](bool finished) {
                // The source stays until the rename gives it the new name; the new file is there
                // whole or not at all.
                const bool hasA = QFileInfo::exists(a);
                const bool hasB = QFileInfo::exists(b);
                if (rename) {
                    EXPECT_NE(hasA, hasB);
                    EXPECT_TRUE(hasB || !finished);
                } else {
                    EXPECT_TRUE(hasA);
                    EXPECT_TRUE(hasB || !finished);
                }
                EXPECT_EQ(hasA ? markerOf(a) : 1, 1);
                EXPECT_EQ(hasB ? markerOf(b) : 1, 1);
                QStringList expected;
                if (hasA) {
                    expected << u"A.SD3"_s;
                }
                if (hasB) {
                    expected << u"B.SD3"_s;
                }
                EXPECT_EQ(QDir(data({})).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
            });
    }
}

// A backup of the project in pieces replaces an earlier one of the same name: the pieces restore
// as the earlier project or the new one.
TEST_F(CrashSweep, ProjectBackup)
{
    const QString a = data(u"A.SD3"_s);
    const QString restored = root() + u"/restored"_s;
    constexpr std::int64_t pieceSize = 1500;
    // The earlier backup and the project changed since, made once.
    startAfresh();
    makeProjectFile(a, 1);
    ASSERT_EQ(exchange::FDD_Save(a, m_backups, u"A"_s, pieceSize), exchange::RunResult::Done);
    ASSERT_GE(QDir(m_backups).entryList(QDir::Files).size(), 2);
    setMarker(a, 2);
    const Files earlierBackup = filesIn(m_backups);
    const Files project = filesIn(data({}));
    sweep(
        [&] {
            startAfresh();
            putFiles(data({}), project);
            putFiles(m_backups, earlierBackup);
            answer(QList<Answer>(20, Answer::Yes));
        },
        [&] { return exchange::FDD_Save(a, m_backups, u"A"_s, pieceSize) == exchange::RunResult::Done; },
        [&](bool finished) {
            QDir(restored).removeRecursively();
            QDir().mkpath(restored);
            dialogs.clear();
            ASSERT_EQ(exchange::restoreProject(QDir(m_backups).filePath(u"A.001"_s), restored),
                      exchange::RunResult::Done)
                << dialogs.texts().join(u'|').toStdString();
            const int marker = markerOf(restored + u"/A.SD3"_s);
            EXPECT_TRUE(marker == 2 || (!finished && marker == 1)) << marker;
            for (const QString &name : QDir(m_backups).entryList(QDir::Files | QDir::Hidden)) {
                EXPECT_TRUE(name.startsWith(u"A.0"_s)) << name.toStdString();
            }
        });
}

// The master backup: the joined pieces extract to the masters as they were at the earlier backup
// or at the new one.
TEST_F(CrashSweep, MasterBackup)
{
    const QString memo = mst(u"鉄骨メモマスター.SD3"_s);
    const QStringList names{u"鉄骨メモマスター.SD3"_s};
    const QString work = root() + u"/joined"_s;
    // The earlier backup and the master changed since, made once.
    startAfresh();
    ASSERT_TRUE(exec(memo, u"DELETE FROM \"メモ\""_s));
    ASSERT_TRUE(exec(memo, u"INSERT INTO \"メモ\" VALUES (1, 'earlier')"_s));
    answer({Answer::Ok});
    ASSERT_EQ(exchange::backupMasters(names, m_backups, u"STMST"_s), exchange::RunResult::Done);
    ASSERT_TRUE(exec(memo, u"INSERT INTO \"メモ\" VALUES (2, 'new')"_s));
    const Files earlierBackup = filesIn(m_backups);
    const Files masters = filesIn(mst({}), names);
    sweep(
        [&] {
            startAfresh();
            putFiles(mst({}), masters);
            putFiles(m_backups, earlierBackup);
            answer({Answer::Ok, Answer::Yes});
        },
        [&] { return exchange::backupMasters(names, m_backups, u"STMST"_s) == exchange::RunResult::Done; },
        [&](bool finished) {
            QDir(work).removeRecursively();
            QDir().mkpath(work + u"/lzh"_s);
            const QString archive = work + u"/STMST.lzh"_s;
            ASSERT_EQ(exchange::File_Joint(QDir(m_backups).filePath(u"STMST.101"_s), archive,
                                           exchange::PieceNumbering::Masters),
                      exchange::RunResult::Done);
            ASSERT_FALSE(exchange::LHAMelted(u"e"_s, archive, exchange::CheckDir(work + u"/lzh"_s)));
            const qint64 rows = rowCount(work + u"/lzh/鉄骨メモマスター.SD3"_s, u"メモ"_s);
            EXPECT_TRUE(rows == 2 || (!finished && rows == 1)) << rows;
            EXPECT_EQ(QDir(m_backups).entryList(QDir::Files | QDir::Hidden), QStringList{u"STMST.101"_s});
        });
}

// The master restore of two masters: after the next start both are as they were before it or both
// as restored, never one of each.
TEST_F(CrashSweep, MasterRestore)
{
    const QString memo = mst(u"鉄骨メモマスター.SD3"_s);
    const QString fillet = mst(u"鉄骨隅肉マスター.SD3"_s);
    const QStringList names{u"鉄骨メモマスター.SD3"_s, u"鉄骨隅肉マスター.SD3"_s};
    // The backup of both, and both changed since, made once. The fillet master as shipped: the
    // restore takes only a master with its shipped columns.
    startAfresh();
    const test::TempRoot shipped;
    ASSERT_TRUE(QFile::remove(fillet) &&
                QFile::copy(shipped.path(u"QMZ3/MST/鉄骨隅肉マスター.SD3"_s), fillet));
    ASSERT_GT(rowCount(fillet, u"隅肉サイズ"_s), 0);
    ASSERT_TRUE(exec(memo, u"DELETE FROM \"メモ\""_s));
    ASSERT_TRUE(exec(memo, u"INSERT INTO \"メモ\" VALUES (1, 'backed up')"_s));
    answer({Answer::Ok});
    ASSERT_EQ(exchange::backupMasters(names, m_backups, u"STMST"_s), exchange::RunResult::Done);
    ASSERT_TRUE(exec(memo, u"INSERT INTO \"メモ\" VALUES (2, 'edited')"_s));
    ASSERT_TRUE(exec(fillet, u"DELETE FROM \"隅肉サイズ\""_s));
    const Files backup = filesIn(m_backups);
    const Files edited = filesIn(mst({}), names);
    sweep(
        [&] {
            startAfresh();
            putFiles(mst({}), edited);
            putFiles(m_backups, backup);
            answer(QList<Answer>(6, Answer::Yes));
        },
        [&] {
            return exchange::restoreMasters(QDir(m_backups).filePath(u"STMST.101"_s)) ==
                   exchange::RunResult::Done;
        },
        [&](bool finished) {
            const qint64 memos = rowCount(memo, u"メモ"_s);
            const qint64 fillets = rowCount(fillet, u"隅肉サイズ"_s);
            const bool restored = memos == 1 && fillets > 0;
            const bool asEdited = memos == 2 && fillets == 0;
            EXPECT_TRUE(restored || (!finished && asEdited)) << memos << " " << fillets;
        });
}

// A workbook saved over an earlier one: the earlier workbook or the new one, whole.
TEST_F(CrashSweep, Workbook)
{
    const QString book = m_output + u"/工事.xlsx"_s;
    const auto save = [&](const QString &text) {
        print::XlsxWorkbook workbook(book);
        if (!workbook.open()) {
            return false;
        }
        print::XlsxSheet &sheet = workbook.takeReportSheet(u"計算書"_s);
        sheet.writeText(0, 0, text);
        sheet.writeNumber(1, 0, 65.4);
        return workbook.commit();
    };
    // The earlier workbook, made once.
    startAfresh();
    ASSERT_TRUE(save(u"前"_s));
    const QByteArray earlier = readAll(book);
    sweep(
        [&] {
            startAfresh();
            putFiles(m_output, {{u"工事.xlsx"_s, earlier}});
        },
        [&] { return save(u"後"_s); },
        [&](bool finished) {
            const QByteArray now = readAll(book);
            const bool whole =
                now.startsWith("PK") && now.size() > 22 && now.mid(now.size() - 22, 4) == "PK\x05\x06";
            EXPECT_TRUE(whole);
            EXPECT_TRUE(now != earlier || !finished);
            EXPECT_EQ(QDir(m_output).entryList(QDir::Files | QDir::Hidden), QStringList{u"工事.xlsx"_s});
        });
}

} // namespace
