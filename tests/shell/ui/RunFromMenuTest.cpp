/*
 * Tests that run the calculation from the project window, through the menu or the Ctrl+Alt+K key,
 * over a hand-entered project written into the work copy before the window loads it. The fixture
 * sets the path root and installs a silent progress sink, both global, before `loadProject`;
 * `TearDown` closes the window and undoes all of them. Results are read back through `table`,
 * which turns rows into text lines, and through `status`, which reads the calculation flag: 1
 * finished, 2 finished with a mismatch, 4 cut short. Progress subclasses hook `M_Start` to inject
 * a cancel or an event at a chosen step.
 */
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "db/Connection.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "shell/CalcStatus.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/HandEnteredProject.h"
#include "support/QtPrint.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"
#include "support/WindowSystem.h"

#include <QApplication>
#include <QFile>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

using namespace qmz3;
using Answer = common::Dialogs::Answer;

namespace {

class RunFromMenuTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        // `common::paths()` keeps its own root apart from the shell state, so it is set here and
        // reset in `TearDown`.
        common::paths().setRoot(m_root.root());
        project::ProjectState &s = project::projectState();
        s.BukkenFile = m_root.path(QStringLiteral("QMZ3/ST/DATA/手入力.SD3"));
        s.WorkFile = m_root.path(QStringLiteral("QMZ3/ST/TEMP/手入力.SD3"));
        const QString tpl = m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3"));
        ASSERT_TRUE(QFile::copy(tpl, s.BukkenFile));
        ASSERT_TRUE(QFile::copy(tpl, s.WorkFile));
        for (const QString &f : {s.BukkenFile, s.WorkFile}) {
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        }
        db::Connection cn;
        ASSERT_TRUE(cn.open(s.WorkFile));
        // The script runs against the work copy before the window opens it, so `loadProject` sees
        // the hand-entered rows; on failure the connection's error text is printed.
        ASSERT_TRUE(cn.execScript(QString::fromUtf8(test::HandEnteredProject))) << cn.lastError().toStdString();
        // Closed before the window opens the same file.
        cn.close();
        // Installed before `loadProject` because the window reports progress through this global.
        common::setProgress(&m_progress);
        ASSERT_TRUE(m_window.loadProject());
        m_window.onReturnToLauncher = [] {}; // closed at the end of each test
    }
    void TearDown() override
    {
        // Closes the window before the database and the global progress are taken down.
        m_window.close();
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
        common::setProgress(nullptr);
        common::paths().reset();
        shell::resetShellState();
    }

    // A table's rows as lines of the given columns joined by "|", numbers as their shortest text.
    QStringList table(const char *name, const QStringList &columns, const char *order)
    {
        QStringList lines;
        // The table name is quoted here, but `order` is pasted in as it is, so callers pass either
        // a quoted column or `rowid`.
        db::Statement st = project::bukken().connection().prepare(
            QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2")
                .arg(QString::fromUtf8(name), QString::fromUtf8(order)));
        // `forEachRow` returns false on an error; the statement's error text goes with the
        // failure.
        EXPECT_TRUE(st.forEachRow([&] {
            QStringList cells;
            for (const QString &c : columns) {
                const QVariant v = st.value(c);
                // Doubles go through `Currency` so the test compares that fixed text instead of
                // whatever QVariant prints for a double.
                cells << (v.typeId() == QMetaType::Double
                              ? common::Currency::fromDouble(v.toDouble()).toString()
                              : v.toString());
            }
            lines << cells.join(u'|');
        })) << qPrintable(st.errorText());
        return lines;
    }
    // Ctrl+Alt+K, the calculation without the check, on the project window as the user presses it.
    void pressTheHiddenKey()
    {
        m_window.show();
        QApplication::setActiveWindow(&m_window);
        // Sends the key to the widget that has focus, or to the window when nothing does, as a
        // real key press would arrive.
        QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : &m_window;
        QTest::keyClick(keyboard, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    }
    int status()
    {
        // Reads the single flag the calculation leaves in the version table.
        return project::bukken()
            .connection()
            .scalar(QStringLiteral("SELECT \"チェック計算フラグ\" FROM \"バージョン\"")).value()
            .toInt();
    }

    test::TempRoot m_root;
    common::SilentProgress m_progress;
    // Declared last so it is destroyed first, before the progress sink and the temporary tree it
    // uses.
    shell::MDIFrm_STMENU m_window{project::bukken()};
};

QStringList cols(const char *list)
{
    // Splits on bare commas with no trimming, so column lists are written without spaces.
    return QString::fromUtf8(list).split(u',');
}

TEST_F(RunFromMenuTest, AHandEnteredProjectIsCalculatedToTheFiguresWorkedOutByHand)
{
    // The single Ok answers the question that starts the calculation.
    test::ScriptedDialogs dialogs({Answer::Ok});
    m_window.trigger(menu::mnu_KKEISAN);
    // `ASSERT` stops here if the questions differ, since the tables would then mean nothing.
    ASSERT_EQ(dialogs.texts(), QStringList{QStringLiteral("計算処理を開始しますか")});
    EXPECT_EQ(status(), 1) << "finished";
    EXPECT_EQ(shell::ReadFileInfo(project::bukken().connection()).status,
              QStringLiteral("計算集計が終了しています。"));
    // Once the calculation has finished, this menu is enabled.
    EXPECT_TRUE(m_window.isControlEnabled(menu::mnu_HENSYUU.name()));

    // Two floor passes of 3 m x 2 of H at 21.3 kg/m, one section of 1.5 m x 4 of L at 4.43 kg/m.
    EXPECT_EQ(table("大集計", cols("キー,材種コード,材質継手名称,数量,単重換算率,重量溶接長,ロス率,所要重量"),
                    "\"キー\""),
              (QStringList{QStringLiteral("1|H|SS400|12|21.3|0.256|3|0.264"),
                           QStringLiteral("2|L|SS400|6|4.43|0.027|5|0.028")}));
    // Design weights are 12 m × 21.3 = 255.6 kg and 6 m × 4.43 = 26.58 kg. With the 3 % and 5 %
    // losses the required figures are 12.36 m and 263.268 kg for H, and 6.3 m and 27.909 kg for L.
    EXPECT_EQ(table("部位別集計",
                    cols("材種コード,部位加工コード1,数量1,重量ｔ1,部位加工コード2,数量2,重量ｔ2,設計重量㎏,"
                         "所要数量,所要重量ｋｇ"),
                    "\"キー\""),
              (QStringList{QStringLiteral("H|1|12|0.256|2|0|0|255.6|12.36|263.268"),
                           QStringLiteral("L|1|0|0|2|6|0.027|26.58|6.3|27.909")}));
    EXPECT_EQ(table("節別集計", cols("材種コード,節,設計数量,設計重量ｔ,所要重量ｔ"), "\"キー\""),
              (QStringList{QStringLiteral("H|1|12|0.256|0.264"), QStringLiteral("L|1|6|0.027|0.028")}));
    // Ordered by `rowid`, so this checks the insertion order as well; symbols are padded to fixed
    // width.
    EXPECT_EQ(table("記号別集計横軸", cols("部位コード,節階コード,Ｃ１記号,Ｃ１倍数,横軸ＮＯ"), "rowid"),
              (QStringList{QStringLiteral("1|1|C1        |1|1"), QStringLiteral("1|2|C1        |1|1"),
                           QStringLiteral("2|1|G1        |1|1")}));
    // Each of the two floors carries half the H weight: 0.256 t / 2 = 0.128 t.
    EXPECT_EQ(table("記号別集計", cols("部位コード,節階,重量ｔ,横軸ＮＯ"), "\"キー\""),
              (QStringList{QStringLiteral("1| 1|0.128|1"), QStringLiteral("1| 2|0.128|1"),
                           QStringLiteral("2| 1|0.027|1")}));
    // Shares of the total steel: 0.256 / (0.256 + 0.027) = 90.46 %, and the L part 9.54 %.
    EXPECT_EQ(table("部位別比較", cols("部位コード,鋼材重量ｔ,面積比鋼,鋼材％"), "rowid"),
              (QStringList{QStringLiteral("1|0.256|2.56|90.46"), QStringLiteral("2|0.027|0.27|9.54")}));
    EXPECT_EQ(
        table("記号別比較", cols("データ区分,階,Ｃ１記号,Ｃ１倍数,鋼材重量㎏"), "\"キー\""),
        (QStringList{QStringLiteral("0| 1|C1        |1|127.8"), QStringLiteral("0| 2|C1        |1|127.8"),
                     QStringLiteral("0|  |G1        |1|26.58")}));
    // The required quantities 12.36 and 6.3 appear taken up to whole metres, giving 13 and 7.
    EXPECT_EQ(table("部材別集計",
                    cols("キー,部材コード,材料名称,規格名称上段,規格名称下段,単位,設計数量,所要数量"),
                    "\"キー\""),
              (QStringList{QStringLiteral("1|1|Ｈ形鋼|SS400|H-200X100X5.5X8|ｍ|12|13"),
                           QStringLiteral("2|1|山形鋼|SS400|L-50X50X6|ｍ|6|7")}));
}

TEST_F(RunFromMenuTest, CancellingInTheSummariesLeavesTheStatusCancelledAndAsksNothing)
{
    // Raises the cancel flag as the step titled 部位別集計 starts, so earlier summaries are complete
    // and later ones never run.
    struct CancelInSummaries : common::SilentProgress
    {
        void M_Start(const QString &t1, const QString &t2, std::int32_t max, std::uint8_t type) override
        {
            SilentProgress::M_Start(t1, t2, max, type);
            if (t1 == QStringLiteral("部位別集計")) {
                CancelFlag = 1;
            }
        }
    } progress;
    common::setProgress(&progress);
    // The fixture's own again before this one goes: the window's close at the end looks at it.
    const auto restore = qScopeGuard([this] { common::setProgress(&m_progress); });
    test::ScriptedDialogs dialogs({Answer::Ok});
    m_window.trigger(menu::mnu_KKEISAN);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("計算処理を開始しますか")});
    // 4 is the cut-short value `status()` reads.
    EXPECT_EQ(status(), 4);
    EXPECT_EQ(table("大集計", cols("キー"), "\"キー\"").size(), 2)
        << "the kinds built before the cancel stay";
    EXPECT_TRUE(table("部材別集計", cols("キー"), "\"キー\"").isEmpty());
    // After a cancel this menu is enabled, so the run can be started again.
    EXPECT_TRUE(m_window.isControlEnabled(menu::mnu_KEISAN.name()));
}

TEST_F(RunFromMenuTest, TheHiddenKeyRunsWithoutTheCheckAndKeepsTheErrorList)
{
    // A row the check would refuse (an unknown kind) and a finding of an earlier check.
    db::Connection &cn = project::bukken().connection();
    // `ZZ` is a kind the master lacks.
    ASSERT_TRUE(cn.exec(
        QStringLiteral("UPDATE \"拾い（Ｃ９）\" SET \"材種コード\" = 'ZZ' WHERE \"リンクキー\" = 2")));
    // A finding left from an earlier check; a run without the check leaves the error list as it
    // was.
    ASSERT_TRUE(cn.exec(QStringLiteral("INSERT INTO \"エラーリスト\" (\"区分\", \"ＳＥＱ\", \"エラーＮＯ\") "
                                       "VALUES ('C9', '    4', 'C90020')")));
    test::ScriptedDialogs dialogs({Answer::Ok});
    pressTheHiddenKey();
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("計算処理を開始しますか")});
    // With the check skipped, the unknown kind is only reported through status 2.
    EXPECT_EQ(status(), 2) << "finished, with the unknown kind listed as a unit-weight mismatch";
    EXPECT_EQ(table("エラーリスト", cols("エラーＮＯ"), "rowid"), QStringList{QStringLiteral("C90020")});
    EXPECT_EQ(table("大集計", cols("材種コード"), "\"キー\""), QStringList{QStringLiteral("H")})
        << "a kind the master lacks has no class and stays out of the grand summary";
}

TEST_F(RunFromMenuTest, WhileTheRunGoesOnTheProjectWindowNeitherClosesNorStartsASecondRun)
{
    // The progress window lets events through while the run goes on (Frm_M::M_Start processes
    // them); one comes in as the first step starts.
    struct EventOnStart : common::SilentProgress
    {
        std::function<void()> event;
        void M_Start(const QString &t1, const QString &t2, std::int32_t max, std::uint8_t type) override
        {
            SilentProgress::M_Start(t1, t2, max, type);
            if (const auto e = std::exchange(event, {})) {
                e();
            }
        }
    } progress;
    common::setProgress(&progress);
    // The fixture's own again before this one goes: the window's close at the end looks at it.
    const auto restore = qScopeGuard([this] { common::setProgress(&m_progress); });
    struct Case
    {
        const char *name;
        std::function<void()> event;
        QStringList texts;
    } const cases[] = {
        {"the title bar's close",
         [this] { EXPECT_FALSE(test::closeFromWindowManager(&m_window)) << "refused"; },
         {QStringLiteral("計算処理を開始しますか"), QStringLiteral("修正中の画面をすべて閉じてください。")}},
        {"Ctrl+Alt+K", [this] { pressTheHiddenKey(); }, {QStringLiteral("計算処理を開始しますか")}},
    };
    // Both events arrive during the first `M_Start`, while the run is still going.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Beyond the first question, every box gets its default answer (はい to すべて保存しますか).
        test::ScriptedDialogs dialogs({Answer::Ok});
        progress.event = c.event;
        m_window.trigger(menu::mnu_KKEISAN);
        EXPECT_FALSE(progress.event) << "the event came in while the run went on";
        EXPECT_EQ(dialogs.texts(), c.texts);
        EXPECT_TRUE(m_window.isVisible());
        ASSERT_TRUE(project::bukken().isOpen());
        // The window still has the work copy open, so neither event closed or reloaded the
        // project.
        EXPECT_EQ(project::bukken().connection().path(), project::projectState().WorkFile);
        EXPECT_EQ(status(), 1) << "the run finished on its own project";
    }
}

TEST_F(RunFromMenuTest, AMissingColumnFailsTheRunWithAMessageAndNeverSaysFinished)
{
    struct Case
    {
        const char *name;
        bool withCheck;
        QString message;
    } const cases[] = {
        {"with the check", true,
         QStringLiteral("入力チェックを実行できませんでした。\nファイルの表または項目が足りません。")},
        {"the hidden key, without the check", false,
         QStringLiteral("計算に使う物件データを読み込めませんでした。\nファイルの表または項目が足りません。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db::Connection &cn = project::bukken().connection();
        // Both cases share one database, so the column is renamed only on the first pass; the
        // second pass finds it already gone.
        if (cn.hasColumn(QStringLiteral("拾い（Ｃ９）"), QStringLiteral("個所")).value()) {
            // Renamed, so that the views over the table follow; gone for the program all the same.
            ASSERT_TRUE(cn.exec(QStringLiteral("ALTER TABLE \"拾い（Ｃ９）\" RENAME COLUMN \"個所\" TO \"旧\"")));
        }
        // Two Ok answers: one for the start question and one for the failure message.
        test::ScriptedDialogs dialogs({Answer::Ok, Answer::Ok});
        if (c.withCheck) {
            m_window.trigger(menu::mnu_KKEISAN);
        } else {
            pressTheHiddenKey();
        }
        EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("計算処理を開始しますか"), c.message}));
        EXPECT_EQ(status(), 4) << "cut short, never finished";
        // The run stops before writing any calculation or summary rows.
        EXPECT_TRUE(table("計算", cols("キー"), "\"キー\"").isEmpty());
        EXPECT_TRUE(table("大集計", cols("キー"), "\"キー\"").isEmpty());
    }
}

} // namespace
