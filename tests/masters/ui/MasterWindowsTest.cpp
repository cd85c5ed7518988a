#include "calc/SheetCalc.h"
#include "common/Paths.h"
#include "common/ui/FormRegistry.h"
#include "db/Connection.h"
#include "db/DatabaseFiles.h"
#include "masters/ui/BuzaiEditor.h"
#include "masters/ui/BuzaiGrid.h"
#include "masters/ui/CodeMasterWindow.h"
#include "masters/ui/TugiteNameDialog.h"
#include "overview/BuzaiRefData.h"
#include "project/ProjectState.h"
#include "sheets/SheetClipboard.h"
#include "shell/CreateBukkenData.h"
#include "shell/ShellState.h"
#include "support/ProjectFrame.h"
#include "support/QtPrinters.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredRows.h"
#include "support/TempRoot.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using Answer = qmz3::common::Dialogs::Answer;

namespace qmz3::masters::ui {
namespace {

class MasterWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        common::paths().setRoot(m_root.root());
        m_master = common::mstFile(u"鉄骨部材マスター.SD3"_s);
        m_work = common::masterWorkFile(u"鉄骨部材マスター.SD3"_s);
    }
    void TearDown() override
    {
        shell::resetShellState();
        common::paths().reset();
    }
    // As the launcher does before the company editor opens.
    void makeWorkCopy() { ASSERT_TRUE(db::copyDatabase(m_master, m_work)); }
    QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QVariant scalar(const QString &file, const QString &sql, const QVariantList &params = {})
    {
        db::Connection cn;
        EXPECT_TRUE(cn.open(file, db::Connection::Mode::ReadOnly));
        return cn.scalar(sql, params).value();
    }
    static int rowOf(BuzaiGrid *grid, const QString &code)
    {
        for (int r = 1; r <= grid->rowCount(); ++r) {
            if (grid->cellText(r, 1) == code) {
                return r;
            }
        }
        return -1;
    }
    static int lastRow(BuzaiGrid *grid) { return grid->sheet().lastDataRow(); }
    // Whether a box told that something could not be read.
    static bool toldUnread(const test::ScriptedDialogs &dialogs)
    {
        const QStringList texts = dialogs.texts();
        return std::any_of(texts.begin(), texts.end(),
                           [](const QString &t) { return t.contains(u"を読み込めませんでした。"_s); });
    }
    // Materials tab, steel sheet, the sizes of kind `kind` on view.
    static void showSizes(BuzaiEditor &editor, int sheet, const QString &kind)
    {
        editor.tabSyuRyo()->setCurrentIndex(1);
        editor.tabSel(1)->setCurrentIndex(sheet);
        const int row = rowOf(editor.ssRyoT(sheet), kind);
        ASSERT_GT(row, 0);
        editor.ssRyoT_Click(sheet, row);
        ASSERT_EQ(editor.CurKind(sheet), kind);
    }

    test::TempRoot m_root;
    QString m_master;
    QString m_work;
};

TEST_F(MasterWindows, ANewHSizeSavedInTheCompanyMasterReachesANewProject)
{
    makeWorkCopy();
    test::ScriptedDialogs dialogs{Answer::Yes};
    {
        BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
        ASSERT_TRUE(editor.isUsable());
        showSizes(editor, 0, u"H"_s);
        BuzaiGrid *sizes = editor.ssRyo(0);
        const int row = lastRow(sizes) + 1;
        const QStringList cells = {QString(), u"1000"_s,  u"400"_s, u"19"_s,
                                   u"36"_s,   u"314.5"_s, u"3.7"_s, u"H1K"_s};
        for (int c = 2; c <= 8; ++c) {
            sizes->setCellText(row, c, cells[c - 1]);
        }
        EXPECT_EQ(editor.shownPicture(), u"H"_s);
        editor.close();
        EXPECT_TRUE(editor.isHidden());
    }
    EXPECT_EQ(dialogs.texts(), QStringList{u"修正内容を保存しますか？"_s});
    EXPECT_FALSE(QFileInfo::exists(m_work));
    EXPECT_EQ(
        scalar(
            m_master,
            u"SELECT \"単位重量\" FROM \"材料マスター\" WHERE \"材種コード\" = 'H' AND \"サイズＡ\" = 1000"_s)
            .toDouble(),
        314.5);

    ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s)) << qPrintable(dialogs.texts().join(u'\n'));
    const QString project = project::projectState().WorkFile;
    EXPECT_EQ(scalar(project, u"SELECT \"省略記号\" FROM \"物件材料マスター\" WHERE \"材種コード\" = 'H' AND "
                              u"\"サイズＡ\" = 1000 "
                              "AND \"サイズＢ\" = 400"_s)
                  .toString(),
              u"H1K"_s);

    // The new project offers the size in its member lists and calculates with its unit weight,
    // whether the row names the size or only its abbreviation.
    db::Connection cn;
    ASSERT_TRUE(cn.open(project));
    EXPECT_TRUE(overview::BuzaiRefData(cn, false)
                    .sizes(u"H"_s)
                    .contains(QStringList{u"H"_s, u"1000.0"_s, u"400.0"_s, u"19.0"_s, u"36.0"_s}));
    auto gridRow = [](std::initializer_list<std::pair<int, QString>> cells) {
        QStringList row(42);
        for (const auto &[column, text] : cells) {
            row[column - 1] = text;
        }
        return row;
    };
    const calc::SheetCalcResult r = calc::CalcSheet(
        cn, project::SheetKind::TakeOff, calc::ReadSheetHead(project::SheetKind::TakeOff, {}),
        {gridRow({{4, u"H"_s}, {5, u"1000"_s}, {7, u"400"_s}, {9, u"19"_s}, {11, u"36"_s}, {15, u"2000"_s},
                  {16, u"1"_s}}),
         gridRow({{4, u"H"_s}, {15, u"2000"_s}, {16, u"1"_s}, {35, u"H1K"_s}})});
    ASSERT_TRUE(r.ok) << qPrintable(r.error);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(r.rows[i].unitWeight, u"314.500"_s) << i;
        EXPECT_EQ(r.rows[i].weight, u"629.00"_s) << i;
    }
}

// The kind list of the materials tab by keys, in the company editor and the project's: an arrow
// shows the sizes and the name of the kind it moves to, Return and Space take the highlighted row,
// and sizes the check refuses keep their kind on view, as a click does.
// A click on the cell already current, then typing at once (within the double-click time, while
// the click's own edit waits): the typed text replaces the cell's, its first key included.
TEST_F(MasterWindows, AKeyTypedRightAfterAClickOnTheCurrentCellIsKept)
{
    test::ScriptedDialogs dialogs{Answer::No};
    makeWorkCopy();
    BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
    ASSERT_TRUE(editor.isUsable());
    editor.show();
    editor.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    BuzaiGrid *kinds = editor.ssSyu(0);
    kinds->setFocus();
    kinds->setActiveCell(1, 2);
    QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {},
                      kinds->visualRect(kinds->model()->index(0, 1)).center());
    QTest::keyClicks(kinds, u"X"_s);
    QTest::keyClicks(QApplication::focusWidget(), u"YZ"_s);
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    kinds->endEdit();
    EXPECT_EQ(kinds->activeRow(), 1);
    EXPECT_EQ(kinds->cellText(1, 2), u"XYZ"_s);
}

TEST_F(MasterWindows, TheKindListFollowsTheKeys)
{
    for (const auto variant : {BuzaiEditor::Variant::Company, BuzaiEditor::Variant::Project}) {
        const bool company = variant == BuzaiEditor::Variant::Company;
        SCOPED_TRACE(company ? "company" : "project");
        test::ScriptedDialogs dialogs;
        db::Connection project;
        if (company) {
            makeWorkCopy();
        } else {
            ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s));
            ASSERT_TRUE(project.open(project::projectState().WorkFile));
        }
        BuzaiEditor editor(variant, company ? nullptr : &project, test::recordingPrinting());
        ASSERT_TRUE(editor.isUsable());
        editor.show();
        editor.tabSyuRyo()->setCurrentIndex(1);
        BuzaiGrid *kinds = editor.ssRyoT(0);
        BuzaiGrid *sizes = editor.ssRyo(0);
        const int h = rowOf(kinds, u"H"_s);
        ASSERT_GT(h, 1);
        ASSERT_GT(lastRow(kinds), h);
        kinds->setFocus();
        const auto name = [&] { return editor.findChild<QLabel *>(u"lblRyoName(0)"_s)->text(); };
        const auto shows = [&](int row) {
            const QString kind = kinds->cellText(row, 1);
            EXPECT_EQ(editor.CurKind(0), kind) << row;
            EXPECT_EQ(kinds->activeRow(), row);
            if (lastRow(sizes) > 0) {
                EXPECT_EQ(sizes->cellText(1, 1), kind) << row;
            }
        };
        editor.ssRyoT_Click(0, h - 1);
        const QString before = name();
        QTest::keyClick(kinds, Qt::Key_Down);
        shows(h);
        EXPECT_GT(lastRow(sizes), 0);
        EXPECT_NE(name(), before);
        QTest::keyClick(kinds, Qt::Key_Up);
        shows(h - 1);
        EXPECT_EQ(name(), before);
        const struct
        {
            Qt::Key key;
            int row;
        } takes[] = {{Qt::Key_Return, h + 1}, {Qt::Key_Space, h}};
        for (const auto &t : takes) {
            kinds->setActiveCell(t.row, 1); // highlighted, not yet taken
            QTest::keyClick(kinds, t.key);
            shows(t.row);
        }

        // Two rows of one size: the check refuses the move and the kind stays on view.
        const int bad = lastRow(sizes) + 1;
        for (int c = 1; c <= sizes->columnCount(); ++c) {
            sizes->setCellText(bad, c, sizes->cellText(1, c));
        }
        QTest::keyClick(kinds, Qt::Key_Down);
        EXPECT_EQ(dialogs.texts().size(), 1);
        shows(h);
        for (int c = 1; c <= sizes->columnCount(); ++c) {
            sizes->setCellText(bad, c, QString());
        }
        dialogs.clear();
        dialogs.script({Answer::No, Answer::Yes});
        editor.close();
        EXPECT_FALSE(editor.isVisible());
    }
}

// Moving the cursor, turning the tabs and looking at other kinds change nothing: the company
// member master and the code masters (材質ﾏｽﾀｰ among them) close without asking, and the master
// stays as it was. A name typed and not yet entered is a change.
TEST_F(MasterWindows, OnlyTheCursorMovedClosesWithoutAQuestion)
{
    makeWorkCopy();
    const QByteArray before = bytes(m_master);
    {
        test::ScriptedDialogs dialogs;
        BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
        editor.show();
        editor.ssSyu(0)->setActiveCell(3, 2);
        editor.tabSel(0)->setCurrentIndex(1);
        editor.tabSyuRyo()->setCurrentIndex(1);
        showSizes(editor, 0, u"L"_s);
        editor.ssRyo(0)->setActiveCell(2, 3);
        editor.close();
        EXPECT_FALSE(editor.isVisible());
        EXPECT_EQ(dialogs.texts(), QStringList());
    }
    EXPECT_EQ(bytes(m_master), before);
    EXPECT_FALSE(QFileInfo::exists(m_work));

    // Rows deleted by the popup's command (its key) are a change: the close asks.
    makeWorkCopy();
    {
        test::ScriptedDialogs dialogs{Answer::Ok, Answer::Cancel};
        BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
        editor.show();
        BuzaiGrid *steel = editor.ssSyu(0);
        steel->setFocus();
        const int ct = rowOf(steel, u"CT"_s);
        steel->setCurrentCell(ct - 1, 0);
        steel->selectRows(ct, ct);
        QTest::keyClick(steel, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(rowOf(steel, u"CT"_s), -1);
        editor.close();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(dialogs.texts(), (QStringList{u"行削除を行います。よろしいですか？"_s, u"修正内容を保存しますか？"_s}));
    }

    const QString zaisitu = common::mstFile(codeMasterInfo(CodeMaster::Zaisitu).file);
    const QByteArray names = bytes(zaisitu);
    test::ScriptedDialogs dialogs;
    CodeMasterWindow window(CodeMaster::Zaisitu, zaisitu);
    window.show();
    window.grid()->setCurrentCell(4, 0);
    window.grid()->setCurrentCell(1, 0);
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(bytes(zaisitu), names);

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.grid()->setFocus();
    window.grid()->edit(window.grid()->model()->index(1, 0));
    ASSERT_NE(QApplication::focusWidget(), window.grid());
    QTest::keyClicks(QApplication::focusWidget(), u"SM490"_s);
    dialogs.script({Answer::Cancel});
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dialogs.texts(), QStringList{u"すべて保存しますか"_s});
}

// Return on a focused 閉じる presses it, as Space does, in every master window and its joint-name
// dialogs, the company's and the project's: no button of theirs stands in for the focused one.
TEST_F(MasterWindows, ReturnOnAFocusedCloseButtonPressesIt)
{
    makeWorkCopy();
    test::ScriptedDialogs dialogs;
    ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s));
    db::Connection project;
    ASSERT_TRUE(project.open(project::projectState().WorkFile));
    db::Connection work;
    ASSERT_TRUE(work.open(m_work));
    test::RecordingFrame frame;
    frame.show();
    const QString zaisitu = common::mstFile(codeMasterInfo(CodeMaster::Zaisitu).file);
    const auto projectEditor = [&] {
        return showProjectBuzaiEditor(project, test::recordingPrinting(), frame);
    };
    const struct
    {
        const char *window;
        std::function<QWidget *()> open; // a window of its own, or one that deletes itself on closing
        const char *button;
    } cases[] = {
        {"継手名称設定 (company)",
         [&] {
             return new TugiteNameDialog(BuzaiEditor::Variant::Company, work, BuzaiTables::company(), {});
         },
         "Command1"},
        {"材質ﾏｽﾀｰ", [&] { return new CodeMasterWindow(CodeMaster::Zaisitu, zaisitu); }, "Command1"},
        {"部材ﾏｽﾀｰﾒﾝﾃﾅﾝｽ",
         [] { return new BuzaiEditor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting()); },
         "cmdClose"},
        {"部材編集", projectEditor, "cmdClose"},
        {"継手名称設定 (project)",
         [&] {
             BuzaiEditor *editor = projectEditor();
             EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
             editor->SSCommand1_Click();
             return common::loadedForm(u"Frm_継手名称"_s);
         },
         "Command1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<QWidget> window = c.open();
        ASSERT_TRUE(window);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        auto *close = window->findChild<QPushButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(close, nullptr);
        close->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(window->focusWidget(), close);
        QTest::keyClick(close, Qt::Key_Return);
        EXPECT_TRUE(window && !window->isVisible());
        if (window && !window->testAttribute(Qt::WA_DeleteOnClose)) {
            delete window;
        }
        QApplication::processEvents();
    }
    // The project editor the last dialog stood over.
    if (BuzaiEditor *open = common::loadedWindow<BuzaiEditor>(common::WindowId::Frm_部材編集)) {
        open->close();
    }
    QApplication::processEvents();
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// The project editor deleted with its 継手名称設定 open (the frame going under both) takes the dialog
// along, and the dialog's going does not reach back into the editor's button, gone before it.
TEST_F(MasterWindows, TheProjectEditorDeletedUnderItsJointNamesTakesThemAlong)
{
    test::ScriptedDialogs dialogs;
    ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s));
    db::Connection project;
    ASSERT_TRUE(project.open(project::projectState().WorkFile));
    test::RecordingFrame frame;
    frame.show();
    QPointer<BuzaiEditor> editor = showProjectBuzaiEditor(project, test::recordingPrinting(), frame);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->SSCommand1_Click();
    QPointer<QWidget> names = common::loadedForm(u"Frm_継手名称"_s);
    ASSERT_TRUE(names);
    delete editor.data();
    EXPECT_TRUE(names.isNull());
}

TEST_F(MasterWindows, NoThenYesLeavesTheMasterAsItWas)
{
    makeWorkCopy();
    const QByteArray before = bytes(m_master);
    test::ScriptedDialogs dialogs{Answer::No, Answer::No, Answer::No, Answer::Yes};
    {
        BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
        // Saved into the work copy by the tab change, then dropped.
        BuzaiGrid *steel = editor.ssSyu(0);
        const int row = lastRow(steel) + 1;
        steel->setCellText(row, 1, u"ZZ"_s);
        steel->setCellText(row, 3, u"ｍ"_s);
        editor.tabSyuRyo()->setCurrentIndex(1);
        EXPECT_GT(rowOf(editor.ssRyoT(0), u"ZZ"_s), 0);
        editor.close();
    }
    EXPECT_EQ(dialogs.texts(),
              (QStringList{u"修正内容を保存しますか？"_s, u"保存しなくてもよろしいですか？"_s,
                           u"修正内容を保存しますか？"_s, u"保存しなくてもよろしいですか？"_s}));
    EXPECT_EQ(bytes(m_master), before);
    EXPECT_FALSE(QFileInfo::exists(m_work));
}

TEST_F(MasterWindows, AFailedCheckKeepsTheWindowOpenAndTheTabInPlace)
{
    makeWorkCopy();
    test::ScriptedDialogs dialogs;
    BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
    editor.show();
    BuzaiGrid *bolts = editor.ssSyu(1);
    const int row = lastRow(bolts) + 1;
    bolts->setCellText(row, 1, u"h"_s); // the steel kind H in another case
    bolts->setCellText(row, 3, u"個"_s);
    editor.tabSyuRyo()->setCurrentIndex(1);
    EXPECT_EQ(editor.tabSyuRyo()->currentIndex(), 0);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].endsWith(u"の材種ｺｰﾄﾞが重複しています。"_s));

    dialogs.clear();
    dialogs.script({Answer::Yes});
    editor.close();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(dialogs.texts().size(), 2);
    EXPECT_TRUE(QFileInfo::exists(m_work));
    // Nothing reached the work copy.
    EXPECT_EQ(
        scalar(m_work,
               u"SELECT COUNT(*) FROM \"材種マスター\" WHERE \"分類コード\" = 2 AND \"材種コード\" = 'h'"_s)
            .toInt(),
        0);
    dialogs.script({Answer::No, Answer::Yes});
    editor.close();
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(MasterWindows, SpecialKindsAreNotCutAndRowsDeleteAfterTheQuestion)
{
    makeWorkCopy();
    test::ScriptedDialogs dialogs;
    BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
    BuzaiGrid *steel = editor.ssSyu(0);
    const int pl = rowOf(steel, u"PL"_s);
    steel->setCurrentCell(pl - 1, 1);
    steel->setRangeSelected(QTableWidgetSelectionRange(pl - 1, 1, pl - 1, 1), true);
    editor.popupCommand(0);
    EXPECT_EQ(dialogs.texts(), QStringList{u"特殊材種の｢切り取り｣｢ｸﾘｱ｣｢削除｣はできません。"_s});
    EXPECT_FALSE(steel->cellText(pl, 2).isEmpty());

    const int h = rowOf(steel, u"H"_s);
    const int count = lastRow(steel);
    steel->clearSelection();
    steel->setCurrentCell(h - 1, 0);
    steel->selectRows(h, h);
    dialogs.clear();
    dialogs.script({Answer::Cancel});
    editor.popupCommand(6);
    EXPECT_EQ(lastRow(steel), count);
    dialogs.script({Answer::Ok});
    editor.popupCommand(6);
    EXPECT_EQ(lastRow(steel), count - 1);
    EXPECT_EQ(rowOf(steel, u"H"_s), -1);
}

TEST_F(MasterWindows, RowsCopiedBeforeTheEditorClosedAreInsertedAfterItOpensAgain)
{
    makeWorkCopy();
    sheets::resetClipState();
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    QStringList copied;
    {
        BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
        BuzaiGrid *steel = editor.ssSyu(0);
        const int ct = rowOf(steel, u"CT"_s);
        steel->setCurrentCell(ct - 1, 0);
        steel->selectRows(ct, ct + 1);
        editor.popupCommand(1); // ｺﾋﾟｰ
        copied = QStringList{steel->cellText(ct, 1), steel->cellText(ct + 1, 1)};
        editor.close();
    }
    makeWorkCopy();
    BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
    ASSERT_TRUE(editor.isUsable());
    BuzaiGrid *steel = editor.ssSyu(0);
    const int count = lastRow(steel);
    steel->setCurrentCell(0, 0);
    steel->selectRows(1, 1);
    editor.popupCommand(4); // 行挿入(ｺﾋﾟｰ)
    EXPECT_EQ(lastRow(steel), count + 2);
    EXPECT_EQ((QStringList{steel->cellText(1, 1), steel->cellText(2, 1)}), copied);
}

// The popup's clipboard and row commands on their keys: Ctrl+C on whole rows copies the rows into
// the grids' clip state, as ｺﾋﾟｰ does; Ctrl+V pastes them and Ctrl+I inserts them; Ctrl+C on a cell
// copies the cell, and the rows copied before are no longer what the clip state holds.
TEST_F(MasterWindows, TheEditKeysDoWhatThePopupsCommandsDo)
{
    makeWorkCopy();
    sheets::resetClipState();
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
    ASSERT_TRUE(editor.isUsable());
    editor.show();
    BuzaiGrid *steel = editor.ssSyu(0);
    steel->setFocus();
    const int ct = rowOf(steel, u"CT"_s);
    const QStringList copied{steel->cellText(ct, 1), steel->cellText(ct + 1, 1)};
    const auto rowsOnView = [&](int row) { return QStringList{steel->cellText(row, 1), steel->cellText(row + 1, 1)}; };
    steel->setCurrentCell(ct - 1, 0);
    steel->selectRows(ct, ct + 1);
    QTest::keyClick(steel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(sheets::clipState().gClipRows);
    EXPECT_EQ(sheets::clipState().gClipRowCount, 2);

    // Inserted at the top, then pasted over the two rows under them.
    const int count = lastRow(steel);
    steel->clearSelection();
    steel->setCurrentCell(0, 0);
    steel->selectRows(1, 1);
    QTest::keyClick(steel, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(lastRow(steel), count + 2);
    EXPECT_EQ(rowsOnView(1), copied);
    steel->clearSelection();
    steel->setCurrentCell(2, 0);
    steel->selectRows(3, 4);
    QTest::keyClick(steel, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rowsOnView(3), copied);
    EXPECT_EQ(lastRow(steel), count + 2);

    // A cell copied by its key: the clip state follows, rows are no longer inserted.
    editor.popupCommand(1);
    steel->clearSelection();
    steel->setCurrentCell(0, 1);
    steel->setRangeSelected(QTableWidgetSelectionRange(0, 1, 0, 1), true);
    QTest::keyClick(steel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(sheets::clipState().gClipRows);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), steel->cellText(1, 2));
    editor.close();
}

TEST_F(MasterWindows, ProjectSizesAreAddedToTheCompanyMaster)
{
    test::ScriptedDialogs dialogs;
    ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s));
    db::Connection project;
    ASSERT_TRUE(project.open(project::projectState().WorkFile));
    test::RecordingFrame frame;
    frame.show();
    QStringList &menuStates = frame.reports;
    BuzaiEditor *editor = showProjectBuzaiEditor(project, test::recordingPrinting(), frame);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(test::takesClick(frame.mdiArea()));
    EXPECT_EQ(menuStates.value(0), u"Frm_部材編集0"_s);
    // Coming back to the editor from another window switches the MDI menus off again.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    menuStates.clear();
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    EXPECT_EQ(menuStates, QStringList{u"Frm_部材編集0"_s});
    menuStates.clear();
    showSizes(*editor, 0, u"H"_s);
    BuzaiGrid *sizes = editor->ssRyo(0);
    const int row = lastRow(sizes) + 1;
    sizes->setCellText(row, 2, u"1234"_s);
    sizes->setCellText(row, 3, u"5"_s);
    sizes->setCellText(row, 6, u"77"_s);
    sizes->setCurrentCell(row - 1, 0);
    sizes->selectRows(row, row);
    dialogs.script({Answer::No});
    editor->popupCommand(9);
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(u"部材ﾏｽﾀｰに[材種ｺｰﾄﾞ][ｻｲｽﾞA]"_s));
    EXPECT_EQ(
        scalar(
            m_master,
            u"SELECT \"単位重量\" FROM \"材料マスター\" WHERE \"材種コード\" = 'H' AND \"サイズＡ\" = 1234"_s)
            .toDouble(),
        77.0);

    // Closing saves into the project without a question and gives the frame back.
    editor->close();
    QApplication::processEvents();
    EXPECT_TRUE(test::takesClick(frame.mdiArea()));
    EXPECT_EQ(menuStates.value(menuStates.size() - 1), u"Frm_部材編集1"_s);
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(
        project.scalar(u"SELECT COUNT(*) FROM \"物件材料マスター\" WHERE \"サイズＡ\" = 1234"_s).value().toInt(), 1);
}

TEST_F(MasterWindows, JointNamesSaveOnClosingAndRelabelTheOptions)
{
    makeWorkCopy();
    test::ScriptedDialogs dialogs;
    BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
    EXPECT_EQ(editor.optTsugite(1)->text(), u"1:突合せ"_s);
    db::Connection cn;
    ASSERT_TRUE(cn.open(m_work));
    int relabelled = 0;
    TugiteNameDialog dialog(BuzaiEditor::Variant::Company, cn, BuzaiTables::company(), [&] { ++relabelled; });
    auto *box2 = dialog.findChild<QLineEdit *>(u"ImText1(2)"_s);
    ASSERT_TRUE(box2);
    EXPECT_EQ(box2->text(), u"かど"_s);
    box2->clear();
    dialog.close();
    EXPECT_EQ(relabelled, 1);
    EXPECT_EQ(cn.scalar(u"SELECT \"継手名称\" FROM \"継手コード名称\" WHERE \"継手コード\" = 2"_s).value().toString(),
              u" "_s);
    editor.SetTsugiteCaptions();
    EXPECT_EQ(editor.optTsugite(2)->text(), u"2: "_s);
    // A renamed joint is a change of the master: closing asks whether to keep it.
    dialogs.clear();
    dialogs.script({Answer::Cancel});
    editor.close();
    EXPECT_EQ(dialogs.texts(), QStringList{u"修正内容を保存しますか？"_s});
}

// A save that fails keeps the dialog and the typed names unless the user lets them go.
TEST_F(MasterWindows, JointNamesThatCannotBeSavedAreKeptUntilTheUserLetsThemGo)
{
    makeWorkCopy();
    db::Connection cn;
    ASSERT_TRUE(cn.open(m_work));
    ASSERT_TRUE(cn.exec(
        u"CREATE TRIGGER fail BEFORE UPDATE ON \"継手コード名称\" BEGIN SELECT RAISE(ABORT, 'disk full'); END"_s));
    test::ScriptedDialogs dialogs;
    TugiteNameDialog dialog(BuzaiEditor::Variant::Company, cn, BuzaiTables::company(), {});
    dialog.show();
    auto *box2 = dialog.findChild<QLineEdit *>(u"ImText1(2)"_s);
    ASSERT_TRUE(box2);
    box2->setText(u"新しい名前"_s);

    dialogs.script({Answer::Ok, Answer::No});
    EXPECT_FALSE(dialog.close());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(box2->text(), u"新しい名前"_s);
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(dialogs.messages()[1].text, u"保存しなくてもよろしいですか？"_s);

    dialogs.script({Answer::Ok, Answer::Yes});
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(cn.scalar(u"SELECT \"継手名称\" FROM \"継手コード名称\" WHERE \"継手コード\" = 2"_s).value().toString(),
              u"かど"_s);
}

TEST_F(MasterWindows, WeldSizesStayUnderTheJointTypeTheyWereLoadedWith)
{
    makeWorkCopy();
    test::ScriptedDialogs dialogs{Answer::Yes};
    {
        BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
        showSizes(editor, 2, u"WQ"_s);
        editor.optTsugite(3)->setChecked(true);
        editor.optTsugite_Click(3);
        EXPECT_EQ(editor.CurTsugite(), 3);
        const int stored =
            scalar(
                m_work,
                u"SELECT COUNT(*) FROM \"溶接マスター\" WHERE \"継手コード\" = 3 AND \"材種コード\" = 'WQ'"_s)
                .toInt();
        EXPECT_EQ(lastRow(editor.ssRyo(2)), stored);
        editor.ssRyo(2)->setCellText(stored + 1, 2, u"99"_s);
        editor.ssRyo(2)->setCellText(stored + 1, 3, u"4"_s);
        // The option changes without a load: the rows still go under joint type 3.
        editor.optTsugite(1)->setChecked(true);
        editor.close();
    }
    EXPECT_EQ(
        scalar(m_master,
               u"SELECT \"継手コード\" FROM \"溶接マスター\" WHERE \"換算率\" = 4 AND \"溶接サイズ\" = 99"_s)
            .toInt(),
        3);
}

// Typing into the active cell: the first key opens the editor, the others go to it.
void typeInto(BuzaiGrid &grid, const QString &text)
{
    QTest::keyClicks(&grid, text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

TEST_F(MasterWindows, TypedAbbreviationsAreUpperCaseSingleByte)
{
    BuzaiGrid grid(BuzaiMode::SteelSizes, buzaiColumns(BuzaiMode::SteelSizes, {}));
    grid.setRowCount(3);
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    grid.setCurrentCell(0, SizeCol::Abbreviation - 1);
    typeInto(grid, u"ab"_s);
    QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, u"鋼"_s);
    QApplication::sendEvent(QApplication::focusWidget(), &wide);
    QTest::keyClicks(QApplication::focusWidget(), u"c"_s);
    grid.endEdit();
    EXPECT_EQ(grid.cellText(1, SizeCol::Abbreviation), u"ABC"_s);
    // Sizes take numbers only.
    grid.setCurrentCell(1, SizeCol::A - 1);
    typeInto(grid, u"1x2.5"_s);
    grid.endEdit();
    EXPECT_EQ(grid.cellText(2, SizeCol::A), u"12.5"_s);
    // The kind column of a material sheet is never typed into.
    grid.setCurrentCell(2, 0);
    typeInto(grid, u"H"_s);
    grid.endEdit();
    EXPECT_TRUE(grid.cellText(3, 1).isEmpty());
}

// A read of the member master editor's load that fails at any statement (an I/O error, a lock held
// past the busy wait) is told, and what the user does next, Yes to every question, stores nothing
// over the master: a sheet that was not read whole is never saved over its kinds or sizes. The
// project's 部材編集 takes the same path into the project.
TEST_F(MasterWindows, AnEditorSheetNotReadWholeIsToldAndNeverSaved)
{
    ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s));
    db::Connection project;
    ASSERT_TRUE(project.open(project::projectState().WorkFile));
    const struct
    {
        BuzaiEditor::Variant variant;
        const char *name;
    } variants[] = {
        {BuzaiEditor::Variant::Company, "部材ﾏｽﾀｰﾒﾝﾃﾅﾝｽ"},
        {BuzaiEditor::Variant::Project, "部材編集"},
    };
    for (const auto &v : variants) {
        SCOPED_TRACE(v.name);
        const bool company = v.variant == BuzaiEditor::Variant::Company;
        const auto stored = [&] { return company ? test::storedRows(m_master) : test::storedRows(project); };
        const auto open = [&] {
            if (company) {
                makeWorkCopy();
            }
            return std::make_unique<BuzaiEditor>(v.variant, company ? nullptr : &project,
                                                 test::recordingPrinting());
        };
        qint64 statements = 0;
        {
            // Read whole and saved, the rows are as the editor writes them: the rows to keep.
            test::ScriptedDialogs dialogs{Answer::Yes};
            db::faults::failStatement(0);
            auto clean = open();
            statements = db::faults::statementsRun();
            ASSERT_TRUE(clean->isUsable());
            ASSERT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
            clean->close();
        }
        ASSERT_GT(statements, 0);
        const QStringList before = stored();
        for (qint64 n = 1; n <= statements; ++n) {
            SCOPED_TRACE(n);
            test::ScriptedDialogs dialogs{Answer::Yes, Answer::Yes, Answer::Yes};
            db::faults::failStatement(n);
            auto editor = open();
            db::faults::failStatement(0);
            EXPECT_TRUE(toldUnread(dialogs) || !editor->isUsable())
                << qPrintable(dialogs.texts().join(u'\n'));
            EXPECT_FALSE(dialogs.texts().isEmpty());
            if (editor->isUsable()) {
                editor->close(); // saves everything, and the company editor's copy replaces the master
            }
            editor.reset();
            EXPECT_EQ(test::changedRows(before, stored()), QStringList());
        }
    }
}

// The sizes of the kind clicked cannot be read: the click is told, and neither the next click on
// another kind nor saving everything writes the empty sheet over the kind's sizes.
TEST_F(MasterWindows, SizesNotReadWholeAreNeverSavedOverTheKind)
{
    const auto open = [&] {
        makeWorkCopy();
        auto editor =
            std::make_unique<BuzaiEditor>(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
        editor->tabSyuRyo()->setCurrentIndex(1);
        return editor;
    };
    qint64 statements = 0;
    int clicked = 0, next = 0;
    {
        test::ScriptedDialogs dialogs{Answer::Yes};
        auto clean = open();
        ASSERT_TRUE(clean->isUsable());
        clicked = rowOf(clean->ssRyoT(0), u"L"_s);
        next = rowOf(clean->ssRyoT(0), u"H"_s);
        ASSERT_GT(clicked, 0);
        ASSERT_GT(next, 0);
        db::faults::failStatement(0);
        clean->ssRyoT_Click(0, clicked);
        statements = db::faults::statementsRun();
        ASSERT_EQ(clean->CurKind(0), u"L"_s);
        ASSERT_GT(lastRow(clean->ssRyo(0)), 0);
        ASSERT_TRUE(dialogs.texts().isEmpty()) << qPrintable(dialogs.texts().join(u'\n'));
        clean->close();
    }
    ASSERT_GT(statements, 0);
    const QStringList before = test::storedRows(m_master);
    for (qint64 n = 1; n <= statements; ++n) {
        SCOPED_TRACE(n);
        test::ScriptedDialogs dialogs{Answer::Yes, Answer::Yes, Answer::Yes};
        auto editor = open();
        db::faults::failStatement(n);
        editor->ssRyoT_Click(0, clicked);
        db::faults::failStatement(0);
        EXPECT_FALSE(dialogs.texts().isEmpty()); // a failed save or a failed read, told
        editor->ssRyoT_Click(0, next);
        // An edit taken back: the close asks, and its save passes over the sheet not read.
        BuzaiGrid *sizes = editor->ssRyo(0);
        const QString kept = sizes->cellText(1, 8);
        sizes->setCellText(1, 8, kept + u'Z');
        sizes->setCellText(1, 8, kept);
        dialogs.clear();
        editor->close();
        EXPECT_EQ(dialogs.texts().value(0), u"修正内容を保存しますか？"_s);
        editor.reset();
        EXPECT_EQ(test::changedRows(before, test::storedRows(m_master)), QStringList());
    }
}

// The joint names cannot be read at any statement of the name dialog's load: the failure is told
// and closing the dialog stores no blank names over them.
TEST_F(MasterWindows, JointNamesNotReadAreToldAndNeverSaved)
{
    makeWorkCopy();
    db::Connection cn;
    ASSERT_TRUE(cn.open(m_work));
    const QStringList before = test::storedRows(cn);
    db::faults::failStatement(0);
    {
        test::ScriptedDialogs dialogs;
        TugiteNameDialog clean(BuzaiEditor::Variant::Company, cn, BuzaiTables::company(), [] {});
        ASSERT_TRUE(dialogs.texts().isEmpty());
    }
    const qint64 statements = db::faults::statementsRun();
    ASSERT_GT(statements, 0);
    for (qint64 n = 1; n <= statements; ++n) {
        SCOPED_TRACE(n);
        test::ScriptedDialogs dialogs{Answer::Ok, Answer::Yes, Answer::Yes};
        db::faults::failStatement(n);
        TugiteNameDialog dialog(BuzaiEditor::Variant::Company, cn, BuzaiTables::company(), [] {});
        db::faults::failStatement(0);
        EXPECT_TRUE(toldUnread(dialogs)) << qPrintable(dialogs.texts().join(u'\n'));
        dialog.close();
        EXPECT_EQ(test::changedRows(before, test::storedRows(cn)), QStringList());
    }
}

// A code master that cannot be read at any statement of its load is told, and the close stores no
// blank names over the master, whatever the user answers.
TEST_F(MasterWindows, ACodeMasterNotReadWholeIsToldAndSavesNothing)
{
    for (int m = 0; m <= int(CodeMaster::Kozo); ++m) {
        const CodeMasterInfo &info = codeMasterInfo(CodeMaster(m));
        SCOPED_TRACE(qPrintable(info.file));
        const QString path = common::mstFile(info.file);
        const QStringList before = test::storedRows(path);
        ASSERT_GT(before.size(), 1);
        db::faults::failStatement(0);
        {
            CodeMasterWindow clean(CodeMaster(m), path);
        }
        const qint64 statements = db::faults::statementsRun();
        ASSERT_GT(statements, 0);
        for (qint64 n = 1; n <= statements; ++n) {
            SCOPED_TRACE(n);
            test::ScriptedDialogs dialogs{Answer::Yes, Answer::Yes};
            db::faults::failStatement(n);
            CodeMasterWindow window(CodeMaster(m), path);
            db::faults::failStatement(0);
            const QStringList told = dialogs.texts();
            EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const QString &t) {
                return t.startsWith(info.file + u"を読み込めませんでした。"_s);
            })) << qPrintable(told.join(u'\n'));
            window.show();
            window.close();
            EXPECT_FALSE(window.isVisible());
            EXPECT_EQ(test::changedRows(before, test::storedRows(path)), QStringList());
        }
    }
}

TEST_F(MasterWindows, CodeMasterWindowAsksUntilDecidedAndNewProjectsTakeTheMemo)
{
    const QString memo = common::mstFile(u"鉄骨メモマスター.SD3"_s);
    {
        test::ScriptedDialogs dialogs{Answer::No, Answer::No, Answer::Cancel};
        CodeMasterWindow window(CodeMaster::Memo, memo);
        window.show();
        window.grid()->item(0, 0)->setText(u"柱'梁\"継手"_s);
        window.close();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(dialogs.texts(), (QStringList{u"すべて保存しますか"_s, u"保存しなくてもよろしいですか？"_s,
                                                u"すべて保存しますか"_s}));
        // A name longer than 16 bytes is cut at a whole character.
        window.grid()->item(1, 0)->setText(u"ABCDEFGHIJKLMNO鋼"_s);
        EXPECT_EQ(window.grid()->item(1, 0)->text(), u"ABCDEFGHIJKLMNO"_s);
        dialogs.script({Answer::Yes});
        window.close();
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(scalar(memo, u"SELECT \"メモ\" FROM \"メモ\" WHERE \"キー\" = 1"_s).toString(),
              u"柱'梁\"継手"_s);
    test::ScriptedDialogs dialogs;
    ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s));
    EXPECT_EQ(scalar(project::projectState().WorkFile,
                     u"SELECT \"メモ\" FROM \"物件メモマスター\" WHERE \"キー\" = 1"_s)
                  .toString(),
              u"柱'梁\"継手"_s);

    // The structure master shows its codes beside the names.
    CodeMasterWindow kozo(CodeMaster::Kozo, common::mstFile(u"鉄骨構造ﾏｽﾀｰ.SD3"_s));
    EXPECT_EQ(kozo.grid()->columnCount(), 2);
    EXPECT_EQ(kozo.grid()->item(8, 0)->text(), u"9"_s);
}

// A right click on a row's heading opens the grid's popup, as one on its cells does, for that row.
TEST_F(MasterWindows, ARightClickOnARowHeadingOpensThePopupForTheRow)
{
    makeWorkCopy();
    test::ScriptedDialogs dialogs{Answer::No, Answer::Yes};
    BuzaiEditor editor(BuzaiEditor::Variant::Company, nullptr, test::recordingPrinting());
    ASSERT_TRUE(editor.isUsable());
    editor.show();
    for (const bool materials : {true, false}) {
        SCOPED_TRACE(materials ? "材料" : "材種");
        BuzaiGrid *grid = editor.ssSyu(0);
        if (materials) {
            showSizes(editor, 0, editor.ssRyoT(0)->cellText(1, 1));
            grid = editor.ssRyo(0);
        } else {
            editor.tabSyuRyo()->setCurrentIndex(0);
            editor.tabSel(0)->setCurrentIndex(0);
        }
        QApplication::processEvents();
        QHeaderView *heading = grid->verticalHeader();
        const int row = 2;
        const QPoint at(heading->width() / 2,
                        heading->sectionViewportPosition(row - 1) + heading->sectionSize(row - 1) / 2);
        QStringList shown;
        QTimer::singleShot(0, [&] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                for (QAction *a : menu->actions()) {
                    if (!a->isSeparator()) {
                        shown << a->text();
                    }
                }
                menu->close();
            }
        });
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, heading->viewport()->mapToGlobal(at));
        QApplication::sendEvent(heading->viewport(), &click);
        EXPECT_FALSE(shown.isEmpty()) << "no popup";
        EXPECT_TRUE(grid->block().wholeRows);
        EXPECT_EQ(grid->block().row1, row);
    }
    editor.close();
}

} // namespace
} // namespace qmz3::masters::ui
