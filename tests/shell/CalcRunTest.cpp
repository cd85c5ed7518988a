/*
 * Exercises shell::RunCalculation with a CalcRunWindow whose menu and print callbacks append to
 * `calls`, and with injected steps that append their own name and end with a chosen StepOutcome.
 * The fixture seeds one sheet row, a detail row with link key 7 whose sheet row does not exist, a
 * summary row, an error-list row and status flag 1, so each test can see what a run deletes and
 * which status it stores. Assertions compare the recorded call order, the scripted dialog texts
 * and the status flag read back from バージョン.
 */
#include "support/SummaryFixture.h"

#include "db/Connection.h"
#include "shell/CalcRun.h"

#include <QFile>

using namespace qmz3;
using namespace qmz3::test;
using shell::StepOutcome;
using Answer = common::Dialogs::Answer;

namespace {

class CalcRunTest : public SummaryFixture
{
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        // A sheet with one row, a row whose sheet is gone, and results of an earlier run.
        insert(u"拾い（Ｃ１）", {{u"キー", 1}, {u"出力順キー", 1}, {u"ＳＥＱ", QStringLiteral("    9")}});
        insert(u"拾い（Ｃ９）", {{u"リンクキー", 1}, {u"明細キー", 1}, {u"ＳＥＱ", QStringLiteral("    9")}});
        insert(u"拾い（Ｃ９）", {{u"リンクキー", 7}, {u"明細キー", 1}, {u"ＳＥＱ", QStringLiteral("    9")}});
        insert(u"大集計", {{u"キー", 1}});
        insert(u"エラーリスト", {{u"区分", QStringLiteral("C9")},
                                 {u"ＳＥＱ", QStringLiteral("    1")},
                                 {u"エラーＮＯ", QStringLiteral("C90010")}});
        insert(u"バージョン", {{u"キー", 1}, {u"チェック計算フラグ", 1}});
        // Menu toggles are recorded as "menus0" and "menus1", so expected call lists show where
        // the run disables and re-enables the menus around the steps.
        window.setAllMenus = [this](bool enabled) { calls << QStringLiteral("menus%1").arg(int(enabled)); };
        window.print = [this] { calls << QStringLiteral("print"); };
    }

    // A step that records its call and ends as told; a cancel sets the flag as 中止 does.
    std::function<StepOutcome(db::Connection &, QString &)>
    step(const QString &name, StepOutcome outcome, std::function<void(db::Connection &)> effect = {})
    {
        // Name, outcome and effect are captured by value because the returned step outlives this
        // call; the effect runs before the outcome is applied, so it can inspect or change the
        // database in the middle of the run.
        return [this, name, outcome, effect](db::Connection &cn, QString &error) {
            calls << name;
            if (effect) {
                effect(cn);
            }
            if (outcome == StepOutcome::Cancelled) {
                progress.CancelFlag = 1;
            }
            if (outcome == StepOutcome::Failed) {
                // Failed also fills the error text; the tests expect this exact message as a
                // dialog right after the start question.
                error = QStringLiteral("no such table: 計算");
            }
            return outcome;
        };
    }

    int status()
    {
        // Reads the flag through the fixture's own project connection, so it sees what the run
        // wrote once the run returns.
        return m_project.connection()
            .scalar(QStringLiteral("SELECT \"チェック計算フラグ\" FROM \"バージョン\"")).value()
            .toInt();
    }

    shell::CalcRunWindow window;
    QStringList calls;
};

TEST_F(CalcRunTest, DecliningTheQuestionChangesNothing)
{
    // Cancel answers the start question, so nothing after it may run, not even the menu toggle.
    dialogs.script({Answer::Cancel});
    const shell::CalcRunReport r = shell::RunCalculation(m_project, 0, window, {});
    EXPECT_FALSE(r.started);
    EXPECT_TRUE(calls.isEmpty()) << "not even the menus";
    EXPECT_EQ(count(u"拾い（Ｃ９）"), 2);
    EXPECT_EQ(count(u"大集計"), 1);
    EXPECT_EQ(status(), 1);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("計算処理を開始しますか")});
}

TEST_F(CalcRunTest, OutcomesOfTheStepsDecideTheStatusAndTheQuestion)
{
    // Status codes checked below: 1 complete, 2 complete with unit-weight mismatches, 3 stopped by
    // input errors, 4 cancelled, failed or cut short.
    const StepOutcome Done = StepOutcome::Done, Stop = StepOutcome::Stopped, Cancel = StepOutcome::Cancelled,
                      Fail = StepOutcome::Failed;
    const QString finished = QStringLiteral("計算が終了しました。 印刷処理を開始しますか");
    const QString inputErrors =
        QStringLiteral("入力エラーがあるため、計算を中止します。 印刷処理を開始しますか");
    struct Case
    {
        const char *name;
        int mode;
        StepOutcome check, calc, sums;
        bool mismatch;
        int status;
        const char *steps;
        QString question;
    } const cases[] = {
        {"complete", 0, Done, Done, Done, false, 1, "check calc sums bill print", finished},
        {"complete with unit-weight mismatches", 0, Done, Done, Done, true, 2, "check calc sums bill print",
         finished},
        {"input errors stop before the calculation", 0, Stop, Done, Done, false, 3, "check print",
         inputErrors},
        {"cancel in the check: no question", 0, Cancel, Done, Done, false, 4, "check", {}},
        {"cancel in the summaries skips the bill", 0, Done, Done, Cancel, false, 4, "check calc sums", {}},
        {"a failing calculation never says finished", 0, Done, Fail, Done, false, 4, "check calc-failed", {}},
        {"without the check", 1, Stop, Done, Done, false, 1, "calc sums bill print", finished},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        dialogs.clear();
        // Ok answers the start question and Yes answers the print question; in cases without a
        // print question the Yes is never consumed.
        dialogs.script({Answer::Ok, Answer::Yes});
        // The previous iteration's run deleted the orphan detail row and possibly the error rows,
        // so both are put back; OR IGNORE keeps a row that is still present from being added
        // twice.
        exec(QStringLiteral(
            "INSERT OR IGNORE INTO \"拾い（Ｃ９）\" (\"リンクキー\", \"明細キー\") VALUES (7, 1)"));
        exec(QStringLiteral("INSERT OR IGNORE INTO \"エラーリスト\" (\"区分\") VALUES ('C9')"));
        shell::CalcRunSteps steps;
        steps.check = step(QStringLiteral("check"), c.check);
        steps.calculate = step(
            c.calc == Fail ? QStringLiteral("calc-failed") : QStringLiteral("calc"), c.calc,
            [&c](db::Connection &cn) {
                // The run has already stored 4 before calculating, so a run that dies inside the
                // calculation leaves status 4 behind.
                EXPECT_EQ(
                    cn.scalar(QStringLiteral("SELECT \"チェック計算フラグ\" FROM \"バージョン\"")).value().toInt(), 4)
                    << "while the tables are empty the status says the run was cut short";
                if (c.mismatch) {
                    // A row in アンマッチ is what turns a complete run's status from 1 into 2.
                    ASSERT_TRUE(cn.exec(
                        QStringLiteral("INSERT INTO \"アンマッチ\" VALUES (0, 0, 'H', 1, 2, 3, 4, 'Ｈ')")));
                }
            });
        steps.summarise = step(QStringLiteral("sums"), c.sums);
        steps.materialBill = step(QStringLiteral("bill"), Done);
        const shell::CalcRunReport r = shell::RunCalculation(m_project, c.mode, window, steps);

        QStringList expected = {QStringLiteral("menus0")};
        expected << QString::fromLatin1(c.steps).split(u' ');
        // The re-enable goes before the final question-dependent call: for "complete" this gives
        // menus0 check calc sums bill menus1 print, and for a cancel with no question menus1 is
        // appended last.
        expected.insert(expected.size() - (c.question.isEmpty() ? 0 : 1), QStringLiteral("menus1"));
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(count(u"拾い（Ｃ９）"), 1) << "the row whose sheet is gone is deleted";
        EXPECT_EQ(count(u"大集計"), 0);
        // Mode 1 skips the check, so only mode 0 runs empty the error list.
        EXPECT_EQ(count(u"エラーリスト") > 0, c.mode == 1)
            << "only a run with the check empties the error list";
        QStringList texts = {QStringLiteral("計算処理を開始しますか")};
        // A failed calculation shows its error text, and no finish question follows, since every
        // Fail case has an empty question.
        if (c.calc == Fail) {
            texts << QStringLiteral("no such table: 計算");
        }
        if (!c.question.isEmpty()) {
            texts << c.question;
        }
        EXPECT_EQ(dialogs.texts(), texts);
        EXPECT_TRUE(m_project.isOpen());
        EXPECT_TRUE(m_project.rs(project::Slot::C1).isOpen()) << "the shared recordsets are open again";
        // Mode 1 left the error row in place; removing it keeps the next iteration's starting data
        // the same as for the others.
        if (c.mode == 1) {
            exec(QStringLiteral("DELETE FROM \"エラーリスト\""));
        }
    }
}

TEST_F(CalcRunTest, AMasterValueThatIsNoNumberIsNamedBeforeTheCheckListsItsConsequences)
{
    insert(u"物件材種マスター", {{u"分類コード", 1},
                                 {u"材種コード", QStringLiteral("H")},
                                 {u"単位コード", QStringLiteral("1")},
                                 {u"ロス率", QStringLiteral("x")}});
    dialogs.script({Answer::Ok, Answer::Ok});
    // No steps are passed, so the run uses its default steps; the non-numeric ロス率 stops it before
    // any step, leaving only the two menu toggles in `calls`.
    const shell::CalcRunReport r = shell::RunCalculation(m_project, 0, window);
    EXPECT_EQ(dialogs.texts(),
              (QStringList{QStringLiteral("計算処理を開始しますか"),
                           QStringLiteral("物件材種マスター 1 行目（分類コード:1 材種コード:H）の"
                                          "ロス率「x」は数値ではありません。\n計算を中止します。")}));
    EXPECT_EQ(r.status, 4);
    EXPECT_EQ(status(), 4);
    // The fixture inserted an error row, so a count of 0 here shows the table was emptied even
    // though the check never ran.
    EXPECT_EQ(count(u"エラーリスト"), 0) << "the check did not run";
    EXPECT_EQ(calls, (QStringList{QStringLiteral("menus0"), QStringLiteral("menus1")}));
}

TEST_F(CalcRunTest, ARunWhoseProjectWasClosedUnderItWritesAndTellsNothingMore)
{
    // Another project's work copy, calculated before, as the user may open it while the run goes on.
    const QString other = m_root.path(QStringLiteral("QMZ3/ST/TEMP/他物件.SD3"));
    // Copying the empty master database gives a second, valid project file for the run to switch
    // to.
    ASSERT_TRUE(QFile::copy(m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), other));
    // The copy is made owner-writable so the later DELETE and INSERT on it succeed.
    QFile::setPermissions(other, QFile::ReadOwner | QFile::WriteOwner);
    const auto versionOf = [](const QString &file) {
        db::Connection cn;
        EXPECT_TRUE(cn.open(file));
        return cn.scalar(QStringLiteral("SELECT \"チェック計算フラグ\" || '/' || \"計算終了年\" FROM \"バージョン\""))
            .value()
            .toString();
    };
    struct Case
    {
        const char *name;
        bool openOther;
    } const cases[] = {
        {"another project opened in its place", true},
        {"the project closed, none opened", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        dialogs.clear();
        dialogs.script({Answer::Ok, Answer::Ok, Answer::Ok});
        {
            db::Connection cn;
            ASSERT_TRUE(cn.open(other));
            // Each iteration resets the other project's version row to 1/2001, so the check at the
            // end shows the run wrote nothing into it.
            ASSERT_TRUE(cn.exec(QStringLiteral("DELETE FROM \"バージョン\"")));
            ASSERT_TRUE(cn.exec(QStringLiteral("INSERT INTO \"バージョン\" (\"キー\", \"チェック計算フラグ\", "
                                               "\"計算終了年\") VALUES (1, 1, 2001)")));
        }
        // A previous iteration leaves the project closed or pointing at the other file; reopening
        // restores the fixture's own work file before the next run.
        if (!m_project.isOpen() || m_project.connection().path() != m_file) {
            reopen();
        }
        shell::CalcRunSteps steps;
        steps.check = step(QStringLiteral("check"), StepOutcome::Done);
        // The project window closed while the step let events through, the project with it.
        steps.calculate = step(QStringLiteral("calc"), StepOutcome::Done, [this, &c, &other](db::Connection &) {
            // Closing, or swapping in another file, inside the calculation step simulates the user
            // closing the project window while the step lets events through.
            m_project.close();
            if (c.openOther) {
                ASSERT_TRUE(m_project.open(other));
            }
        });
        steps.summarise = step(QStringLiteral("sums"), StepOutcome::Done);
        steps.materialBill = step(QStringLiteral("bill"), StepOutcome::Done);
        const shell::CalcRunReport r = shell::RunCalculation(m_project, 0, window, steps);

        // The run treats a project that changed under it as cancelled, runs no later step and asks
        // no print question.
        EXPECT_EQ(r.status, 4) << "told as cancelled";
        EXPECT_EQ(calls, (QStringList{QStringLiteral("menus0"), QStringLiteral("check"), QStringLiteral("calc"),
                                      QStringLiteral("menus1")}))
            << "no step runs on what is open now";
        EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("計算処理を開始しますか")});
        EXPECT_EQ(versionOf(other), QStringLiteral("1/2001")) << "the other project's status is its own";
        // The run must not close or reopen anything itself: it leaves open whatever file, or no
        // file, the step left open.
        EXPECT_EQ(m_project.isOpen() ? m_project.connection().path() : QString(), c.openOther ? other : QString())
            << "the run leaves open what the user opened";
        EXPECT_FALSE(progress.visible);
    }
}

} // namespace
