#include "support/ShellFixture.h"

#include "common/Paths.h"
#include "db/Connection.h"
#include "project/ProjectState.h"
#include "shell/FileRules.h"
#include "shell/LauncherChecks.h"
#include "shell/ProjectManage.h"
#include "shell/Repair.h"
#include "shell/ShellState.h"
#include "shell/WorkCopies.h"
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace qmz3;
using namespace qmz3::shell;
using namespace qmz3::test;
using Answer = common::Dialogs::Answer;

namespace {

class ManageRepairTest : public ShellTree
{
protected:
    QStringList dataFiles() const
    {
        return QDir(data({})).entryList({QStringLiteral("*")}, QDir::Files, QDir::Name);
    }
};

TEST_F(ManageRepairTest, CopyAndRename)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    makeProjectFile(data(QStringLiteral("C.SD3")), 3);
    const struct
    {
        const char *what;
        bool rename;
        const char *typed;
        QList<Answer> answers;
        bool closes;
        const char *files;
        QString message;
    } cases[] = {
        {"copy to a new name", false, "B", {}, true, "A.SD3,B.SD3,C.SD3", {}},
        {"the same name in lower case",
         false,
         "a",
         {},
         false,
         "A.SD3,C.SD3",
         QStringLiteral("元ﾌｧｲﾙ名と新ﾌｧｲﾙ名が同じです。")},
        {"a pasted name with another extension",
         false,
         "B.TXT",
         {},
         false,
         "A.SD3,C.SD3",
         QStringLiteral("拡張子を<.SD3>にしてください")},
        {"a pasted path out of the folder",
         false,
         "../../B.SD3",
         {},
         false,
         "A.SD3,C.SD3",
         QStringLiteral("新ﾌｧｲﾙ名に使用できない文字が含まれています。")},
        {"copy over an existing file, no",
         false,
         "C",
         {Answer::No},
         false,
         "A.SD3,C.SD3",
         QStringLiteral("このﾌｧｲﾙは存在します。上書きしますか")},
        {"copy onto itself, yes: nothing to copy",
         false,
         "A.SD3",
         {Answer::Yes},
         true,
         "A.SD3,C.SD3",
         QStringLiteral("このﾌｧｲﾙは存在します。上書きしますか")},
        {"rename onto an existing file",
         true,
         "C",
         {},
         false,
         "A.SD3,C.SD3",
         QStringLiteral("指定されたﾌｧｲﾙ名はすでに存在します。別の名前を指定してください。")},
        {"rename", true, "D", {}, true, "C.SD3,D.SD3", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString &f : dataFiles()) {
            QFile::remove(data(f));
        }
        makeProjectFile(a, 1);
        makeProjectFile(data(QStringLiteral("C.SD3")), 3);
        dialogs.clear();
        answer(c.answers);
        EXPECT_EQ(CopyOrRenameProject(a, QString::fromUtf8(c.typed), c.rename), c.closes);
        EXPECT_EQ(dataFiles().join(u','), QString::fromUtf8(c.files));
        EXPECT_EQ(dialogs.texts().value(0), c.message);
        EXPECT_EQ(markerOf(data(QStringLiteral("C.SD3"))), 3);
    }
    // The copy is the project itself.
    makeProjectFile(a, 1);
    ASSERT_TRUE(CopyOrRenameProject(a, QStringLiteral("E"), false));
    EXPECT_EQ(markerOf(data(QStringLiteral("E.SD3"))), 1);
}

TEST_F(ManageRepairTest, ChoosingAndDeleting)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    makeProjectFile(temp(QStringLiteral("A.SD3")), 7);
    EXPECT_EQ(checkChosenProject(data(QStringLiteral("X.SD3")), ManageCommand::Rename),
              CommandResult::AskAgain);
    EXPECT_EQ(checkChosenProject(mst(QStringLiteral("鉄骨部材マスター.SD3")), ManageCommand::Copy),
              CommandResult::AskAgain);
    EXPECT_EQ(checkChosenProject(a, ManageCommand::Delete), CommandResult::Done);
    EXPECT_EQ(dialogs.texts(),
              QStringList({QStringLiteral("ﾌｧｲﾙが見つかりません。または隠しファイルです。"),
                           QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/ST/DATA' にしてください")}));

    dialogs.clear();
    answer({Answer::No});
    EXPECT_FALSE(DeleteProjectFile(a, false));
    EXPECT_TRUE(QFileInfo::exists(a));
    answer({Answer::Yes});
    EXPECT_TRUE(DeleteProjectFile(a, false));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(markerOf(temp(QStringLiteral("A.SD3"))), 7) << "the work copy stays";

    // A file that cannot be removed (its folder is gone) is reported, not passed over.
    dialogs.clear();
    answer({Answer::Yes});
    EXPECT_FALSE(DeleteProjectFile(a, false));
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("ﾌｧｲﾙの削除に失敗しました"));
}

// The program runs in its own folder; the trash must never be made there.
TEST_F(ManageRepairTest, TrashIsTheUsersOrNone)
{
    const QString programDir = root() + QStringLiteral("/QMZ3/ST");
    const QString before = QDir::currentPath();
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    ASSERT_TRUE(QDir::setCurrent(programDir));
    const struct
    {
        const char *what;
        QString dataHome;
        bool moved;
    } cases[] = {
        {"a data folder not made yet", root() + QStringLiteral("/home/.local/share"), true},
        {"a data folder that cannot be made",
         mst(QStringLiteral("鉄骨部材マスター.SD3")) + QStringLiteral("/share"), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        qputenv("XDG_DATA_HOME", c.dataHome.toUtf8());
        const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
        dialogs.clear();
        answer({Answer::Yes});
        EXPECT_EQ(DeleteProjectFile(a, true), c.moved);
        EXPECT_NE(QFileInfo::exists(a), c.moved);
        EXPECT_EQ(QFileInfo::exists(c.dataHome + QStringLiteral("/Trash/files/A.SD3")), c.moved);
        EXPECT_EQ(dialogs.texts().size(), c.moved ? 1 : 2) << "a failure is said";
        EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("/files")));
        EXPECT_FALSE(QFileInfo::exists(programDir + QStringLiteral("/info")));
    }
    QDir::setCurrent(before);
    if (dataHome.isNull()) {
        qunsetenv("XDG_DATA_HOME");
    } else {
        qputenv("XDG_DATA_HOME", dataHome);
    }
}

TEST_F(ManageRepairTest, RepairCompactsInPlaceAndSparesALeftoverWorkCopy)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    // Some bulk, deleted again, so compaction has something to give back.
    db::Connection c;
    ASSERT_TRUE(c.open(a));
    ASSERT_TRUE(c.exec(QStringLiteral("CREATE TABLE bulk(x)")));
    ASSERT_TRUE(
        c.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
                              "INSERT INTO bulk SELECT randomblob(200) FROM n")));
    ASSERT_TRUE(c.exec(QStringLiteral("DELETE FROM bulk")));
    c.close();
    const qint64 before = QFileInfo(a).size();
    const QString leftover = makeProjectFile(temp(QStringLiteral("A.SD3")), 7);

    answer({Answer::Yes});
    QStringList seen;
    const RepairView view{[&](const QString &n) { seen << QStringLiteral("start ") + n; },
                          [&] { seen << QStringLiteral("end"); }};
    EXPECT_EQ(RepairProject(a, view), CommandResult::Done);
    EXPECT_EQ(seen, QStringList({QStringLiteral("start A.SD3"), QStringLiteral("end")}));
    EXPECT_LT(QFileInfo(a).size(), before);
    EXPECT_EQ(markerOf(a), 1);
    EXPECT_EQ(markerOf(leftover), 7);
    EXPECT_EQ(QDir(temp({})).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("A.SD3")});
    EXPECT_EQ(dialogs.texts(), QStringList({QStringLiteral("A.SD3を修復・最適化します。よろしいですか？"),
                                            QStringLiteral("修復･最適化が終了しました")}));
}

TEST_F(ManageRepairTest, RepairRefusalsAndFailures)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    const QString ro = makeProjectFile(data(QStringLiteral("RO.SD3")), 2);
    QFile::setPermissions(ro, QFileDevice::ReadOwner);
    QFile junk(data(QStringLiteral("JUNK.SD3")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const QString master = mst(QStringLiteral("鉄骨部材マスター.SD3"));
    const struct
    {
        const char *what;
        bool masterCommand;
        QString path;
        QList<Answer> answers;
        CommandResult result;
        QString lastMessage;
    } cases[] = {
        {"a master through the project command",
         false,
         master,
         {},
         CommandResult::AskAgain,
         QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/ST/DATA' にしてください")},
        {"a project through the master command",
         true,
         a,
         {},
         CommandResult::AskAgain,
         QStringLiteral("選択されたﾌｧｲﾙはQMZ3/STのﾏｽﾀｰﾌｧｲﾙではありません")},
        {"a master outside a QMZ3/MST folder",
         true,
         root() + QStringLiteral("/BACKUP/鉄骨部材マスター.SD3"),
         {},
         CommandResult::AskAgain,
         QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/MST' にしてください")},
        {"not an .SD3",
         false,
         data(QStringLiteral("A.TXT")),
         {},
         CommandResult::AskAgain,
         QStringLiteral("拡張子が<.SD3>のファイルを選択してください")},
        {"answer no",
         false,
         a,
         {Answer::No},
         CommandResult::Cancelled,
         QStringLiteral("A.SD3を修復・最適化します。よろしいですか？")},
        {"read-only",
         false,
         ro,
         {Answer::Yes},
         CommandResult::Failed,
         QStringLiteral("このファイルは読み取り専用のため修復できません。")},
        {"a damaged file: start over",
         false,
         data(QStringLiteral("JUNK.SD3")),
         {Answer::Yes},
         CommandResult::AskAgain,
         QStringLiteral("ファイルの修復が失敗しました。はじめからやり直してください")},
        {"a master repaired",
         true,
         master,
         {Answer::Yes},
         CommandResult::Done,
         QStringLiteral("修復･最適化が終了しました")},
    };
    QDir().mkpath(root() + QStringLiteral("/BACKUP"));
    QFile::copy(master, root() + QStringLiteral("/BACKUP/鉄骨部材マスター.SD3"));
    QFile::copy(a, data(QStringLiteral("A.TXT")));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        answer(c.answers);
        EXPECT_EQ(c.masterCommand ? RepairMaster(c.path) : RepairProject(c.path), c.result);
        EXPECT_EQ(dialogs.texts().value(dialogs.texts().size() - 1), c.lastMessage);
    }
    QFile check(data(QStringLiteral("JUNK.SD3")));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray(4096, 'x')) << "a failed repair leaves the file as it was";
    EXPECT_EQ(markerOf(ro), 2);
    EXPECT_TRUE(QDir(temp({})).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ManageRepairTest, LauncherLoadPreparesMastersAndTheProjectFolder)
{
    const QString memo = mst(QStringLiteral("鉄骨メモマスター.SD3"));
    QFile::setPermissions(memo, QFileDevice::ReadOwner);
    ASSERT_TRUE(QFile::remove(mst(QStringLiteral("鉄骨用途ﾏｽﾀｰ.SD3"))) || true);
    project::projectState().NewFileFlag = 1;
    shellState().Main_Unload_F = QStringLiteral("0");
    LauncherLoad();
    EXPECT_FALSE(isReadOnlyFile(memo));
    EXPECT_EQ(project::projectState().NewFileFlag, 0);
    EXPECT_EQ(shellState().Main_Unload_F, QStringLiteral("255"));
    // The fixture tree lacks the code-name masters and the error catalogue: each reported by name.
    QStringList titles;
    for (const ScriptedDialogs::Message &m : dialogs.messages()) {
        EXPECT_EQ(m.text, QStringLiteral("マスターファイルが存在しません。") + root() +
                              QStringLiteral("/QMZ3/MST フォルダを確認してください。"));
        titles << m.title;
    }
    EXPECT_EQ(titles,
              QStringList({QStringLiteral("鉄骨材質マスター.SD3"), QStringLiteral("鉄骨部位マスター.SD3"),
                           QStringLiteral("鉄骨塗装マスター.SD3"), QStringLiteral("鉄骨耐火マスター.SD3"),
                           QStringLiteral("鉄骨エラーファイル.SD3"), QStringLiteral("鉄骨用途ﾏｽﾀｰ.SD3"),
                           QStringLiteral("鉄骨構造ﾏｽﾀｰ.SD3")}));
    // A blank stored folder stands for the tree's own DATA folder, and stays blank.
    EXPECT_EQ(project::projectState().BukkenDir, root() + QStringLiteral("/QMZ3/ST/DATA"));
    EXPECT_EQ(
        scalar(mst(QStringLiteral("鉄骨基本情報.SD3")), QStringLiteral("SELECT \"物件場所\" FROM \"物件\""))
            .toString()
            .trimmed(),
        QString());

    dialogs.clear();
    AfterSplashChecks([](const QString &) { return std::optional<std::int64_t>(102400000); });
    EXPECT_EQ(dialogs.texts().first(), QStringLiteral("鉄骨部位マスター.SD3がありません"));
    EXPECT_EQ(dialogs.texts().size(), 7);
}

TEST_F(ManageRepairTest, ProjectFolderSetting)
{
    const QString other = root() + QStringLiteral("/E/PROJ/qmz3/st/data");
    QDir().mkpath(other);
    const struct
    {
        const char *what;
        QString typed;
        bool stored;
        QString message;
    } cases[] = {
        {"a folder that does not exist", root() + QStringLiteral("/F/QMZ3/ST/DATA"), false,
         QStringLiteral("ﾌｧｲﾙのﾊﾟｽの指定が不正です")},
        {"a trailing separator", other + u'/', false,
         QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/ST/DATA' にしてください")},
        {"not a DATA folder", root() + QStringLiteral("/E/PROJ"), false,
         QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/ST/DATA' にしてください")},
        {"lower case, stored as typed", other, true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        const QString before = project::projectState().BukkenDir;
        EXPECT_EQ(StoreBukkenDir(c.typed), c.stored);
        EXPECT_EQ(dialogs.texts().value(0), c.message);
        EXPECT_EQ(project::projectState().BukkenDir, c.stored ? c.typed : before);
    }
    EXPECT_EQ(ReadBukkenDir(), other);
}

// A copy of the tree (or its masters restored on another machine) uses its own DATA folder where
// the original used its own; a folder the user chose elsewhere stays chosen.
TEST_F(ManageRepairTest, TheOwnDataFolderTravelsWithTheTree)
{
    const QString chosen = root() + QStringLiteral("/E/PROJ/QMZ3/ST/DATA");
    ASSERT_TRUE(QDir().mkpath(chosen));
    const struct
    {
        const char *what;
        QString typed;
        bool travels; // the copy uses its own DATA folder
    } cases[] = {
        {"the tree's own folder", root() + QStringLiteral("/QMZ3/ST/DATA"), true},
        {"the tree's own folder with a doubled separator", root() + QStringLiteral("//QMZ3/ST/DATA"), true},
        {"a folder the user chose", chosen, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        common::paths().setRoot(root());
        ASSERT_TRUE(StoreBukkenDir(c.typed));
        EXPECT_EQ(project::projectState().BukkenDir, c.typed.trimmed());
        EXPECT_EQ(QDir::cleanPath(ReadBukkenDir()), QDir::cleanPath(c.typed));

        QTemporaryDir copy;
        ASSERT_TRUE(copy.isValid());
        ASSERT_TRUE(test::copyTree(root() + QStringLiteral("/QMZ3"), copy.path() + QStringLiteral("/QMZ3")));
        common::paths().setRoot(copy.path());
        LauncherLoad();
        EXPECT_EQ(project::projectState().BukkenDir,
                  c.travels ? copy.path() + QStringLiteral("/QMZ3/ST/DATA") : chosen);
    }
    common::paths().setRoot(root());
}

} // namespace
