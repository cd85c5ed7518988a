#include "sheets/ui/FindingJump.h"
#include "app/ShellApp.h"
#include "checks/InputCheck.h"
#include "checks/ui/ErrorWindowCommands.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/Progress.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "sheets/SheetEditState.h"
#include "sheets/SheetUndo.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/Frm_D1B.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetHooks.h"
#include "sheets/ui/SheetWindowCommands.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace qmz3;
using namespace qmz3::project;
using namespace qmz3::sheets;
using Answer = common::Dialogs::Answer;

namespace {

// Two take-off sheets and two reference lists, sound but for the header of take-off sheet 2 (a
// multiple of 0), its second member row (a sign the row may not carry) and the second member row of LIST1 (a
// count with a leading zero). LIST2 comes first in display order, so the list window opens on it.
const char *const Project = R"SQL(
INSERT INTO "物件概要２部位" VALUES (1, '柱', 2, 1), (2, '大梁', 1, 1);
INSERT INTO "物件概要２加工" VALUES (1, '工場', 1);
INSERT INTO "物件概要３塗装" VALUES (1, '錆止め', 1);
INSERT INTO "物件概要３耐火" VALUES (1, '吹付', 1);
INSERT INTO "物件概要２材質" VALUES ('A', 'SS400', 1);
INSERT INTO "節階基準" ("キー", "階", "節", "ＳＥＱ") VALUES
  (1, ' 1', ' 1', '    1'), (2, ' 2', '  ', '    2'), (3, 'R ', ' 2', '    3');
INSERT INTO "物件材種マスター" ("分類コード", "材種コード", "材種名称", "単位コード") VALUES
  (1, 'BH', 'ビルトＨ', '1'), (1, 'BT', 'ビルトＴ', '1'), (1, 'TH', 'ＴＨ', '1'), (1, 'BB', 'ＢＢ', '1'),
  (1, 'BX', 'ＢＸ', '1'), (1, 'BY', 'ＢＹ', '1'), (1, 'PL', '鋼板', '2'), (2, 'TS', 'ＴＳ', '0'),
  (2, 'HT', 'ＨＴ', '0'), (2, 'BN', 'ＢＮ', '0'), (2, 'AB', 'ＡＢ', '0'), (2, 'AL', 'ＡＬ', '0'),
  (2, 'AR', 'ＡＲ', '0'), (1, 'H', 'Ｈ形鋼', '1');
INSERT INTO "物件材料マスター" ("材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ", "単位重量") VALUES
  ('H', 200, 100, 5.5, 8, 21.3);
INSERT INTO "計算情報" ("キー", "隅肉サイズ機能") VALUES (1, 0);
INSERT INTO "拾い（Ｃ１）" ("キー", "出力順キー", "部位", "節", "階（１）", "階（２）", "記号", "倍数", "ＳＥＱ") VALUES
  (1, 1, ' 1', '  ', ' 1', ' 2', 'C1', '   ', '    1'),
  (2, 2, ' 2', ' 1', '  ', '  ', 'G1', '  0', '    5');
INSERT INTO "拾い（Ｃ９）" ("リンクキー", "明細キー", "材種コード", "サイズＡ", "サイズＢ", "サイズＣ", "サイズＤ",
  "寸法Ｌ", "個所", "符号", "ＳＥＱ") VALUES
  (1, 1, 'H', ' 2000', ' 1000', '  55', '  80', '  3000', '  2', ' ', '    2'),
  (2, 1, 'H', ' 2000', ' 1000', '  55', '  80', '  4000', '  1', ' ', '    6'),
  (2, 2, 'H', ' 2000', ' 1000', '  55', '  80', '  5000', '  1', '+', '    7');
INSERT INTO "登録リスト（Ｄ１）" VALUES (1, 2, 'LIST1           ', ' ', '    1'),
  (2, 1, 'LIST2           ', ' ', '    4');
INSERT INTO "登録リスト（Ｄ９）" ("リンクキー", "明細キー", "材種コード", "サイズＡ", "寸法Ｗ", "寸法Ｌ", "個所", "ＳＥＱ")
  VALUES (1, 1, 'PL', '  120', '   200', '   300', '  1', '    2'),
         (1, 2, 'PL', '  120', '   200', '   300', '007', '    3'),
         (2, 1, 'PL', '  120', '   200', '   300', '  2', '    5');
)SQL";

// The project window of a checked project with the sheet windows, the error windows and the jump
// installed, and the error list open.
class FindingJumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        common::paths().setRoot(m_root.root());
        common::setProgress(&m_progress);
        resetUndoLevels();
        sheetEditState() = SheetEditState();
        sheetHooks() = SheetHooks();
        sheetHooks().closeMemberReference = [] {}; // no member reference window here
        project::ProjectState &s = project::projectState();
        s.BukkenFile = m_root.path(QStringLiteral("QMZ3/ST/DATA/試験.SD3"));
        s.WorkFile = m_root.path(QStringLiteral("QMZ3/ST/TEMP/試験.SD3"));
        for (const QString &f : {s.BukkenFile, s.WorkFile}) {
            ASSERT_TRUE(QFile::copy(m_root.path(QStringLiteral("QMZ3/MST/鉄骨空ＤＢ.SD3")), f));
            QFile::setPermissions(f, QFile::ReadOwner | QFile::WriteOwner);
        }
        {
            db::Connection cn;
            ASSERT_TRUE(cn.open(s.WorkFile));
            ASSERT_TRUE(cn.execScript(QString::fromUtf8(Project))) << cn.lastError().toStdString();
        }
        // The frame as the program opens it, with every window wired the way the launcher wires it.
        ASSERT_TRUE(app::openProjectWindow(test::recordingPrinting()));
        m_mdi.reset(test::projectFrame());
        ASSERT_NE(m_mdi, nullptr);

        db::Connection &cn = bukken().connection();
        ASSERT_TRUE(checks::emptyCheckTables(cn));
        checks::InputCheck(cn).ChkMain();
        QStringList findings;
        db::Statement st = cn.prepare(QStringLiteral(
            "SELECT \"区分\", \"ＳＥＱ\" FROM \"エラーリスト\" ORDER BY \"区分\", \"ＳＥＱ\""));
        ASSERT_TRUE(st.forEachRow(
            [&] { findings << st.value(0).toString() + u'/' + st.value(1).toString().trimmed(); }));
        ASSERT_EQ(findings.join(u' ').toStdString(), "C1/5 C9/7 D9/3");

        m_mdi->trigger(menu::mnu_ErrList);
        QWidget *list = common::loadedForm(QStringLiteral("Frm_ErrorList"));
        ASSERT_NE(list, nullptr);
        m_errors = list->findChild<QTableWidget *>(QStringLiteral("SS"));
        ASSERT_NE(m_errors, nullptr);
    }
    void TearDown() override
    {
        m_mdi.reset();
        BukkenDB_Close();
        sheetHooks() = SheetHooks();
        common::setProgress(nullptr);
        common::paths().reset();
        shell::resetShellState();
    }

    // A double click on the error list's row of the finding of that 区分.
    void doubleClick(const QString &kbn)
    {
        const QList<QTableWidgetItem *> hits = m_errors->findItems(kbn, Qt::MatchExactly);
        ASSERT_EQ(hits.size(), 1) << qPrintable(kbn);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_errors->window()));
        const QRect cell = m_errors->visualItemRect(hits[0]);
        // Press, then the double click on the same cell, as the view receives a real one.
        QWidget *viewport = m_errors->viewport();
        const QPoint at = cell.center();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    }

    // "C9 拾い": the take-off window with its modal sheet list, closed at once (the first sheet).
    void openTakeOff()
    {
        QTimer::singleShot(0, [] {
            if (QWidget *list = common::loadedForm(QStringLiteral("Frm_C1_INDEX"))) {
                list->close();
            }
        });
        m_mdi->trigger(menu::mnu_C1);
    }

    QString stored(const QString &sql) { return bukken().connection().scalar(sql).value().toString().trimmed(); }

    SheetWindow *activeChild() const
    {
        QMdiSubWindow *sub = m_mdi->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<SheetWindow *>(sub->widget()) : nullptr;
    }

    test::TempRoot m_root;
    common::SilentProgress m_progress;
    test::ScriptedDialogs m_dialogs;
    std::unique_ptr<shell::MDIFrm_STMENU> m_mdi;
    QTableWidget *m_errors = nullptr;
};

} // namespace

TEST_F(FindingJumpTest, DoubleClickOpensTheSheetAtTheFindingsRow)
{
    struct Case
    {
        const char16_t *kbn;
        SheetWindow *(*window)();
        const char16_t *key;
        int row;
    };
    const Case cases[] = {
        {u"C9", []() -> SheetWindow * { return Frm_C1B::OpenC1B(); }, u"2", 2},
        {u"D9", []() -> SheetWindow * { return Frm_D1B::OpenD1B(); }, u"1", 2},
    };
    for (const Case &c : cases) {
        const QString kbn = QString::fromUtf16(c.kbn);
        SCOPED_TRACE(kbn.toStdString());
        ASSERT_EQ(c.window(), nullptr);
        doubleClick(kbn);
        SheetWindow *w = c.window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(activeChild(), w);
        EXPECT_EQ(w->document().header.lblKey, QString::fromUtf16(c.key));
        EXPECT_EQ(w->grid()->activeRow(), c.row);
        EXPECT_EQ(w->grid()->activeColumn(), 2);

        // The undo history starts at the sheet shown, not at the one the window opened on.
        const QStringList loaded = w->document().row(c.row);
        w->setCellText(c.row, 4, QStringLiteral("PL"));
        w->undoStep();
        w->runEditCommand(0);
        EXPECT_EQ(w->document().row(c.row), loaded);
        EXPECT_EQ(w->document().header.lblKey, QString::fromUtf16(c.key));
    }
    EXPECT_EQ(m_dialogs.texts(), QStringList());
}

TEST_F(FindingJumpTest, HeaderFindingShowsItsSheet)
{
    // Closed: the window opens on the finding's sheet.
    doubleClick(QStringLiteral("C1"));
    Frm_C1B *w = Frm_C1B::OpenC1B();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(activeChild(), w);
    EXPECT_EQ(w->document().header.lblKey, QStringLiteral("2"));

    // Open on another sheet: it moves to the finding's sheet.
    m_mdi->mdiArea()->closeAllSubWindows();
    QApplication::processEvents();
    openTakeOff();
    w = Frm_C1B::OpenC1B();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->document().header.lblKey, QStringLiteral("1"));
    doubleClick(QStringLiteral("C1"));
    EXPECT_EQ(Frm_C1B::OpenC1B(), w);
    EXPECT_EQ(activeChild(), w);
    EXPECT_EQ(w->document().header.lblKey, QStringLiteral("2"));
    EXPECT_EQ(m_dialogs.texts(), QStringList());
}

TEST_F(FindingJumpTest, EditedSheetIsSavedBeforeTheJump)
{
    openTakeOff();
    Frm_C1B *w = Frm_C1B::OpenC1B();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->document().header.lblKey, QStringLiteral("1"));
    w->findChild<QLineEdit *>(QStringLiteral("imKigou"))->setText(QStringLiteral("C1X"));

    doubleClick(QStringLiteral("C9"));
    EXPECT_EQ(stored(QStringLiteral("SELECT \"記号\" FROM \"拾い（Ｃ１）\" WHERE \"キー\" = 1")),
              QStringLiteral("C1X"));
    EXPECT_EQ(Frm_C1B::OpenC1B(), w);
    EXPECT_EQ(w->document().header.lblKey, QStringLiteral("2"));
    EXPECT_EQ(w->grid()->activeRow(), 2);

    // Back to the finding on the sheet already shown: the grid moves, the edits stay.
    w->setCellText(1, 4, QStringLiteral("PL"));
    w->grid()->setActiveCell(1, 4);
    doubleClick(QStringLiteral("C9"));
    EXPECT_EQ(w->document().cell(1, 4), QStringLiteral("PL"));
    EXPECT_EQ(w->grid()->activeRow(), 2);
    EXPECT_EQ(m_dialogs.texts(), QStringList());
}

TEST_F(FindingJumpTest, RefusedCommitStaysOnTheSheet)
{
    m_mdi->trigger(menu::mnu_D1);
    Frm_D1B *w = Frm_D1B::OpenD1B();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->document().header.lblKey, QStringLiteral("2"));
    auto *symbol = w->findChild<QLineEdit *>(QStringLiteral("imKigou"));
    symbol->clear();
    const QString listCount = QStringLiteral("SELECT COUNT(*) FROM \"登録リスト（Ｄ１）\"");

    // A list with rows but no symbol asks before it is dropped; "いいえ" keeps it on screen.
    m_dialogs.script({Answer::No});
    doubleClick(QStringLiteral("D9"));
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_TRUE(m_dialogs.messages()[0].text.startsWith(QStringLiteral("リストデータが未記入")));
    EXPECT_EQ(w->document().header.lblKey, QStringLiteral("2"));
    EXPECT_EQ(symbol->text(), QString());
    EXPECT_EQ(stored(listCount), QStringLiteral("2"));

    // "はい" drops it and the jump goes on.
    m_dialogs.script({Answer::Yes});
    doubleClick(QStringLiteral("D9"));
    EXPECT_EQ(m_dialogs.messages().size(), 2);
    EXPECT_EQ(stored(listCount), QStringLiteral("1"));
    EXPECT_EQ(w->document().header.lblKey, QStringLiteral("1"));
    EXPECT_EQ(w->grid()->activeRow(), 2);
}
