/*
 * Tests the TabOrder event filter, installed on the application, which makes Tab, Shift+Tab,
 * Ctrl+Tab and Ctrl+PgDn/PgUp follow the order a reader sees in a window rather than the order its
 * widgets were made in. Each test installs a TabOrder on qApp, builds a window whose named fields
 * are created out of their on-screen order, shows it and waits until it is active, and then
 * presses keys and checks which field has the focus. The walk helper records the focused field's
 * object name after each key, and field creates a named widget and records it in a map so that the
 * cases can refer to it by name. The cases cover grids, group boxes, Enter rings set with
 * setTabRing, scroll areas, fields shown later, table cells, tab pages and MDI windows.
 */
#include "common/ui/TabOrder.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

namespace qmz3::common {
namespace {

// Tab (or Shift+Tab) pressed `steps` times from `start`: the names of the fields reached.
QStringList walk(QWidget *start, int steps, Qt::Key key = Qt::Key_Tab)
{
    // The start field is given the focus directly rather than reached by a key, so the first name
    // recorded is the start itself. The result has steps + 1 names, and an empty name stands for
    // no focused widget; for example, steps 3 gives 4 names.
    start->setFocus(Qt::OtherFocusReason);
    QStringList names{QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString()};
    for (int i = 0; i < steps; ++i) {
        // The key goes to whichever widget holds the focus now, so it reaches the application-wide
        // filter exactly as a user's keypress would.
        QTest::keyClick(QApplication::focusWidget(), key);
        names << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
    return names;
}

// Ownership passes to whatever layout or parent the widget is later added to; the map holds only
// plain pointers. A repeated name replaces the earlier entry.
template<typename W>
W *field(std::map<QString, QWidget *> &made, const QString &name)
{
    auto *w = new W;
    w->setObjectName(name);
    made[name] = w;
    return w;
}

// Each window is made with its fields in an order other than the one they are seen in, as a
// window that builds its rows column by column does.
TEST(TabOrder, TabFollowsWhatTheReaderSees)
{
    // The filter lives on the stack for the test's length, so it is removed from the application
    // when the test returns.
    TabOrder filter;
    qApp->installEventFilter(&filter);
    struct Case
    {
        const char *what;
        std::function<void(QWidget &, std::map<QString, QWidget *> &)> build;
        QString start;
        Qt::Key key;
        QStringList expected;
    };
    // Shared by the last two cases: a one-cell table with a combo box as its cell widget, then a
    // zero-size line edit, then a button. Starting from the button, both Tab and Shift+Tab must
    // reach the table itself, never the combo box inside its cell or the zero-size field.
    const auto gridAndBox = [](QWidget &w, std::map<QString, QWidget *> &m) {
        auto *layout = new QVBoxLayout(&w);
        auto *grid = field<QTableWidget>(m, u"grid"_s);
        grid->setRowCount(1);
        grid->setColumnCount(1);
        layout->addWidget(grid);
        grid->setCellWidget(0, 0, field<QComboBox>(m, u"box"_s));
        layout->addWidget(field<QLineEdit>(m, u"none"_s));
        // The field stays shown and enabled, so only its lack of area can make it be passed.
        m[u"none"_s]->setFixedSize(0, 0);
        layout->addWidget(field<QPushButton>(m, u"close"_s));
    };
    const Case cases[] = {
        {"rows top to bottom, a row left to right; hidden and disabled fields are passed",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             auto *grid = new QGridLayout(&w);
             // Fields are made bottom-up, in the order e, c, d, b, a, while the grid shows the
             // rows a b, c d, e. The walk goes a, b, c, d, e and then wraps to a, skipping the
             // disabled field and the hidden one in column 2.
             grid->addWidget(field<QLineEdit>(m, u"e"_s), 2, 0);
             auto *combo = field<QComboBox>(m, u"c"_s);
             combo->setEditable(true);
             grid->addWidget(combo, 1, 0);
             grid->addWidget(field<QSpinBox>(m, u"d"_s), 1, 1);
             grid->addWidget(field<QLineEdit>(m, u"b"_s), 0, 1);
             grid->addWidget(field<QLineEdit>(m, u"a"_s), 0, 0);
             grid->addWidget(field<QLineEdit>(m, u"off"_s), 0, 2);
             m[u"off"_s]->setEnabled(false);
             grid->addWidget(field<QLineEdit>(m, u"hidden"_s), 1, 2);
             m[u"hidden"_s]->hide();
         },
         u"a"_s, Qt::Key_Tab, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"a"_s}},
        {"Shift+Tab goes back the same way",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             // Shift+Tab from a wraps to the last field seen, c, then goes back to b and a, though
             // the fields were made in the order c, b, a.
             auto *grid = new QGridLayout(&w);
             grid->addWidget(field<QLineEdit>(m, u"c"_s), 1, 0);
             grid->addWidget(field<QLineEdit>(m, u"b"_s), 0, 1);
             grid->addWidget(field<QLineEdit>(m, u"a"_s), 0, 0);
         },
         u"a"_s, Qt::Key_Backtab, {u"a"_s, u"c"_s, u"b"_s, u"a"_s}},
        {"a group is read through before the one beside it",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             auto *row = new QHBoxLayout(&w);
             // Each group box is inserted at the front of the row, so h, made first, ends up on
             // the right and g on the left. Inside each box the second field is made before the
             // first. The expected order g1, g2, h1, h2 shows that one box is read through before
             // the box beside it.
             for (const QString &g : {u"h"_s, u"g"_s}) {
                 auto *box = new QGroupBox(g);
                 auto *inner = new QGridLayout(box);
                 inner->addWidget(field<QLineEdit>(m, g + u'2'), 1, 0);
                 inner->addWidget(field<QLineEdit>(m, g + u'1'), 0, 0);
                 row->insertWidget(0, box);
             }
         },
         u"g1"_s, Qt::Key_Tab, {u"g1"_s, u"g2"_s, u"h1"_s, u"h2"_s, u"g1"_s}},
        {"an Enter ring is followed in its own order, other fields keep their places",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             // The Enter ring z, x, y differs from the row order x, y, z. Tab from top enters the
             // ring at its first member z, follows the ring's own order, and then goes on to
             // bottom.
             auto *grid = new QGridLayout(&w);
             grid->addWidget(field<QPushButton>(m, u"top"_s), 0, 0);
             for (int c = 0; c < 3; ++c) {
                 // The columns 0 to 2 get the names x, y and z.
                 grid->addWidget(field<QLineEdit>(m, QString(QChar(u'x' + c))), 1, c);
             }
             grid->addWidget(field<QPushButton>(m, u"bottom"_s), 2, 0);
             setTabRing(&w, {m[u"z"_s], m[u"x"_s], m[u"y"_s]});
         },
         u"top"_s, Qt::Key_Tab, {u"top"_s, u"z"_s, u"x"_s, u"y"_s, u"bottom"_s, u"top"_s}},
        {"beside a tall list, the fields at its right are read along their rows",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             // The list spans rows 0 to 2 of column 0, and the row stretch on row 2 lets it grow
             // tall. The fields to its right are expected in row order a, b, c, d, not column by
             // column, though they were made d, b, c, a.
             auto *grid = new QGridLayout(&w);
             grid->addWidget(field<QLineEdit>(m, u"d"_s), 1, 2);
             grid->addWidget(field<QLineEdit>(m, u"b"_s), 0, 2);
             grid->addWidget(field<QLineEdit>(m, u"c"_s), 1, 1);
             grid->addWidget(field<QLineEdit>(m, u"a"_s), 0, 1);
             auto *list = field<QListWidget>(m, u"list"_s);
             list->setMinimumHeight(200);
             grid->addWidget(list, 0, 0, 3, 1);
             grid->setRowStretch(2, 1);
         },
         u"list"_s, Qt::Key_Tab, {u"list"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"list"_s}},
        {"a scroll area that carries the fields is no stop, either way round",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             // A scroll area stands between the button and its fields. Shift+Tab from close wraps
             // to b, then a, close and b again, so the scroll area never appears as a stop in
             // either direction round the wrap.
             auto *layout = new QVBoxLayout(&w);
             layout->addWidget(field<QPushButton>(m, u"close"_s));
             auto *scroll = new QScrollArea;
             scroll->setWidgetResizable(true);
             auto *panel = new QWidget;
             auto *inner = new QVBoxLayout(panel);
             inner->addWidget(field<QLineEdit>(m, u"a"_s));
             inner->addWidget(field<QLineEdit>(m, u"b"_s));
             scroll->setWidget(panel);
             layout->addWidget(scroll);
         },
         u"close"_s, Qt::Key_Backtab, {u"close"_s, u"b"_s, u"a"_s, u"close"_s, u"b"_s}},
        {"a grid's own box is not reached from outside the grid", gridAndBox, u"close"_s, Qt::Key_Tab,
         {u"close"_s, u"grid"_s}},
        {"a field of no size is passed", gridAndBox, u"close"_s, Qt::Key_Backtab, {u"close"_s, u"grid"_s}},
    };
    // A dialog is read like any other window.
    for (const bool dialog : {false, true}) {
        // Every case is run twice, once in a plain widget and once in a QDialog.
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(dialog ? "in a dialog" : "in a window");
            // The window owns its fields, so they are destroyed with it at the end of each pass,
            // and the map is rebuilt for the next case.
            std::unique_ptr<QWidget> window = dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
            std::map<QString, QWidget *> made;
            c.build(*window, made);
            window->show();
            window->activateWindow();
            // Waiting until the window is active makes the focus set in walk and the simulated
            // keys land in this window.
            ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
            // One fewer step than expected names, because walk also records the start field.
            EXPECT_EQ(walk(made[c.start], int(c.expected.size()) - 1, c.key), c.expected);
        }
    }
}

// A window opens with the focus in its first field that takes a value (not a box that only shows
// its text), or its Enter ring's start; a field the window chose itself keeps the focus.
TEST(TabOrder, AWindowOpensInItsFirstField)
{
    TabOrder filter;
    qApp->installEventFilter(&filter);
    struct Case
    {
        const char *what;
        std::function<void(QWidget &, std::map<QString, QWidget *> &)> build;
        QString expected;
    };
    const Case cases[] = {
        {"the fields of a scrolled panel under the buttons, made last",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             // The button is inserted at index 0 after the scroll area is added, so it stands
             // above the panel but is made last, and a is inserted above b. The focus must start
             // in a, the first field that takes a value, not in the button.
             auto *layout = new QVBoxLayout(&w);
             auto *scroll = new QScrollArea;
             scroll->setWidgetResizable(true);
             auto *panel = new QWidget;
             auto *inner = new QVBoxLayout(panel);
             inner->addWidget(field<QLineEdit>(m, u"b"_s));
             inner->insertWidget(0, field<QLineEdit>(m, u"a"_s));
             scroll->setWidget(panel);
             layout->addWidget(scroll);
             layout->insertWidget(0, field<QPushButton>(m, u"close"_s));
         },
         u"a"_s},
        {"the start of the Enter ring",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             auto *layout = new QVBoxLayout(&w);
             for (const QString &name : {u"x"_s, u"y"_s, u"z"_s}) {
                 layout->addWidget(field<QLineEdit>(m, name));
             }
             // The ring starts at y, although x is above it, and the window must open with y
             // focused.
             setTabRing(&w, {m[u"y"_s], m[u"z"_s], m[u"x"_s]});
         },
         u"y"_s},
        {"the field the window chose",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             auto *layout = new QVBoxLayout(&w);
             for (const QString &name : {u"x"_s, u"y"_s}) {
                 layout->addWidget(field<QLineEdit>(m, name));
             }
             // Focus set before the window is shown counts as the window's own choice, so y must
             // keep it rather than moving to x.
             m[u"y"_s]->setFocus();
         },
         u"y"_s},
        {"the box for the new name, under the locked box that shows the old one",
         [](QWidget &w, std::map<QString, QWidget *> &m) {
             // A read-only line edit that only shows a name is passed over for the first editable
             // field below it.
             auto *layout = new QVBoxLayout(&w);
             auto *shown = field<QLineEdit>(m, u"old"_s);
             static_cast<QLineEdit *>(shown)->setText(u"テストビル"_s);
             static_cast<QLineEdit *>(shown)->setReadOnly(true);
             layout->addWidget(shown);
             layout->addWidget(field<QLineEdit>(m, u"new"_s));
         },
         u"new"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        std::map<QString, QWidget *> made;
        c.build(window, made);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Checked first so that objectName is never read through a null pointer.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), c.expected);
    }
}

// The order is taken from the window as it stands when Tab is pressed: a field shown after the
// window opened is reached in its place, not where it was made.
TEST(TabOrder, AFieldShownLaterIsReachedInItsPlace)
{
    TabOrder filter;
    qApp->installEventFilter(&filter);
    QWidget window;
    std::map<QString, QWidget *> m;
    auto *grid = new QGridLayout(&window);
    // b is hidden before the window opens, so the first walk goes a, c, d and wraps to a. Once b
    // is shown, the second walk must place it between a and c, proving the order is worked out at
    // each keypress.
    grid->addWidget(field<QLineEdit>(m, u"d"_s), 3, 0);
    grid->addWidget(field<QLineEdit>(m, u"b"_s), 1, 0);
    m[u"b"_s]->hide();
    grid->addWidget(field<QLineEdit>(m, u"a"_s), 0, 0);
    grid->addWidget(field<QLineEdit>(m, u"c"_s), 2, 0);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(walk(m[u"a"_s], 3), (QStringList{u"a"_s, u"c"_s, u"d"_s, u"a"_s}));
    m[u"b"_s]->show();
    // Lets the show of b and the relayout it triggers take effect before the next walk.
    QApplication::processEvents();
    EXPECT_EQ(walk(m[u"a"_s], 4), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"a"_s}));
}

// A field that Tab reaches below the part of a list on view (check boxes in a scroll area) is
// scrolled into view, Shift+Tab too, and a field given the focus otherwise.
TEST(TabOrder, AFieldThatTakesTheFocusIsScrolledIntoView)
{
    TabOrder filter;
    qApp->installEventFilter(&filter);
    QWidget window;
    std::map<QString, QWidget *> m;
    auto *layout = new QVBoxLayout(&window);
    // Thirty rows in a viewport fixed at 120 pixels high, so most rows start out of view.
    auto *area = new QScrollArea;
    auto *panel = new QWidget;
    auto *rows = new QVBoxLayout(panel);
    for (int i = 0; i < 30; ++i) {
        rows->addWidget(field<QLineEdit>(m, u"r%1"_s.arg(i)));
    }
    area->setWidget(panel);
    area->setWidgetResizable(true);
    area->setFixedHeight(120);
    layout->addWidget(area);
    layout->addWidget(field<QPushButton>(m, u"close"_s));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A field counts as in view only when its whole rectangle, mapped into the viewport's
    // coordinates, lies inside the viewport.
    const auto inView = [&](const QString &name) {
        const QWidget *w = m[name];
        const QRect at(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        return area->viewport()->rect().contains(at);
    };
    m[u"r0"_s]->setFocus(Qt::OtherFocusReason);
    // Tab from r0 reaches r1 to r29 in turn, and each one must have been scrolled fully into view.
    for (int i = 1; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        const QString name = u"r%1"_s.arg(i);
        ASSERT_EQ(QApplication::focusWidget(), m[name]);
        EXPECT_TRUE(inView(name)) << name.toStdString();
    }
    // From r29, Tab goes to close and then wraps to r0, which must be scrolled back into view at
    // the top.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), m[u"r0"_s]);
    EXPECT_TRUE(inView(u"r0"_s));
    // Two Shift+Tabs from r0 go to close and then r29, which must be scrolled back into view at
    // the bottom.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), m[u"r29"_s]);
    EXPECT_TRUE(inView(u"r29"_s));
    // With r29 in view, r3 is out of sight; focus given by code rather than by a key must also
    // scroll it into view.
    m[u"r3"_s]->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(inView(u"r3"_s));
}

// A grid keeps Tab for its cells; Ctrl+Tab and Ctrl+Shift+Tab leave it for the next and the
// previous field. Ctrl+PgDn and Ctrl+PgUp turn the pages of the tabs the focus is in.
TEST(TabOrder, CtrlTabLeavesAGridAndCtrlPageTurnsTheTabs)
{
    TabOrder filter;
    qApp->installEventFilter(&filter);
    QWidget window;
    std::map<QString, QWidget *> m;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(field<QLineEdit>(m, u"above"_s));
    auto *grid = field<QTableWidget>(m, u"grid"_s);
    static_cast<QTableWidget *>(grid)->setRowCount(3);
    static_cast<QTableWidget *>(grid)->setColumnCount(3);
    layout->addWidget(grid);
    auto *tabs = new QTabWidget;
    for (int p = 0; p < 3; ++p) {
        auto *page = new QWidget;
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->addWidget(field<QLineEdit>(m, u"page%1"_s.arg(p)));
        tabs->addTab(page, u"p%1"_s.arg(p));
    }
    layout->addWidget(tabs);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    grid->setFocus(Qt::OtherFocusReason);
    static_cast<QTableWidget *>(grid)->setCurrentCell(0, 0);
    // Inside the table, Tab moves between cells and keeps the focus on the table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid) << "Tab moves among the cells";
    // Ctrl+Tab leaves the table forward, so the focus is neither the table nor the field above it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_NE(QApplication::focusWidget(), grid);
    EXPECT_NE(QApplication::focusWidget(), m[u"above"_s]);
    grid->setFocus(Qt::OtherFocusReason);
    // Shift+Tab arrives as Key_Backtab, so Ctrl+Shift+Tab is sent as Backtab with both modifiers,
    // and it must land on the field before the table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), m[u"above"_s]);

    // The focus is placed inside the tab widget, because Ctrl+PgDn and Ctrl+PgUp turn the pages of
    // the tab widget that holds the focus.
    m[u"page0"_s]->setFocus(Qt::OtherFocusReason);
    const struct
    {
        Qt::Key key;
        int page;
    } turns[] = {{Qt::Key_PageDown, 1}, {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 0}, {Qt::Key_PageUp, 2}};
    for (const auto &t : turns) {
        QTest::keyClick(QApplication::focusWidget(), t.key, Qt::ControlModifier);
        EXPECT_EQ(tabs->currentIndex(), t.page);
    }
}

// Among other windows of an MDI area, Ctrl+Tab and Ctrl+Shift+Tab leave a grid, and pressed on go to
// the next window: the window comes back to the grid's cell, where typing goes on.
TEST(TabOrder, AWindowSwitchedAwayFromAGridComesBackToItsCell)
{
    TabOrder filter;
    qApp->installEventFilter(&filter);
    QMainWindow frame;
    auto *area = new QMdiArea;
    frame.setCentralWidget(area);
    auto *sheet = new QWidget;
    auto *sheetLayout = new QVBoxLayout(sheet);
    auto *grid = new QTableWidget(4, 4);
    grid->setObjectName(u"grid"_s);
    sheetLayout->addWidget(grid);
    auto *close = new QPushButton(u"閉じる"_s);
    close->setObjectName(u"close"_s);
    sheetLayout->addWidget(close);
    auto *note = new QLineEdit;
    note->setObjectName(u"note"_s);
    sheetLayout->addWidget(note);
    auto *other = new QWidget;
    auto *otherLayout = new QVBoxLayout(other);
    auto *box = new QLineEdit;
    box->setObjectName(u"box"_s);
    otherLayout->addWidget(box);
    QMdiSubWindow *sheetWindow = area->addSubWindow(sheet);
    QMdiSubWindow *otherWindow = area->addSubWindow(other);
    frame.resize(640, 480);
    frame.show();
    // Both subwindows are maximized, so only the active one is on view. The sheet holds the table,
    // close and note, and the other window holds only box.
    sheetWindow->showMaximized();
    otherWindow->showMaximized();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QApplication::processEvents();
    area->setActiveSubWindow(sheetWindow);
    QApplication::processEvents();
    grid->setFocus(Qt::MouseFocusReason);
    grid->setCurrentCell(2, 1);
    ASSERT_EQ(QApplication::focusWidget(), grid);

    const auto name = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                           : std::string("nothing");
    };
    for (const Qt::KeyboardModifiers keys :
         {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
        // The Shift+Tab direction is sent as Key_Backtab, matching how Qt delivers that key.
        const Qt::Key key = keys & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab;
        SCOPED_TRACE(keys & Qt::ShiftModifier ? "Ctrl+Shift+Tab" : "Ctrl+Tab");
        // The first press leaves the table for the next field in the sheet: close going forward,
        // or note going back, since the table is the sheet's first field and the walk wraps.
        QTest::keyClick(QApplication::focusWidget(), key, keys);
        QApplication::processEvents();
        EXPECT_EQ(area->activeSubWindow(), sheetWindow);
        EXPECT_EQ(QApplication::focusWidget(),
                  keys & Qt::ShiftModifier ? static_cast<QWidget *>(note) : close)
            << name();
        // A second press from an ordinary field switches to the other subwindow and focuses its
        // only field.
        QTest::keyClick(QApplication::focusWidget(), key, keys);
        QApplication::processEvents();
        EXPECT_EQ(area->activeSubWindow(), otherWindow);
        EXPECT_EQ(QApplication::focusWidget(), box) << name();
        // A third press returns to the sheet, and the focus must go back to the table at its old
        // cell (2, 1), not to the field last reached.
        QTest::keyClick(QApplication::focusWidget(), key, keys);
        QApplication::processEvents();
        EXPECT_EQ(area->activeSubWindow(), sheetWindow);
        EXPECT_EQ(QApplication::focusWidget(), grid) << name();
        EXPECT_EQ(grid->currentRow(), 2);
        EXPECT_EQ(grid->currentColumn(), 1);
    }
    // A key typed there opens the cell's editor with it.
    QTest::keyClicks(QApplication::focusWidget(), u"7"_s);
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr) << name();
    EXPECT_TRUE(grid->isAncestorOf(editor));
    EXPECT_EQ(editor->text(), u"7"_s);
    QTest::keyClick(editor, Qt::Key_Escape);

    // Where the user went on from the field Ctrl+Tab reached, on their own, the window keeps the field
    // they were in: here the one reached, come back to with Tab and Shift+Tab, or a key typed there.
    for (const Qt::Key moved : {Qt::Key_Tab, Qt::Key_A}) {
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(QApplication::focusWidget(), close) << name();
        QTest::keyClick(close, moved);
        if (moved == Qt::Key_Tab) {
            ASSERT_EQ(QApplication::focusWidget(), note) << name();
            QTest::keyClick(note, Qt::Key_Backtab, Qt::ShiftModifier);
        }
        ASSERT_EQ(QApplication::focusWidget(), close) << name();
        QTest::keyClick(close, Qt::Key_Tab, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(area->activeSubWindow(), otherWindow);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(area->activeSubWindow(), sheetWindow);
        EXPECT_EQ(QApplication::focusWidget(), close) << name();
    }

    // The window back in front before any field of it took the focus, and then a field picked by
    // the user, with a click or with Tab (as the Tab order gives it): that field stands over the one
    // the window kept.
    const struct
    {
        const char *pick;
        std::function<void()> give;
    } picks[] = {
        {"a click", [close] { QTest::mouseClick(close, Qt::LeftButton); }},
        {"Tab", [close] { close->setFocus(Qt::TabFocusReason); }},
        {"Shift+Tab", [close] { close->setFocus(Qt::BacktabFocusReason); }},
    };
    for (const auto &p : picks) {
        SCOPED_TRACE(p.pick);
        // Each pick starts from the table and presses Ctrl+Tab twice, so the other window is
        // active and the sheet still records the table as the field to return to.
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(area->activeSubWindow(), otherWindow);
        // Hiding the other window brings the sheet back in front without any field of it taking
        // the focus. The pick then focuses close by a click or with a Tab or Shift+Tab reason, and
        // close must keep the focus over the table the window recorded.
        otherWindow->hide();
        sheetWindow->show();
        QApplication::processEvents();
        p.give();
        EXPECT_EQ(QApplication::focusWidget(), close) << name();
        // Restores both windows, with the sheet active, for the next pick.
        otherWindow->show();
        area->setActiveSubWindow(sheetWindow);
        QApplication::processEvents();
    }

    // Alone in the area, the window has Ctrl+Tab to leave the grid.
    delete otherWindow;
    QApplication::processEvents();
    grid->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), close) << name();
}

} // namespace
} // namespace qmz3::common
