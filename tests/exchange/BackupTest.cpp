// Backups of projects and masters in numbered pieces, and their restores.

#include "common/Dialogs.h"
#include "exchange/Backup.h"
#include "exchange/LhaArchive.h"

#include "support/ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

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
    EXPECT_EQ(texts.last(), QStringLiteral("圧縮保存が終了しました。"));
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
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("圧縮ファイル読み込みが終了しました。"));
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
        EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("圧縮保存が終了しました。"))) << c.label;
        EXPECT_TRUE(dialogs.texts().last().startsWith(QStringLiteral("保存は完了していません。"))) << c.label;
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
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("処理に異常が発生しました。最初からやり直してください"));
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
    fillMasters();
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
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("保存が終了しました"));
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
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("ﾏｽﾀｰﾌｧｲﾙの読込みが終了しました"));
}

// Only the known master names are written into MST, whatever the archive holds.
TEST_F(BackupTest, MasterRestoreWritesOnlyKnownMasterNames)
{
    fillMasters();
    const QString payload = root() + QStringLiteral("/payload");
    writeFile(payload, "not a master");
    const QString piece = m_dest + QStringLiteral("/X.101");
    ASSERT_TRUE(writeLhaArchive(piece, {{QStringLiteral("autoexec.SD3"), payload},
                                        {QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3"), payload}}));
    answer({Answer::Ok, Answer::Yes});
    ASSERT_EQ(restoreMasters(piece), RunResult::Done);
    EXPECT_FALSE(QFile::exists(mst(QStringLiteral("autoexec.SD3"))));
    EXPECT_EQ(readFile(mst(QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3"))), QByteArray("not a master"));

    // A name that leaves the folder refuses the archive: no master changes.
    const QByteArray before = readFile(mst(QStringLiteral("鉄骨部材マスター.SD3")));
    ASSERT_TRUE(writeLhaArchive(piece, {{QStringLiteral("鉄骨部材マスター.SD3"), payload},
                                        {QStringLiteral("../../x.SD3"), payload}}));
    answer({Answer::Yes, Answer::Yes});
    EXPECT_EQ(restoreMasters(piece), RunResult::Failed);
    EXPECT_TRUE(readFile(mst(QStringLiteral("鉄骨部材マスター.SD3"))) == before);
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
