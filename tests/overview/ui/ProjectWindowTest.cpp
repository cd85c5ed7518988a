// The overview windows and pickers as the running program wires them: through the project window
// that the launcher opens, with every subsystem connected to its frame.
#include "app/ShellApp.h"
#include "common/MenuIds.h"
#include "common/Paths.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/TabOrder.h"
#include "db/Connection.h"
#include "overview/OverviewState.h"
#include "overview/ui/BuzaiSanshouWindow.h"
#include "overview/ui/Frm_G1.h"
#include "overview/ui/SetsuKaiKijunWindow.h"
#include "overview/ui/SetsuKaiModel.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "sheets/SheetKeys.h"
#include "sheets/ui/Frm_C1B.h"
#include "sheets/ui/SheetGrid.h"
#include "sheets/ui/SheetHooks.h"
#include "shell/CreateBukkenData.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/ProjectFrame.h"
#include "support/RecordingPrinting.h"
#include "support/ScriptedDialogs.h"
#include "support/TempRoot.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qmz3;
using namespace Qt::StringLiterals;

namespace {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// A project created from the staged files and opened as the launcher opens it.
class ProjectWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        common::paths().setRoot(m_root.root());
        overview::resetOverviewState();
        ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s));
        project::projectState().BukkenFile = m_root.path(u"QMZ3/ST/DATA/新築.SD3"_s);
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            windows << w;
        }
        for (const QPointer<QWidget> &w : windows) {
            delete w.data();
        }
        flushDeletes();
        sheets::sheetHooks() = sheets::SheetHooks();
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
        shell::resetShellState();
        common::paths().reset();
    }

    shell::MDIFrm_STMENU *openProject()
    {
        EXPECT_TRUE(app::openProjectWindow(test::recordingPrinting()));
        shell::MDIFrm_STMENU *frame = test::projectFrame();
        if (frame) {
            frame->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        }
        return frame;
    }

    // The take-off window as "C9 拾い" shows it; its sheet list is dismissed.
    sheets::Frm_C1B *openTakeOff(shell::MDIFrm_STMENU *frame)
    {
        QTimer::singleShot(0, [] {
            if (QWidget *list = QApplication::activeModalWidget()) {
                list->close();
            }
        });
        frame->trigger(menu::mnu_C1);
        frame->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
        return sheets::Frm_C1B::OpenC1B();
    }

    // A click on a cell, as the user puts the grid's focus there.
    static void clickCell(sheets::SheetGrid *grid, int row, int column)
    {
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, column - 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Typing as the user does: a click at the end of the box, then the characters (those beyond
    // ASCII as an input method delivers them).
    static void typeInto(QLineEdit *box, const QString &text)
    {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress,
                            c.unicode() < 0x80 ? int(c.toUpper().unicode()) : Qt::Key_unknown, Qt::NoModifier,
                            QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    QVariant stored(const QString &sql) { return project::bukken().connection().scalar(sql).value(); }

    // A click on a kind of the steel page, which lists its sizes.
    static bool showKind(overview::ui::BuzaiSanshouWindow *ref, const QString &kind)
    {
        const auto found = ref->kindList(0)->findItems(kind, Qt::MatchStartsWith);
        if (found.isEmpty()) {
            return false;
        }
        ref->kindClicked(0, 1, found.first()->row() + 1);
        return true;
    }
    static void press(Qt::Key key)
    {
        QWidget *target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key);
    }

    test::TempRoot m_root;
    test::ScriptedDialogs m_dialogs;
};

TEST_F(ProjectWindow, MemberAndShapePickersWriteIntoTheClickedTakeOffRow)
{
    shell::MDIFrm_STMENU *frame = openProject();
    ASSERT_NE(frame, nullptr);
    sheets::Frm_C1B *takeOff = openTakeOff(frame);
    ASSERT_NE(takeOff, nullptr);
    sheets::SheetGrid *grid = takeOff->grid();
    grid->scrollTo(grid->model()->index(0, 3));
    clickCell(grid, 1, 4);
    ASSERT_EQ(grid->activeColumn(), 4);

    // F1 in the kind cell shows the member reference window; a double-click on a size writes it.
    press(Qt::Key_F1);
    auto *ref = qobject_cast<overview::ui::BuzaiSanshouWindow *>(common::loadedForm(u"Frm_部材参照"_s));
    ASSERT_NE(ref, nullptr);
    ASSERT_TRUE(showKind(ref, u"H"_s));
    QTableWidget *sizes = ref->sizeList(0);
    ASSERT_NE(sizes->item(0, 1), nullptr);
    // A double-click arrives as a click, then the second press as the double-click.
    const QPoint sizeRow = sizes->visualItemRect(sizes->item(0, 1)).center();
    QTest::mouseClick(sizes->viewport(), Qt::LeftButton, {}, sizeRow);
    QTest::mouseDClick(sizes->viewport(), Qt::LeftButton, {}, sizeRow);
    EXPECT_EQ(takeOff->document().cell(1, 4).trimmed(), u"H"_s);
    EXPECT_FALSE(takeOff->document().cell(1, 5).trimmed().isEmpty());

    // The toolbar's 部材参照 and Enter on a size row write into the row clicked last.
    ref->close();
    flushDeletes();
    clickCell(grid, 2, 6);
    frame->trigger(menu::mnu_MST_SANSYOU);
    ref = qobject_cast<overview::ui::BuzaiSanshouWindow *>(common::loadedForm(u"Frm_部材参照"_s));
    ASSERT_NE(ref, nullptr);
    ASSERT_TRUE(showKind(ref, u"H"_s));
    ref->sizeList(0)->setCurrentCell(0, 1);
    QTest::keyClick(ref->sizeList(0), Qt::Key_Return);
    EXPECT_EQ(takeOff->document().cell(2, 4).trimmed(), u"H"_s);

    // 編集 → マスタ参照 of the sheet window reaches the same window.
    ref->close();
    flushDeletes();
    clickCell(grid, 3, 4);
    QAction *masterRef = takeOff->editAction(sheets::ItemMasterRef);
    ASSERT_NE(masterRef, nullptr);
    masterRef->trigger();
    EXPECT_TRUE(common::Form_IsLoaded(u"Frm_部材参照"_s));

    // F1 on the painting shape column (shown in the painting mode, F12) shows the picker of the
    // row's kind; the clicked outline lands in the cell.
    common::loadedForm(u"Frm_部材参照"_s)->close();
    flushDeletes();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    clickCell(grid, 1, 4);
    press(Qt::Key_F12);
    grid->scrollTo(grid->model()->index(0, 32));
    clickCell(grid, 1, 33);
    ASSERT_EQ(grid->activeColumn(), 33);
    QString picker;
    QTimer::singleShot(0, [&picker] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            picker = modal->objectName();
            if (auto *outline = modal->findChild<QToolButton *>(u"SSCommand1(1)"_s)) {
                outline->click();
            } else {
                modal->close();
            }
        }
    });
    press(Qt::Key_F1);
    EXPECT_EQ(picker, u"Frm_糸尺形状_08"_s);
    EXPECT_FALSE(takeOff->document().cell(1, 33).trimmed().isEmpty());
}

TEST_F(ProjectWindow, NamesTypedIntoTheOverviewBoxesAreStoredAsTyped)
{
    {
        db::Connection cn;
        ASSERT_TRUE(cn.open(project::projectState().WorkFile));
        ASSERT_TRUE(cn.exec(u"INSERT INTO \"節階基準\" (\"キー\", \"階\", \"節\") VALUES "
                            "(1, ' 1', ' 1'), (2, 'R ', ' 2')"_s));
    }
    shell::MDIFrm_STMENU *frame = openProject();
    ASSERT_NE(frame, nullptr);

    // Every name of a new project is blank, stored as blanks of its width.
    const struct
    {
        menu::Id command;
        const char *box;
        const char16_t *typed;
        const char16_t *query;
    } boxes[] = {
        {menu::mnu_G2, "cmbZai(1)", u"SS400",
         u"SELECT \"材質名称\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'A'"},
        {menu::mnu_G2, "cmbBuiM(1)", u"柱",
         u"SELECT \"部位名称\" FROM \"物件概要２部位\" WHERE \"部位コード\" = 1"},
        {menu::mnu_G2, "imKRui(1)", u"工場溶接",
         u"SELECT \"加工名称\" FROM \"物件概要２加工\" WHERE \"加工コード\" = 1"},
        {menu::mnu_G3, "cmbTos(9)", u"錆止め",
         u"SELECT \"塗装名称\" FROM \"物件概要３塗装\" WHERE \"塗装コード\" = 9"},
        {menu::mnu_G3, "cmbTai(2)", u"吹付",
         u"SELECT \"耐火名称\" FROM \"物件概要３耐火\" WHERE \"耐火コード\" = 2"},
    };
    for (const menu::Id command : {menu::mnu_G2, menu::mnu_G3}) {
        frame->trigger(command);
        QWidget *screen = frame->mdiArea()->activeSubWindow()->widget();
        for (const auto &b : boxes) {
            if (!(b.command == command)) {
                continue;
            }
            QWidget *w = screen->findChild<QWidget *>(QString::fromLatin1(b.box));
            ASSERT_NE(w, nullptr) << b.box;
            auto *combo = qobject_cast<QComboBox *>(w);
            QLineEdit *box = combo ? combo->lineEdit() : qobject_cast<QLineEdit *>(w);
            ASSERT_NE(box, nullptr) << b.box;
            EXPECT_EQ(box->text(), QString()) << b.box;
            typeInto(box, QString::fromUtf16(b.typed));
        }
        if (auto *bui = screen->findChild<QCheckBox *>(u"chkBui(1)"_s)) {
            // What 物件概要２ needs to close: a material, the two defaults, a part with its class.
            screen->findChild<QCheckBox *>(u"chkZai(1)"_s)->setChecked(true);
            bui->setChecked(true);
            for (const QString &name : {u"cmbBuiS(1)"_s, u"Combo1"_s, u"Combo2"_s}) {
                screen->findChild<QComboBox *>(name)->setCurrentIndex(1);
            }
        }
        frame->mdiArea()->closeActiveSubWindow();
        flushDeletes();
        ASSERT_TRUE(frame->mdiArea()->subWindowList().isEmpty()) << qPrintable(command.name());
    }
    for (const auto &b : boxes) {
        EXPECT_EQ(stored(QString::fromUtf16(b.query)).toString(), QString::fromUtf16(b.typed)) << b.box;
    }

    // The floor codes are edited without their alignment blanks and kept as stored when unchanged.
    frame->trigger(menu::mnu_KKIJYUN);
    auto *floors = qobject_cast<overview::ui::SetsuKaiKijunWindow *>(common::loadedForm(u"Frm_節階基準"_s));
    ASSERT_NE(floors, nullptr);
    QTableView *grid = floors->grid();
    for (int row : {0, 1}) {
        const QModelIndex cell = floors->model()->index(row, 0);
        grid->setCurrentIndex(cell);
        grid->edit(cell);
        auto *editor = grid->findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), cell.data().toString().trimmed());
        QTest::keyClick(editor, Qt::Key_Return);
        flushDeletes();
    }
    const QModelIndex first = floors->model()->index(0, 0);
    grid->setCurrentIndex(first);
    grid->edit(first);
    typeInto(grid->findChild<QLineEdit *>(), u"2"_s);
    QTest::keyClick(grid->findChild<QLineEdit *>(), Qt::Key_Return);
    floors->closeScreen();
    flushDeletes();
    EXPECT_EQ(
        stored(u"SELECT group_concat(\"階\", ',') FROM (SELECT \"階\" FROM \"節階基準\" ORDER BY \"キー\")"_s)
            .toString(),
        u"12,R "_s);
}

TEST_F(ProjectWindow, ANewProjectsBlankAreasAreSetToOneWhenTheUserAgrees)
{
    project::projectState().NewFileFlag = 1;
    shell::MDIFrm_STMENU *frame = openProject();
    ASSERT_NE(frame, nullptr);
    auto *g1 = qobject_cast<overview::ui::Frm_G1 *>(common::loadedForm(u"Frm_G1"_s));
    ASSERT_NE(g1, nullptr);
    const QStringList areas{u"K_MENSEKI"_s, u"Y_MENSEKI"_s, u"N_YOUSEKI"_s};
    for (const QString &name : areas) {
        EXPECT_EQ(g1->findChild<QLineEdit *>(name)->text(), QString()) << qPrintable(name);
    }
    // Yes fills the blank areas with 1.00 on screen; the floor area below 1 still refuses the close.
    g1->findChild<QLineEdit *>(u"Y_MENSEKI"_s)->setText(u"0.5"_s);
    m_dialogs.script({common::Dialogs::Answer::Yes});
    g1->closeScreen();
    flushDeletes();
    ASSERT_TRUE(common::Form_IsLoaded(u"Frm_G1"_s));
    EXPECT_EQ(m_dialogs.texts().last(), u"延床面積は１以上を入力してください"_s);
    EXPECT_EQ(g1->findChild<QLineEdit *>(u"K_MENSEKI"_s)->text(), u"1.00"_s);
    EXPECT_EQ(g1->findChild<QLineEdit *>(u"N_YOUSEKI"_s)->text(), u"1.00"_s);

    g1->findChild<QLineEdit *>(u"Y_MENSEKI"_s)->setText(u"120"_s);
    g1->closeScreen();
    flushDeletes();
    EXPECT_FALSE(common::Form_IsLoaded(u"Frm_G1"_s));
    EXPECT_EQ(stored(u"SELECT \"建築面積\" || '|' || \"延床面積\" FROM \"物件概要１\""_s).toString(),
              u"1|120"_s);
}

// Each window keeps the field the user left: Ctrl+Tab and Ctrl+Shift+Tab switch the windows without
// moving a field on in either, and a window opened from the toolbar leaves the sheet's field alone.
TEST_F(ProjectWindow, EachWindowKeepsTheFieldTheUserLeftAcrossASwitch)
{
    common::TabOrder tabOrder;
    qApp->installEventFilter(&tabOrder);
    shell::MDIFrm_STMENU *frame = openProject();
    ASSERT_NE(frame, nullptr);
    sheets::Frm_C1B *sheet = openTakeOff(frame);
    ASSERT_NE(sheet, nullptr);
    QApplication::processEvents();
    QWidget *part = sheet->findChild<QComboBox *>(u"cmbBui"_s);
    ASSERT_NE(part, nullptr);
    part->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), part);

    auto *overviewButton = frame->findChild<QPushButton *>(u"Command1"_s);
    ASSERT_NE(overviewButton, nullptr);
    QTest::mouseClick(overviewButton, Qt::LeftButton);
    QApplication::processEvents();
    QWidget *g1 = common::loadedForm(u"Frm_G1"_s);
    ASSERT_NE(g1, nullptr);
    // Back to the sheet, as its entry in the window menu brings it: the field it had.
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(sheet->parentWidget()));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), part) << "opening 物件概要１ moved the sheet's field";
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(g1->parentWidget()));
    QApplication::processEvents();
    auto *month = g1->findChild<QLineEdit *>(u"K_NO_M"_s);
    ASSERT_NE(month, nullptr);
    QTest::mouseClick(month, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), month);

    const auto front = [frame]() -> QWidget * {
        QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    };
    const auto name = [](const QWidget *w) {
        return w ? w->objectName().toStdString() : std::string("nothing");
    };
    for (const Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        const Qt::Key key = keys & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
        SCOPED_TRACE(keys & Qt::ShiftModifier ? "Ctrl+Shift+Tab" : "Ctrl+Tab");
        QTest::keyClick(QApplication::focusWidget(), key, keys);
        QApplication::processEvents();
        EXPECT_EQ(front(), sheet);
        EXPECT_EQ(QApplication::focusWidget(), part) << name(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), key, keys);
        QApplication::processEvents();
        EXPECT_EQ(front(), g1);
        EXPECT_EQ(QApplication::focusWidget(), month) << name(QApplication::focusWidget());
    }
    // What is typed next goes into the field the user left.
    month->clear();
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    EXPECT_EQ(month->text(), u"7"_s);
}

// Ctrl+Tab from the take-off grid leaves the grid, and pressed on goes to the next window; the sheet
// comes back to the cell the user left, where typing goes on.
TEST_F(ProjectWindow, TheTakeOffSheetComesBackToItsCellAcrossASwitch)
{
    common::TabOrder tabOrder;
    qApp->installEventFilter(&tabOrder);
    shell::MDIFrm_STMENU *frame = openProject();
    ASSERT_NE(frame, nullptr);
    sheets::Frm_C1B *sheet = openTakeOff(frame);
    ASSERT_NE(sheet, nullptr);
    frame->trigger(menu::mnu_G1);
    QApplication::processEvents();
    QWidget *g1 = common::loadedForm(u"Frm_G1"_s);
    ASSERT_NE(g1, nullptr);
    frame->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(sheet->parentWidget()));
    QApplication::processEvents();
    sheets::SheetGrid *grid = sheet->grid();
    clickCell(grid, 2, 4);
    ASSERT_EQ(grid->activeRow(), 2);
    ASSERT_EQ(grid->activeColumn(), 4);
    const auto front = [frame]() -> QWidget * {
        QMdiSubWindow *sub = frame->mdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    };
    const auto onGrid = [grid] {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == grid || grid->isAncestorOf(focus));
    };
    for (const Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        const Qt::Key key = keys & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
        SCOPED_TRACE(keys & Qt::ShiftModifier ? "Ctrl+Shift+Tab" : "Ctrl+Tab");
        QTest::keyClick(QApplication::focusWidget(), key, keys);
        QApplication::processEvents();
        EXPECT_EQ(front(), sheet);
        EXPECT_FALSE(onGrid());
        QTest::keyClick(QApplication::focusWidget(), key, keys);
        QApplication::processEvents();
        EXPECT_EQ(front(), g1);
        QTest::keyClick(QApplication::focusWidget(), key, keys);
        QApplication::processEvents();
        EXPECT_EQ(front(), sheet);
        EXPECT_TRUE(onGrid()) << (QApplication::focusWidget()
                                      ? QApplication::focusWidget()->objectName().toStdString()
                                      : std::string("nothing"));
        EXPECT_EQ(grid->activeRow(), 2);
        EXPECT_EQ(grid->activeColumn(), 4);
    }
    // A key typed there opens the cell for the value.
    QTest::keyClicks(QApplication::focusWidget(), u"H"_s);
    EXPECT_TRUE(grid->isEditing());
    EXPECT_EQ(grid->activeRow(), 2);
    EXPECT_EQ(grid->activeColumn(), 4);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// An area is shown in its format when the user leaves it, as far as the box holds it: a value too
// long for the box in that format stays as typed (cut, it would read as another number) and the
// close refuses it.
TEST_F(ProjectWindow, AnAreaTooLongForItsBoxInItsFormatStaysAsTyped)
{
    shell::MDIFrm_STMENU *frame = openProject();
    ASSERT_NE(frame, nullptr);
    frame->trigger(menu::mnu_G1);
    auto *g1 = qobject_cast<overview::ui::Frm_G1 *>(common::loadedForm(u"Frm_G1"_s));
    ASSERT_NE(g1, nullptr);
    auto *area = g1->findChild<QLineEdit *>(u"K_MENSEKI"_s);
    ASSERT_NE(area, nullptr);
    const struct
    {
        const char16_t *typed;
        const char16_t *shown;
    } cases[] = {{u"250.5", u"250.50"}, {u"99999.99", u"99999.99"}, {u"100000", u"100000"}};
    for (const auto &c : cases) {
        area->clear();
        typeInto(area, QString::fromUtf16(c.typed));
        press(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), area);
        EXPECT_EQ(area->text(), QString::fromUtf16(c.shown));
    }
    m_dialogs.script({common::Dialogs::Answer::Yes});
    g1->closeScreen();
    EXPECT_TRUE(m_dialogs.texts().contains(u"建築面積は９９９９９．９９以下を入力してください"_s))
        << qPrintable(m_dialogs.texts().join(u'\n'));
}

} // namespace
