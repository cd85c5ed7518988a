#include "overview/ui/OverviewWindows.h"
#include "MasterWindowPick.h"
#include "common/MenuIds.h"
#include "common/ui/FormRegistry.h"
#include "common/ui/PlatformUi.h"
#include "common/ui/TabOrder.h"
#include "db/Connection.h"
#include "overview/Gaiyou1.h"
#include "overview/Gaiyou2.h"
#include "overview/Gaiyou3.h"
#include "overview/OverviewState.h"
#include "overview/SetsuKaiKijun.h"
#include "overview/ui/BunruiDialog.h"
#include "overview/ui/BuzaiSanshouWindow.h"
#include "overview/ui/Frm_G1.h"
#include "overview/ui/GussetWindow.h"
#include "overview/ui/SetsuKaiKijunWindow.h"
#include "overview/ui/SetsuKaiModel.h"
#include "overview/ui/ShapePickerWindow.h"
#include "overview/ui/SheetPickers.h"
#include "overview/ui/SheetTarget.h"
#include "project/ProjectDb.h"
#include "project/ProjectState.h"
#include "project/ui/Session.h"
#include "sheets/SheetCalculators.h"
#include "sheets/SheetDocument.h"
#include "sheets/SheetEditState.h"
#include "shell/CreateBukkenData.h"
#include "shell/MenuRules.h"
#include "shell/ShellState.h"
#include "shell/ui/MDIFrm_STMENU.h"
#include "support/QtPrinters.h"
#include "support/ScriptedDialogs.h"
#include "support/StoredRows.h"
#include "support/TempRoot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

using namespace qmz3;
using namespace Qt::StringLiterals;
using Answer = common::Dialogs::Answer;

namespace {

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

template <typename T> T *field(QWidget *form, const QString &name)
{
    T *w = form->findChild<T *>(name);
    EXPECT_NE(w, nullptr) << qPrintable(name);
    return w;
}

// The frame's top menus, overview items and toolbar buttons that are on, in the frame's order.
QString enabledControls(const shell::MDIFrm_STMENU &frame)
{
    const QStringList items{menu::mnu_G1.name(), menu::mnu_G2.name(), menu::mnu_G3.name(),
                            menu::mnu_KKIJYUN.name()};
    QStringList on;
    for (const QString &control : shell::mdiTopMenus() + items + shell::mdiButtons()) {
        if (frame.isControlEnabled(control)) {
            on << control;
        }
    }
    return on.join(u' ');
}

// A new project created from the staged files, as the launcher hands it to the editing window.
class OverviewWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        shell::resetShellState(m_root.root());
        overview::resetOverviewState();
        ASSERT_TRUE(shell::CreateBukkenData(u"新築.SD3"_s));
        project::projectState().BukkenFile = m_root.path(u"QMZ3/ST/DATA/新築.SD3"_s);
        m_dialogs.clear();
    }
    void TearDown() override
    {
        QList<QPointer<QWidget>> forms;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName().startsWith(u"Frm_"_s)) {
                forms << w;
            }
        }
        for (const QPointer<QWidget> &w : forms) {
            delete w.data();
        }
        if (project::bukken().isOpen()) {
            project::BukkenDB_Close();
        }
        shell::resetShellState();
    }
    QVariant scalar(const QString &sql) { return project::bukken().connection().scalar(sql).value(); }

    test::TempRoot m_root;
    test::ScriptedDialogs m_dialogs;
};

TEST_F(OverviewWindows, ANewProjectWalksThroughTheThreeOverviewsAndTheFloorList)
{
    project::projectState().NewFileFlag = 1;
    shell::MDIFrm_STMENU frame(project::bukken());
    const project::ui::Session session(frame, project::bukken());
    overview::ui::connectOverviewCommands(session);
    ASSERT_TRUE(frame.loadProject());

    auto *g1 = qobject_cast<overview::ui::Frm_G1 *>(common::loadedForm(u"Frm_G1"_s));
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(overview::overviewState().GamenId, u"G1"_s);
    // Each screen of the guided entry leaves on only 編集, 概要 and its own item and button.
    EXPECT_EQ(enabledControls(frame), u"mnu_HENSYUU mnu_GAIYOU mnu_G1 Command1"_s);
    EXPECT_EQ(field<QLineEdit>(g1, u"KMEI"_s)->text(), u"新築"_s);
    EXPECT_EQ(field<QComboBox>(g1, u"YOUTO"_s)->count(), 100); // ten blanks and the shipped uses
    field<QComboBox>(g1, u"YOUTO"_s)->setCurrentIndex(1);
    field<QLineEdit>(g1, u"Text1(0)"_s)->setText(u"1"_s);
    field<QLineEdit>(g1, u"Text1(1)"_s)->setText(u"2"_s);
    field<QLineEdit>(g1, u"K_MENSEKI"_s)->setText(u"250.5"_s);
    field<QLineEdit>(g1, u"Y_MENSEKI"_s)->setText(u"800"_s);
    field<QLineEdit>(g1, u"N_YOUSEKI"_s)->clear();

    // No to the blank-area question keeps the screen open and the guided entry where it is.
    m_dialogs.script({Answer::No});
    g1->closeScreen();
    flushDeletes();
    ASSERT_TRUE(common::Form_IsLoaded(u"Frm_G1"_s));
    EXPECT_FALSE(common::Form_IsLoaded(u"Frm_G2"_s));
    // Still the guided menus of the open screen.
    EXPECT_EQ(enabledControls(frame), u"mnu_HENSYUU mnu_GAIYOU mnu_G1 Command1"_s);

    m_dialogs.script({Answer::Yes});
    g1->closeScreen();
    flushDeletes();
    EXPECT_FALSE(common::Form_IsLoaded(u"Frm_G1"_s));
    QWidget *g2 = common::loadedForm(u"Frm_G2"_s);
    ASSERT_NE(g2, nullptr);
    EXPECT_EQ(overview::overviewState().GamenId, u"G2"_s);
    EXPECT_EQ(enabledControls(frame), u"mnu_HENSYUU mnu_GAIYOU mnu_G2 Command2"_s);
    EXPECT_EQ(scalar(u"SELECT \"延容積\" FROM \"物件概要１\""_s).toDouble(), 1.0);
    EXPECT_EQ(scalar(u"SELECT \"用途名称\" FROM \"物件概要１\""_s).toString(), u"事務所"_s);
    EXPECT_EQ(
        scalar(u"SELECT group_concat(\"階\", ',') FROM (SELECT \"階\" FROM \"節階基準\" ORDER BY \"キー\")"_s)
            .toString(),
        u"B1, 1, 2,R "_s);

    // The suggestions start with blanks of the name's width.
    EXPECT_EQ(field<QComboBox>(g2, u"cmbZai(4)"_s)->itemText(0), QString(8, u' '));
    EXPECT_EQ(field<QComboBox>(g2, u"cmbBuiM(1)"_s)->itemText(0), QString(16, u' '));

    // A renamed material shows in both default lists as soon as its box is left.
    auto *zaiD = field<QComboBox>(g2, u"cmbZai(4)"_s);
    zaiD->setEditText(u"SN490B"_s);
    QFocusEvent left(QEvent::FocusOut);
    QApplication::sendEvent(zaiD, &left);
    EXPECT_EQ(field<QComboBox>(g2, u"Combo1"_s)->itemText(4), u"D:SN490B"_s);
    EXPECT_EQ(field<QComboBox>(g2, u"Combo2"_s)->itemText(4), u"D:SN490B"_s);
    field<QCheckBox>(g2, u"chkZai(1)"_s)->setChecked(true);
    field<QComboBox>(g2, u"Combo1"_s)->setCurrentIndex(2);
    field<QComboBox>(g2, u"Combo2"_s)->setCurrentIndex(1);
    field<QCheckBox>(g2, u"chkBui(1)"_s)->setChecked(true);
    field<QComboBox>(g2, u"cmbBuiS(1)"_s)->setCurrentIndex(0);
    static_cast<overview::ui::OverviewScreen *>(g2)->closeScreen();
    flushDeletes();
    EXPECT_EQ(m_dialogs.texts().last(), u"部位を選択した場合は、節階区分も選択してください。"_s);
    ASSERT_TRUE(common::Form_IsLoaded(u"Frm_G2"_s));
    field<QComboBox>(g2, u"cmbBuiS(1)"_s)->setCurrentIndex(2);
    static_cast<overview::ui::OverviewScreen *>(g2)->closeScreen();
    flushDeletes();

    QWidget *g3 = common::loadedForm(u"Frm_G3"_s);
    ASSERT_NE(g3, nullptr);
    EXPECT_EQ(project::projectState().NewFileFlag, 0);
    EXPECT_EQ(enabledControls(frame), u"mnu_HENSYUU mnu_GAIYOU mnu_G3 Command3"_s);
    EXPECT_TRUE(field<QCheckBox>(g3, u"chkTos(1)"_s)->isChecked());
    EXPECT_EQ(field<QComboBox>(g3, u"cmbTos(1)"_s)->itemText(0), QString(16, u' '));
    EXPECT_EQ(field<QComboBox>(g3, u"cmbTai(9)"_s)->itemText(0), QString(16, u' '));
    static_cast<overview::ui::OverviewScreen *>(g3)->closeScreen();
    flushDeletes();
    EXPECT_FALSE(common::Form_IsLoaded(u"Frm_G3"_s));
    EXPECT_EQ(scalar(u"SELECT \"使用区分\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'B'"_s).toInt(), 1);
    EXPECT_EQ(scalar(u"SELECT \"材質名称\" FROM \"物件概要２材質\" WHERE \"材質コード\" = 'D'"_s).toString(),
              u"SN490B"_s);
    EXPECT_EQ(scalar(u"SELECT \"使用区分\" FROM \"物件概要３塗装\" WHERE \"塗装コード\" = 1"_s).toInt(), 1);

    // Later openings no longer lead on, and the floor list stays the user's.
    frame.trigger(menu::mnu_G1);
    auto *again = qobject_cast<overview::ui::Frm_G1 *>(common::loadedForm(u"Frm_G1"_s));
    ASSERT_NE(again, nullptr);
    field<QLineEdit>(again, u"Text1(2)"_s)->setText(u"1"_s);
    again->closeScreen();
    flushDeletes();
    EXPECT_FALSE(common::Form_IsLoaded(u"Frm_G2"_s));
    EXPECT_EQ(scalar(u"SELECT count(*) FROM \"節階基準\""_s).toInt(), 4);
}

// A read that fails at any statement of a screen's load (an I/O error, a lock held past the busy
// wait) is told, and closing the screen as the user does, Yes to every question, stores nothing
// over what the project holds: no blank overview, no process set to not in use, no empty floor
// list.
TEST_F(OverviewWindows, AScreenNotReadWholeSaysSoAndItsCloseStoresNothing)
{
    using Screen = overview::GuidedEntry::Screen;
    project::projectState().NewFileFlag = 0;
    ASSERT_TRUE(project::BukkenDB_Open(project::projectState().WorkFile));
    project::ProjectDb &project = project::bukken();
    db::Connection &cn = project.connection();
    const auto exec = [&](const QString &sql) { ASSERT_TRUE(cn.exec(sql)) << qPrintable(sql); };
    exec(u"UPDATE \"物件概要１\" SET \"工事NO年\" = '2026', \"工事NO月\" = '4', \"工事NO日\" = '1', "
         u"\"工事NO棟\" = 'A', \"工事名称\" = '本社ビル', \"用途コード\" = 10, \"構造コード\" = 10, "
         u"\"階構成地下\" = 1, \"階構成一般\" = 2, \"階構成ペント\" = 0, \"建築面積\" = 250.5, "
         u"\"延床面積\" = 800, \"延容積\" = 2400"_s);
    exec(u"UPDATE \"物件概要２材質\" SET \"使用区分\" = 1 WHERE \"材質コード\" IN ('A', 'B')"_s);
    exec(u"UPDATE \"計算情報\" SET \"材質基準値鋼材\" = 'A', \"材質基準値ボルト\" = 'B'"_s);
    exec(u"UPDATE \"物件概要２部位\" SET \"使用区分\" = 1, \"垂直水平区分\" = 2 WHERE \"部位コード\" <= 2"_s);
    exec(
        u"UPDATE \"物件概要２加工\" SET \"使用区分\" = 1, \"加工名称\" = '孔明け' WHERE \"加工コード\" <= 3"_s);
    exec(
        u"UPDATE \"物件概要３塗装\" SET \"使用区分\" = 1, \"塗装名称\" = '錆止め' WHERE \"塗装コード\" <= 2"_s);
    exec(
        u"UPDATE \"物件概要３耐火\" SET \"使用区分\" = 1, \"耐火名称\" = '吹付け' WHERE \"耐火コード\" = 1"_s);
    ASSERT_TRUE(overview::RebuildSetsuKaiKijun(project, 1, 2, 0));

    const project::ui::Session session(project);
    const auto open = [&](Screen screen) {
        return QPointer<overview::ui::OverviewScreen>(
            qobject_cast<overview::ui::OverviewScreen *>(overview::ui::displayScreen(screen, session)));
    };
    const auto closeAsTheUserDoes = [&](QPointer<overview::ui::OverviewScreen> w) {
        m_dialogs.script({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
        w->closeScreen();
        flushDeletes();
        delete w.data(); // a screen whose close was refused
    };
    const struct
    {
        Screen screen;
        const char *name;
    } screens[] = {
        {Screen::G1, "物件概要１"},
        {Screen::G2, "物件概要２"},
        {Screen::G3, "物件概要３"},
        {Screen::SetsuKai, "節・階基準"},
    };
    for (const auto &s : screens) {
        SCOPED_TRACE(s.name);
        // Read whole, the screen closes and stores the rows as it writes them: the rows to keep.
        db::faults::failStatement(0);
        QPointer<overview::ui::OverviewScreen> clean = open(s.screen);
        const qint64 statements = db::faults::statementsRun();
        ASSERT_FALSE(clean.isNull());
        ASSERT_GT(statements, 0);
        m_dialogs.clear();
        closeAsTheUserDoes(clean);
        ASSERT_TRUE(clean.isNull()) << qPrintable(m_dialogs.texts().join(u'\n'));
        const QStringList stored = test::storedRows(cn);

        for (qint64 n = 1; n <= statements; ++n) {
            SCOPED_TRACE(n);
            m_dialogs.clear();
            db::faults::failStatement(n);
            QPointer<overview::ui::OverviewScreen> w = open(s.screen);
            db::faults::failStatement(0);
            ASSERT_FALSE(w.isNull());
            const QStringList told = m_dialogs.texts();
            EXPECT_TRUE(std::any_of(told.begin(), told.end(), [](const QString &t) {
                return t.contains(u"を読み込めませんでした。"_s);
            })) << qPrintable(told.join(u'\n'));
            closeAsTheUserDoes(w);
            EXPECT_EQ(test::changedRows(stored, test::storedRows(cn)), QStringList());
        }
    }
}

// At their opening size (15270 x 9400 twips) and in the program's font the three overviews show
// every control without scrolling; the use list opens as a list of some rows.
TEST_F(OverviewWindows, ScreensShowAllTheirControlsAtTheirOpeningSize)
{
    const QFont testFont = QApplication::font();
    QApplication::setFont(QFont(u"Noto Sans Mono CJK JP"_s, 9));
    shell::MDIFrm_STMENU frame(project::bukken());
    const project::ui::Session session(frame, project::bukken());
    overview::ui::connectOverviewCommands(session);
    ASSERT_TRUE(frame.loadProject());
    const QSize opening(1018, 627);
    const std::pair<menu::Id, QString> screens[] = {
        {menu::mnu_G1, u"Frm_G1"_s}, {menu::mnu_G2, u"Frm_G2"_s}, {menu::mnu_G3, u"Frm_G3"_s}};
    for (const auto &[command, name] : screens) {
        frame.trigger(command);
        QWidget *form = common::loadedForm(name);
        ASSERT_NE(form, nullptr) << qPrintable(name);
        auto *scroll = form->findChild<QScrollArea *>();
        ASSERT_NE(scroll, nullptr);
        const QSize content = scroll->widget()->sizeHint();
        const int frameWidth = 2 * scroll->frameWidth();
        EXPECT_LE(content.height(), opening.height() - frameWidth) << qPrintable(name);
        EXPECT_LE(content.width(), opening.width() - frameWidth) << qPrintable(name);
        // The long lists open as lists of some rows.
        const QStringList lists = name == u"Frm_G1"_s   ? QStringList{u"YOUTO"_s}
                                  : name == u"Frm_G2"_s ? QStringList{u"Combo1"_s, u"Combo2"_s}
                                                        : QStringList{};
        for (const QString &list : lists) {
            auto *combo = field<QComboBox>(form, list);
            combo->showPopup();
            const int popup = combo->view()->window()->height();
            combo->hidePopup();
            EXPECT_LE(popup, form->screen()->availableGeometry().height() / 2) << qPrintable(list);
        }
    }
    QApplication::setFont(testFont);
}

TEST_F(OverviewWindows, EnterWalksTheFieldRingBothWays)
{
    ASSERT_TRUE(project::BukkenDB_Open(project::projectState().WorkFile));
    const struct
    {
        overview::GuidedEntry::Screen screen;
        QString from;
        bool shift;
        QString to;
    } cases[] = {
        {overview::GuidedEntry::Screen::G1, u"K_NO_Y"_s, false, u"K_NO_M"_s},
        {overview::GuidedEntry::Screen::G1, u"K_NO_Y"_s, true, u"N_YOUSEKI"_s},
        {overview::GuidedEntry::Screen::G1, u"N_YOUSEKI"_s, false, u"K_NO_Y"_s},
        {overview::GuidedEntry::Screen::G2, u"cmbZai(1)"_s, true, u"imKRui(16)"_s},
        {overview::GuidedEntry::Screen::G2, u"Combo2"_s, false, u"cmbBuiM(1)"_s},
        {overview::GuidedEntry::Screen::G3, u"cmbTai(1)"_s, true, u"cmbTos(9)"_s},
        {overview::GuidedEntry::Screen::G3, u"cmbTai(9)"_s, false, u"cmbTos(1)"_s},
    };
    for (const auto &c : cases) {
        QWidget *w = overview::ui::displayScreen(c.screen, project::ui::Session(project::bukken()));
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(w);
        QWidget *from = w->findChild<QWidget *>(c.from);
        ASSERT_NE(from, nullptr) << qPrintable(c.from);
        from->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return,
                        c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *focus = QApplication::focusWidget();
        while (focus && !focus->objectName().contains(u'_') && !focus->objectName().contains(u'(') &&
               focus->objectName() != u"Combo2"_s) {
            focus = focus->parentWidget(); // an editable combo box focuses its line edit
        }
        ASSERT_NE(focus, nullptr) << qPrintable(c.from);
        EXPECT_EQ(focus->objectName(), c.to) << qPrintable(c.from) << (c.shift ? " with Shift" : "");
    }
}

// Tab goes round the same fields as Enter, in the same order, whatever order the screen made
// them in (物件概要１ makes each floor-count box before its area box).
TEST_F(OverviewWindows, TabWalksTheFieldRingBothWays)
{
    ASSERT_TRUE(project::BukkenDB_Open(project::projectState().WorkFile));
    common::TabOrder tabOrder;
    qApp->installEventFilter(&tabOrder);
    const std::pair<overview::GuidedEntry::Screen, QStringList> screens[] = {
        {overview::GuidedEntry::Screen::G1, overview::gaiyou1Ring()},
        {overview::GuidedEntry::Screen::G2, overview::gaiyou2Ring()},
        {overview::GuidedEntry::Screen::G3, overview::gaiyou3Ring()},
    };
    for (const auto &[screen, ring] : screens) {
        SCOPED_TRACE(ring.first().toStdString());
        QWidget *w = overview::ui::displayScreen(screen, project::ui::Session(project::bukken()));
        ASSERT_NE(w, nullptr);
        QApplication::setActiveWindow(w);
        for (const bool back : {false, true}) {
            field<QWidget>(w, ring.first())->setFocus();
            QApplication::processEvents();
            // The ring's fields in the order Tab reaches them, once round.
            QStringList reached;
            for (int i = 0; i < 3 * ring.size() && reached.size() < ring.size() + 1; ++i) {
                QWidget *focus = QApplication::focusWidget();
                while (focus && !ring.contains(focus->objectName())) {
                    focus = focus->parentWidget(); // an editable combo box focuses its line edit
                }
                if (focus && (reached.isEmpty() || reached.last() != focus->objectName())) {
                    reached << focus->objectName();
                }
                QTest::keyClick(QApplication::focusWidget(), back ? Qt::Key_Backtab : Qt::Key_Tab,
                                back ? Qt::ShiftModifier : Qt::NoModifier);
            }
            QStringList expected = ring;
            if (back) {
                std::reverse(expected.begin() + 1, expected.end());
            }
            expected << ring.first();
            EXPECT_EQ(reached.join(u' ').toStdString(), expected.join(u' ').toStdString())
                << (back ? "Shift+Tab" : "Tab");
        }
    }
}

TEST_F(OverviewWindows, NameBoxesTakeTypedTextUpToTheStoredWidthAtWholeCharacters)
{
    ASSERT_TRUE(project::BukkenDB_Open(project::projectState().WorkFile));
    const QString ascii39 = QString(39, u'A');
    const struct
    {
        overview::GuidedEntry::Screen screen;
        QString box;
        QString typed;
        QString shown;
    } cases[] = {
        {overview::GuidedEntry::Screen::G1, u"KMEI"_s, ascii39 + u"棟A"_s, ascii39 + u"A"_s},
        {overview::GuidedEntry::Screen::G2, u"cmbZai(1)"_s, u"SS400構造"_s, u"SS400構"_s},
        {overview::GuidedEntry::Screen::G2, u"cmbBuiM(3)"_s, u"ABCDEFGHIJKLMNO柱"_s, u"ABCDEFGHIJKLMNO"_s},
        {overview::GuidedEntry::Screen::G2, u"imKRui(2)"_s, u"錆止め塗装（工場）"_s, u"錆止め塗装（工場"_s},
        {overview::GuidedEntry::Screen::G3, u"cmbTos(5)"_s, u"ABCDEFGHIJKLMNO柱"_s, u"ABCDEFGHIJKLMNO"_s},
    };
    for (const auto &c : cases) {
        QWidget *w = overview::ui::displayScreen(c.screen, project::ui::Session(project::bukken()));
        ASSERT_NE(w, nullptr);
        QWidget *box = w->findChild<QWidget *>(c.box);
        ASSERT_NE(box, nullptr) << qPrintable(c.box);
        auto *edit = qobject_cast<QLineEdit *>(box);
        if (auto *combo = qobject_cast<QComboBox *>(box)) {
            edit = combo->lineEdit();
        }
        ASSERT_NE(edit, nullptr) << qPrintable(c.box);
        edit->clear();
        // One key press per character, with its text, as an input method hands typed kana over
        // (QTest's key clicks know only ASCII).
        for (const QChar ch : c.typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->text(), c.shown) << qPrintable(c.box);
    }
}

TEST_F(OverviewWindows, FloorGridEditsAreSavedOnCloseAndAFullGridRefusesInsertion)
{
    ASSERT_TRUE(project::BukkenDB_Open(project::projectState().WorkFile));
    auto *w = qobject_cast<overview::ui::SetsuKaiKijunWindow *>(overview::ui::displayScreen(
        overview::GuidedEntry::Screen::SetsuKai, project::ui::Session(project::bukken())));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(overview::overviewState().GamenId, u"A5"_s);
    overview::ui::SetsuKaiModel *m = w->model();
    EXPECT_EQ(m->rowCount(), 99);
    m->setData(m->index(0, 0), u"b1"_s, Qt::EditRole); // lower case is refused key by key
    m->setData(m->index(0, 1), u"2"_s, Qt::EditRole);
    m->setData(m->index(97, 0), u"P1"_s, Qt::EditRole);
    m->setData(m->index(98, 0), u"PR"_s, Qt::EditRole);
    EXPECT_EQ(m->grid().cell(1, 1), u"1"_s);

    // Typing "R" and pressing Enter completes it and walks on to the node.
    QTableView *grid = w->grid();
    grid->setCurrentIndex(m->index(1, 0));
    grid->edit(m->index(1, 0));
    auto *editor = grid->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"R"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(m->grid().cell(2, 1), u"R "_s);
    EXPECT_EQ(grid->currentIndex(), m->index(1, 1));
    m->setData(m->index(1, 0), QString(), Qt::EditRole);

    w->grid()->setCurrentIndex(m->index(4, 0));
    w->grid()->selectRow(4);
    w->mnu_Edit_Click();
    EXPECT_TRUE(w->isEditItemEnabled(3));
    w->mnu_Edit_Sub_Click(3);
    EXPECT_EQ(m_dialogs.texts(), QStringList{u"行数が９９行を超えるため、行挿入できません。"_s});
    EXPECT_EQ(m->grid().cell(99, 1), u"PR"_s);

    QCursor::setPos(3, 3);
    m_dialogs.script({Answer::Cancel});
    w->mnu_Edit_Sub_Click(6);
    EXPECT_EQ(m_dialogs.texts().last(), u"行削除を行います。よろしいですか？"_s);
    EXPECT_EQ(m->grid().cell(99, 1), u"PR"_s);
    EXPECT_EQ(QCursor::pos(), common::pointerTarget(0, 0, QGuiApplication::primaryScreen()->geometry()))
        << "the pointer is centred before the delete question";

    w->grid()->setCurrentIndex(m->index(0, 1));
    w->mnu_Edit_Click();
    EXPECT_FALSE(w->isEditItemEnabled(3)); // a cell selection offers no row commands

    w->closeScreen();
    flushDeletes();
    EXPECT_EQ(
        scalar(
            u"SELECT group_concat(\"キー\" || ':' || \"階\" || ':' || \"節\", ',') FROM (SELECT * FROM \"節階基準\" ORDER BY \"キー\")"_s)
            .toString(),
        u"1: 1: 2,98:P1:  ,99:PR:  "_s);
}

// A new project's bolt page offers the sizes of its bolt, anchor and stud kinds, from the shipped
// member master.
TEST_F(OverviewWindows, TheBoltPageOfANewProjectListsBoltSizes)
{
    ASSERT_TRUE(project::BukkenDB_Open(project::projectState().WorkFile));
    overview::overviewState().gBuzaiRefTab = 1;
    auto *w = overview::ui::BuzaiSanshouWindow::showProjectWindow(nullptr);
    ASSERT_EQ(w->tabs()->currentIndex(), 1);
    QTableWidget *kinds = w->kindList(1);
    for (const QString &kind : {u"TS"_s, u"HT"_s, u"BN"_s, u"AB"_s, u"AL"_s, u"AR"_s, u"ST"_s}) {
        int row = -1;
        for (int r = 0; r < kinds->rowCount(); ++r) {
            if (kinds->item(r, 0) && kinds->item(r, 0)->text().trimmed() == kind) {
                row = r;
            }
        }
        ASSERT_GE(row, 0) << qPrintable(kind);
        w->kindClicked(1, 1, row + 1);
        QTableWidget *sizes = w->sizeList(1);
        ASSERT_NE(sizes->item(0, 0), nullptr) << qPrintable(kind);
        EXPECT_FALSE(sizes->item(0, 0)->text().trimmed().isEmpty()) << qPrintable(kind);
    }
    w->close();
}

// The launcher's reference-list master editor takes picks before any project window has been
// opened (nothing of the project window is wired then).
TEST_F(OverviewWindows, TheMasterGridTakesPicksWithoutAProjectWindow)
{
    int writes = 0;
    overview::ui::sheetTargetHooks().masterGridWrite = [&](const overview::BuzaiPick &) { return ++writes > 0; };
    test::pickFirstHIntoMasterGrid();
    overview::ui::sheetTargetHooks() = overview::ui::SheetTargetHooks();
    sheets::sheetEditState() = sheets::SheetEditState();
    EXPECT_EQ(writes, 1);
}

TEST_F(OverviewWindows, ModalPickersReturnTheirChoice)
{
    // The shape picker of an H row offers eight outlines and returns the clicked letter.
    QTimer::singleShot(0, [] {
        auto *picker = qobject_cast<overview::ui::ShapePickerWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), u"Frm_糸尺形状"_s);
        EXPECT_EQ(picker->findChildren<QToolButton *>().size(), 8);
        EXPECT_FALSE(
            picker->findChild<QToolButton *>(u"SSCommand1(2)"_s)->styleSheet().isEmpty()); // C marked
        picker->SSCommand1_Click(3);
    });
    EXPECT_EQ(overview::ui::ShapePickerWindow::Display(27, u" H"_s, u"C"_s), u"D"_s);

    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(overview::ui::ShapePickerWindow::Display(33, u"P"_s, u"A"_s), QString());

    int bunrui = 1;
    QTimer::singleShot(0, [] {
        QWidget *dialog = QApplication::activeModalWidget();
        dialog->findChild<QRadioButton *>(u"Option1(2)"_s)->setChecked(true);
        static_cast<overview::ui::BunruiDialog *>(dialog)->cmdOK_Click();
    });
    overview::ui::BunruiDialog::Display(bunrui);
    EXPECT_EQ(bunrui, 2);
}

TEST_F(OverviewWindows, TheShippedMastersOfferTheirHSectionsToTheGussetCalculator)
{
    ASSERT_TRUE(project::BukkenDB_Open(project::projectState().WorkFile));
    const struct
    {
        const char *variant;
        project::ProjectDb *project;
    } variants[] = {{"a new project's", &project::bukken()}, {"the member master's", nullptr}};
    for (const auto &v : variants) {
        SCOPED_TRACE(v.variant);
        overview::ui::GussetWindow w(v.project, u"H"_s, 400, 200, 8, 13);
        const QComboBox *combo = w.findChild<QComboBox *>(u"Combo1"_s);
        ASSERT_GT(combo->count(), 0);
        for (int i = 0; i < combo->count(); ++i) {
            EXPECT_TRUE(combo->itemText(i).startsWith(u"H "_s)) << qPrintable(combo->itemText(i));
        }
        EXPECT_EQ(combo->currentText(), u"H   400.0  200.0   8.0  13.0"_s) << "the member row above";
    }
}

TEST_F(OverviewWindows, GussetRowsAndShapeLettersReachTheSheet)
{
    ASSERT_TRUE(project::BukkenDB_Open(project::projectState().WorkFile));
    db::Connection &cn = project::bukken().connection();
    ASSERT_TRUE(cn.exec(u"DELETE FROM \"物件材料マスター\" WHERE \"材種コード\" = 'H'"_s));
    ASSERT_TRUE(cn.exec(u"UPDATE \"物件材種マスター\" SET \"ガセット\" = 1 WHERE \"材種コード\" = 'H'"_s));
    ASSERT_TRUE(cn.exec(u"INSERT INTO \"物件材料マスター\" (\"材種コード\", \"サイズＡ\", \"サイズＢ\", "
                        u"\"サイズＣ\", \"サイズＤ\") "
                        "VALUES ('H', 300, 150, 6.5, 9), ('H', 200, 100, 5.5, 8)"_s));
    sheets::Gusset_Init();

    sheets::SheetDocument doc;
    doc.setRowCount(10);
    const QStringList member{u"H "_s,  u" 300"_s, u" "_s,   u" 150"_s, u" "_s,
                             u"  6"_s, u"5"_s,    u"  9"_s, u" "_s};
    for (int c = 0; c < member.size(); ++c) {
        doc.setCell(1, 4 + c, member[c]);
    }
    QTimer::singleShot(0, [] {
        auto *w = qobject_cast<overview::ui::GussetWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->findChild<QComboBox *>(u"Combo1"_s)->currentText(), u"H   300.0  150.0   6.5   9.0"_s);
        for (int i = 0; i < 4; ++i) {
            // After the reset nothing is ticked: the settings replace the opening's defaults.
            auto *box = w->findChild<QCheckBox *>(u"Check1(%1)"_s.arg(i));
            EXPECT_FALSE(box->isChecked());
            box->setChecked(true);
        }
        w->findChild<QLineEdit *>(u"ImNumber1(0)"_s)->setText(u"100"_s);
        w->findChild<QLineEdit *>(u"ImNumber1(1)"_s)->setText(u"50"_s);
        w->findChild<QCheckBox *>(u"SSCheck1"_s)->setChecked(false);
        w->findChild<QRadioButton *>(u"Option1(0)"_s)->setChecked(true);
        w->Command3_Click();
        EXPECT_TRUE(w->Command1_Click());
        w->accept();
    });
    ASSERT_TRUE(overview::ui::SheetGusset(doc, 2, 14, &project::bukken()));
    QStringList rows;
    for (int r = 2; r <= 6; ++r) {
        rows << (doc.cell(r, 4) + u'|' + doc.cell(r, 13) + u'|' + doc.cell(r, 14).trimmed() + u'|' +
                 doc.cell(r, 15).trimmed());
    }
    EXPECT_EQ(rows, (QStringList{u"PL||172|282"_s, u"PL|-|100|121"_s, u"WQ|||426"_s, u"PL||72|282"_s,
                                 u"WQ|||426"_s}));
    // The settings carry over to the next opening.
    EXPECT_EQ(sheets::gGussetParam().AlphaBeta[0], u"100"_s);
    EXPECT_EQ(sheets::gGussetParam().Approx, 0);

    // F1 in the painting shape column of a pipe row offers one outline; closing chooses nothing.
    doc.setCell(8, 4, u"P "_s);
    doc.setCell(8, 33, u"A"_s);
    QTimer::singleShot(0, [] {
        QWidget *picker = QApplication::activeModalWidget();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->objectName(), u"Frm_糸尺形状_10"_s);
        picker->close();
    });
    EXPECT_FALSE(overview::ui::SheetF1(doc, 8, 33, false, nullptr));
    EXPECT_EQ(doc.cell(8, 33), u"A"_s);
}

} // namespace
