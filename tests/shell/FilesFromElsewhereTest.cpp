#include "support/ShellFixture.h"

#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/FileRules.h"
#include "shell/LaterRelease.h"
#include "shell/ProjectCommands.h"
#include "shell/ProjectManage.h"
#include "shell/ProjectSession.h"
#include "shell/Repair.h"
#include "shell/ShellState.h"
#include "shell/WorkCopies.h"
#include "support/FaultRun.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace qmz3;
using namespace qmz3::shell;
using namespace qmz3::test;
using Answer = common::Dialogs::Answer;

namespace {

class FilesFromElsewhereTest : public ShellTree
{
protected:
    const project::ProjectState &state() const { return project::projectState(); }
    // Another installation sharing the DATA folder saves the project: other content, another size.
    void saveElsewhere(const QString &file, int marker)
    {
        ASSERT_TRUE(exec(file, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=?1"), {marker}));
        ASSERT_TRUE(exec(file, QStringLiteral("CREATE TABLE \"別の保存\"(x)")));
    }
};

TEST_F(FilesFromElsewhereTest, AFileOfALaterReleaseOpensReadOnlyAndIsNeverSaved)
{
    const QString laterRevision = QString::number(ProgramRevision + 1);
    const struct
    {
        const char *what;
        QString change;
        bool later;
    } cases[] = {
        {"written by this release", {}, false},
        {"written by an earlier release",
         QStringLiteral("UPDATE \"バージョン\" SET \"作成メジャー\"=2, \"運用メジャー\"=2"), false},
        {"run by a later revision",
         QStringLiteral(
             "UPDATE \"バージョン\" SET \"運用メジャー\"=3, \"運用マイナ\"=0, \"運用リビジョン\"=") +
             laterRevision,
         true},
        {"made by a later major release", QStringLiteral("UPDATE \"バージョン\" SET \"作成メジャー\"=4"),
         true},
        {"a sheet table with a column this release does not know",
         QStringLiteral("ALTER TABLE \"拾い（Ｃ９）\" ADD COLUMN \"新項目\" TEXT"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        resetShellState(root());
        QFile::remove(data(QStringLiteral("A.SD3")));
        (void)WorkCopies::remove(temp(QStringLiteral("A.SD3"))); // the last case's copy, if any
        dialogs.clear();
        const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
        ASSERT_TRUE(exec(a,
                         QStringLiteral("UPDATE \"バージョン\" SET \"作成メジャー\"=?1, \"作成マイナ\"=?2, "
                                        "\"作成リビジョン\"=?3, \"運用メジャー\"=?1, \"運用マイナ\"=?2, "
                                        "\"運用リビジョン\"=?3"),
                         {ProgramMajor, ProgramMinor, ProgramRevision}));
        if (!c.change.isEmpty()) {
            ASSERT_TRUE(exec(a, c.change));
        }
        ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
        EXPECT_EQ(state().fromLaterRelease, c.later);
        EXPECT_EQ(dialogs.texts(), c.later ? QStringList{laterReleaseMessage()} : QStringList());
        ASSERT_TRUE(exec(state().WorkFile, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=2")));

        dialogs.clear();
        answer({Answer::Yes});
        EXPECT_EQ(SaveProject(), !c.later);
        EXPECT_EQ(SaveProjectAs(data(QStringLiteral("B.SD3"))),
                  c.later ? CommandResult::Failed : CommandResult::Done);
        EXPECT_EQ(markerOf(a), c.later ? 1 : 2);
        EXPECT_EQ(QFileInfo::exists(data(QStringLiteral("B.SD3"))), !c.later);
        if (c.later) {
            EXPECT_EQ(dialogs.texts(), QStringList({laterReleaseSaveMessage(), laterReleaseSaveMessage()}));
            // The close question's yes refuses too; no closes without a save.
            answer({Answer::Yes});
            EXPECT_FALSE(QueryCloseProject(false));
            EXPECT_EQ(markerOf(a), 1);
        }
        QFile::remove(data(QStringLiteral("B.SD3")));
    }
}

// A version or a sheet column that cannot be read is no sign of an earlier release: the answer is
// "unread" (the open then fails and says so), never "not later", which would open for saving a file
// this release may not know. Swept over every statement of the question.
TEST_F(FilesFromElsewhereTest, AVersionThatCannotBeReadIsNoEarlierRelease)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    ASSERT_TRUE(exec(a,
                     QStringLiteral("UPDATE \"バージョン\" SET \"作成メジャー\"=?1, \"作成マイナ\"=?2, "
                                    "\"作成リビジョン\"=?3, \"運用メジャー\"=?1, \"運用マイナ\"=?2, "
                                    "\"運用リビジョン\"=?3"),
                     {ProgramMajor, ProgramMinor, ProgramRevision}));
    db::faults::failStatement(0);
    ASSERT_EQ(isFromLaterRelease(a), std::optional<bool>(false));
    const qint64 statements = db::faults::statementsRun();
    int unread = 0;
    for (qint64 k = 1; k <= statements; ++k) {
        SCOPED_TRACE(k);
        db::faults::failStatement(k);
        const std::optional<bool> later = isFromLaterRelease(a);
        db::faults::failStatement(0);
        EXPECT_NE(later, std::optional<bool>(true));
        unread += later ? 0 : 1;
    }
    // The project's open, its version rows and its four sheet tables' columns, and the template's
    // open and four: columns that could not be read are no known ones, in the project or in the
    // template.
    EXPECT_EQ(unread, 11);
}

// A template that cannot be read leaves the sheet columns of a project unchecked: the project of
// this release is not opened for saving (a save would drop a later release's column), and the
// open says which file could not be read, and why.
TEST_F(FilesFromElsewhereTest, ATemplateThatCannotBeReadOpensNoProjectForSaving)
{
    const QString templ = mst(QStringLiteral("鉄骨空ＤＢ.SD3"));
    const QString aside = templ + QStringLiteral(".aside");
    const struct
    {
        const char *what;
        std::function<void(const std::function<void()> &open)> inState;
        QString reason;
    } cases[] = {
        {"held by another program",
         [&](const std::function<void()> &open) {
             db::Connection holder;
             ASSERT_TRUE(holder.open(templ));
             ASSERT_TRUE(holder.execScript(QStringLiteral("BEGIN EXCLUSIVE")));
             open();
         },
         QStringLiteral("ファイルが他のプログラムで使用中です。")},
        {"missing",
         [&](const std::function<void()> &open) {
             ASSERT_TRUE(QFile::rename(templ, aside));
             open();
             ASSERT_TRUE(QFile::rename(aside, templ));
         },
         QStringLiteral("ファイルを読み書きできません。")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        resetShellState(root());
        QFile::remove(data(QStringLiteral("A.SD3")));
        (void)WorkCopies::remove(temp(QStringLiteral("A.SD3")));
        dialogs.clear();
        const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
        ASSERT_TRUE(exec(a,
                         QStringLiteral("UPDATE \"バージョン\" SET \"作成メジャー\"=?1, \"作成マイナ\"=?2, "
                                        "\"作成リビジョン\"=?3, \"運用メジャー\"=?1, \"運用マイナ\"=?2, "
                                        "\"運用リビジョン\"=?3"),
                         {ProgramMajor, ProgramMinor, ProgramRevision}));
        CommandResult result = CommandResult::Done;
        c.inState([&] { result = OpenProjectFromDialog(a); });
        EXPECT_EQ(result, CommandResult::Failed);
        const QString told =
            QStringLiteral("ファイルオープンに失敗しました\n鉄骨空ＤＢ.SD3 を読み込めませんでした。\n") +
            c.reason;
        EXPECT_EQ(dialogs.texts(), QStringList{told});
        EXPECT_TRUE(state().WorkFile.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(temp(QStringLiteral("A.SD3"))));
        // Readable again, the same project opens for saving.
        dialogs.clear();
        ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
        EXPECT_FALSE(state().fromLaterRelease);
    }
}

// The open command on a file of a later release, every step of it failed in turn: the file opens
// read-only as of a later release, or the open fails and says so. A version that could not be
// read never lets it open for saving.
TEST_F(FilesFromElsewhereTest, TheOpenCommandNeverOpensForSavingAFileWhoseVersionWasNotRead)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    ASSERT_TRUE(exec(a, QStringLiteral("UPDATE \"バージョン\" SET \"作成メジャー\"=4")));
    const auto openOnce = [&](qint64 step) {
        resetShellState(root());
        (void)WorkCopies::remove(temp(QStringLiteral("A.SD3")));
        dialogs.clear();
        return withStepFailed(step, [&] { return OpenProjectFromDialog(a); });
    };
    ASSERT_EQ(openOnce(0), CommandResult::Done);
    ASSERT_TRUE(state().fromLaterRelease);
    const qint64 steps = db::faults::stepsRun();
    ASSERT_GT(steps, 0);
    for (qint64 k = 1; k <= steps; ++k) {
        SCOPED_TRACE(k);
        const CommandResult result = openOnce(k);
        if (result == CommandResult::Done) {
            EXPECT_TRUE(state().fromLaterRelease) << "opened for saving";
        } else {
            EXPECT_FALSE(dialogs.texts().isEmpty()) << "failed untold";
        }
    }
}

TEST_F(FilesFromElsewhereTest, ASaveOverAFileWrittenElsewhereSinceItWasOpenedAsksFirst)
{
    const struct
    {
        const char *what;
        bool writtenElsewhere;
        bool leftover; // the work of an earlier run, taken back, began before the other save
        Answer answer;
        int dataMarker;
        bool asked;
        bool sameLook = false; // the other save kept the file's size and time of change
    } cases[] = {
        {"nobody else wrote it", false, false, Answer::Yes, 2, false, false},
        {"written elsewhere, yes saves over it", true, false, Answer::Yes, 2, true, false},
        {"written elsewhere, no keeps the other save", true, false, Answer::No, 9, true, false},
        {"written elsewhere before a leftover was taken back", true, true, Answer::No, 9, true, false},
        {"written elsewhere with the same size and time", true, false, Answer::No, 9, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        resetShellState(root());
        QFile::remove(data(QStringLiteral("A.SD3")));
        (void)WorkCopies::remove(temp(QStringLiteral("A.SD3"))); // the last case's copy, if any
        dialogs.clear();
        const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
        ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
        if (c.leftover) {
            // The program ended without closing; the other installation saves; the next run takes
            // the work back.
            saveElsewhere(a, 9);
            answer({Answer::Yes});
            ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
        } else if (c.sameLook) {
            const qint64 size = QFileInfo(a).size();
            const QDateTime time = QFileInfo(a).lastModified();
            ASSERT_TRUE(exec(a, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=9")));
            QFile f(a);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
            f.close();
            ASSERT_EQ(QFileInfo(a).size(), size);
            ASSERT_EQ(QFileInfo(a).lastModified(), time);
        } else if (c.writtenElsewhere) {
            saveElsewhere(a, 9);
        }
        ASSERT_TRUE(exec(state().WorkFile, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=2")));
        dialogs.clear();
        answer({c.answer});
        EXPECT_EQ(SaveProject(), c.answer == Answer::Yes);
        EXPECT_EQ(markerOf(a), c.dataMarker);
        EXPECT_EQ(dialogs.texts(), c.asked ? QStringList{changedElsewhereQuestion(a)} : QStringList());
        if (c.answer == Answer::Yes) {
            // Saved: the next save has nothing to ask.
            dialogs.clear();
            EXPECT_TRUE(SaveProject());
            EXPECT_TRUE(dialogs.texts().isEmpty());
        }
    }
}

TEST_F(FilesFromElsewhereTest, TheCloseQuestionAsksTooBeforeSavingOverAnotherSave)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
    saveElsewhere(a, 9);
    answer({Answer::Yes, Answer::No});
    EXPECT_FALSE(QueryCloseProject(false)) << "stays open, to be saved under another name";
    EXPECT_EQ(markerOf(a), 9);
    EXPECT_EQ(dialogs.texts(),
              QStringList({QStringLiteral("すべて保存しますか"), changedElsewhereQuestion(a)}));
}

} // namespace

namespace {

// Names whose derived files (scratch files, owner records, repair copies, their journals) would
// pass the file system's 255 bytes are refused up front; the longest name accepted goes through
// every file operation.
class LongNamesTest : public ShellTree
{
protected:
    const project::ProjectState &state() const { return project::projectState(); }
    static QString longest() { return QString(68, u'築'); } // 204 bytes, 208 with ".SD3"
    static QString tooLong() { return QString(69, u'築'); }
};

TEST_F(LongNamesTest, TooLongANameIsRefusedUpFront)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    answer({});
    EXPECT_EQ(CreateProject(data(tooLong())), CommandResult::AskAgain);
    EXPECT_FALSE(CopyOrRenameProject(a, tooLong(), true));
    EXPECT_FALSE(CopyOrRenameProject(a, tooLong(), false));
    ASSERT_EQ(OpenProjectFromDialog(a), CommandResult::Done);
    EXPECT_EQ(SaveProjectAs(data(tooLong())), CommandResult::AskAgain);
    EXPECT_EQ(dialogs.texts(), QStringList(4, nameTooLongMessage()));
    EXPECT_EQ(QDir(data({})).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("A.SD3")});
    EXPECT_EQ(markerOf(a), 1);
}

TEST_F(LongNamesTest, TheLongestNameGoesThroughEveryFileOperation)
{
    const QString a = makeProjectFile(data(QStringLiteral("A.SD3")), 1);
    const QString longFile = data(longest() + QStringLiteral(".SD3"));
    ASSERT_TRUE(CopyOrRenameProject(a, longest(), true));
    ASSERT_TRUE(CopyOrRenameProject(longFile, QStringLiteral("A"), false));
    ASSERT_EQ(OpenProjectFromDialog(longFile), CommandResult::Done);
    ASSERT_TRUE(exec(state().WorkFile, QStringLiteral("UPDATE \"物件概要１\" SET \"キー\"=2")));
    EXPECT_TRUE(SaveProject());
    EXPECT_EQ(markerOf(longFile), 2);
    QString error;
    EXPECT_TRUE(repairFile(longFile, temp({}), &error)) << qPrintable(error);
    EXPECT_EQ(markerOf(longFile), 2);
    EXPECT_EQ(SaveProjectAs(data(QStringLiteral("B"))), CommandResult::Done);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
}

} // namespace
