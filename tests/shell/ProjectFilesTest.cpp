#include "support/ShellFixture.h"

#include "common/AtomicFile.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/FileRules.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectSession.h"
#include "shell/RecentFiles.h"
#include "shell/ShellState.h"
#include "shell/WorkCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace qmz3;
using namespace qmz3::shell;
using namespace qmz3::test;
using Answer = common::Dialogs::Answer;

namespace {

class ProjectFilesTest : public ShellTree
{
protected:
    QString otherData(const QString &name) const
    {
        return root() + QStringLiteral("/E/QMZ3/ST/DATA/") + name;
    }
    void SetUp() override
    {
        ShellTree::SetUp();
        QDir().mkpath(root() + QStringLiteral("/E/QMZ3/ST/DATA"));
    }
    QStringList tempFiles() const
    {
        return QDir(temp({})).entryList({QStringLiteral("*.SD3")}, QDir::Files, QDir::Name);
    }
    const project::ProjectState &state() const { return project::projectState(); }
};

TEST_F(ProjectFilesTest, OpeningMakesAnOwnedWorkCopyAndListsTheFile)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    QFile::setPermissions(a, QFileDevice::ReadOwner); // a read-only DATA file opens all the same
    ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
    EXPECT_EQ(state().BukkenFile, a);
    EXPECT_EQ(state().WorkFile, temp(QStringLiteral("A.SD3")));
    EXPECT_EQ(state().NewFileFlag, 0);
    EXPECT_EQ(markerOf(state().WorkFile), 1);
    EXPECT_TRUE(exec(state().WorkFile, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=2")))
        << "work copy writable";
    EXPECT_EQ(WorkCopies::ownerOf(state().WorkFile), a);
    EXPECT_EQ(recentFiles().entry(1).fullPath, a);
    EXPECT_EQ(recentFiles().entry(1).fileName, QStringLiteral("A.SD3"));
    EXPECT_TRUE(dialogs.messages().isEmpty());

    handOver(state().NewFileFlag);
    EXPECT_EQ(shellState().Main_Unload_F, QStringLiteral("0"));
}

TEST_F(ProjectFilesTest, LeftoverWorkCopyDecision)
{
    const struct
    {
        const char *what;
        bool fromRecent;
        bool dataExists;
        Answer answer;
        CommandResult result;
        int workMarker; // -2: no work copy
        int dataMarker; // -2: no DATA file
    } cases[] = {
        {"yes keeps the earlier edits", false, true, Answer::Yes, CommandResult::Done, 7, 1},
        {"no takes the DATA file", false, true, Answer::No, CommandResult::Done, 1, 1},
        {"cancel changes nothing", false, true, Answer::Cancel, CommandResult::Cancelled, 7, 1},
        {"yes brings a lost DATA file back", true, false, Answer::Yes, CommandResult::Done, 7, 7},
        {"no with the DATA file gone ends quietly", true, false, Answer::No, CommandResult::Cancelled, 7, -2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(temp({})).removeRecursively();
        QDir().mkpath(temp({}));
        QFile::remove(data(QStringLiteral("A.SD3")));
        dialogs.clear();
        const QString a = data(QStringLiteral("A.SD3"));
        if (c.dataExists) {
            makeProjectFile(a, 1);
        }
        makeProjectFile(temp(QStringLiteral("A.SD3")), 7);
        ASSERT_TRUE(WorkCopies(temp({})).recordOwner(temp(QStringLiteral("A.SD3")), a));
        answer({c.answer});
        EXPECT_EQ(c.fromRecent ? OpenProjectFromRecent(a) : OpenProjectFromDialog(a), c.result);
        ASSERT_EQ(dialogs.messages().size(), 1);
        EXPECT_EQ(dialogs.messages()[0].text, leftoverQuestion());
        EXPECT_EQ(dialogs.messages()[0].buttons, common::Dialogs::Buttons::YesNoCancel);
        EXPECT_EQ(markerOf(temp(QStringLiteral("A.SD3"))), c.workMarker);
        EXPECT_EQ(QFileInfo::exists(a) ? markerOf(a) : -2, c.dataMarker);
    }
}

TEST_F(ProjectFilesTest, SameNameInAnotherDataFolderNeverTakesTheOthersWorkCopy)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    const QString b = makeProjectFile(otherData(QStringLiteral("A.SD3")), 2);
    ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
    const QString workA = state().WorkFile;
    ASSERT_TRUE(exec(workA, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=11"))); // unsaved edits of A

    // A crashed run left A's work copy; B of the same name gets its own without a question.
    ASSERT_EQ(OpenProjectFromDialog(b), CommandResult::Done);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_NE(state().WorkFile, workA);
    EXPECT_EQ(markerOf(state().WorkFile), 2);
    EXPECT_EQ(markerOf(workA), 11);

    // Each project is offered back its own leftover.
    answer({Answer::Yes});
    ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
    EXPECT_EQ(state().WorkFile, workA);
    EXPECT_EQ(markerOf(state().WorkFile), 11);
    answer({Answer::Yes});
    ASSERT_EQ(OpenProjectFromDialog(b), CommandResult::Done);
    EXPECT_EQ(markerOf(state().WorkFile), 2);
    EXPECT_EQ(dialogs.texts(), QStringList({leftoverQuestion(), leftoverQuestion()}));
}

TEST_F(ProjectFilesTest, RefusedFilesChangeNothing)
{
    QFile text(data(QStringLiteral("TEXT.SD3")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a database at all, just some words of text\n");
    text.close();
    ASSERT_TRUE(exec(data(QStringLiteral("OTHER.SD3")), QStringLiteral("CREATE TABLE \"バージョン2\"(x)")) ||
                QFile::copy(mst(QStringLiteral("鉄骨基本情報.SD3")), data(QStringLiteral("OTHER.SD3"))));
    // A project whose catalogue is damaged (the first page's tree, past the file header).
    QFile damaged(makeProjectFile(data(QStringLiteral("DAMAGED.SD3")), 1));
    ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
    ASSERT_TRUE(damaged.seek(100));
    damaged.write(QByteArray(400, '\xA5'));
    damaged.close();
    const struct
    {
        const char *what;
        QString path;
        bool recent;
        CommandResult result;
        QString message;
    } cases[] = {
        {"outside a DATA folder", root() + QStringLiteral("/WORK/A.SD3"), false, CommandResult::AskAgain,
         QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/ST/DATA' にしてください")},
        {"a recent entry outside a DATA folder", root() + QStringLiteral("/WORK/A.SD3"), true,
         CommandResult::Failed, QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/ST/DATA' にしてください")},
        {"missing", data(QStringLiteral("GONE.SD3")), false, CommandResult::AskAgain,
         QStringLiteral("ﾌｧｲﾙが見つかりませんでした")},
        {"missing recent entry", data(QStringLiteral("GONE.SD3")), true, CommandResult::Failed,
         QStringLiteral("ﾌｧｲﾙが見つかりませんでした")},
        {"damaged", data(QStringLiteral("DAMAGED.SD3")), false, CommandResult::Failed,
         QStringLiteral("ファイルオープンに失敗しました\nファイルが壊れています。修復してください。")},
        {"not a database", data(QStringLiteral("TEXT.SD3")), false, CommandResult::Failed,
         QStringLiteral("QMZ/ST Ver2の形式ではありません。")},
        {"no バージョン", data(QStringLiteral("OTHER.SD3")), true, CommandResult::Failed,
         QStringLiteral("QMZ/ST Ver2の形式ではありません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        const QByteArray before = QFileInfo::exists(c.path) ? [&] {
            QFile f(c.path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }()
                                                            : QByteArray();
        EXPECT_EQ(c.recent ? OpenProjectFromRecent(c.path) : OpenProjectFromDialog(c.path), c.result);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_TRUE(tempFiles().isEmpty()) << tempFiles().join(u',').toStdString();
        if (!before.isEmpty()) {
            QFile f(c.path);
            f.open(QIODevice::ReadOnly);
            EXPECT_EQ(f.readAll(), before);
        }
        EXPECT_TRUE(state().BukkenFile.isEmpty());
    }
    // Listed before they were checked, as the recent list always is; a recent entry whose file is
    // gone is dropped once it has been chosen.
    EXPECT_EQ(recentFiles().entry(1).fullPath, data(QStringLiteral("OTHER.SD3")));
    EXPECT_EQ(recentFiles().entry(2).fullPath, data(QStringLiteral("TEXT.SD3")));
    EXPECT_EQ(recentFiles().entry(3).fullPath, data(QStringLiteral("DAMAGED.SD3")));
    EXPECT_EQ(recentFiles().entry(4).fullPath, QString());
}

TEST_F(ProjectFilesTest, CreatingAProject)
{
    ASSERT_EQ(CreateProject(data(QStringLiteral("新築"))), CommandResult::Done);
    const QString path = data(QStringLiteral("新築.SD3"));
    EXPECT_EQ(state().BukkenFile, path);
    EXPECT_EQ(state().WorkFile, temp(QStringLiteral("新築.SD3")));
    EXPECT_EQ(state().NewFileFlag, 1);
    EXPECT_FALSE(QFileInfo::exists(path)) << "written by the first save";
    EXPECT_EQ(rowCount(state().WorkFile, QStringLiteral("物件概要２材質")), 24);
    EXPECT_FALSE(progress.visible);
    // Listed from the first save on: discarded unsaved, it would leave an entry leading nowhere.
    EXPECT_EQ(recentFiles().entry(1).fullPath, QString());
    ASSERT_TRUE(SaveProject());
    EXPECT_EQ(recentFiles().entry(1).fullPath, path);
    EXPECT_EQ(recentFiles().entry(1).fileName, QStringLiteral("新築.SD3"));
}

TEST_F(ProjectFilesTest, CreatingOverAnExistingProjectOrALeftover)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    const QString overwrite = a + QStringLiteral("は既に存在します。上書きしますか？");

    answer({Answer::No});
    EXPECT_EQ(CreateProject(a), CommandResult::AskAgain);
    EXPECT_EQ(dialogs.texts(), QStringList{overwrite});

    // A leftover of the existing project is not replaced without a question.
    makeProjectFile(temp(QStringLiteral("A.SD3")), 7);
    dialogs.clear();
    answer({Answer::Yes, Answer::Yes});
    EXPECT_EQ(CreateProject(a), CommandResult::Cancelled);
    EXPECT_EQ(dialogs.texts(), QStringList({overwrite, leftoverQuestion(),
                                            QStringLiteral("［ファイルを開く］から再度選択してください。")}));
    EXPECT_EQ(markerOf(temp(QStringLiteral("A.SD3"))), 7);
    EXPECT_EQ(markerOf(a), 1);

    // Without a DATA file, yes brings the leftover back into the DATA folder.
    const QString b = data(QStringLiteral("B.SD3"));
    makeProjectFile(temp(QStringLiteral("B.SD3")), 8);
    dialogs.clear();
    answer({Answer::Yes});
    EXPECT_EQ(CreateProject(b), CommandResult::Cancelled);
    EXPECT_EQ(markerOf(b), 8);
    EXPECT_FALSE(QFileInfo::exists(temp(QStringLiteral("B.SD3"))));

    // No: the new project replaces the leftover; the old DATA file lasts until the first save.
    dialogs.clear();
    answer({Answer::Yes, Answer::No});
    EXPECT_EQ(CreateProject(a), CommandResult::Done);
    EXPECT_EQ(markerOf(temp(QStringLiteral("A.SD3"))), -1);
    EXPECT_EQ(markerOf(a), 1);
}

TEST_F(ProjectFilesTest, SaveCopiesTheWorkCopyAndKeepsTheProjectOpen)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
    ASSERT_TRUE(project::BukkenDB_Open(state().WorkFile));
    ASSERT_TRUE(project::bukken().connection().exec(QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=5")));
    EXPECT_TRUE(SaveProject());
    EXPECT_EQ(markerOf(a), 5);
    EXPECT_TRUE(project::bukken().isOpen());

    QFile::setPermissions(a, QFileDevice::ReadOwner);
    ASSERT_TRUE(project::bukken().connection().exec(QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=6")));
    EXPECT_FALSE(SaveProject());
    EXPECT_EQ(dialogs.texts().last(),
              QStringLiteral("このファイルは読み取り専用です。「名前を付けて保存」を選択してください。"));
    EXPECT_EQ(markerOf(a), 5);
    project::BukkenDB_Close();
}

TEST_F(ProjectFilesTest, AFailedCopyLeavesTheProjectOpenAndTheWorkCopyWhole)
{
    // The DATA folder has gone (a removed network drive): nothing can be written there.
    const QString gone = root() + QStringLiteral("/GONE/QMZ3/ST/DATA/A.SD3");
    QDir().mkpath(folderOf(gone));
    makeProjectFile(gone, 1);
    ASSERT_EQ(OpenProjectFromDialog(gone), CommandResult::Done);
    const QString work = state().WorkFile;
    ASSERT_TRUE(project::BukkenDB_Open(work));
    ASSERT_TRUE(QDir(root() + QStringLiteral("/GONE")).removeRecursively());

    EXPECT_FALSE(SaveProject());
    EXPECT_TRUE(project::bukken().isOpen());
    answer({Answer::Yes});
    EXPECT_FALSE(QueryCloseProject(false));
    EXPECT_TRUE(project::bukken().isOpen());
    EXPECT_EQ(markerOf(work), 1);
    EXPECT_EQ(state().WorkFile, work);
    const QString failed = gone +
                           QStringLiteral("への保存に失敗しました。編集中の物件はそのまま開いています。\n"
                                          "保存先のフォルダがありません。");
    EXPECT_EQ(dialogs.texts(), QStringList({failed, QStringLiteral("すべて保存しますか"), failed}));
    project::BukkenDB_Close();
}

// A save that meets a full disk says so, whichever way the project is saved, and changes nothing:
// the project file keeps what it had and the edits stay open in the work copy.
TEST_F(ProjectFilesTest, ASaveThatMeetsAFullDiskSaysTheDiskIsFull)
{
    const struct
    {
        const char *project;
        std::function<bool()> save;
        const char *target; // in the DATA folder
    } saves[] = {
        {"A.SD3", [] { return SaveProject(); }, "A.SD3"},
        {"B.SD3", [this] { return SaveProjectAs(data(QStringLiteral("C.SD3"))) == CommandResult::Done; }, "C.SD3"},
        {"D.SD3",
         [this] {
             answer({Answer::Yes});
             return QueryCloseProject(false);
         },
         "D.SD3"},
    };
    for (const auto &save : saves) {
        SCOPED_TRACE(save.project);
        const QString file = makeProjectFile(data(QString::fromLatin1(save.project)), 1);
        ASSERT_EQ(OpenProjectFromDialog(file), CommandResult::Done);
        const QString work = state().WorkFile;
        ASSERT_TRUE(project::BukkenDB_Open(work));
        ASSERT_TRUE(project::bukken().connection().exec(QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=5")));
        dialogs.clear();
        {
            common::SimulatedFullDisk full(0);
            EXPECT_FALSE(save.save());
        }
        EXPECT_EQ(dialogs.texts().last(),
                  data(QString::fromLatin1(save.target)) +
                      QStringLiteral("への保存に失敗しました。編集中の物件はそのまま開いています。\n"
                                     "ディスクの空き容量が足りません。"));
        EXPECT_TRUE(project::bukken().isOpen());
        EXPECT_EQ(state().BukkenFile, file);
        EXPECT_EQ(markerOf(file), 1);
        EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("C.SD3"))));
        EXPECT_EQ(markerOf(work), 5);
        project::BukkenDB_Close();
    }
}

TEST_F(ProjectFilesTest, CloseQuestion)
{
    const struct
    {
        const char *what;
        bool otherWindows;
        QList<Answer> answers;
        bool closed;
        int dataMarker;
        QStringList texts;
    } cases[] = {
        {"editing windows open",
         true,
         {},
         false,
         1,
         {QStringLiteral("修正中の画面をすべて閉じてください。")}},
        {"yes saves then closes", false, {Answer::Yes}, true, 9, {QStringLiteral("すべて保存しますか")}},
        {"no, no asks again; cancel keeps it open",
         false,
         {Answer::No, Answer::No, Answer::Cancel},
         false,
         1,
         {QStringLiteral("すべて保存しますか"), QStringLiteral("保存しなくてもよろしいですか"),
          QStringLiteral("すべて保存しますか")}},
        {"no, yes closes without saving",
         false,
         {Answer::No, Answer::Yes},
         true,
         1,
         {QStringLiteral("すべて保存しますか"), QStringLiteral("保存しなくてもよろしいですか")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(temp({})).removeRecursively();
        QDir().mkpath(temp({}));
        QFile::remove(data(QStringLiteral("A.SD3")));
        const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
        ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
        const QString work = state().WorkFile;
        ASSERT_TRUE(exec(work, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=9")));
        dialogs.clear();
        answer(c.answers);
        EXPECT_EQ(QueryCloseProject(c.otherWindows), c.closed);
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_EQ(markerOf(a), c.dataMarker);
        EXPECT_EQ(QFileInfo::exists(work), !c.closed);
        EXPECT_FALSE(QFileInfo::exists(WorkCopies::recordPath(work)) && c.closed);
    }
}

TEST_F(ProjectFilesTest, SaveAsMovesTheWorkCopyWithoutLosingIt)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
    const QString workA = state().WorkFile;

    // The same file name in another DATA folder gives the same work path: the work copy stays.
    const QString b = otherData(QStringLiteral("A.SD3"));
    EXPECT_EQ(SaveProjectAs(b), CommandResult::Done);
    EXPECT_EQ(state().BukkenFile, b);
    EXPECT_EQ(state().WorkFile, workA);
    EXPECT_TRUE(QFileInfo::exists(workA));
    EXPECT_EQ(markerOf(b), 1);
    EXPECT_EQ(WorkCopies::ownerOf(workA), b);

    // Another name: the work copy follows it; another project's leftover of that name stays.
    makeProjectFile(temp(QStringLiteral("C.SD3")), 3);
    ASSERT_TRUE(WorkCopies(temp({})).recordOwner(temp(QStringLiteral("C.SD3")), otherData(QStringLiteral("C.SD3"))));
    const QString c = data(QStringLiteral("C.SD3"));
    EXPECT_EQ(SaveProjectAs(c), CommandResult::Done);
    EXPECT_EQ(markerOf(c), 1);
    EXPECT_EQ(markerOf(temp(QStringLiteral("C.SD3"))), 3);
    EXPECT_FALSE(QFileInfo::exists(workA));
    EXPECT_EQ(markerOf(state().WorkFile), 1);
    EXPECT_EQ(WorkCopies::ownerOf(state().WorkFile), c);
    EXPECT_EQ(WorkCopies(temp({})).find(c), state().WorkFile);

    // Refusals ask for another name.
    const struct
    {
        const char *what;
        QString path;
        QList<Answer> answers;
        QString message;
    } refusals[] = {
        {"the same name", c, {}, QStringLiteral("同じ名前は入力できません。")},
        {"the same name typed without the extension",
         c.chopped(4),
         {},
         QStringLiteral("同じ名前は入力できません。")},
        {"outside DATA",
         root() + QStringLiteral("/X/C.SD3"),
         {},
         QStringLiteral("ﾌｧｲﾙのﾊﾟｽを '･･･/QMZ3/ST/DATA' にしてください")},
        {"an existing file kept", a, {Answer::No}, a + QStringLiteral("は既に存在します。上書きしますか？")},
        {"an existing file typed without the extension",
         a.chopped(4),
         {Answer::No},
         a + QStringLiteral("は既に存在します。上書きしますか？")},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.what);
        dialogs.clear();
        answer(r.answers);
        EXPECT_EQ(SaveProjectAs(r.path), CommandResult::AskAgain);
        EXPECT_EQ(dialogs.texts().value(0), r.message);
        EXPECT_EQ(state().BukkenFile, c);
    }

    // A name typed without the extension saves a project file the dialogs list.
    dialogs.clear();
    EXPECT_EQ(SaveProjectAs(data(QStringLiteral("D"))), CommandResult::Done);
    EXPECT_EQ(state().BukkenFile, data(QStringLiteral("D.SD3")));
    EXPECT_EQ(markerOf(data(QStringLiteral("D.SD3"))), 1);
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("D"))));
}

} // namespace

// The owner record of a work copy is written whole or not at all: a disk that fills, even at the
// record's last flush, fails the call and keeps the record it had (it was once left empty).
TEST_F(ProjectFilesTest, AnOwnerRecordThatCannotBeWrittenFailsAndKeepsTheOldOne)
{
    const QString work = temp(QStringLiteral("A.SD3"));
    makeProjectFile(work, 7);
    const QString a = data(QStringLiteral("A.SD3"));
    makeProjectFile(a, 1);
    ASSERT_TRUE(WorkCopies(temp({})).recordOwner(work, a));
    const QString owner = WorkCopies::ownerOf(work);
    ASSERT_FALSE(owner.isEmpty());
    for (const qint64 room : {qint64(-1), qint64(0), qint64(3)}) {
        common::SimulatedFullDisk full(room);
        EXPECT_FALSE(WorkCopies(temp({})).recordOwner(work, otherData(QStringLiteral("A.SD3")))) << room;
        EXPECT_EQ(WorkCopies::ownerOf(work), owner) << room;
    }
}
