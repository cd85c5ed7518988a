/*
 * Tests the code-name lookups and the calculation-status record of a project built on filled
 * masters. The fixture creates the project, writes part, grade and floor rows straight into its
 * work copy with SQL, then opens it as the current project, so each test reads through
 * project::bukken(); teardown closes it before the base teardown runs. One test checks the names
 * returned for known, blank, Null and unknown codes. The other checks the status write, reads
 * under failed statements and steps, and the file-information window.
 */
#include "support/ShellFixture.h"

#include "db/FaultSteps.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/CalcStatus.h"
#include "shell/CreateBukkenData.h"
#include "shell/Lookups.h"
#include "shell/ui/Frm_filejyouhou.h"

#include <QLabel>

using namespace qmz3;
using namespace qmz3::shell;
using namespace qmz3::test;

namespace {

class LookupsStatusTest : public ShellTree
{
protected:
    // The masters are filled before CreateBukkenData, and ASSERT_NO_FATAL_FAILURE stops SetUp if
    // filling failed. The rows are written through exec before BukkenDB_Open, so the opened
    // project already sees them.
    void SetUp() override
    {
        ShellTree::SetUp();
        ASSERT_NO_FATAL_FAILURE(fillMasters());
        ASSERT_TRUE(CreateBukkenData(QStringLiteral("L.SD3")));
        work = project::projectState().WorkFile;
        ASSERT_TRUE(exec(
            work, QStringLiteral("UPDATE \"物件概要２部位\" SET \"部位名称\"='柱', \"垂直水平区分\"=1 WHERE "
                                 "\"部位コード\"=1")));
        // Part 2 gets a Null name and vertical/horizontal value 2. The CodeNames cases expect a
        // Null name to come back as blanks, and GetBuiVHKbn to return the 2.
        ASSERT_TRUE(exec(
            work, QStringLiteral("UPDATE \"物件概要２部位\" SET \"部位名称\"=NULL, \"垂直水平区分\"=2 WHERE "
                                 "\"部位コード\"=2")));
        ASSERT_TRUE(exec(
            work,
            QStringLiteral("UPDATE \"物件概要２材質\" SET \"材質名称\"='SN490B' WHERE \"材質コード\"='A'")));
        // Floor 3 gets the label ' 2' and floor 4 a Null label. These are the two rows the
        // GetKaiName cases read from the floor table.
        ASSERT_TRUE(exec(work, QStringLiteral("INSERT INTO \"節階変換\" VALUES (3,' 2',1),(4,NULL,1)")));
        ASSERT_TRUE(project::BukkenDB_Open(work));
    }
    void TearDown() override
    {
        // The project is closed before the base teardown, while the tree it lives in still exists.
        project::BukkenDB_Close();
        ShellTree::TearDown();
    }
    // Path of the work copy that CreateBukkenData leaves in the project state. SetUp writes its
    // rows here.
    QString work;
};

TEST_F(LookupsStatusTest, CodeNames)
{
    project::ProjectDb &p = project::bukken();
    // Sixteen blanks are the expected answer for a Null, blank or unknown part, process, painting
    // or fireproofing code. Other lookups pad to other widths: 20 for kinds and 8 for joints.
    const QString b16(16, u' ');
    // Traced floor cases: part 1 has value 1, so floor 3 is shown as " 3" itself. Part 2 has value
    // 2, so floor 3 takes the table label " 2". An unknown part, floor 0, a Null label or an
    // unknown floor each give two blanks.
    const struct
    {
        const char *what;
        QString got;
        QString want;
    } cases[] = {
        {"part name", GetBuiName(p, 1), QStringLiteral("柱")},
        {"part with a Null name", GetBuiName(p, 2), b16},
        {"unknown part", GetBuiName(p, 99), b16},
        {"process blank", GetKakouName(p, 3), b16},
        {"painting unknown", GetTosouName(p, 10), b16},
        {"fireproofing", GetTaikaName(p, 9), b16},
        {"kind name (case-blind code)", GetZaisyuName(p, 1, QStringLiteral("h")), QStringLiteral("Ｈ形鋼")},
        {"unknown kind", GetZaisyuName(p, 3, QStringLiteral("H")), QString(20, u' ')},
        {"grade A", GetZaisituName(p, 1, QStringLiteral("A")), QStringLiteral("SN490B")},
        {"joint 1", GetZaisituName(p, 3, QStringLiteral("1")), QStringLiteral("突合せ")},
        {"unknown joint", GetZaisituName(p, 3, QStringLiteral("7")), QString(8, u' ')},
        {"kind 4", GetZaisituName(p, 4, QStringLiteral("A")), QString()},
        {"floor label of a vertical part", GetKaiName(p, 2, 3, 1), QStringLiteral(" 3")},
        {"floor label from the floor table", GetKaiName(p, 2, 3, 2), QStringLiteral(" 2")},
        {"kind 1 always takes the table", GetKaiName(p, 1, 3, 1), QStringLiteral(" 2")},
        {"a part of no way", GetKaiName(p, 2, 3, 5), QStringLiteral("  ")},
        {"floor 0 of a vertical part", GetKaiName(p, 2, 0, 1), QStringLiteral("  ")},
        {"a Null label", GetKaiName(p, 1, 4, 0), QStringLiteral("  ")},
        {"an unknown floor", GetKaiName(p, 1, 9, 0), QStringLiteral("  ")},
        {"unit 2", GetTaniName(2), QStringLiteral("㎡")},
        {"unit 3", GetTaniName(3), QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.got, c.want) << c.what;
    }
    // Part 50 does not exist, so 0 is expected rather than a failure.
    EXPECT_EQ(GetBuiVHKbn(p, 2), 2);
    EXPECT_EQ(GetBuiVHKbn(p, 50), 0);
    // Raw 500 is the loss rate expected for kind 1, code H; an unknown code gives a default
    // Currency.
    EXPECT_EQ(GetLossRate(p, 1, QStringLiteral("H")), common::Currency::fromRaw(500));
    EXPECT_EQ(GetLossRate(p, 1, QStringLiteral("X")), common::Currency());
}

TEST_F(LookupsStatusTest, StatusWrittenAndShown)
{
    db::Connection &cn = project::bukken().connection();
    // A fresh project reads as not yet calculated, and its empty end time still comes back
    // formatted with zeros.
    FileInfo info = ReadFileInfo(cn);
    EXPECT_EQ(info.status, QStringLiteral("未計算"));
    EXPECT_EQ(info.created, QStringLiteral("3.0.0009"));
    EXPECT_EQ(info.endTime, QStringLiteral("0/0/0  0:0"));

    // A run that went through writes 2 exactly when unit-weight mismatches were listed.
    EXPECT_EQ(CompletedCalcStatus(cn), CalcFinished);
    // One mismatch row is enough to turn the completed status into code 2.
    ASSERT_TRUE(cn.exec(QStringLiteral("INSERT INTO \"アンマッチ\" VALUES (1)")));
    EXPECT_EQ(CompletedCalcStatus(cn), CalcFinishedWithMismatches);
    // A failed look is no answer: it never reads as a run without mismatches.
    db::faults::failStatement(1);
    EXPECT_EQ(CompletedCalcStatus(cn), std::nullopt);
    db::faults::failStatement(0);

    // The end time is written without zero padding, for example 2009/3/5 at 9:07 reads "2009/3/5
    // 9:7".
    ASSERT_TRUE(WriteCalcStatus(cn, CalcFinishedWithMismatches, QDateTime(QDate(2009, 3, 5), QTime(9, 7))));
    info = ReadFileInfo(cn);
    EXPECT_EQ(info.status, QStringLiteral("単重アンマッチがあります。"));
    EXPECT_EQ(info.endTime, QStringLiteral("2009/3/5  9:7"));
    EXPECT_EQ(info.calculated, QStringLiteral("3.0.0009"));

    // A failure at any statement of the write leaves the one row: a row that could not be read is
    // never taken for a missing one.
    db::faults::failStatement(0);
    ASSERT_TRUE(WriteCalcStatus(cn, CalcFinishedWithMismatches, QDateTime(QDate(2009, 3, 5), QTime(9, 7))));
    // The clean write just above counts its statements. Each one is then failed in turn; failing
    // statement 0 turns the fault off.
    const qint64 statements = db::faults::statementsRun();
    for (qint64 k = 1; k <= statements; ++k) {
        db::faults::failStatement(k);
        EXPECT_FALSE(
            WriteCalcStatus(cn, CalcFinishedWithMismatches, QDateTime(QDate(2009, 3, 5), QTime(9, 7))))
            << "statement " << k;
        db::faults::failStatement(0);
        // Every failed write must still leave exactly one version row.
        EXPECT_EQ(cn.scalar(QStringLiteral("SELECT count(*) FROM \"バージョン\"")).value().toInt(), 1)
            << "statement " << k;
    }

    // A table that could not be read is told so, never as a table without its row.
    db::faults::failStep(0);
    // This reading with no fault is the reference: each failed step must give either the unread
    // message or this same status.
    const FileInfo whole = ReadFileInfo(cn);
    const qint64 steps = db::faults::stepsRun();
    for (qint64 k = 1; k <= steps; ++k) {
        db::faults::failStep(k);
        const QString status = ReadFileInfo(cn).status;
        db::faults::failStep(0);
        EXPECT_TRUE(status.startsWith(QStringLiteral("読み込めませんでした")) || status == whole.status)
            << "step " << k << ": " << qPrintable(status);
    }

    // An empty table: the window says so; the writer adds the row.
    ASSERT_TRUE(cn.exec(QStringLiteral("DELETE FROM \"バージョン\"")));
    EXPECT_EQ(ReadFileInfo(cn).status, QStringLiteral("バージョンテーブル不正"));
    // Writing into the emptied table adds the row back. The query joins the row count with the
    // key, creation version and check flag, so one string checks both the count and the contents.
    ASSERT_TRUE(WriteCalcStatus(cn, CalcCancelled, QDateTime(QDate(2010, 12, 31), QTime(23, 59))));
    EXPECT_EQ(
        cn.scalar(QStringLiteral(
                      "SELECT count(*)||':'||\"キー\"||\"作成メジャー\"||\"作成マイナ\"||\"作成リビジョン\"||"
                      "\"チェック計算フラグ\" FROM \"バージョン\"")).value()
            .toString(),
        QStringLiteral("1:13094"));

    // The window shows what the table says.
    ASSERT_TRUE(WriteCalcStatus(cn, CalcFinished, QDateTime(QDate(2011, 1, 2), QTime(3, 4))));
    // The window reads the status written just above, and its labels are looked up by object name.
    Frm_filejyouhou window(project::bukken());
    const auto label = [&window](const char *name) {
        return window.findChild<QLabel *>(QLatin1String(name))->text();
    };
    EXPECT_EQ(label("Label1"), QStringLiteral("計算処理の状態"));
    EXPECT_EQ(label("Label5"), QStringLiteral("計算集計が終了しています。"));
    EXPECT_EQ(label("Label6"), QStringLiteral("2011/1/2  3:4"));
    EXPECT_EQ(label("Label7"), QStringLiteral("3.0.0009"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("ファイル情報"));

    // Codes 0 to 4 have texts; code 5 and a Null value both give an empty string.
    const struct
    {
        QVariant code;
        const char *text;
    } texts[] = {{0, "未計算"},
                 {1, "計算集計が終了しています。"},
                 {2, "単重アンマッチがあります。"},
                 {3, "エラーリストがあります。"},
                 {4, "計算時キャンセル。"},
                 {5, ""},
                 {QVariant(), ""}};
    for (const auto &t : texts) {
        EXPECT_EQ(calcStatusText(t.code), QString::fromUtf8(t.text)) << t.code.toString().toStdString();
    }
}

} // namespace
